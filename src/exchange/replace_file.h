#pragma once
#include <string>

// Puts bytes in the file at path (a system path) as a whole: they go to a
// temporary file beside it, which is flushed and then renamed over it, so
// that the file is either as before or complete. Anything at path but a
// regular file is refused. False when it failed; nothing is then left
// behind but the file as it was.
bool ReplaceFile(const std::string& path, const std::string& bytes);

// The temporary file's name.
std::string ReplacementPath(const std::string& path);
