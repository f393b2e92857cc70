#include <windows.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "os/file_layer.h"

namespace {

// The UTF-16 form of a UTF-8 name, which Windows' wide calls take; empty
// when the name is no well-formed UTF-8.
std::wstring Wide(const std::string& name) {
  if (name.empty()) return {};
  int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()),
                                nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()), wide.data(),
                        n);
  return wide;
}

// The UTF-8 form of a UTF-16 name.
std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                nullptr, nullptr);
  if (n <= 0) return {};
  std::string name(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), name.data(), n, nullptr,
                        nullptr);
  return name;
}

// 64-bit Windows keeps handle values within 32 bits, so a handle is the
// seam's int as it is.
HANDLE ToHandle(int h) { return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(h)); }
int FromHandle(HANDLE h) { return static_cast<int>(reinterpret_cast<INT_PTR>(h)); }

// FileRenameInfoEx of Windows 10, which mingw's headers show only to a
// build for Windows 10 1607 and later: the second class after the last one
// they show here.
constexpr auto RenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(FileIdExtdDirectoryRestartInfo + 2);

FileError FromWindowsError(DWORD e) {
  long code = static_cast<long>(e);
  switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return {FileCause::NotFound, code};
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return {FileCause::Exists, code};
    case ERROR_ACCESS_DENIED:
      return {FileCause::NoPermission, code};
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_READ_ONLY:
      return {FileCause::ReadOnly, code};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return {FileCause::NoSpace, code};
    case ERROR_FILE_TOO_LARGE:
      return {FileCause::TooLarge, code};
    case ERROR_FILENAME_EXCED_RANGE:
      return {FileCause::NameTooLong, code};
    case ERROR_DIRECTORY:
      return {FileCause::IsFolder, code};
    case ERROR_BAD_FILE_TYPE:
      return {FileCause::NotRegular, code};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return {FileCause::SharingViolation, code};
    default:
      return {FileCause::Other, code};
  }
}

struct Windows final : FileSystem {
  // The lock each opening holds: Windows' locks neither convert between
  // shared and exclusive nor replace one another, as the seam's do.
  std::unordered_map<int, bool> Held;
  // Openings to read only, which Windows would let hold an exclusive lock;
  // POSIX, and so the seam, gives that to a writer only.
  std::unordered_set<int> ReadOnly;
  std::size_t Opened = 0;  // handles given out and not yet closed

