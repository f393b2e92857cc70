#pragma once
#include <CLI/CLI.hpp>
#include <string>

// The help of the command line in Russian: ASCII names and placeholders in
// the left column (so that it stays aligned), descriptions in the right.
class CommandHelp : public CLI::Formatter {
 public:
  CommandHelp();
  // "qorvan export [OPTIONS] [OUTPUT]"; for the program itself its command form.
  std::string Synopsis(const CLI::App& app) const;

  std::string make_option_opts(const CLI::Option* opt) const override;
  std::string make_usage(const CLI::App* app, std::string name) const override;
  std::string make_expanded(const CLI::App* sub) const override;
  std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override;
};
