/*
 * Sends the same writes to the console or to a file. File writes meet in SinkBytes, which does
 * nothing once Failed is set, so a caller can write a whole text and ask TakeSinkFailure once,
 * after SinkClose, as closing may fail too.
 */
#include "console/text_sink.h"

#include <string>

#include "console/console.h"

TextSink ScreenSink() {
  return TextSink{};
}

TextSink FileSink(FileHandle file) {
  TextSink s;
  s.ToScreen = false;
  s.File = file;
  return s;
}

namespace {

void SinkBytes(TextSink& sink, const char* p, std::size_t n) {
  if (sink.Failed) return;
  if (!FileWrite(sink.File, p, n)) sink.Failed = true;
}

}  // namespace

void SinkText(TextSink& sink, const Text& s) {
  if (sink.ToScreen)
    Write(s);
  else
    SinkBytes(sink, s.data(), s.size());
}

void SinkChar(TextSink& sink, std::uint8_t ch) {
  if (sink.ToScreen) {
    WriteChar(ch);
  } else {
    char c = static_cast<char>(ch);
    SinkBytes(sink, &c, 1);
  }
}

void SinkNumber(TextSink& sink, std::int64_t n) {
  SinkText(sink, std::to_string(n));
}

void SinkLineEnd(TextSink& sink) {
  if (sink.ToScreen)
    WriteLine();
  else
    SinkBytes(sink, "\r\n", 2);
}

void SinkSync(TextSink& sink) {
  if (sink.ToScreen || sink.Failed) return;
  if (!FileSync(sink.File)) sink.Failed = true;
}

// Unlike SinkSync, this goes on after an earlier failure, so the file is closed in either case.
void SinkClose(TextSink& sink) {
  if (sink.ToScreen) return;
  if (!FileClose(sink.File)) sink.Failed = true;
}

bool TakeSinkFailure(TextSink& sink) {
  bool failed = sink.Failed;
  sink.Failed = false;
  return failed;
}
