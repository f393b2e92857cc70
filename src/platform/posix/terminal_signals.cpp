/*
 * Records signals in flags that the key wait reads and acts on. CatchSignals must come first: it
 * blocks the signals and fills the mask that WaitSignalMask hands out, under which the handlers
 * get to run.
 */
#include "platform/posix/terminal_signals.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t suspended = 0;
volatile std::sig_atomic_t continued = 0;
sigset_t waitMask;
// The stop signals given our handler: one that stays ignored (SIGHUP under
// nohup) may still show as pending while it is held back.
sigset_t caughtStops;

constexpr int StopSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int OtherSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};

void OnStop(int sig) {
  stopSignal = sig;
}
void OnResize(int) {
  resized = 1;
}
void OnSuspend(int) {
  suspended = 1;
}
void OnContinue(int) {
  continued = 1;
}

// Test and clear are two steps, yet lose no signal: outside the wait its handler is held back and
// cannot run between them.
bool TakeFlag(volatile std::sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

sigset_t Only(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  return set;
}

bool Catch(int sig, void (*handler)(int)) {
  struct sigaction old = {};
  sigaction(sig, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return false;  // e.g. SIGHUP under nohup
  struct sigaction act = {};
  act.sa_handler = handler;
  sigemptyset(&act.sa_mask);
  return sigaction(sig, &act, nullptr) == 0;
}

}  // namespace

void CatchSignals() {
  sigset_t caught;
  sigemptyset(&caught);
  for (int sig : StopSignals) sigaddset(&caught, sig);
  for (int sig : OtherSignals) sigaddset(&caught, sig);
  // Blocked before the handlers are set, so that a signal arriving meanwhile stays pending. The
  // mask kept is the caller's minus these signals, even if some were blocked at the start.
  sigprocmask(SIG_BLOCK, &caught, &waitMask);
  for (int sig : StopSignals) sigdelset(&waitMask, sig);
  for (int sig : OtherSignals) sigdelset(&waitMask, sig);
  sigemptyset(&caughtStops);
  for (int sig : StopSignals) {
    if (Catch(sig, OnStop)) sigaddset(&caughtStops, sig);
  }
  Catch(SIGWINCH, OnResize);
  Catch(SIGTSTP, OnSuspend);
  Catch(SIGCONT, OnContinue);
}

const sigset_t* WaitSignalMask() {
  return &waitMask;
}

bool StopSignalled() {
  return stopSignal != 0;
}

bool StopPending() {
  if (stopSignal != 0) return true;
  sigset_t pending;
  sigemptyset(&pending);
  if (sigpending(&pending) != 0) return false;
  for (int sig : StopSignals) {
    if (sigismember(&pending, sig) == 1 && sigismember(&caughtStops, sig) == 1) {
      // The signal stays pending and will still reach OnStop in a wait; setting the flag now lets
      // StopSignalled see it before that.
      stopSignal = sig;
      return true;
    }
  }
  return false;
}

bool TakeResizeSignal() {
  return TakeFlag(resized);
}

bool TakeSuspendSignal() {
  return TakeFlag(suspended);
}

bool TakeContinueSignal() {
  return TakeFlag(continued);
}

void StopProcess() {
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  struct sigaction ours = {};
  // Our handler would merely set a flag; the default action is what stops the process. The raise
  // below stays pending until the signal is unblocked.
  sigaction(SIGTSTP, &fallback, &ours);
  sigset_t tstp = Only(SIGTSTP);
  raise(SIGTSTP);
  // Let through, the signal stops the process here until it is resumed.
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  sigprocmask(SIG_BLOCK, &tstp, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  // The resume is this one: its signal, held back, asks for no more.
  sigset_t cont = Only(SIGCONT);
  timespec none = {};
  // The zero timeout takes a pending SIGCONT without waiting and ends the loop once none is left.
  // Left pending, it would make PollInput report Resized again after Suspend has already
  // repainted.
  while (sigtimedwait(&cont, nullptr, &none) == SIGCONT) {
  }
  continued = 0;
}
