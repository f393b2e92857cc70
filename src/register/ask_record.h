#pragma once
#include "register/register_access.h"
#include "text/text.h"

// The start that the one-record commands share: one empty line below the
// menu, the title, "Номер записи: " and the lookup of the live record with
// the typed number (its low 16 bits). Without one it says "Запись не найдена"
// and gives NoRecord.
RecordPos AskRecord(const Text& title);
// The same, telling the number looked up.
RecordPos AskRecord(const Text& title, std::uint16_t& number);
