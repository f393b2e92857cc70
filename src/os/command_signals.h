#pragma once

// The companion commands' answer to Ctrl-C, a hangup and a termination
// request: the signal only asks for a stop (StopRequested), so that a write
// under way finishes or is taken back, and no temporary file stays behind;
// the command then ends with 128 plus the signal's number. A second such
// signal ends the program at once: the rollback journal covers a write that
// it cuts off. A signal that was ignored when the program started stays
// ignored.
void CatchCommandSignals();
// The number of the first such signal that came, or 0.
int CaughtCommandSignal();
