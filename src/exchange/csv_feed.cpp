/*
 * Slides the unread bytes to the front of one reused buffer and reads a chunk behind them.
 */
#include "exchange/csv_feed.h"

#include <cstring>

bool CsvFeed::Fill(CsvReader& r) {
  if (End || Size - r.Pos > MaxCsvRowBytes + 1) return true;
  std::memmove(Buffer.data(), Buffer.data() + r.Pos, Size - r.Pos);
  Size -= r.Pos;
  r.Pos = 0;
  if (Buffer.size() < Size + CsvChunkBytes) Buffer.resize(Size + CsvChunkBytes);
  std::size_t got = 0;
  if (!Source(Buffer.data() + Size, CsvChunkBytes, got)) {
    Failed = true;
    return false;
  }
  Size += got;
  End = got < CsvChunkBytes;
  // Resizing may have moved the buffer, so the reader needs a new view.
  r.Data = std::string_view(Buffer.data(), Size);
  return true;
}
