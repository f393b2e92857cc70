#include "card/set_marks.h"

// Not built yet: the menu key does nothing.
void SetMarks() {}
