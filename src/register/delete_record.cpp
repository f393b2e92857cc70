#include "register/delete_record.h"

// Not built yet: the menu key does nothing.
void DeleteRecord() {}
