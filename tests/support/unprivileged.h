#pragma once
#include <functional>

// Runs check as an unprivileged user (uid and gid 65534) in a child process
// when the tests run as root, since root may write read-only files; runs it
// directly otherwise. True if check returned true.
bool AsUnprivileged(const std::function<bool()>& check);
// Lets the unprivileged user reach a test directory.
void OpenForEveryone(const char* path);
