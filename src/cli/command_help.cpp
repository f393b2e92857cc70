/*
 * Adapts CLI11's formatter, rebuilding some parts of the help and correcting others after the base
 * class has made them. Synopsis gives the call line to both make_usage and make_expanded, so the
 * two agree. Widths are counted with Shown, because a Cyrillic letter takes two bytes in UTF-8 and
 * byte counts would push the columns out of line.
 */
#include "cli/command_help.h"

namespace {

// Characters, not bytes: the help's words are Russian.
std::size_t Shown(const std::string& s) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and don't count: "Да" is D0 94 D0 B0, four
  // bytes but two characters.
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string Blanks(std::size_t n) {
  return std::string(n, ' ');
}

}  // namespace

CommandHelp::CommandHelp() {
  label("Usage", "Использование");
  label("Positionals", "Аргументы");
  column_width(26);
}

std::string CommandHelp::Synopsis(const CLI::App& app) const {
  if (app.get_parent() == nullptr) return app.get_name() + " КОМАНДА [ПАРАМЕТРЫ] [АРГУМЕНТЫ]";
  std::string s = app.get_parent()->get_name() + " " + app.get_name();
  if (!app.get_options([](const CLI::Option* o) { return o->nonpositional(); }).empty())
    s += " [ПАРАМЕТРЫ]";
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

std::string CommandHelp::make_option(const CLI::Option* opt, bool is_positional) const {
  std::string name = "  " + make_option_name(opt, is_positional) + make_option_opts(opt);
  std::string desc = make_option_desc(opt);
  if (desc.empty()) return name + "\n";
  std::size_t width = get_column_width();
  std::string s = name;
  // A name of 26 or more characters reaches the description's column, so the description moves to
  // the next line; a name of 24 gets two blanks.
  if (Shown(name) >= width)
    s += "\n" + Blanks(width);
  else
    s += Blanks(width - Shown(name));
  // A line break in the description continues under its column, not at the left edge.
  for (char c : desc) s += c == '\n' ? "\n" + Blanks(width) : std::string(1, c);
  return s + "\n";
}

std::string CommandHelp::make_usage(const CLI::App* app, std::string) const {
  if (app->get_parent() != nullptr) return get_label("Usage") + ": " + Synopsis(*app) + "\n";
  std::string program = app->get_name();
  std::string commands = Synopsis(*app);
  // The padding makes both explanations start in one column. Synopsis begins with the program's
  // name, so the unsigned difference can't wrap below zero.
  return get_label("Usage") + ":\n" + "  " + program + Blanks(Shown(commands) - Shown(program) + 2) +
         "полноэкранная программа с меню\n" + "  " + commands +
         "  команда, которой терминал не нужен\n";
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
