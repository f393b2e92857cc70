#pragma once
#include <string>

#include "os/file_layer.h"

// The cause of a failed file operation in the companion commands' words:
// "нет места на диске", or for what the system alone can name
// "ошибка ввода-вывода (код 5)".
std::string FileErrorText(FileError error);
// what, then ": " and the cause of the file layer's latest failure, when it
// knows one.
std::string WithFileCause(const std::string& what);
