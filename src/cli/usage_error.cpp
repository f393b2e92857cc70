#include "cli/usage_error.h"

namespace {

std::string Quoted(const std::string& word) {
  return "«" + word + "»";
}

// The option that the parser's message names, with or without its dashes:
// "--separator: 1 required TEXT missing", "excel was given a disallowed flag
// override". Null when none of command (or its parent) is named.
const CLI::Option* NamedOption(const CLI::App& command, const CLI::ParseError& error) {
  std::string what = error.what();
  std::size_t start = 0;
  while (start < what.size()) {
    std::size_t end = what.find_first_of(" :=,", start);
    if (end == std::string::npos) end = what.size();
    std::string word = what.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    for (const CLI::App* app : {&command, static_cast<const CLI::App*>(command.get_parent())}) {
      if (app == nullptr) continue;
      const CLI::Option* o = app->get_option_no_throw(word);
      if (o == nullptr && word[0] != '-') o = app->get_option_no_throw("--" + word);
      if (o != nullptr && !o->get_positional()) return o;
    }
  }
  return nullptr;
}

bool IsTopLevel(const CLI::App& command) {
  return command.get_parent() == nullptr;
}

}  // namespace

std::string ParseErrorMessage(const CLI::App& command, const CLI::ParseError& error) {
  if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) return error.what();
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
    for (const CLI::Option* o : command.get_options()) {
      if (!o->get_required() || o->count() != 0) continue;
      if (o->get_positional()) return "не указан аргумент " + o->get_name();
      return "не указан параметр " + o->get_name();
    }
    return "не хватает аргументов";
  }
  if (const CLI::Option* option = NamedOption(command, error)) {
    std::string name = option->get_name();
    // A flag given a value, or an option left without its value.
    if (option->get_expected_max() == 0) return "у параметра " + name + " не бывает значения";
    return "у параметра " + name + " нет значения";
  }
  return "ошибка в командной строке";
}

std::string ExtrasMessage(const CLI::App& command) {
  for (const std::string& word : command.remaining(false)) {
    if (word == "--") continue;  // the end of the options, which the parser keeps
    if (!word.empty() && word[0] == '-') return "неизвестный параметр " + Quoted(word);
    if (IsTopLevel(command)) return "неизвестная команда " + Quoted(word);
    return "лишний аргумент " + Quoted(word);
  }
  return "";
}

std::vector<std::string> UsageHint(const CLI::App& command, const CommandHelp& help) {
  std::vector<std::string> lines{"использование: " + help.Synopsis(command)};
  if (IsTopLevel(command)) {
    std::string names;
    for (const CLI::App* sub : command.get_subcommands({}))
      names += (names.empty() ? "" : ", ") + sub->get_name();
    lines.push_back("команды: " + names + "; подробнее: " + command.get_name() + " --help");
  } else {
    lines.push_back("подробнее: " + command.get_parent()->get_name() + " " + command.get_name() +
                    " --help");
  }
  return lines;
}
