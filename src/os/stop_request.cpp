/*
 * Joins a flag that stays set once raised with an optional hook, asked only while the flag is
 * clear.
 */
#include "os/stop_request.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t stopAsked = 0;
StopHook hook = nullptr;

}  // namespace

bool StopRequested() { return stopAsked != 0 || (hook != nullptr && hook()); }

void RequestStop() { stopAsked = 1; }

void SetStopHook(StopHook h) { hook = h; }
