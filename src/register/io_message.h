#pragma once
#include "register/register_access.h"

// The words for a register that another copy of the program holds.
inline constexpr const char* BusyMessage =
    "Файл базы занят другой копией программы, повторите позже";

// A companion command's words for a write that another copy left unfinished
// and that it may not take back itself.
inline constexpr const char* InterruptedMessage =
    "прерванная запись: база будет восстановлена первой командой с правом записи";

// A companion command's word for work that a stop signal ended.
inline constexpr const char* StoppedMessage = "прервано";

// A companion command's words for a lock it did not get: another copy
// held it, or a stop was asked for while it waited.
const char* BusyOrStoppedMessage();

// The one line that reports a failed file operation of a command.
void WriteIoErrorLine();
// The line "Файл базы занят другой копией программы, повторите позже": the
// register stayed locked by another copy, and nothing was written.
void WriteBusyLine();
// "Запись не найдена": no live record bears the number.
void WriteNotFoundLine();
// A line of the dialogue given in UTF-8.
void WriteMessageLine(const char* utf8);
// The line for a change that did not come about: busy, not found, a
// register that may only be read, or the input-output error.
void WriteFailureLine(RegisterStatus status);
