#pragma once
#include <string>

// A message as its line on standard error: "qorvan: ", the message, a line
// end. Messages may quote what the user gave (a file name, a word of the
// command line); bytes that are no UTF-8 and control characters among them
// become U+FFFD, so that every line is UTF-8 and one line.
std::string MessageLine(const std::string& message);
