#pragma once
#include <string>
#include <vector>

#include "exchange/command_io.h"
#include "register/student_rec.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"

// A register and table files in memory for one test.
struct InMemoryFiles {
  MemoryFileSystem Memory;
  UseFiles Use{Memory};
};

inline constexpr const char* Reg = "qorvan.dat";

// Column names joined by commas as export writes them, without «Удалена».
std::string HeaderRow(char separator = ',');

// Every message of io on one line each.
std::string Messages(const CommandIo& io);
