// The companion commands in the Windows build: their arguments, which
// arrive as UTF-16, and their standard streams.
#include "platform/windows/windows_command_line.h"

#include <windows.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "os/output_kind.h"

std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    std::string word;
    int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    if (n > 1) {
      word.resize(static_cast<std::size_t>(n));
      WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, word.data(), n, nullptr, nullptr);
      word.resize(static_cast<std::size_t>(n - 1));  // the converted 0 at its end
    }
    words.push_back(std::move(word));
  }
  return words;
}

namespace {

bool IsConsole(HANDLE h) {
  DWORD mode = 0;
  return GetConsoleMode(h, &mode) != 0;
}

std::wstring Wide(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

bool Encodable(UINT page, wchar_t c) {
  char bytes[8];
  BOOL lacks = FALSE;
  int n = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, &c, 1, bytes, sizeof bytes, nullptr, &lacks);
  return n > 0 && lacks == FALSE;
}

// Text in the code page that cmd's type, more and findstr read: the
// console's output code page, or the system's OEM code page when the
// program has no console. The quotes, dashes and arrows of the messages
// that the code page lacks (code page 866 has none of them) become their
// ASCII forms; any other character that it lacks becomes "?".
std::string InConsoleCodePage(const std::string& utf8) {
  UINT page = GetConsoleOutputCP();
  if (page == 0) page = GetOEMCP();
  if (page == CP_UTF8) return utf8;
  struct Stand {
    wchar_t Char;
    const wchar_t* Ascii;
  };
  static constexpr Stand stands[] = {{L'\u00AB', L"\""}, {L'\u00BB', L"\""}, {L'\u201E', L"\""},
                                     {L'\u201C', L"\""}, {L'\u201D', L"\""}, {L'\u2014', L"-"},
                                     {L'\u2013', L"-"},   {L'\u2026', L"..."},
                                     {L'\u2192', L"->"}};
  std::wstring wide = Wide(utf8);
  for (const Stand& stand : stands) {
    if (wide.find(stand.Char) == std::wstring::npos || Encodable(page, stand.Char)) continue;
    std::wstring replaced;
    for (wchar_t c : wide) replaced += c == stand.Char ? std::wstring(stand.Ascii) : std::wstring(1, c);
    wide.swap(replaced);
  }
  if (wide.empty()) return "";
  int n = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(std::max(n, 0)), '\0');
  WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), bytes.data(), n,
                      nullptr, nullptr);
  return bytes;
}

bool WriteBytes(HANDLE h, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD put = 0;
    DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    if (WriteFile(h, bytes.data() + done, ask, &put, nullptr) == 0 || put == 0) return false;
    done += put;
  }
  return true;
}

// The console would take UTF-8 written byte by byte as so many broken
// characters: it gets UTF-16.
bool WriteWide(HANDLE h, const std::string& utf8) {
  std::wstring wide = Wide(utf8);
  std::size_t done = 0;
  while (done < wide.size()) {
    DWORD put = 0;
    DWORD ask = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
    if (WriteConsoleW(h, wide.data() + done, ask, &put, nullptr) == 0 || put == 0) return false;
    done += put;
  }
  return true;
}

// UTF-8 to a standard stream: as characters on a console; to a file or a
// pipe in the console's code page when it is text, as its bytes when it is
// data. No carriage return is added before a line end, as on Linux.
bool Write(HANDLE h, bool console, OutputKind kind, const std::string& utf8) {
  if (console) return WriteWide(h, utf8);
  return WriteBytes(h, kind == OutputKind::HumanText ? InConsoleCodePage(utf8) : utf8);
}

// The length of the part of s that ends with a whole UTF-8 character.
std::size_t WholeCharacters(const std::string& s) {
  std::size_t start = s.size();
  while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return s.size();
  auto lead = static_cast<unsigned char>(s[start - 1]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return start - 1 + length > s.size() ? start - 1 : s.size();
}

// A standard stream of the companion commands. Standard output is of the
// kind that the command line set; standard error is always text.
class StandardStream final : public std::streambuf {
 public:
  StandardStream(DWORD which, bool alwaysText)
      : Handle_(GetStdHandle(which)), Console_(IsConsole(Handle_)), AlwaysText_(alwaysText) {}
  ~StandardStream() override { Flush(true); }

 protected:
  int_type overflow(int_type ch) override {
    if (!traits_type::eq_int_type(ch, traits_type::eof())) Pending_.push_back(traits_type::to_char_type(ch));
    return traits_type::not_eof(ch);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    Pending_.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int sync() override { return Flush(false) ? 0 : -1; }

 private:
  // All that is pending; but text that is converted waits for the rest of
  // a character whose bytes have not all come yet, unless this is the end.
  bool Flush(bool end) {
    OutputKind kind = AlwaysText_ ? OutputKind::HumanText : CurrentOutputKind();
    bool converted = Console_ || kind == OutputKind::HumanText;
    std::size_t whole = converted && !end ? WholeCharacters(Pending_) : Pending_.size();
    bool ok = Write(Handle_, Console_, kind, Pending_.substr(0, whole));
    Pending_.erase(0, whole);
    return ok;
  }

  HANDLE Handle_;
  bool Console_;
  bool AlwaysText_;
  std::string Pending_;
};

}  // namespace

bool WriteStandardError(const std::string& utf8) {
  HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
  return Write(h, IsConsole(h), OutputKind::HumanText, utf8);
}

struct CommandOutput::Streams {
  StandardStream Out{STD_OUTPUT_HANDLE, false};
  StandardStream Err{STD_ERROR_HANDLE, true};
  std::streambuf* UserOut = nullptr;
  std::streambuf* UserErr = nullptr;
};

CommandOutput::CommandOutput() : Streams_(std::make_unique<Streams>()) {
  std::cout.flush();
  std::cerr.flush();
  Streams_->UserOut = std::cout.rdbuf(&Streams_->Out);
  Streams_->UserErr = std::cerr.rdbuf(&Streams_->Err);
}

CommandOutput::~CommandOutput() {
  std::cout.flush();
  std::cerr.flush();
  std::cout.rdbuf(Streams_->UserOut);
  std::cerr.rdbuf(Streams_->UserErr);
}
