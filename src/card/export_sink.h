#pragma once
#include "console/text_sink.h"
#include "text/text.h"

// The sink of an export: the file of that name positioned at its end (after
// cutting it at the first Ctrl-Z of its last 128 bytes), or a new file; the
// empty name is the standard output, which is the screen. False, with
// nothing left open, if the file can be neither opened nor created. created
// tells whether the file is new, whose directory entry is then to be flushed.
bool OpenExportSink(const Text& name, TextSink& sink, bool& created);
