/* Holds a file open as a spreadsheet program holds the table it shows:
 * others may read it, but neither write, delete nor rename it (no
 * FILE_SHARE_WRITE, no FILE_SHARE_DELETE). Makes the file READY once the
 * file is held and lets it go when the file RELEASE appears, or after a
 * minute.
 *   hold_file.exe FILE READY RELEASE */
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  HANDLE held = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  if (held == INVALID_HANDLE_VALUE) return 1;
  HANDLE ready = CreateFileW(argv[2], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
  if (ready == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(ready);
  for (int i = 0; i < 1200 && GetFileAttributesW(argv[3]) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
  CloseHandle(held);
  return 0;
}