  int Open(const std::string& path, OpenMode mode) override {
    std::wstring name = Wide(path);
    if (name.empty()) {
      ::SetLastError(ERROR_INVALID_NAME);
      return -1;
    }
    // Other openings may read, write, rename and delete, as on Linux.
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    bool existing = mode == OpenMode::ReadWrite || mode == OpenMode::ReadOnly;
    DWORD disposition = existing                         ? OPEN_EXISTING
                        : mode == OpenMode::CreateNew ? CREATE_NEW
                                                      : OPEN_ALWAYS;
    DWORD access = mode == OpenMode::ReadOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    HANDLE h = ::CreateFileW(name.c_str(), access, share, nullptr, disposition,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      // A folder is refused as access denied: it is named for what it is.
      DWORD cause = ::GetLastError();
      if (cause == ERROR_ACCESS_DENIED) {
        DWORD attributes = ::GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
          cause = ERROR_DIRECTORY;
      }
      ::SetLastError(cause);
      return -1;
    }
    // Only files on a disk: no console, pipe or device such as NUL, and
    // emptied only once known to be one.
    BY_HANDLE_FILE_INFORMATION info{};
    bool usable = ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info) != 0 &&
                  (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                  (mode != OpenMode::CreateTruncate || SetEnd(h, 0)) && FromHandle(h) >= 0;
    if (!usable) {
      DWORD cause = ::GetFileType(h) != FILE_TYPE_DISK ? ERROR_BAD_FILE_TYPE
                    : (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ERROR_DIRECTORY
                                                                              : ::GetLastError();
      ::CloseHandle(h);
      ::SetLastError(cause);
      return -1;
    }
    ++Opened;
    if (mode == OpenMode::ReadOnly) ReadOnly.insert(FromHandle(h));
    return FromHandle(h);
  }
  bool Size(int h, std::uint64_t& size) override {
    LARGE_INTEGER n;
    if (::GetFileSizeEx(ToHandle(h), &n) == 0) return false;
    size = static_cast<std::uint64_t>(n.QuadPart);
    return true;
  }
  bool Seek(int h, std::uint64_t offset) override {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(ToHandle(h), to, nullptr, FILE_BEGIN) != 0;
  }
  long Read(int h, void* buffer, std::size_t count) override {
    DWORD got = 0;
    DWORD ask = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
    if (::ReadFile(ToHandle(h), buffer, ask, &got, nullptr) == 0) return -1;
    return static_cast<long>(got);
  }
  long Write(int h, const void* buffer, std::size_t count) override {
    DWORD put = 0;
    DWORD ask = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
    if (::WriteFile(ToHandle(h), buffer, ask, &put, nullptr) == 0) return -1;
    return static_cast<long>(put);
  }
  bool Truncate(int h, std::uint64_t size) override { return SetEnd(ToHandle(h), size); }
  bool Close(int h) override {
    if (Held.count(h) != 0) Unlock(h);
    ReadOnly.erase(h);
    if (::CloseHandle(ToHandle(h)) == 0) return false;
    --Opened;
    return true;
  }
  // One file when the volume and the file index agree; the names are opened
  // for their attributes only, which shares with every other opening.
  bool SameFile(const std::string& a, const std::string& b) override {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return InfoOf(a, ia) && InfoOf(b, ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
  }

  LockResult Lock(int h, bool exclusive) override {
    if (exclusive && ReadOnly.count(h) != 0) return LockResult::Failed;
    auto held = Held.find(h);
    if (held != Held.end()) {
      if (held->second == exclusive) return LockResult::Locked;
      // Changing the kind: the old lock goes first, and comes back if the new one cannot be had.
      bool had = held->second;
      if (!Unlock(h)) return LockResult::Failed;
      LockResult r = TryLock(h, exclusive);
      if (r != LockResult::Locked && TryLock(h, had) == LockResult::Locked) Held[h] = had;
      if (r == LockResult::Locked) Held[h] = exclusive;
      return r;
    }
    LockResult r = TryLock(h, exclusive);
    if (r == LockResult::Locked) Held[h] = exclusive;
    return r;
  }
  bool Unlock(int h) override {
    auto held = Held.find(h);
    if (held == Held.end()) return ::GetFileType(ToHandle(h)) == FILE_TYPE_DISK;  // nothing to let go
    Held.erase(held);
    OVERLAPPED at = {};
    return ::UnlockFileEx(ToHandle(h), 0, MAXDWORD, MAXDWORD, &at) != 0;
  }
  bool Sync(int h) override { return ::FlushFileBuffers(ToHandle(h)) != 0; }
  // No folder is flushed on Windows. NTFS and ReFS, the file systems a
  // register belongs on, keep every change of a folder (a file made, a
  // rename, a removal) in the volume's own log, which they write in order,
  // so after a power cut such a change is whole or missing, never ahead of
  // an earlier one; and a file's FlushFileBuffers commits that log as far
  // as the file's own making, so a new file (the rollback journal, a new
  // register) is on the disk, name and all, once it is flushed. The one
  // change that may then still be lost is the journal's removal after the
  // register's flush: the journal comes back, and the next command takes
  // back a write that was reported done, which leaves the old register,
  // whole. A folder itself could only be flushed through a handle opened
  // with FILE_FLAG_BACKUP_SEMANTICS and write access to the folder, which a
  // share that may only be read refuses and FAT and network redirectors do
  // not honour, so it is not tried.
  bool SyncDirectory(const std::string&) override { return true; }
  bool Rename(const std::string& from, const std::string& to) override {
    std::wstring f = Wide(from), t = Wide(to);
    if (f.empty() || t.empty()) return false;
    if (PosixRename(f, t) ||
        ::MoveFileExW(f.c_str(), t.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
      return true;
    // A target that another program holds open without letting it be
    // deleted (as Excel holds its table) is refused as access denied: it is
    // named for what it is.
    DWORD cause = ::GetLastError();
    if (cause == ERROR_ACCESS_DENIED && HeldByAnother(t)) cause = ERROR_SHARING_VIOLATION;
    ::SetLastError(cause);
    return false;
  }
  bool Remove(const std::string& path) override {
    std::wstring name = Wide(path);
    return !name.empty() && ::DeleteFileW(name.c_str()) != 0;
  }
  // The cause the latest call left: the file layer asks before any other call is made.
  FileError LastError() override { return FromWindowsError(::GetLastError()); }
  void Pause(int milliseconds) override { ::Sleep(static_cast<DWORD>(milliseconds < 0 ? 0 : milliseconds)); }
  bool Identity(int h, FileId& id) override { return IdOf(ToHandle(h), id); }
  bool OutputIdentity(FileId& id) override {
    HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    return out != nullptr && out != INVALID_HANDLE_VALUE && ::GetFileType(out) == FILE_TYPE_DISK &&
           IdOf(out, id);
  }
  bool Status(const std::string& path, PathStatus& status) override {
    status = {};
    std::wstring name = Wide(path);
    if (name.empty()) return false;
    DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      DWORD error = ::GetLastError();
      return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    status.Kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? PathKind::Link
                  : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0    ? PathKind::Other
                                                                    : PathKind::Regular;
    // The name's own file, a link not followed.
    HANDLE h = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = IdOf(h, status.Id);
    ::CloseHandle(h);
    return ok;
  }
  // The final name of the file the path reaches, links followed.
  bool Resolve(const std::string& path, std::string& resolved) override {
    std::wstring name = Wide(path);
    if (name.empty()) return false;
    HANDLE h = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::vector<wchar_t> buffer(32768);
    DWORD n = ::GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
    ::CloseHandle(h);
    if (n == 0 || n >= buffer.size()) return false;
    std::wstring full(buffer.data(), n);
    // \\?\C:\x is C:\x, and \\?\UNC\host\x is \\host\x.
    if (full.rfind(L"\\\\?\\UNC\\", 0) == 0)
      full.replace(0, 8, L"\\\\");
    else if (full.rfind(L"\\\\?\\", 0) == 0)
      full.erase(0, 4);
    resolved = Narrow(full);
    return !resolved.empty();
  }
  // Windows keeps no permission bits: a new file takes its folder's access rules.
  bool SetMode(int, unsigned) override { return true; }
  unsigned NewFileMode() override { return 0; }

 private:
  // A rename over a file that another opening holds, as on Linux: the
  // rename of Windows 10 with POSIX semantics (MoveFileExW refuses it).
  static bool PosixRename(const std::wstring& from, const std::wstring& to) {
    HANDLE h = ::CreateFileW(from.c_str(), DELETE | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + to.size() * sizeof(WCHAR));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(to.size() * sizeof(WCHAR));
    std::memcpy(info->FileName, to.c_str(), (to.size() + 1) * sizeof(WCHAR));
    bool ok = ::SetFileInformationByHandle(h, RenameInfoEx, info, static_cast<DWORD>(buffer.size())) != 0;
    ::CloseHandle(h);
    return ok;
  }
  // The end of the file moved to size; the file position stays where it was.
  static bool SetEnd(HANDLE h, std::uint64_t size) {
    FILE_END_OF_FILE_INFO end;
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFileInformationByHandle(h, FileEndOfFileInfo, &end, sizeof end) != 0;
  }
  static LockResult TryLock(int h, bool exclusive) {
    OVERLAPPED at = {};  // from offset 0: the whole file, however long it grows
    DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (::LockFileEx(ToHandle(h), flags, 0, MAXDWORD, MAXDWORD, &at) != 0) return LockResult::Locked;
    switch (::GetLastError()) {
      case ERROR_LOCK_VIOLATION:
      case ERROR_IO_PENDING:
        return LockResult::Busy;
      case ERROR_INVALID_FUNCTION:
      case ERROR_NOT_SUPPORTED:
        return LockResult::Unsupported;
      default:
        return LockResult::Failed;
    }
  }
  // True when the file cannot be opened to be deleted, while every other
  // opening is allowed: some opening of it shares no deletion.
  static bool HeldByAnother(const std::wstring& name) {
    HANDLE h = ::CreateFileW(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      ::CloseHandle(h);
      return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
  }
  static bool IdOf(HANDLE h, FileId& id) {
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileInformationByHandle(h, &info) == 0) return false;
    id = {info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
  }
  static bool InfoOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    std::wstring name = Wide(path);
    if (name.empty()) return false;
    HANDLE h = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = ::GetFileInformationByHandle(h, &info) != 0;
    ::CloseHandle(h);
    return ok;
  }
};

Windows& TheWindowsFiles() {
  static Windows windows;
  return windows;
}

}  // namespace

FileSystem& SystemFileSystem() { return TheWindowsFiles(); }

// For the tests, which cannot count a process's open files under Wine.
std::size_t WindowsOpenFiles() { return TheWindowsFiles().Opened; }
