#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "register/student_rec.h"

// The body of each kind of report, appended to out between BeginReport and
// EndReport. picks are the selected live records, their groups together.
struct ReportInput {
  const std::vector<StudentRec>& Records;
  const std::vector<std::size_t>& Picks;
  std::uint8_t Below;        // a mark below it is a debt
  std::string RegisterName;  // UTF-8, not yet escaped
};

// Per group: the students numbered in order with full name and year of birth, and the count.
void WriteGroupsReport(std::string& out, const ReportInput& in);
// Per group: students by subjects, each student's and each subject's average, the marks' counts.
void WriteSheetReport(std::string& out, const ReportInput& in);
// Per group: each student with a debt, the subjects and marks owed, and the number of debts.
void WriteDebtsReport(std::string& out, const ReportInput& in);
// Counts per speciality, group and year; averages per group and subject; a chart of the marks.
void WriteSummaryReport(std::string& out, const ReportInput& in);

// The escaped names of a record in the reports: "Петров Иван Сергеевич", "Петров И.С.".
void AppendFullName(std::string& out, const StudentRec& rec);
void AppendShortName(std::string& out, const StudentRec& rec);
// The escaped name of subject 1..10 of the catalogue.
const std::string& SubjectHtml(int subject);
