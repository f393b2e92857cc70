#pragma once
#include <cstdint>
#include <string>

// Checks of option values that the parser cannot make by type. Each gives ""
// when the value is good, else the reason in Russian.

// One character that a table file can have as its separator.
std::string SeparatorProblem(const std::string& value);
// "utf-8" or "cp866", in any case; "utf8" too.
std::string EncodingProblem(const std::string& value);
bool IsCp866Encoding(const std::string& value);
// A record number: decimal digits, 0 to 65535.
std::string RecordNumberProblem(const std::string& value);
// The value of a text that passed RecordNumberProblem.
std::uint16_t RecordNumberValue(const std::string& value);
