#include "exchange/replace_file.h"

#include <random>

#include "os/stop_request.h"

namespace {

// A name taken already (by a link, say, or a file of a run cut short) is
// passed over for another: at 62^12 names, 100 tries never run out by chance.
constexpr int ReplacementAttempts = 100;
constexpr int RandomLength = 12;

// The folder part of path, with its last slash ("" for the current folder).
std::string FolderPart(const std::string& path) {
#ifdef _WIN32
  std::string::size_type slash = path.find_last_of("/\\");
#else
  std::string::size_type slash = path.rfind('/');
#endif
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name whose length does not depend on the target's, so that a target
// name of up to the file system's limit still has one.
std::string RandomName(const std::string& folder) {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::random_device source;
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof letters) - 2);
  std::string name = folder + ReplacementPrefix;
  for (int i = 0; i < RandomLength; ++i) name += letters[pick(source)];
  return name;
}

// Where the bytes go and which mode they get: a link is followed to the file
// it points to; a link that leads nowhere, a folder or a device is refused.
ReplaceResult FindTarget(const std::string& path, Replacement& r) {
  PathStatus status;
  if (!FileStatusPath(path, status)) return ReplaceResult::Failed;
  r.Target = path;
  if (status.Kind == PathKind::Link) {
    if (!status.Mine || !FileResolvePath(path, r.Target) || !FileStatusPath(r.Target, status) ||
        status.Kind != PathKind::Regular)
      return ReplaceResult::Refused;
  }
  if (status.Kind == PathKind::Other) return ReplaceResult::Refused;
  r.Existed = status.Kind == PathKind::Regular;
  // Only the permission bits: a set-user-id bit has no place on a table.
  r.Mode = (status.Kind == PathKind::Regular ? status.Mode : FileNewMode()) & 0777;
  return ReplaceResult::Done;
}

}  // namespace

ReplaceResult BeginReplacement(const std::string& path, Replacement& r) {
  r = {};
  ReplaceResult found = FindTarget(path, r);
  if (found != ReplaceResult::Done) return found;
  const std::string folder = FolderPart(r.Target);
  for (int attempt = 0; attempt < ReplacementAttempts; ++attempt) {
    r.Temporary = RandomName(folder);
    if (!FileOpenPath(r.Temporary, OpenMode::CreateNew, r.File)) continue;
    if (FileIdentity(r.File, r.Id)) return ReplaceResult::Done;
    AbandonReplacement(r);
    return ReplaceResult::Failed;
  }
  r.Temporary.clear();
  return ReplaceResult::Failed;
}

bool WriteReplacement(Replacement& r, const void* bytes, std::size_t count) {
  return FileWrite(r.File, bytes, count);
}

ReplaceResult FinishReplacement(Replacement& r) {
  bool ok = FileSetMode(r.File, r.Mode) && FileSync(r.File);
  bool closed = FileClose(r.File);
  if (!ok || !closed || !FileRenamePath(r.Temporary, r.Target)) {
    AbandonReplacement(r);
    return ReplaceResult::Failed;
  }
  r.Temporary.clear();
  // The rename is by name: if another user put something of theirs at the
  // temporary name meanwhile, that is what now stands at the target, and
  // the export has failed (the next one refuses their link).
  PathStatus placed;
  if (!FileStatusPath(r.Target, placed)) return ReplaceResult::NotFlushed;
  if (placed.Kind != PathKind::Regular || !(placed.Id == r.Id)) return ReplaceResult::Swapped;
  // The rename cannot be taken back, but a failed flush of the folder is
  // still a failed write: the old file may be back after a power cut.
  return FileSyncDirectoryPath(r.Target) ? ReplaceResult::Done : ReplaceResult::NotFlushed;
}

void AbandonReplacement(Replacement& r) {
  // The cleaning up must not hide why the write failed.
  FileError cause = LastFileError();
  if (r.File.Id >= 0) FileClose(r.File);
  if (!r.Temporary.empty()) FileRemovePath(r.Temporary);
  r.Temporary.clear();
  KeepFileError(cause);
}

ReplaceResult ReplaceFile(const std::string& path, const std::string& bytes, bool* existed) {
  Replacement r;
  ReplaceResult begun = BeginReplacement(path, r);
  if (existed != nullptr) *existed = r.Existed;
  if (begun != ReplaceResult::Done) return begun;
  // A stop asked for meanwhile (a signal) takes the temporary file away.
  if (!WriteReplacement(r, bytes.data(), bytes.size()) || StopRequested()) {
    AbandonReplacement(r);
    return ReplaceResult::Failed;
  }
  return FinishReplacement(r);
}
