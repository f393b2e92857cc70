#pragma once
#include <cstdint>

#include "os/file_layer.h"
#include "text/text.h"

// The screen or a text file opened for writing, behind the same four writes.
// A file sink remembers a failure and then writes nothing more until the
// status is taken.
struct TextSink {
  bool ToScreen = true;
  FileHandle File;
  bool Failed = false;
};

TextSink ScreenSink();
TextSink FileSink(FileHandle file);

void SinkText(TextSink& sink, const Text& s);
void SinkChar(TextSink& sink, std::uint8_t ch);
void SinkNumber(TextSink& sink, std::int64_t n);
// CR LF in a file, the next row on the screen.
void SinkLineEnd(TextSink& sink);
// Puts what a file sink wrote on the disk; a failed flush is a failure of
// the sink. Nothing for the screen or a sink that has failed.
void SinkSync(TextSink& sink);
// Closes a file sink; a failed close counts as a failure of the sink.
void SinkClose(TextSink& sink);
// True if the sink has failed since the status was last taken; clears it.
bool TakeSinkFailure(TextSink& sink);
