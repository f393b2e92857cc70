#pragma once
#include <ctime>
#include <deque>

#include "console/terminal_keys.h"

// Key codes read from the terminal's file descriptor.
struct TerminalInput {
  int Fd = 0;
  int EscapeDelayMs = DefaultEscapeDelayMs;
  KeyDecoder Decoder;
  std::deque<std::uint8_t> Codes;
  // The terminal is gone, at end of file, or a signal asked the program to end.
  bool Ended = false;
  timespec LastByte = {};  // when the decoder last took a byte
};

// Resized: the terminal changed size or the program was resumed, so the
// screen must be painted anew. Suspend: Ctrl+Z asked the program to stop.
enum class InputEvent { Codes, Resized, Suspend, Ended, Idle };

// Reads what the terminal sent. With block it waits, without spending CPU,
// until a code is queued, the input ends, the terminal was resized or the
// program is asked to suspend or was resumed;
// without block it waits at most the escape delay, to finish a key already
// begun, and gives Idle when no code came.
InputEvent PollInput(TerminalInput& in, bool block);
