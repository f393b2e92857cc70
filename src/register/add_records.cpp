#include "register/add_records.h"

// Not built yet: the menu key does nothing.
void AddRecords() {}
