/*
 * Loads table files and words what the user is told about their encoding and header row.
 * ReadTableFile takes the whole file into memory, passes the bytes to ReadTableText and leaves a
 * TableText, which ExplainHeader can examine later. WeighTableLetters goes another way: it streams
 * the file through one reused block, so the size limit does not apply there. Failures are put in
 * io.Errors along with a false return, but the note on a guessed encoding goes there too when the
 * read succeeded.
 */
#include "exchange/table_file.h"

#include <algorithm>

#include "exchange/csv_header.h"
#include "exchange/csv_reader.h"
#include "exchange/csv_records.h"
#include "exchange/file_error_text.h"
#include "os/file_layer.h"
#include "text/cp866.h"

namespace {

bool ReadWhole(const std::string& path, std::string& bytes, CommandIo& io) {
  FileHandle f;
  if (!FileOpenPath(path, OpenMode::ReadOnly, f)) {
    io.Errors.push_back(WithFileCause("не удалось открыть файл «" + path + "»"));
    return false;
  }
  std::uint64_t size = 0;
  bool ok = FileSize(f, size);
  // Tested before the buffer is sized, so a file that is too large costs no memory. One of exactly
  // 64 MB still passes.
  if (ok && size > MaxTableBytes) {
    FileClose(f);
    io.Errors.push_back("файл «" + path + "» больше " + std::to_string(MaxTableBytes >> 20) +
                        " МБ: столько записей база не вместит");
    return false;
  }
  std::size_t got = 0;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size));
    ok = FileRead(f, bytes.data(), bytes.size(), got);
    // Cut to what was really read, so that a shorter read leaves no zero bytes at the end to be
    // decoded as text.
    bytes.resize(got);
  }
  bool closed = FileClose(f);
  if (!ok || !closed) io.Errors.push_back(WithFileCause("не удалось прочитать файл «" + path + "»"));
  return ok && closed;
}

}  // namespace

bool ReadTableFile(const std::string& path, TableEncoding asked, TableText& table, CommandIo& io) {
  std::string bytes;
  if (!ReadWhole(path, bytes, io)) return false;
  std::string problem;
  if (!ReadTableText(bytes, asked, table, problem)) {
    io.Errors.push_back("файл «" + path + "»: " + problem);
    return false;
  }
  if (table.Guessed) io.Errors.push_back(GuessedEncodingNote(path, table.Read));
  return true;
}

std::string GuessedEncodingNote(const std::string& path, TableEncoding encoding) {
  return "файл «" + path + "» прочитан в кодировке " + EncodingName(encoding) +
         " (другую задаёт --encoding)";
}

bool WeighTableLetters(const std::string& path, EightBitLetters& letters, CommandIo& io) {
  FileHandle f;
  if (!FileOpenPath(path, OpenMode::ReadOnly, f)) {
    io.Errors.push_back(WithFileCause("не удалось открыть файл «" + path + "»"));
    return false;
  }
  std::string block(CsvChunkBytes, '\0');
  std::size_t got = 0;
  bool ok = true;
  // A full block means that more may follow, a short one that the file has ended. A file of
  // exactly one block takes a second read, which gets 0 bytes and feeds an empty view.
  do {
    ok = FileRead(f, block.data(), block.size(), got);
    if (ok) letters.Feed(std::string_view(block.data(), got));
  } while (ok && got == block.size());
  bool closed = FileClose(f);
  if (!ok || !closed) io.Errors.push_back(WithFileCause("не удалось прочитать файл «" + path + "»"));
  return ok && closed;
}

void ExplainHeader(const TableText& table, char separator, CommandIo& io) {
  if (HeaderNamesKnown(table.Text, separator, table.Cp866)) return;
  std::string_view text = table.Text;
  std::string_view header = text.substr(0, text.find_first_of("\r\n"));
  char used = separator != 0 ? separator : DetectSeparator(text);
  char other = 0;
  // The first of the three that the header holds and that was not used: with ',' used, a header
  // "a;b" followed by a tab gives ';'.
  for (char c : {',', ';', '\t'})
    if (other == 0 && c != used && header.find(c) != std::string_view::npos) other = c;
  // A file of one encoding read as another shows itself in its letters.
  if (!table.Guessed && other == 0) return;
  constexpr std::size_t Shown = 60;
  // Code page 866 has one byte for a character, so 60 bytes are 60 characters. In UTF-8 a Cyrillic
  // letter takes two, so 120 bytes show 60 such letters, or up to 120 ASCII ones.
  std::string row = table.Cp866 ? Cp866ToUtf8(std::string(header.substr(0, Shown)))
                                : std::string(header.substr(0, 2 * Shown));
  // Cut at a character's start.
  while (!table.Cp866 && !row.empty() && row.size() < header.size() &&
         (static_cast<unsigned char>(header[row.size()]) & 0xC0) == 0x80)
    row.pop_back();
  // The converted row can be longer than its source bytes, so for code page 866 the header's own
  // length tells whether anything was left out.
  bool cut = table.Cp866 ? header.size() > Shown : row.size() < header.size();
  std::string shown;
  for (char c : row) shown += c == '\t' ? std::string("→") : std::string(1, c);
  io.Errors.push_back(std::string("строка заголовка в кодировке ") + EncodingName(table.Read) +
                      " читается так: «" + shown + (cut ? "…" : "") + "»");
  if (other != 0)
    io.Errors.push_back(std::string("в ней есть ") +
                        (other == '\t' ? "табуляция" : std::string("«") + other + "»") +
                        ": если ячейки разделяет он, укажите --separator " +
                        (other == '\t' ? "$'\\t'" : std::string(1, other)));
  if (table.Guessed)
    io.Errors.push_back("если буквы в ней не те, укажите кодировку файла: --encoding utf-8, "
                        "utf-16, cp1251 или cp866");
}
