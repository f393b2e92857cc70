#pragma once
#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

#include "exchange/table_encoding.h"

// Checks of option values that the parser cannot make by type. Each gives ""
// when the value is good, else the reason in Russian.

// The parser's check of an option value by one of the functions below.
CLI::Validator ProblemCheck(std::string (*problem)(const std::string&));

// One character that a table file can have as its separator.
std::string SeparatorProblem(const std::string& value);
// "utf-8" or "cp866", in any case; "utf8" too.
std::string EncodingProblem(const std::string& value);
// The encoding of a file that a command writes: utf-8, cp1251 or cp866.
std::string WrittenEncodingProblem(const std::string& value);
// The encoding of a table file that a command reads: utf-16 as well.
std::string ReadEncodingProblem(const std::string& value);
// The encoding that passed one of the two; Auto for "".
TableEncoding EncodingOf(const std::string& value);
// A record number: decimal digits, 0 to 65535.
std::string RecordNumberProblem(const std::string& value);
// A value of a numeric field, as a record number is written.
std::string FieldNumberProblem(const std::string& value);
// The mark below which a mark is a debt: 1 to 15.
std::string PassMarkProblem(const std::string& value);
// groups, sheet, debts or summary.
std::string ReportKindProblem(const std::string& value);
// The value of a text that passed one of the three checks above.
std::uint16_t RecordNumberValue(const std::string& value);
