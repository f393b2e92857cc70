#pragma once
#include <string>

#include "exchange/command_io.h"
#include "register/student_rec.h"

// The first format fault of a record, in words: a length byte above its
// field's capacity, a Deleted byte neither 0 nor 1, a subject above the
// catalogue's; empty when it has none.
std::string FormatFault(const StudentRec& rec);

// Whether the open register is plainly no register at all (a table file
// named in its place, say): its first record has a format fault, or more
// than half of its records have one. A file with no whole record is judged
// by its piece. Reads it from the start. False, with the message in io,
// when it is no register or a read failed; force lets it pass as one.
bool LooksLikeRegister(const std::string& path, bool force, CommandIo& io);
