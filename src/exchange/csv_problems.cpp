/*
 * Gathers problem lines into io.Errors, errors and notes sharing one limit of CsvShownProblems.
 * Lines past it are only counted, and Finish reports the counts, so it belongs after the last Add.
 */
#include "exchange/csv_problems.h"

#include "exchange/csv_reader.h"
#include "exchange/csv_records.h"
#include "exchange/table_encoding.h"

std::string LineText(std::size_t line) {
  return "строка " + std::to_string(line);
}

void ProblemLines::Add(std::string line, bool note) {
  if (Shown < CsvShownProblems) {
    Io.Errors.push_back(std::move(line));
    ++Shown;
  } else {
    ++(note ? HiddenNotes : Hidden);
  }
}

void ProblemLines::Finish() {
  if (Hidden > 0) Io.Errors.push_back("и ещё " + std::to_string(Hidden) + " ошибок");
  if (HiddenNotes > 0)
    Io.Errors.push_back("и ещё строк без значений пропущено: " + std::to_string(HiddenNotes));
}

void ReportRow(std::string_view bytes, std::size_t line, bool cp866,
               std::vector<std::string>& problems, ProblemLines& report) {
  if (problems.empty()) return;
  std::vector<std::size_t> bad = cp866 ? std::vector<std::size_t>() : InvalidUtf8Lines(bytes);
  if (!bad.empty()) {
    problems.clear();
    for (std::size_t at : bad)
      problems.push_back(LineText(line + at - 1) + ": байты не в кодировке UTF-8 (" +
                         EncodingHint(bytes) + ")");
  }
  for (std::string& p : problems) report.Add(std::move(p));
  problems.clear();
}
