/*
 * Generates a bash script by walking the parser's own definitions, so commands and options need no
 * second list. ContextOf gathers the words of the program and of each subcommand, and
 * BashCompletion writes them as arms of a case statement, followed by shell code that finds the
 * command among the typed words and picks the candidates. Names and placeholder choices are pasted
 * in as they are, so they must be plain shell words.
 */
#include "cli/bash_completion.h"

#include <algorithm>
#include <vector>

namespace {

// The names of an option as typed: "-f", "--file".
std::vector<std::string> OptionWords(const CLI::Option& o) {
  std::vector<std::string> words;
  for (const std::string& s : o.get_snames()) words.push_back("-" + s);
  for (const std::string& l : o.get_lnames()) words.push_back("--" + l);
  return words;
}

std::vector<const CLI::Option*> VisibleOptions(const CLI::App& app) {
  return app.get_options([](const CLI::Option* o) { return o->nonpositional() && !o->get_group().empty(); });
}

std::string Joined(const std::vector<std::string>& words, const std::string& between) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : between) + w;
  return s;
}

// The values an option offers: its placeholder's alternatives, "utf-8|cp866".
std::vector<std::string> Choices(const CLI::Option& o) {
  std::string text = o.get_option_text();
  if (text.find('|') == std::string::npos) return {};
  std::vector<std::string> values;
  std::size_t start = 0;
  // Each round takes the text up to the next bar, and the rest after the last bar is added below.
  // For "utf-8|cp866" the bar is at 5, so the loop adds "utf-8" and leaves start at 6.
  for (std::size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
    values.push_back(text.substr(start, bar - start));
  values.push_back(text.substr(start));
  return values;
}

// The case arms for a command (key "" for none yet): its words, and the
// options whose next word is a value.
struct Context {
  std::string Key;
  std::vector<std::string> Words;
  // Holds both spellings, such as -f and --file, since either can stand before the value.
  std::vector<std::string> ValueOptions;
  std::vector<std::string> ChoiceArms;  // "--encoding) values=\"utf-8 cp866\" ;;"
};

Context ContextOf(const CLI::App& app, const std::string& key) {
  Context c{key, {}, {}, {}};
  // The empty filter makes CLI11 return every defined subcommand; a call without an argument would
  // return the parsed ones.
  if (key.empty())
    for (const CLI::App* sub : app.get_subcommands({})) c.Words.push_back(sub->get_name());
  for (const CLI::Option* o : VisibleOptions(app)) {
    std::vector<std::string> words = OptionWords(*o);
    c.Words.insert(c.Words.end(), words.begin(), words.end());
    if (o->get_expected_max() == 0) continue;  // a flag
    c.ValueOptions.insert(c.ValueOptions.end(), words.begin(), words.end());
    std::vector<std::string> choices = Choices(*o);
    // An option without choices gets no arm, so the script's default arm leaves its value to file
    // name completion.
    if (!choices.empty())
      c.ChoiceArms.push_back(Joined(words, " | ") + ") values=\"" + Joined(choices, " ") + "\" ;;");
  }
  return c;
}

}  // namespace

std::string BashCompletion(const CLI::App& app) {
  std::vector<Context> contexts{ContextOf(app, "")};
  std::vector<std::string> names;
  for (const CLI::App* sub : app.get_subcommands({})) {
    contexts.push_back(ContextOf(*sub, sub->get_name()));
    names.push_back(sub->get_name());
  }
  const std::string name = app.get_name();
  std::string s =
      "# bash completion for " + name + ", made from its command line's definitions\n"
      "_" + name + "() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      "  local command=\"\" words=\"\" takes=\"\" values=\"\" i\n"
      "  _" + name + "_context() {\n"
      "    case $command in\n";
  // The blanks around takes let the script search for a whole word with a blank on both sides;
  // without them "-f" would also be found inside "--file".
  for (const Context& c : contexts)
    s += "      \"" + c.Key + "\") words=\"" + Joined(c.Words, " ") + "\" takes=\" " +
         Joined(c.ValueOptions, " ") + " \" ;;\n";
  // The context is loaded once with an empty command before the loop, so that the program's own
  // options skip their values too: in "-f list export" the word list is passed over and export
  // becomes the command.
  s += "    esac\n"
       "  }\n"
       "  _" + name + "_context\n"
       // The command is the first word that names one, past the values of options.
       "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
       "    if [[ $takes == *\" ${COMP_WORDS[i]} \"* ]]; then\n"
       "      ((i++))\n"
       "    elif [[ -z $command && \" " + Joined(names, " ") + " \" == *\" ${COMP_WORDS[i]} \"* ]]; then\n"
       "      command=${COMP_WORDS[i]}\n"
       "      _" + name + "_context\n"
       "    fi\n"
       "  done\n"
       "  COMPREPLY=()\n"
       "  if [[ $COMP_CWORD -gt 1 && $takes == *\" $prev \"* ]]; then\n"
       "    case $prev in\n";
  // The choices of an option are the same in every command that has it.
  std::vector<std::string> arms;
  for (const Context& c : contexts)
    for (const std::string& arm : c.ChoiceArms)
      if (std::find(arms.begin(), arms.end(), arm) == arms.end()) arms.push_back(arm);
  for (const std::string& arm : arms) s += "      " + arm + "\n";
  // Returning with COMPREPLY empty makes bash fall back on file names, through the -o default of
  // the last line.
  s += "      *) return ;;  # a file name, which bash completes by itself\n"
       "    esac\n"
       "    mapfile -t COMPREPLY < <(compgen -W \"$values\" -- \"$cur\")\n"
       "  elif [[ -z $command || $cur == -* ]]; then\n"
       "    mapfile -t COMPREPLY < <(compgen -W \"$words\" -- \"$cur\")\n"
       "  fi\n"
       "}\n"
       "complete -o default -F _" + name + " " + name + "\n";
  return s;
}
