#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "register/student_rec.h"
#include "support/harness.h"

// Reading the listing off the screens of a run.

extern const std::string TableHeader;     // UTF-8, as Row shows it
extern const std::string TableSeparator;  // UTF-8

// The table pages shown, in order: each screen that shows the header at its
// top while a key is awaited (the pause between pages, then the menu's pause).
std::vector<ScreenModel> TablePages(const RunResult& r);
// The numbers in the first column of a page's rows, top to bottom.
std::vector<int> PageNumbers(const ScreenModel& page);
// The numbers of all pages, in order.
std::vector<int> ListedNumbers(const RunResult& r);

// Writes qorvan.dat in the current directory.
void WriteRegisterFile(const std::vector<StudentRec>& records);

// Menu key 1, no sort, one key for every pause, then the end of the program.
KeyScript PlainListing(int pauses);
// Presses each remaining pause and ends the program.
KeyScript& FinishListing(KeyScript& keys, int pauses);

// True if some screen of the run showed the text (UTF-8) on some row.
bool ShownSomewhere(const RunResult& r, const std::string& utf8);
