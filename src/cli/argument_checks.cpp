#include "cli/argument_checks.h"

#include "exchange/export_csv.h"

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

std::string SeparatorProblem(const std::string& value) {
  if (value.size() == 1 && UsableSeparator(value[0])) return "";
  return "разделитель — один знак ASCII, кроме кавычки и цифр, или табуляция";
}

std::string EncodingProblem(const std::string& value) {
  std::string v = Lower(value);
  if (v == "utf-8" || v == "utf8" || v == "cp866") return "";
  return "кодировка — utf-8 или cp866";
}

bool IsCp866Encoding(const std::string& value) {
  return Lower(value) == "cp866";
}

std::string RecordNumberProblem(const std::string& value) {
  static const std::string reason = "номер записи — целое число от 0 до 65535";
  if (value.empty()) return reason;
  std::uint32_t n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return reason;
    n = n * 10 + static_cast<std::uint32_t>(c - '0');
    if (n > 65535) return reason;
  }
  return "";
}

std::uint16_t RecordNumberValue(const std::string& value) {
  std::uint32_t n = 0;
  for (char c : value) n = n * 10 + static_cast<std::uint32_t>(c - '0');
  return static_cast<std::uint16_t>(n);
}
