#include "card/export_record.h"

// Not built yet: the menu key does nothing.
void ExportRecord() {}
