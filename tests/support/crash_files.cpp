/*
 * Models files in memory in two layers, what the running program sees and what a sync has put on
 * the disk, and works out the disks a power cut could leave. Counted operations first pass
 * PowerOn, which logs them or refuses them once the power is gone. Content changes then go through
 * Apply and name changes through ChangeDir; both show at once to the program and are queued. Sync
 * and SyncDirectory settle these queues separately, so a new file needs both to be certain to
 * survive. AfterReboot combines the name changes that may have landed with the contents Outcomes
 * finds for each file.
 */
#include "support/crash_files.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "support/memory_files.h"

namespace {

std::string Normal(const std::string& path) {
  return MemoryFileSystem::Normalise(path);
}

std::string DirOf(const std::string& name) {
  return std::filesystem::path(name).parent_path().string();
}

// Both the live content and the replay in Outcomes use this, so they agree on gaps: a write of 3
// bytes at offset 10 into 4 bytes gives 13, with bytes 4 to 9 zero. A cut to a greater length also
// grows the content with zeros.
void ApplyTo(std::string& bytes, std::uint64_t offset, const std::string& data, bool cut) {
  if (cut) {
    bytes.resize(offset, '\0');
    return;
  }
  if (bytes.size() < offset + data.size()) bytes.resize(offset + data.size(), '\0');
  std::memcpy(bytes.data() + offset, data.data(), data.size());
}

// The bytes from..to of a file's content, zeros where it is shorter.
std::string Span(const std::string& bytes, std::size_t from, std::size_t to) {
  // The result has the full length to - from even past the end, so pieces of one sector from
  // different moments can be compared and joined. It needs from <= to.
  std::string out(to - from, '\0');
  if (from < bytes.size())
    std::memcpy(out.data(), bytes.data() + from, std::min(to, bytes.size()) - from);
  return out;
}

}  // namespace

// A file's id is its index in files_, which only grows, so an id held by a handle or a queued
// change stays valid after a rename or removal.
CrashFileSystem::CrashFileSystem(const Disk& disk) {
  for (const auto& [path, bytes] : disk) {
    files_.push_back({bytes, bytes, {}, bytes.size()});
    int id = static_cast<int>(files_.size() - 1);
    names_[Normal(path)] = id;
    durable_[Normal(path)] = id;
  }
}

bool CrashFileSystem::PowerOn(const char* kind, const std::string& path) {
  // With CutAfter at 2, two operations are logged and the third finds the log full and turns the
  // power off. That state sticks, even if CutAfter is raised later.
  if (!off_ && Log.size() >= CutAfter) off_ = true;
  if (off_) return false;
  Log.push_back({kind, path});
  return true;
}

// The path logged is the name the file has now, so it follows a rename. A removed file or an
// unknown handle gives an empty path, but the operation still counts.
bool CrashFileSystem::PowerOn(const char* kind, int h) {
  std::string path;
  if (Handle* handle = Find(h)) {
    for (const auto& [name, id] : names_)
      if (id == handle->On) path = name;
  }
  return PowerOn(kind, path);
}

void CrashFileSystem::Apply(int fileId, const Change& c) {
  File& f = files_[static_cast<std::size_t>(fileId)];
  ApplyTo(f.Current, c.Offset, c.Bytes, c.Cut);
  // Replaying Pending in order over Durable must give Current; Outcomes relies on this, so content
  // may not be changed without queueing the change here.
  f.Pending.push_back(c);
  f.Shortest = std::min<std::uint64_t>(f.Shortest, f.Current.size());
}

void CrashFileSystem::ChangeDir(const std::string& dir,
                                std::vector<std::pair<std::string, int>> names) {
  for (const auto& [name, id] : names) {
    if (id < 0)
      names_.erase(name);
    else
      names_[name] = id;
  }
  // The whole group is queued as one entry, so a reboot sees all of its names changed or none. The
  // move must come after the loop that reads names.
  dirChanges_.push_back({dir, std::move(names)});
}

CrashFileSystem::Disk CrashFileSystem::Current() const {
  Disk disk;
  for (const auto& [name, id] : names_) disk[name] = files_[static_cast<std::size_t>(id)].Current;
  return disk;
}

std::uint64_t CrashFileSystem::Shortest(const std::string& path) const {
  auto it = names_.find(Normal(path));
  return it == names_.end() ? 0 : files_[static_cast<std::size_t>(it->second)].Shortest;
}

