#pragma once
#include <csignal>

// The signals that end the program (SIGTERM, SIGHUP, SIGINT, SIGQUIT) and
// the resize signal are only recorded; the key wait acts on them. They are
// held back everywhere else, so none can strike in the middle of the work.
// A signal that was ignored when the program started stays ignored.
void CatchSignals();
// The signal mask for the key wait: the caught signals let through.
const sigset_t* WaitSignalMask();
bool StopSignalled();
// True when a stop signal has come, also one still held back outside the key
// wait; such a signal is noted, so that the next key wait ends the input.
bool StopPending();
// True once after each resize.
bool TakeResizeSignal();
