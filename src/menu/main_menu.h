#pragma once
#include "console/prompts.h"

extern const KeySet MenuKeys;

// The program's body: start-up, the menu loop, the exit. The console must
// have been started on a device.
void MainMenu();
