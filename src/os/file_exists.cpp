/*
 * Tests a file by really opening it, so one that may only be read gives false.
 */
#include "os/file_exists.h"

#include "os/file_layer.h"

bool FileExists(const Text& name) {
  return name.empty() || FilePathExists(SystemPath(name));
}

bool FilePathExists(const std::string& path) {
  FileHandle f;
  if (!FileOpenPath(path, OpenMode::ReadWrite, f)) return false;
  return FileClose(f);
}
