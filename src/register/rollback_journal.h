#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "os/file_layer.h"

// The rollback journal beside the register (its path with "-journal" behind
// it): what a write that changes more than one byte needs to be taken back
// whole. It is made and flushed, with its folder, before the register is
// touched, and removed once the register's change is flushed; so a journal
// that no writer holds means a write that was cut off, and putting its
// before-images back and cutting the register to its old length undoes it.
// Every step runs under the register's exclusive lock.

struct JournalRange {
  std::uint64_t Offset = 0;
  std::string Bytes;  // as they stood before the write
};

struct Journal {
  std::uint64_t Length = 0;  // the register's length before the write
  std::vector<JournalRange> Ranges;
};

std::string JournalPath(const std::string& registerPath);

// The journal's bytes: a magic, the length, the ranges (offset, count,
// bytes), and a checksum of all before it; integers little-endian.
std::string JournalImage(const Journal& journal);
// False when image is no whole journal: one cut off while it was written,
// before the register was touched.
bool ParseJournal(std::string_view image, Journal& journal);

enum class JournalFound { None, Valid, Invalid, Failed };
JournalFound ReadJournal(const std::string& registerPath, Journal& journal);
bool JournalExists(const std::string& registerPath);

// One change of the register: count bytes at offset.
struct RegisterPiece {
  std::uint64_t Offset = 0;
  const void* Bytes = nullptr;
  std::size_t Count = 0;
};

enum class JournaledResult {
  Done,        // written and flushed, the journal gone
  Refused,     // the journal could not be made: the register is untouched
  RolledBack,  // the write or its flush failed, or a stop came: the register is as it was
  Left,        // the rollback failed too: the journal stays for the next command
};

// What a stop asked for while the write runs does: the full-screen program
// finishes the write it was asked for; a companion command takes it back.
enum class OnStop { Finish, TakeBack };

// Writes the pieces into the open register, whose length is size now, all
// or nothing: journal, flush of it and its folder, the pieces, flush, then
// the journal's removal and a flush of the folder.
JournaledResult WriteThroughJournal(FileHandle reg, const std::string& registerPath,
                                    std::uint64_t size, const std::vector<RegisterPiece>& pieces,
                                    OnStop onStop);

// Takes back the write that the journal of the open register tells of, if
// there is one, and removes the journal; a journal cut off while it was made
// is only removed. True when no journal is left.
bool RollBackJournal(FileHandle reg, const std::string& registerPath);
