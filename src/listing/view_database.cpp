#include "listing/view_database.h"

// Not built yet: the menu key does nothing.
void ViewDatabase() {}
