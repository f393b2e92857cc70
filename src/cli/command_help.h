#pragma once
#include <CLI/CLI.hpp>
#include <string>

// The help of the command line in Russian, placeholders too; its left
// column is aligned by characters.
class CommandHelp : public CLI::Formatter {
 public:
  CommandHelp();
  // "qorvan export [ПАРАМЕТРЫ] [ФАЙЛ]"; for the program itself its command form.
  std::string Synopsis(const CLI::App& app) const;

  std::string make_option(const CLI::Option* opt, bool is_positional) const override;
  std::string make_option_opts(const CLI::Option* opt) const override;
  std::string make_usage(const CLI::App* app, std::string name) const override;
  std::string make_expanded(const CLI::App* sub) const override;
  std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override;
};
