// ReadNumber on an arbitrary key stream and StrToNum on an arbitrary text,
// both against a model of line editing and of the number grammar that is
// written from the grammar, not from the parser.
#include <cstdint>
#include <string>
#include <vector>

#include "check.h"
#include "console/console.h"
#include "support/scripted_console.h"
#include "text/text_utils.h"

namespace {

struct Expected {
  std::int32_t Value;
  bool WellFormed;
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

std::string WithoutLeadingZeros(const std::string& s) {
  std::size_t i = s.find_first_not_of('0');
  return i == std::string::npos ? std::string() : s.substr(i);
}

// A whole text as a number: [+|-] then decimal digits in the signed 32-bit
// range, or $ and hexadecimal digits of at most 32 significant bits taken as
// a 32-bit pattern, negated afterwards for a minus.
Expected ModelNumber(const std::string& text) {
  std::string body = text;
  bool minus = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    minus = body[0] == '-';
    body.erase(0, 1);
  }
  if (!body.empty() && body[0] == '$') {
    std::string digits = body.substr(1);
    if (digits.empty()) return {0, false};
    for (char c : digits)
      if (!IsHexDigit(c)) return {0, false};
    std::string significant = WithoutLeadingZeros(digits);
    if (significant.size() > 8) return {0, false};
    std::uint32_t pattern =
        significant.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(significant, nullptr, 16));
    if (minus) pattern = ~pattern + 1;
    return {static_cast<std::int32_t>(pattern), true};
  }
  if (body.empty()) return {0, false};
  for (char c : body)
    if (!IsDigit(c)) return {0, false};
  std::string significant = WithoutLeadingZeros(body);
  const std::string limit = minus ? "2147483648" : "2147483647";
  if (significant.size() > limit.size() ||
      (significant.size() == limit.size() && significant > limit))
    return {0, false};
  long long magnitude = significant.empty() ? 0 : std::stoll(significant);
  return {static_cast<std::int32_t>(minus ? -magnitude : magnitude), true};
}

std::int32_t ModelStrToNum(const std::string& s) {
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  Expected e = ModelNumber(s.substr(i));
  return e.WellFormed ? e.Value : 0;
}

// The lines that the key stream gives: Enter ends a line, Backspace and Esc
// erase, a 0 and the code after it are dropped, other codes below 32 are
// ignored, at most 126 characters are kept. The last piece, cut off by the
// end of input, gives no line.
std::vector<std::string> ModelLines(const std::uint8_t* keys, std::size_t n) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t k = keys[i];
    if (k == 0) {
      ++i;
    } else if (k == 13) {
      lines.push_back(line);
      line.clear();
    } else if (k == 8) {
      if (!line.empty()) line.pop_back();
    } else if (k == 27) {
      line.clear();
    } else if (k >= 32 && line.size() < 126) {
      line.push_back(static_cast<char>(k));
    }
  }
  return lines;
}

// The numbers read until input ends: blank lines are skipped, the number
// text is the first run of codes above 32 (at most 32 of them), the rest of
// the line goes. The read that meets the end of input gives 0, malformed.
std::vector<Expected> ModelReads(const std::vector<std::string>& lines) {
  std::vector<Expected> reads;
  for (const std::string& line : lines) {
    std::size_t start = 0;
    while (start < line.size() && static_cast<std::uint8_t>(line[start]) <= 32) ++start;
    if (start == line.size()) continue;
    std::size_t end = start;
    while (end < line.size() && static_cast<std::uint8_t>(line[end]) > 32 && end - start < 32)
      ++end;
    reads.push_back(ModelNumber(line.substr(start, end - start)));
  }
  reads.push_back({0, false});
  return reads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::int32_t got = StrToNum(text);
  std::int32_t want = ModelStrToNum(text);
  FUZZ_CHECK(got == want, "StrToNum gave %d, the grammar %d", got, want);

  std::vector<Expected> reads = ModelReads(ModelLines(data, size));
  ScriptedConsole console;
  console.Keys.assign(data, data + size);
  console.KeepScreens = false;
  StartConsole(console);
  for (std::size_t i = 0; i < reads.size(); ++i) {
    NumberRead r = ReadNumber();
    FUZZ_CHECK(r.Value == reads[i].Value && r.WellFormed == reads[i].WellFormed,
               "read %zu gave %d/%d, the grammar %d/%d", i, r.Value, r.WellFormed, reads[i].Value,
               reads[i].WellFormed);
    bool last = i + 1 == reads.size();
    FUZZ_CHECK(InputEnded() == last, "read %zu: input ended %d", i, InputEnded());
  }
  CursorPos c = GetCursor();
  FUZZ_CHECK(c.Col >= 1 && c.Col <= 80 && c.Row >= 1 && c.Row <= 25, "cursor at %d,%d", c.Col,
             c.Row);
  StopConsole();
  return 0;
}
