#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "console/console_device.h"

// The test back end: a fixed list of key codes in, every screen kept.
struct ScriptedConsole final : ConsoleDevice {
  std::vector<std::uint8_t> Keys;
  std::size_t Next = 0;
  bool RanOut = false;
  bool KeepScreens = true;
  // The screen each time the program showed it: before every wait for a
  // key, and once more when the console stopped.
  std::vector<ScreenModel> Screens;
  // What StopRequested answers, and how often it was asked.
  bool Stop = false;
  std::size_t StopChecks = 0;

  bool KeyReady() override { return Next < Keys.size(); }
  bool NextKey(std::uint8_t& code) override {
    if (Next >= Keys.size()) {
      RanOut = true;
      return false;
    }
    code = Keys[Next++];
    return true;
  }
  void Show(const ScreenModel& s) override {
    if (KeepScreens) Screens.push_back(s);
  }
  bool StopRequested() override {
    ++StopChecks;
    return Stop;
  }
};

// Builds a key script from readable pieces; text is UTF-8, typed as code page 866.
struct KeyScript {
  std::vector<std::uint8_t> Codes;
  KeyScript& Type(const std::string& utf8);
  KeyScript& Line(const std::string& utf8) { return Type(utf8).Enter(); }
  KeyScript& Enter() { return Key(13); }
  KeyScript& Esc() { return Key(27); }
  KeyScript& Key(std::uint8_t code) {
    Codes.push_back(code);
    return *this;
  }
  KeyScript& Special(std::uint8_t second) { return Key(0).Key(second); }
  KeyScript& Then(const KeyScript& more) {
    Codes.insert(Codes.end(), more.Codes.begin(), more.Codes.end());
    return *this;
  }
};
