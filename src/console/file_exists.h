#pragma once
#include "console/text.h"

// True if the file can be opened for reading and writing (and closed again).
// The empty name is the standard input and output, always open.
bool FileExists(const Text& name);
