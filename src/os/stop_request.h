#pragma once

// Long file work (scans, loads, imports) asks every few thousand records
// whether the program should end as soon as it can, and gives up when so.
// The answer is yes once a stop was requested (a signal handler does that),
// or when the hook that the running front end registered says so: the
// full-screen console answers for its input and its device.
bool StopRequested();

// Safe in a signal handler: it only sets a flag.
void RequestStop();

using StopHook = bool (*)();
// The hook asked by StopRequested; nullptr for none.
void SetStopHook(StopHook hook);
