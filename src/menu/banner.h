#pragma once
#include "text/text.h"

// The title line of the menu: the program and its version, at most 80 characters.
Text Banner();
