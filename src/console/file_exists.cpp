/*
 * Answers by a trial opening, so a file that denies writing gives false.
 */
#include "console/file_exists.h"

#include "console/file_layer.h"

bool FileExists(const Text& name) {
  if (name.empty()) return true;
  FileHandle f;
  if (!FileOpen(name, OpenMode::ReadWrite, f)) return false;
  return FileClose(f);
}
