#include "card/view_record.h"

// Not built yet: the menu key does nothing.
void ViewRecord() {}
