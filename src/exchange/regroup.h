#pragma once
#include <string>

#include "exchange/command_io.h"
#include "register/student_rec.h"

struct RegroupOptions {
  std::string RegisterPath = RegisterNameUtf8;
  std::string From;  // the group now, UTF-8: compared whole, under the companion commands' fold
  std::string To;    // the new group, UTF-8
  bool DryRun = false;
  bool Force = false;  // writes a register that looks like none as well
};

// Gives every live record of group From the group To, all of them together
// or none, under the exclusive lock, flushed; only their group fields are
// written. Says how many records moved; ExitProblems when none did, when To
// does not fit the field, or when the write failed.
int Regroup(const RegroupOptions& options, CommandIo& io);
