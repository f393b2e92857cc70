/*
 * Records stop and resize signals in flags that the program polls. CatchSignals blocks the signals
 * and installs the handlers; they run only while the mask from WaitSignalMask is in force, so it
 * must be called before that mask is used. StopPending also finds a stop signal that is still
 * blocked.
 */
#include "console/terminal_signals.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t resized = 0;
sigset_t waitMask;
// The stop signals given our handler: one that stays ignored (SIGHUP under
// nohup) may still show as pending while it is held back.
sigset_t caughtStops;

constexpr int StopSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

void OnStop(int sig) {
  stopSignal = sig;
}
void OnResize(int) {
  resized = 1;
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
  sigaddset(&caught, SIGWINCH);
  // Blocked before the handlers go in, so none runs early. waitMask receives the previous mask and
  // then loses only these signals; others that were blocked stay blocked during the wait.
  sigprocmask(SIG_BLOCK, &caught, &waitMask);
  for (int sig : StopSignals) sigdelset(&waitMask, sig);
  sigdelset(&waitMask, SIGWINCH);
  sigemptyset(&caughtStops);
  for (int sig : StopSignals) {
    if (Catch(sig, OnStop)) sigaddset(&caughtStops, sig);
  }
  Catch(SIGWINCH, OnResize);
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
      // The signal itself stays pending; its handler later stores the same number again.
      stopSignal = sig;
      return true;
    }
  }
  return false;
}

bool TakeResizeSignal() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}
