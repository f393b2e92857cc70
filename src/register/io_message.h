#pragma once

// The one line that reports a failed file operation of a command.
void WriteIoErrorLine();
// The line "Файл базы занят другой копией программы, повторите позже": the
// register stayed locked by another copy, and nothing was written.
void WriteBusyLine();
