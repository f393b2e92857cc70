#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "os/stop_request.h"
#include "support/scripted_console.h"

#ifndef _WIN32  // the signals of the terminal back end
#include <unistd.h>

#include "platform/posix/terminal_input.h"
#include "platform/posix/terminal_signals.h"
#endif

namespace {

TEST(StopRequested, IsTheDevicesAnswerOrTrueOnceInputHasEnded) {
  ScriptedConsole console;
  console.Keys = {'a'};
  StartConsole(console);
  EXPECT_FALSE(StopRequested());
  console.Stop = true;
  EXPECT_TRUE(StopRequested());
  console.Stop = false;
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_FALSE(StopRequested());
  ReadKey();  // the script has run out
  EXPECT_TRUE(StopRequested());
  StopConsole();
  EXPECT_GT(console.StopChecks, 0u);
}

#ifndef _WIN32
// A stop signal held back outside the key wait is seen while the program
// works, and the next key wait then ends the input although a key waits; a
// signal ignored from the start (SIGHUP under nohup) is no stop. Run in a
// child, since the signals' state is the process's.
void StopSignalScenario() {
  std::signal(SIGHUP, SIG_IGN);
  CatchSignals();
  bool before = StopPending();
  std::raise(SIGHUP);
  bool ignored = StopPending();
  std::raise(SIGTERM);
  bool held = StopPending();
  int fds[2];
  if (pipe(fds) != 0 || write(fds[1], "a", 1) != 1) std::_Exit(3);
  TerminalInput in;
  in.Fd = fds[0];
  bool ended = PollInput(in, true) == InputEvent::Ended && in.Codes.empty();
  std::fprintf(stderr, "before=%d ignored=%d held=%d ended=%d\n", before, ignored, held, ended);
  std::_Exit(0);
}

TEST(StopSignals, AHeldBackSignalIsSeenAndEndsTheNextKeyWait) {
  EXPECT_EXIT(StopSignalScenario(), testing::ExitedWithCode(0),
              "before=0 ignored=0 held=1 ended=1");
}
#endif

}  // namespace
