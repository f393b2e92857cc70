#pragma once
#include <cstddef>

// How many files the process holds open (on Windows those of the file system back end),
// to see that a run closed all that it opened.
std::size_t OpenFileCount();
