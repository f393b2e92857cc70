#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "exchange/command_io.h"
#include "exchange/import_csv.h"
#include "register/io_message.h"

// The register that an import adds to, as the import finds it.

// A stop signal came before the records were in: none of them are.
inline const std::string NothingAdded = std::string(StoppedMessage) + "; в базу ничего не добавлено";

// The refusal of rows that would take a register of have records past MaxRecords.
std::string FullMessage(std::uint64_t have, std::size_t rows);

// The register's whole records now; a missing register, or one that cannot
// be read, has none (the checks that follow say why).
std::uint64_t RegisterSize(const std::string& path);

// A register that is missing is made only when the clerk says so: an
// import in the wrong folder would start a second register unseen.
bool RegisterThere(const ImportOptions& options, bool& exists, CommandIo& io);

// The register as the import finds it, opened as the import opens it: for
// writing, or for the dry run for reading only, after an open for writing
// that is closed at once (it writes nothing) has shown whether the import
// could write it. Either way the same refusals with the same words: it may
// not be written, another copy holds it, a write cut off cannot be taken
// back, it is plainly no register, or the rows would take it past
// MaxRecords. A missing register passes with no records: the import makes it.
bool RegisterTakesRows(const ImportOptions& options, bool exists, std::size_t rows,
                       CommandIo& io);
