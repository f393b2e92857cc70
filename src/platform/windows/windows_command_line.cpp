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

// A standard stream of the companion commands. On a console its text goes
// out as UTF-16 (the console would take UTF-8 written byte by byte as so
// many broken characters); to a file or a pipe its bytes go as they are,
// with no carriage return added, as on Linux.
class StandardStream final : public std::streambuf {
 public:
  explicit StandardStream(DWORD which) : Handle_(GetStdHandle(which)) {
    DWORD mode = 0;
    Console_ = GetConsoleMode(Handle_, &mode) != 0;
  }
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
  // All that is pending, but on a console a character whose bytes have not
  // all come yet waits for the rest, unless this is the end.
  bool Flush(bool end) {
    std::size_t whole = Pending_.size();
    if (Console_ && !end) whole = WholeCharacters(Pending_);
    bool ok = Console_ ? WriteWide(Pending_.substr(0, whole)) : WriteBytes(Pending_);
    Pending_.erase(0, Console_ ? whole : Pending_.size());
    return ok;
  }
  static std::size_t WholeCharacters(const std::string& s) {
    std::size_t start = s.size();
    while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start - 1]) & 0xC0) == 0x80) --start;
    if (start == 0) return s.size();
    auto lead = static_cast<unsigned char>(s[start - 1]);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return start - 1 + length > s.size() ? start - 1 : s.size();
  }
  bool WriteBytes(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD put = 0;
      DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
      if (WriteFile(Handle_, bytes.data() + done, ask, &put, nullptr) == 0 || put == 0) return false;
      done += put;
    }
    return true;
  }
  bool WriteWide(const std::string& utf8) {
    if (utf8.empty()) return true;
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    std::size_t done = 0;
    while (done < wide.size()) {
      DWORD put = 0;
      DWORD ask = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
      if (WriteConsoleW(Handle_, wide.data() + done, ask, &put, nullptr) == 0 || put == 0) return false;
      done += put;
    }
    return true;
  }

  HANDLE Handle_;
  bool Console_ = false;
  std::string Pending_;
};

}  // namespace

struct CommandOutput::Streams {
  StandardStream Out{STD_OUTPUT_HANDLE};
  StandardStream Err{STD_ERROR_HANDLE};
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
