#pragma once
#include <cstddef>
#include <string>

#include "exchange/csv_reader.h"
#include "exchange/csv_records.h"

// The file's bytes, read as they are needed into one buffer that holds the
// row being read and what follows it, not the file.
struct CsvFeed {
  explicit CsvFeed(const CsvSource& source) : Source(source) {}
  const CsvSource& Source;
  std::string Buffer;
  std::size_t Size = 0;  // of Buffer that holds the file's bytes
  bool End = false;      // Buffer holds the file up to its end
  bool Failed = false;

  // Keeps the bytes from the reader's place on and reads more behind them
  // while fewer than a row's longest are there.
  bool Fill(CsvReader& r);
};
