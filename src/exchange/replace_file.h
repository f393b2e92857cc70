#pragma once
#include <cstddef>
#include <string>

#include "os/file_layer.h"

enum class ReplaceResult {
  Done,
  Failed,      // nothing is left behind but the file as it was
  NotFlushed,  // the new file is in place, but the folder's entry of it may not be on the disk
  Refused,     // the path is no regular file, nor a link of the user's to one, nor free: nothing
               // was done
  Swapped,     // someone else put a file of theirs at the temporary name while it was written:
               // that is what was renamed into place, and no file of the user's was touched
};

// A file being written whole in the place of another (or of nothing): the
// bytes go to a temporary file beside it, which is flushed and then renamed
// over it, so that the file is either as before or complete. A link there,
// if the user made it, is followed, and the file it points to is replaced in
// its own folder; a link someone else made is refused.
//
// The temporary file is made new under a random name, never through a link,
// readable by its owner alone; it gets its final mode (the old file's, or a
// new file's) on its open handle, so that nobody who may write the folder can
// turn any step onto a file of theirs choosing.
struct Replacement {
  std::string Target;     // the file replaced
  std::string Temporary;  // beside it, while it is being written
  FileHandle File;
  unsigned Mode = 0;
  FileId Id;  // of the temporary file
  bool Existed = false;  // whether there was a file to replace
};

ReplaceResult BeginReplacement(const std::string& path, Replacement& r);
bool WriteReplacement(Replacement& r, const void* bytes, std::size_t count);
// Gives the mode, flushes, renames; on failure the temporary file goes.
ReplaceResult FinishReplacement(Replacement& r);
// Closes and removes the temporary file (an interrupted or failed write).
void AbandonReplacement(Replacement& r);

// The whole of bytes at once; existed, when given, gets whether there was a
// file to replace.
ReplaceResult ReplaceFile(const std::string& path, const std::string& bytes,
                          bool* existed = nullptr);

// Temporary files start so; the rest of the name is random.
inline constexpr const char* ReplacementPrefix = ".qorvan-";
