#include "console/terminal_signals.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t resized = 0;
sigset_t waitMask;

constexpr int StopSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

void OnStop(int sig) {
  stopSignal = sig;
}
void OnResize(int) {
  resized = 1;
}

void Catch(int sig, void (*handler)(int)) {
  struct sigaction old = {};
  sigaction(sig, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;  // e.g. SIGHUP under nohup
  struct sigaction act = {};
  act.sa_handler = handler;
  sigemptyset(&act.sa_mask);
  sigaction(sig, &act, nullptr);
}

}  // namespace

void CatchSignals() {
  sigset_t caught;
  sigemptyset(&caught);
  for (int sig : StopSignals) sigaddset(&caught, sig);
  sigaddset(&caught, SIGWINCH);
  sigprocmask(SIG_BLOCK, &caught, &waitMask);
  for (int sig : StopSignals) sigdelset(&waitMask, sig);
  sigdelset(&waitMask, SIGWINCH);
  for (int sig : StopSignals) Catch(sig, OnStop);
  Catch(SIGWINCH, OnResize);
}

const sigset_t* WaitSignalMask() {
  return &waitMask;
}

bool StopSignalled() {
  return stopSignal != 0;
}

bool TakeResizeSignal() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}
