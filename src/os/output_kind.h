#pragma once

// What a companion command writes on standard output, so that the front end
// writes it in the form its reader needs. On Linux both kinds go out as
// their bytes. The Windows build writes text to a file or a pipe in the
// console's code page, which cmd's type, more and findstr read.
enum class OutputKind {
  HumanText,  // for a person: the help, a check's findings, a list, a card
  Data,       // for programs and spreadsheets: its bytes exactly as made
};

// Set by the command line before it writes standard output; HumanText until then.
void SetOutputKind(OutputKind kind);
OutputKind CurrentOutputKind();
