#pragma once
#include <string>

#include "exchange/command_io.h"
#include "exchange/replace_file.h"

// Where a companion command puts what it makes: a file, replaced as a whole,
// or standard output for "" and "-".
bool IsStandardOutput(const std::string& output);

// False, with the message in io, when output names the register itself.
bool OutputSpared(const std::string& output, const std::string& registerPath, CommandIo& io);

// Writes bytes to output; ExitOk, or ExitProblems with the message in io.
int PutOutput(const std::string& output, std::string bytes, CommandIo& io);

// The same for an output written as it is made: Begin, Write as often as
// needed, then Finish, or Abandon, which leaves a file as it was.
struct StreamedOutput {
  std::string Output;
  Replacement File;  // when it is no standard output
};
int BeginOutput(StreamedOutput& out, CommandIo& io);
bool WriteOutput(StreamedOutput& out, std::string_view bytes, CommandIo& io);
int FinishOutput(StreamedOutput& out, CommandIo& io);
void AbandonOutput(StreamedOutput& out);