int CrashFileSystem::Open(const std::string& path, OpenMode mode) {
  std::string name = Normal(path);
  if (!PowerOn("open", name) || !NamesAFile(name)) return -1;
  auto it = names_.find(name);
  int id;
  if (it != names_.end()) {
    if (!OpensExisting(mode)) return -1;
    id = it->second;
    // The cut is only queued, so until a Sync the old content may come back after a reboot. An
    // already empty file needs no change.
    if (mode == OpenMode::CreateTruncate && !files_[static_cast<std::size_t>(id)].Current.empty())
      Apply(id, {0, {}, true});
  } else {
    if (!OpensMissing(mode)) return -1;
    // The new file starts with nothing durable, so its name may reach the disk through
    // SyncDirectory while its content is still empty.
    files_.push_back({});
    id = static_cast<int>(files_.size() - 1);
    ChangeDir(DirOf(name), {{name, id}});
  }
  return handles_.Add(id, mode);
}

bool CrashFileSystem::Size(int h, std::uint64_t& size) {
  if (!PowerOn("size", h)) return false;
  Handle* f = Find(h);
  if (f == nullptr) return false;
  size = files_[static_cast<std::size_t>(f->On)].Current.size();
  return true;
}

bool CrashFileSystem::Seek(int h, std::uint64_t offset) {
  if (!PowerOn("seek", h)) return false;
  Handle* f = Find(h);
  if (f == nullptr) return false;
  f->Pos = offset;
  return true;
}

long CrashFileSystem::Read(int h, void* buffer, std::size_t count) {
  if (!PowerOn("read", h)) return -1;
  Handle* f = Find(h);
  if (f == nullptr) return -1;
  const std::string& bytes = files_[static_cast<std::size_t>(f->On)].Current;
  // A position at or past the end reads as end of file; returning here also keeps the subtraction
  // below from wrapping.
  if (f->Pos >= bytes.size()) return 0;
  std::size_t n = std::min<std::uint64_t>(bytes.size() - f->Pos, count);
  std::memcpy(buffer, bytes.data() + f->Pos, n);
  f->Pos += n;
  return static_cast<long>(n);
}

long CrashFileSystem::Write(int h, const void* buffer, std::size_t count) {
  if (!PowerOn("write", h)) return -1;
  Handle* f = Find(h);
  if (f == nullptr || !f->Writable || f->Pos + count > MemoryFileSystem::MaxFileSize) return -1;
  Apply(f->On, {f->Pos, std::string(static_cast<const char*>(buffer), count), false});
  f->Pos += count;
  return static_cast<long>(count);
}

bool CrashFileSystem::Truncate(int h, std::uint64_t size) {
  if (!PowerOn("truncate", h)) return false;
  Handle* f = Find(h);
  if (f == nullptr || !f->Writable || size > MemoryFileSystem::MaxFileSize) return false;
  Apply(f->On, {size, {}, true});
  return true;
}

bool CrashFileSystem::Close(int h) {
  // PowerOn comes first so that the close is logged under the file's name, but its answer is held
  // back until the handle has been released.
  bool on = PowerOn("close", h);
  Handle* f = Find(h);
  if (f == nullptr) return false;
  f->Open = false;  // released either way
  return on;
}

bool CrashFileSystem::SameFile(const std::string& a, const std::string& b) {
  return names_.count(Normal(a)) != 0 && Normal(a) == Normal(b);
}

bool CrashFileSystem::Identity(int h, FileId& id) {
  Handle* f = Find(h);
  // Not logged and not counted towards CutAfter, yet it fails once the power is off. The pair
  // given matches the one Status gives for the same file.
  if (f == nullptr || off_) return false;
  id = {1, static_cast<std::uint64_t>(f->On)};
  return true;
}

bool CrashFileSystem::Status(const std::string& path, PathStatus& status) {
  if (!PowerOn("status", Normal(path))) return false;
  // A missing path is not a failure: the call returns true and status keeps its default values.
  status = {};
  auto it = names_.find(Normal(path));
  if (it != names_.end())
    status = {PathKind::Regular, 0644, true, {1, static_cast<std::uint64_t>(it->second)}};
  return true;
}

LockResult CrashFileSystem::Lock(int h, bool exclusive) {
  if (!PowerOn("lock", h)) return LockResult::Failed;
  Handle* f = Find(h);
  if (f == nullptr) return LockResult::Failed;
  return handles_.Lock(*f, exclusive);
}

