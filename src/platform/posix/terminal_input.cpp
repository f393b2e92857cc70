/*
 * Turns terminal bytes and recorded signals into one InputEvent at a time. PollInput looks at the
 * signal flags first, then at queued codes, and only then sleeps in ppoll. Bytes read pass through
 * the decoder into Codes, which the next turn of its loop reports.
 */
#include "platform/posix/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/terminal_signals.h"

namespace {

timespec Now() {
  timespec t = {};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t;
}

// What is left of the escape delay since the last byte, never negative.
timespec EscapeTimeLeft(const TerminalInput& in) {
  timespec now = Now();
  // With a delay of 50 ms, a last byte at 4.990 s and now at 5.010 s, -1000000000 + 980000000 +
  // 50000000 leaves 30000000 ns.
  long long left = (in.LastByte.tv_sec - now.tv_sec) * 1000000000LL +
                   (in.LastByte.tv_nsec - now.tv_nsec) + in.EscapeDelayMs * 1000000LL;
  if (left < 0) left = 0;
  return {static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)};
}

void Take(TerminalInput& in, const KeyCodes& codes) {
  in.Codes.insert(in.Codes.end(), codes.begin(), codes.end());
}

void ReadBytes(TerminalInput& in) {
  std::uint8_t buf[4096];  // a paste takes few reads
  ssize_t n = read(in.Fd, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {  // end of file, or EIO once the terminal has hung up
    in.Ended = true;
    return;
  }
  KeyCodes codes;
  for (ssize_t i = 0; i < n; ++i) DecoderFeed(in.Decoder, buf[i], codes);
  Take(in, codes);
  in.LastByte = Now();
}

}  // namespace

InputEvent PollInput(TerminalInput& in, bool block) {
  bool polled = false;
  for (;;) {
    if (StopSignalled()) in.Ended = true;
    if (in.Ended) return InputEvent::Ended;
    if (TakeSuspendSignal()) return InputEvent::Suspend;
    // Both flags are taken in one pass, so a resize and a resume together cost one repaint.
    bool resized = TakeResizeSignal();
    if (TakeContinueSignal() || resized) return InputEvent::Resized;
    if (!in.Codes.empty()) return InputEvent::Codes;
    bool pending = DecoderPending(in.Decoder);
    timespec wait = {};
    const timespec* timeout = &wait;
    if (pending) {
      wait = EscapeTimeLeft(in);
    } else if (block) {
      timeout = nullptr;
    } else if (polled) {
      return InputEvent::Idle;
    }
    polled = true;
    pollfd p = {in.Fd, POLLIN, 0};
    // The mask is swapped as the wait begins: a signal that came after the checks above still ends
    // it with EINTR, and the next turn sees its flag.
    int r = ppoll(&p, 1, timeout, WaitSignalMask());
    if (r < 0) {
      if (errno != EINTR && errno != EAGAIN) in.Ended = true;
    } else if (r == 0) {
      if (pending) {
        KeyCodes codes;
        DecoderTimeout(in.Decoder, codes);
        Take(in, codes);
      }
    } else if ((p.revents & POLLIN) != 0) {
      // Done even when POLLHUP is set too, so the last bytes are still read.
      ReadBytes(in);
    } else {
      in.Ended = true;  // POLLHUP, POLLERR, POLLNVAL
    }
  }
}
