#include "register/rollback_journal.h"

#include <algorithm>

#include "os/stop_request.h"

namespace {

constexpr std::string_view Magic = "QRVNJRNL";
// Larger than any journal the program makes; a file beyond it is not read.
constexpr std::uint64_t MaxJournalBytes = 64u << 20;

void PutNumber(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool TakeNumber(std::string_view& in, int bytes, std::uint64_t& value) {
  if (in.size() < static_cast<std::size_t>(bytes)) return false;
  value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
  in.remove_prefix(static_cast<std::size_t>(bytes));
  return true;
}

// FNV-1a: a torn or stale journal fails it.
std::uint64_t Checksum(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

bool ApplyJournal(FileHandle reg, const Journal& journal) {
  bool ok = true;
  for (const JournalRange& r : journal.Ranges)
    ok = ok && FileSeek(reg, r.Offset) && FileWrite(reg, r.Bytes.data(), r.Bytes.size());
  return ok && FileTruncate(reg, journal.Length) && FileSync(reg);
}

// The folder is the register's: a journal lies beside it.
bool RemoveJournal(const std::string& registerPath) {
  return FileRemovePath(JournalPath(registerPath)) && FileSyncDirectoryPath(registerPath);
}

// Never over a file that is there already, nor through a link at the name.
bool WriteJournal(const std::string& registerPath, const Journal& journal) {
  const std::string path = JournalPath(registerPath);
  const std::string image = JournalImage(journal);
  FileHandle f;
  if (!FileOpenPath(path, OpenMode::CreateNew, f)) return false;
  bool ok = FileWrite(f, image.data(), image.size()) && FileSync(f);
  bool closed = FileClose(f);
  if (ok && closed && FileSyncDirectoryPath(registerPath)) return true;
  // The register is untouched, so a journal that stays behind undoes nothing.
  FileRemovePath(path);
  return false;
}

// The bytes of the register that the pieces write over, as they are now.
bool BeforeImages(FileHandle reg, std::uint64_t size, const std::vector<RegisterPiece>& pieces,
                  Journal& journal) {
  journal.Length = size;
  for (const RegisterPiece& p : pieces) {
    std::uint64_t end = std::min<std::uint64_t>(p.Offset + p.Count, size);
    if (p.Offset >= end) continue;
    JournalRange r{p.Offset, std::string(static_cast<std::size_t>(end - p.Offset), '\0')};
    std::size_t got = 0;
    if (!FileSeek(reg, r.Offset) || !FileRead(reg, r.Bytes.data(), r.Bytes.size(), got) ||
        got != r.Bytes.size())
      return false;
    journal.Ranges.push_back(std::move(r));
  }
  return true;
}

}  // namespace

std::string JournalPath(const std::string& registerPath) {
  return registerPath + "-journal";
}

std::string JournalImage(const Journal& journal) {
  std::string out(Magic);
  PutNumber(out, journal.Length, 8);
  PutNumber(out, journal.Ranges.size(), 4);
  for (const JournalRange& r : journal.Ranges) {
    PutNumber(out, r.Offset, 8);
    PutNumber(out, r.Bytes.size(), 4);
    out += r.Bytes;
  }
  PutNumber(out, Checksum(out), 8);
  return out;
}

bool ParseJournal(std::string_view image, Journal& journal) {
  journal = Journal{};
  if (image.size() < Magic.size() + 8 || image.substr(0, Magic.size()) != Magic) return false;
  std::uint64_t sum = 0;
  std::string_view tail = image.substr(image.size() - 8);
  if (!TakeNumber(tail, 8, sum) || sum != Checksum(image.substr(0, image.size() - 8))) return false;
  std::string_view in = image.substr(Magic.size(), image.size() - Magic.size() - 8);
  std::uint64_t count = 0;
  if (!TakeNumber(in, 8, journal.Length) || !TakeNumber(in, 4, count)) return false;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t offset = 0, bytes = 0;
    if (!TakeNumber(in, 8, offset) || !TakeNumber(in, 4, bytes) || in.size() < bytes) return false;
    journal.Ranges.push_back({offset, std::string(in.substr(0, static_cast<std::size_t>(bytes)))});
    in.remove_prefix(static_cast<std::size_t>(bytes));
  }
  return in.empty();
}

JournalFound ReadJournal(const std::string& registerPath, Journal& journal) {
  journal = Journal{};
  FileHandle f;
  if (!FileOpenPath(JournalPath(registerPath), OpenMode::ReadOnly, f)) return JournalFound::None;
  std::uint64_t size = 0;
  std::string image;
  std::size_t got = 0;
  bool ok = FileSize(f, size) && size <= MaxJournalBytes;
  if (ok) {
    image.resize(static_cast<std::size_t>(size));
    ok = FileRead(f, image.data(), image.size(), got) && got == image.size();
  }
  bool closed = FileClose(f);
  if (!ok || !closed) return JournalFound::Failed;
  return ParseJournal(image, journal) ? JournalFound::Valid : JournalFound::Invalid;
}

bool JournalExists(const std::string& registerPath) {
  FileHandle f;
  if (!FileOpenPath(JournalPath(registerPath), OpenMode::ReadOnly, f)) return false;
  FileClose(f);
  return true;
}

JournaledResult WriteThroughJournal(FileHandle reg, const std::string& registerPath,
                                    std::uint64_t size, const std::vector<RegisterPiece>& pieces,
                                    OnStop onStop) {
  Journal journal;
  if (!BeforeImages(reg, size, pieces, journal) || !WriteJournal(registerPath, journal))
    return JournaledResult::Refused;
  bool written = true;
  for (const RegisterPiece& p : pieces)
    written = written && FileSeek(reg, p.Offset) && FileWrite(reg, p.Bytes, p.Count);
  written = written && FileSync(reg);
  // The journal's removal is the moment the write counts as made, so a stop
  // is looked at just before it.
  bool stopped = onStop == OnStop::TakeBack && StopRequested();
  if (written && !stopped && FileRemovePath(JournalPath(registerPath))) {
    if (FileSyncDirectoryPath(registerPath)) return JournaledResult::Done;
    // The journal may come back after a power cut and undo the write, which
    // is then taken back now, so that it is undone either way.
    return ApplyJournal(reg, journal) ? JournaledResult::RolledBack : JournaledResult::Left;
  }
  if (ApplyJournal(reg, journal) && RemoveJournal(registerPath)) return JournaledResult::RolledBack;
  return JournaledResult::Left;
}

bool RollBackJournal(FileHandle reg, const std::string& registerPath) {
  Journal journal;
  switch (ReadJournal(registerPath, journal)) {
    case JournalFound::None:
      return true;
    case JournalFound::Failed:
      return false;
    case JournalFound::Invalid:
      return RemoveJournal(registerPath);
    case JournalFound::Valid:
      break;
  }
  return ApplyJournal(reg, journal) && RemoveJournal(registerPath);
}