bool CrashFileSystem::Unlock(int h) {
  if (!PowerOn("unlock", h)) return false;
  Handle* f = Find(h);
  if (f == nullptr) return false;
  f->Lock = Handles::Held::None;
  return true;
}

bool CrashFileSystem::Sync(int h) {
  if (!PowerOn("sync", h)) return false;
  Handle* f = Find(h);
  if (f == nullptr) return false;
  File& file = files_[static_cast<std::size_t>(f->On)];
  // Only the content becomes durable here; the file's name still waits for SyncDirectory.
  file.Durable = file.Current;
  file.Pending.clear();
  return true;
}

bool CrashFileSystem::SyncDirectory(const std::string& path) {
  std::string name = Normal(path);
  if (!PowerOn("syncdir", name)) return false;
  // The path names an entry, and it is the directory holding it that is synced. Changes queued for
  // other directories stay queued in their order.
  std::string dir = DirOf(name);
  std::vector<DirChange> rest;
  for (DirChange& c : dirChanges_) {
    if (c.Dir != dir) {
      rest.push_back(std::move(c));
      continue;
    }
    for (const auto& [n, id] : c.Names) {
      if (id < 0)
        durable_.erase(n);
      else
        durable_[n] = id;
    }
  }
  dirChanges_ = std::move(rest);
  return true;
}

bool CrashFileSystem::Rename(const std::string& from, const std::string& to) {
  std::string a = Normal(from), b = Normal(to);
  if (!PowerOn("rename", a + " -> " + b)) return false;
  auto it = names_.find(a);
  if (it == names_.end() || !NamesAFile(b)) return false;
  // The new name and the loss of the old one form one change, filed under the target's directory,
  // so no reboot finds both names or neither because of this rename.
  if (a != b) ChangeDir(DirOf(b), {{b, it->second}, {a, -1}});
  return true;
}

bool CrashFileSystem::Remove(const std::string& path) {
  std::string name = Normal(path);
  if (!PowerOn("remove", name)) return false;
  if (names_.count(name) == 0) return false;
  ChangeDir(DirOf(name), {{name, -1}});
  return true;
}

// Every content the file may have after the reboot.
std::vector<std::string> CrashFileSystem::Outcomes(const File& f, std::size_t limit,
                                                   bool& capped) const {
  if (f.Pending.empty()) return {f.Durable};
  // The content and length after each of the cached changes.
  std::vector<std::string> at{f.Durable};
  for (const Change& c : f.Pending) {
    at.push_back(at.back());
    ApplyTo(at.back(), c.Offset, c.Bytes, c.Cut);
  }
  const std::size_t moments = at.size();
  std::set<std::string> out;
  // Here t picks the moment the file's length is from; at[0] is the synced content and at[t] the
  // content after t changes.
  for (std::size_t t = 0; t < moments; ++t) {
    // Bytes beyond the shortest length since the sync are appended ones; the
    // length may have followed them sector by sector.
    std::size_t appended = at[t].size();
    for (std::size_t u = 0; u <= t; ++u) appended = std::min(appended, at[u].size());
    std::vector<std::size_t> lengths{at[t].size()};
    // If the file was never shorter than 700 bytes up to t and is 2000 long at t, the lengths
    // tried are 2000, 1024 and 1536.
    for (std::size_t end = (appended / SectorSize + 1) * SectorSize; end < at[t].size();
         end += SectorSize)
      lengths.push_back(end);
    for (const std::size_t length : lengths) {
      const std::size_t sectors = (length + SectorSize - 1) / SectorSize;
      // For each sector, the distinct bytes it may hold, and the earliest
      // moment it may be from.
      std::vector<std::vector<std::string>> choices(sectors);
      std::vector<std::size_t> earliest(sectors, 0);
      std::size_t product = 1;
      for (std::size_t s = 0; s < sectors; ++s) {
        std::size_t from = s * SectorSize, to = std::min(length, from + SectorSize);
        std::size_t lo = std::max(appended, from);
        // A sector holding appended bytes must be at least as new as the last write to them up to
        // t. With 700 synced bytes and 1300 appended as change 1, sector 1 may only be from moment
        // 1 on, while sector 0, wholly older bytes, may still be from moment 0.
        for (std::size_t u = 1; u <= t && lo < to; ++u) {
          const Change& c = f.Pending[u - 1];
          if (!c.Cut && c.Offset < to && c.Offset + c.Bytes.size() > lo) earliest[s] = u;
        }
        std::set<std::string> seen;
        // Moments after t count too, since a sector may reach the disk before a later length does.
        for (std::size_t u = earliest[s]; u < moments; ++u) {
          std::string bytes = Span(at[u], from, to);
          if (seen.insert(bytes).second) choices[s].push_back(bytes);
        }
        // Multiplying stops once the product is over the limit, which keeps it from growing on
        // with each further sector.
        product = product > limit ? product : product * choices[s].size();
      }
      auto add = [&](const std::vector<std::size_t>& pick) {
        std::string bytes;
        for (std::size_t s = 0; s < sectors; ++s) bytes += choices[s][pick[s]];
        out.insert(bytes);
      };
      std::vector<std::size_t> pick(sectors, 0);
      if (product <= limit) {
        // Counts through the picks like an odometer: a sector that runs out of choices returns to
        // 0 and carries to the next, and a carry past the last sector ends the loop. An empty file
        // has no sectors and adds one empty content.
        for (;;) {
          add(pick);
          std::size_t s = 0;
          while (s < sectors && ++pick[s] == choices[s].size()) pick[s++] = 0;
          if (s == sectors) break;
        }
        continue;
      }
      capped = true;
      // The main shapes: the sectors all at the oldest or at the newest choice,
      // and each prefix of sectors new with the rest old, or the other way round.
      for (std::size_t split = 0; split <= sectors; ++split) {
        // With 3 sectors and split 1, this gives last, first, first and then first, last, last of
        // each sector's choices.
        for (bool newFirst : {true, false}) {
          for (std::size_t s = 0; s < sectors; ++s)
            pick[s] = (s < split) == newFirst ? choices[s].size() - 1 : 0;
          add(pick);
        }
      }
    }
  }
  return {out.begin(), out.end()};
}

