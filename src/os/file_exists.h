#pragma once
#include <string>

#include "text/text.h"

// True if the file can be opened for reading and writing (and closed again).
// The empty name is the standard input and output, always open.
bool FileExists(const Text& name);
// The same for a path of the operating system, which is never empty.
bool FilePathExists(const std::string& path);
