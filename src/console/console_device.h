#pragma once
#include <cstdint>

#include "console/screen_model.h"

// What a console back end gives the console layer: key codes one at a time
// and a place to show the screen model. The real terminal and the scripted
// console of the tests are the two back ends.
struct ConsoleDevice {
  virtual ~ConsoleDevice() = default;
  // True when a code can be taken without waiting.
  virtual bool KeyReady() = 0;
  // Waits for the next code. False when input has ended for good (closed
  // terminal, end of file, a termination signal, a script run out).
  virtual bool NextKey(std::uint8_t& code) = 0;
  // Makes the model visible; called before every wait for a key.
  virtual void Show(const ScreenModel& screen) = 0;
  // True when the program has been asked to end (a termination signal is
  // pending) while it works outside the key wait; the next key wait then
  // ends the input.
  virtual bool StopRequested() { return false; }
};
