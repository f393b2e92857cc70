#include "card/export_sink.h"

#include <cstdint>

#include "os/file_exists.h"
#include "os/file_layer.h"

namespace {

constexpr char CtrlZ = 26;
constexpr std::uint64_t TailBytes = 128;

// Where the new text starts: the file's length, or the first Ctrl-Z among
// its last 128 bytes, so that the text follows the old text and not its
// end-of-file mark.
bool AppendOffset(FileHandle f, std::uint64_t size, std::uint64_t& end) {
  end = size;
  std::uint64_t from = size > TailBytes ? size - TailBytes : 0;
  if (from == size) return true;
  char tail[TailBytes];
  std::size_t got = 0;
  auto want = static_cast<std::size_t>(size - from);
  if (!FileSeek(f, from) || !FileRead(f, tail, want, got)) return false;
  for (std::size_t i = 0; i < got; ++i) {
    if (tail[i] == CtrlZ) {
      end = from + i;
      break;
    }
  }
  return true;
}

}  // namespace

bool OpenExportSink(const Text& name, TextSink& sink, bool& created) {
  created = false;
  if (name.empty()) {
    sink = ScreenSink();
    return true;
  }
  // A file that the test does not find is created, but never emptied: if the
  // test failed on a file that is there after all, its text is kept.
  created = !FileExists(name);
  OpenMode mode = created ? OpenMode::CreateKeep : OpenMode::ReadWrite;
  FileHandle f;
  if (!FileOpen(name, mode, f)) return false;
  std::uint64_t size = 0;
  std::uint64_t end = 0;
  // Nothing is cut before every other step has worked.
  bool ready = FileSize(f, size) && AppendOffset(f, size, end) && FileSeek(f, end) &&
               (end == size || FileTruncate(f, end));
  if (!ready) {
    FileClose(f);
    return false;
  }
  sink = FileSink(f);
  return true;
}
