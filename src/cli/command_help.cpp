#include "cli/command_help.h"

CommandHelp::CommandHelp() {
  label("Usage", "Использование");
  label("Positionals", "Аргументы");
  column_width(26);
}

std::string CommandHelp::Synopsis(const CLI::App& app) const {
  if (app.get_parent() == nullptr) return app.get_name() + " COMMAND [OPTIONS] [ARGS]";
  std::string s = app.get_parent()->get_name() + " " + app.get_name();
  if (!app.get_options([](const CLI::Option* o) { return o->nonpositional(); }).empty())
    s += " [OPTIONS]";
  for (const CLI::Option* o :
       app.get_options([](const CLI::Option* o) { return o->get_positional(); }))
    s += " " + make_option_usage(o);
  return s;
}

std::string CommandHelp::make_option_opts(const CLI::Option* opt) const {
  // Positionals show their name only; options their placeholder, if any.
  if (opt->get_positional() || opt->get_option_text().empty()) return "";
  return " " + opt->get_option_text();
}

std::string CommandHelp::make_usage(const CLI::App* app, std::string) const {
  if (app->get_parent() != nullptr) return get_label("Usage") + ": " + Synopsis(*app) + "\n";
  std::string program = app->get_name();
  return get_label("Usage") + ":\n" + "  " + program +
         "                           полноэкранная программа с меню (в терминале)\n" + "  " +
         Synopsis(*app) + "  команда, которой терминал не нужен\n";
}

std::string CommandHelp::make_expanded(const CLI::App* sub) const {
  std::string full = CLI::Formatter::make_expanded(sub);
  // The first line is the command's bare name: show how it is called instead.
  std::size_t end = full.find('\n');
  return Synopsis(*sub) + full.substr(end);
}

std::string CommandHelp::make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const {
  std::string list = CLI::Formatter::make_subcommands(app, mode);
  // The last command ends in an empty line, and the footer brings its own.
  if (list.ends_with("\n\n")) list.pop_back();
  return list;
}
