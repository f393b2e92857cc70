/*
 * Shows prompts and waits for the key that answers them. Both forms of AskYesNo wait in
 * ReadKeyFrom, which ignores keys outside its set and stops waiting once input has ended.
 * EraseAnswers, set by StartPrompts, decides whether an answered prompt is blanked or stays on the
 * screen.
 */
#include "console/prompts.h"

#include "console/console.h"
#include "console/key_codes.h"
#include "text/text_utils.h"

KeySet MakeKeySet(std::initializer_list<std::uint8_t> codes) {
  KeySet set;
  for (std::uint8_t c : codes) set.set(c);
  return set;
}

namespace {

// The code page 866 letters Н, н, Т and т.
constexpr std::uint8_t CapitalEn = 141;
constexpr std::uint8_t SmallEn = 173;
constexpr std::uint8_t CapitalTe = 146;
constexpr std::uint8_t SmallTe = 226;

// Any other key of YesNoKeys, Esc included, means no.
bool IsYes(std::uint8_t k) {
  return k == KeyEnter || k == 'Y' || k == 'y' || k == CapitalEn || k == SmallEn;
}

}  // namespace

const KeySet YesNoKeys =
    MakeKeySet({KeyEnter, 'Y', 'y', CapitalEn, SmallEn, KeyEsc, 'N', 'n', CapitalTe, SmallTe});

std::uint8_t EraseAnswers = 0;

void StartPrompts() { EraseAnswers = 1; }

std::uint8_t ReadKeyFrom(const KeySet& keys) {
  return ReadKeyFrom(keys, WhileWaiting{nullptr, nullptr});
}

std::uint8_t ReadKeyFrom(const KeySet& keys, WhileWaiting work) {
  for (;;) {
    std::uint8_t k = ReadKey(work);
    // Cleared so that a refused key does not run the work again.
    work = WhileWaiting{nullptr, nullptr};
    if (keys.test(k)) return k;
    if (InputEnded()) {
      // No more keys: give the set's Esc, or its first key, so that every
      // dialogue runs out instead of waiting for ever.
      if (keys.test(KeyEsc)) return KeyEsc;
      for (int c = 0; c < 256; ++c)
        if (keys.test(static_cast<std::size_t>(c))) return static_cast<std::uint8_t>(c);
      // Reached only with an empty set, which no key could ever satisfy.
      return k;
    }
  }
}

void PressAnyKey() {
  const Text prompt = "Press any key to continue";
  CursorPos at = GetCursor();
  Write(prompt);
  ReadKey();  // waits like the wait for KeyWaiting, without spinning
  if (EraseAnswers == 1) {
    SetCursor(at.Col, at.Row);
    Write(RepeatChar(' ', static_cast<std::uint8_t>(prompt.size())));
  }
  WriteLine();
}

bool AskYesNo(const Text& prompt) { return AskYesNo(prompt, WhileWaiting{nullptr, nullptr}); }

bool AskYesNo(const Text& prompt, WhileWaiting work) {
  CursorPos at = GetCursor();
  Write(prompt);
  // If input ends on a code outside the set, this gives Esc, so the answer is no.
  std::uint8_t k = ReadKeyFrom(YesNoKeys, work);
  bool yes = IsYes(k);
  if (EraseAnswers == 1) {
    SetCursor(at.Col, at.Row);
    // The count is one byte: 300 characters would wrap to 44 in the cast, so it stops at 255.
    Write(RepeatChar(' ', static_cast<std::uint8_t>(prompt.size() > 255 ? 255 : prompt.size())));
    WriteLine();
    SetCursor(at.Col, at.Row);
  } else {
    WriteChar(yes ? 'y' : 'n');
    WriteLine();
  }
  return yes;
}
