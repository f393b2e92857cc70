#pragma once
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/record_fixtures.h"

// The lines of the card of ExampleRecord (Иванов), its last empty line included.
std::vector<std::string> IvanovCard();

// Every cell of the screen: the rows given (UTF-8), blanks behind each, and
// blank rows below them; then the cursor.
void ExpectScreen(const ScreenModel& s, const std::vector<std::string>& rows, int col, int row);

// The lines in code page 866, each ended by CR LF.
std::string CrLfLines(const std::vector<std::string>& lines);

std::string Cp866(const std::string& utf8);
// The whole screen in UTF-8 holds the text somewhere.
bool ShowsText(const ScreenModel& s, const std::string& utf8);
// The names in the current directory, sorted.
std::vector<std::string> DirectoryNames();

// Starts what the menu starts before a command runs without it.
void StartCommandState();
