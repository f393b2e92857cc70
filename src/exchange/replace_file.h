#pragma once
#include <string>

enum class ReplaceResult {
  Done,
  Failed,      // nothing is left behind but the file as it was
  NotFlushed,  // the new file is in place, but the folder's entry of it may not be on the disk
};

// Puts bytes in the file at path (a system path) as a whole: they go to a
// temporary file beside it, which is flushed and then renamed over it, so
// that the file is either as before or complete. Anything at path but a
// regular file is refused.
ReplaceResult ReplaceFile(const std::string& path, const std::string& bytes);

// The name of the temporary file, the first one tried. It is only ever
// created new, never opened when something is there already (a link put
// there by someone else, or a temporary file of a run that was cut off):
// the next name is tried then.
std::string ReplacementPath(const std::string& path, int attempt = 0);
