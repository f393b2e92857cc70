#pragma once
#include <csignal>

// The signals that end the program (SIGTERM, SIGHUP, SIGINT, SIGQUIT), the
// suspend signal (SIGTSTP), the resume signal (SIGCONT) and the resize
// signal are only recorded; the key wait acts on them. They are held back
// everywhere else, so none can strike in the middle of the work. A signal
// that was ignored when the program started stays ignored.
void CatchSignals();
// The signal mask for the key wait: the caught signals let through.
const sigset_t* WaitSignalMask();
bool StopSignalled();
// True when a stop signal has come, also one still held back outside the key
// wait; such a signal is noted, so that the next key wait ends the input.
bool StopPending();
// True once after each resize.
bool TakeResizeSignal();
// True once after each suspend request (Ctrl+Z).
bool TakeSuspendSignal();
// True once after each resume, the program having been stopped by other
// means than StopProcess.
bool TakeContinueSignal();
// Stops the process as the suspend signal would have, and returns once it
// has been resumed (fg).
void StopProcess();
