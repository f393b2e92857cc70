/*
 * Turns the first caught signal into a stop request and keeps its number for the exit code.
 */
#include "os/command_signals.h"

#include <signal.h>

#include <initializer_list>

#include "os/stop_request.h"

namespace {

volatile sig_atomic_t caught = 0;

void OnSignal(int signal) {
  if (caught != 0) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    // The raised signal is blocked while its own handler runs, so it takes effect on this return.
    return;
  }
  caught = signal;
  RequestStop();
}

}  // namespace

void CatchCommandSignals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction on {};
    on.sa_handler = OnSignal;
    sigemptyset(&on.sa_mask);
    on.sa_flags = SA_RESTART;
    ::sigaction(signal, &on, nullptr);
  }
}

int CaughtCommandSignal() { return caught; }