std::vector<CrashFileSystem::Disk> CrashFileSystem::AfterReboot(std::size_t limit) {
  Capped = false;
  // Each directory keeps any first few of its unsynced changes.
  std::vector<std::string> dirs;
  for (const DirChange& c : dirChanges_)
    if (std::find(dirs.begin(), dirs.end(), c.Dir) == dirs.end()) dirs.push_back(c.Dir);
  std::vector<std::size_t> kept(dirs.size(), 0), most(dirs.size(), 0);
  for (const DirChange& c : dirChanges_)
    ++most[static_cast<std::size_t>(std::find(dirs.begin(), dirs.end(), c.Dir) - dirs.begin())];
  // Kept by file id across all rounds, as a file's possible contents don't depend on which
  // directory changes landed.
  std::map<int, std::vector<std::string>> outcomes;
  std::set<Disk> disks;
  for (;;) {
    std::map<std::string, int> names = durable_;
    std::vector<std::size_t> taken(dirs.size(), 0);
    for (const DirChange& c : dirChanges_) {
      std::size_t d =
          static_cast<std::size_t>(std::find(dirs.begin(), dirs.end(), c.Dir) - dirs.begin());
      // With kept at 1 of a directory's 3 changes, the first is applied and the other two are
      // skipped, so a later change never lands without the earlier ones.
      if (taken[d]++ >= kept[d]) continue;
      for (const auto& [n, id] : c.Names) {
        if (id < 0)
          names.erase(n);
        else
          names[n] = id;
      }
    }
    // Every combination of the files' contents; a file under two names has
    // one content.
    std::vector<int> ids;
    for (const auto& [n, id] : names) {
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
      if (outcomes.count(id) == 0)
        outcomes[id] = Outcomes(files_[static_cast<std::size_t>(id)], limit, Capped);
    }
    std::vector<std::size_t> pick(ids.size(), 0);
    for (;;) {
      // This leaves only the loop over contents; the outer rounds still run, but add nothing once
      // the limit is reached.
      if (disks.size() >= limit) {
        Capped = true;
        break;
      }
      Disk disk;
      for (const auto& [n, id] : names) {
        std::size_t i =
            static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
        disk[n] = outcomes[id][pick[i]];
      }
      disks.insert(std::move(disk));
      std::size_t i = 0;
      while (i < ids.size() && ++pick[i] == outcomes[ids[i]].size()) pick[i++] = 0;
      if (i == ids.size()) break;
    }
    // Steps to the next mix of kept counts, each running from 0 to most: directories with 2 and 1
    // changes give 3 * 2 = 6 rounds. With nothing queued there is a single round.
    std::size_t d = 0;
    while (d < dirs.size() && ++kept[d] > most[d]) kept[d++] = 0;
    if (d == dirs.size()) break;
  }
  return {disks.begin(), disks.end()};
}
