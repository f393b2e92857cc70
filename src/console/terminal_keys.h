#pragma once
#include <cstdint>
#include <vector>

#include "console/key_codes.h"
#include "text/utf8.h"

// Turns the bytes a terminal sends for typed keys into the program's key
// codes: UTF-8 characters become their code page 866 codes, Enter, Esc and
// Backspace their key codes, and the escape sequences of special keys
// KeySpecial followed by the second code. Anything else is dropped, so any
// byte stream gives only well-formed codes.

enum class DecoderState : std::uint8_t {
  Ground,    // between keys
  Escape,    // after Esc: a lone Esc, or the start of a sequence
  Csi,       // after Esc [
  Ss3,       // after Esc O
  LinuxFn,   // after Esc [ [ (F1..F5 of the Linux console)
  Utf8,      // inside a multi-byte character
  X10Mouse,  // after Esc [ M: the three bytes of a mouse report
};

inline constexpr int MaxSequenceParams = 16;

struct KeyDecoder {
  DecoderState State = DecoderState::Ground;
  // Parameter bytes of the sequence being read; Overlong once they no longer fit.
  std::uint8_t Params[MaxSequenceParams] = {};
  std::uint8_t ParamCount = 0;
  bool Overlong = false;
  // The character being assembled, strictly (see utf8.h).
  Utf8Decoder Char;
  // The mouse report bytes still due.
  std::uint8_t Due = 0;
};

using KeyCodes = std::vector<std::uint8_t>;

// Takes one byte from the terminal; appends the codes it completes.
void DecoderFeed(KeyDecoder& d, std::uint8_t byte, KeyCodes& out);
// No byte came within the escape delay: a lone Esc is the Esc key, anything
// unfinished is dropped.
void DecoderTimeout(KeyDecoder& d, KeyCodes& out);
// True while the decoder holds the start of a key; the caller then waits at
// most the escape delay for the rest.
bool DecoderPending(const KeyDecoder& d);

inline constexpr int DefaultEscapeDelayMs = 25;
// The escape delay in milliseconds: the ESCDELAY setting of the environment
// when it is a plain number (null when unset), otherwise 25.
int EscapeDelayMs(const char* setting);
