#pragma once
#include <bitset>
#include <cstdint>
#include <initializer_list>

#include "text/text.h"

using KeySet = std::bitset<256>;

KeySet MakeKeySet(std::initializer_list<std::uint8_t> codes);

extern const KeySet YesNoKeys;

// 1: a prompt erases itself once answered. Set at start-up, never changed.
extern std::uint8_t EraseAnswers;
void StartPrompts();

std::uint8_t ReadKeyFrom(const KeySet& keys);
void PressAnyKey();
bool AskYesNo(const Text& prompt);
