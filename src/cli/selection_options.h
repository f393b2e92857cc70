#pragma once
#include <CLI/CLI.hpp>
#include <string>

#include "exchange/record_query.h"

// The selection and order options that list, report and export share, as
// the command line holds them.
struct SelectionArguments {
  std::string Group;
  std::string Surname;
  std::string Speciality;
  std::string Entered;
  bool Debts = false;
  std::string Below;
  std::string Sort;
};

// --group, --surname, --speciality, --entered, --debts, --below, --sort.
void AddSelectionOptions(CLI::App& command, SelectionArguments& a);

// The query of checked arguments; the order is DefaultOrder unless --sort
// gives one, or none at all when keepOrder and no --sort is given.
RecordQuery QueryOf(const SelectionArguments& a, const std::string& registerPath,
                    bool keepOrder = false);
