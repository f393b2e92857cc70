#pragma once
#include <bitset>
#include <cstdint>
#include <initializer_list>

#include "console/console.h"
#include "text/text.h"

using KeySet = std::bitset<256>;

KeySet MakeKeySet(std::initializer_list<std::uint8_t> codes);

extern const KeySet YesNoKeys;

// 1: a prompt erases itself once answered. Set at start-up, never changed.
extern std::uint8_t EraseAnswers;
void StartPrompts();

std::uint8_t ReadKeyFrom(const KeySet& keys);
// The same, running work before the first wait (see ReadKey).
std::uint8_t ReadKeyFrom(const KeySet& keys, WhileWaiting work);
void PressAnyKey();
bool AskYesNo(const Text& prompt);
// The same, running work once the question is on the screen, before the
// wait for its answer.
bool AskYesNo(const Text& prompt, WhileWaiting work);
