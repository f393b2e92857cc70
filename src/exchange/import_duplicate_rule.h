#pragma once
#include <cstddef>
#include <vector>

#include "exchange/command_io.h"
#include "exchange/import_csv.h"
#include "register/student_rec.h"

// Takes out or refuses the rows that bring a student the register or an
// earlier row has, as the import's rule for duplicates says; false when the
// import is refused.
bool HandleDuplicates(const ImportOptions& options, bool registerExists,
                      std::vector<StudentRec>& records, const std::vector<std::size_t>& lines,
                      CommandIo& io);
