/*
 * Tests the application message loop (ProcessMessages, HandleMessage, Run) against the virtual
 * clock, so waits show up as exact clock advances rather than real delays. Window messages go to
 * the fake handle WndA and reach LogWindowMessage through the window dispatcher, and thread timers
 * reach LogThreadTimer; both append to gLog, and each test compares that log. SetUp must run
 * before each test: it turns on the virtual clock, drains leftover messages, clears the terminated
 * flag and the log, and installs the dispatcher. TearDown kills the test's timers, drops WndA's
 * queued messages and clears every application hook.
 */
#include "platform/ui/application.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/clock.h"
#include "platform/ui/timer.h"

namespace lx {
namespace {

// Made by a static initialiser, which must find a working application object.
TComponent* const gMadeAtStartup = [] {
  auto* C = new TComponent(Application);
  C->SetName("ApplicationTestStartupProbe");
  return C;
}();

// Only this byte's address is used, giving WndA a distinct non-null handle value.
alignas(8) char WindowA;
HWND const WndA = reinterpret_cast<HWND>(&WindowA);

std::vector<std::string> gLog;

LRESULT LogWindowMessage(const TMsg* Msg) {
  // The log entry is the message's offset from WM_USER, so Post(2) logs "window 2".
  gLog.push_back("window " + std::to_string(Msg->message - WM_USER));
  // It logs first and then throws, so the exception tests see the message as handled and can check
  // that it was reported.
  if (Msg->wParam == 666) throw std::runtime_error("handler failed");
  return 0;
}

// The callback ignores its arguments, so every due thread timer adds the same "timer" entry.
void LogThreadTimer(HWND, UINT, std::uintptr_t, DWORD) { gLog.push_back("timer"); }

class ApplicationLoop : public testing::Test {
 protected:
  void SetUp() override {
    WasVirtual = IsVirtualClock();
    UseVirtualClock(true);
    TMsg Msg;
    // Drains whatever an earlier test left queued; the 10000 cap keeps SetUp finite even if
    // messages keep arriving.
    for (int I = 0; I < 10000 && PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE); ++I) {
    }
    // An earlier test may have ended Run through Terminate, and the flag would otherwise end this
    // test's loop at once.
    Application->ResetTerminated();
    SetWindowDispatcher(&LogWindowMessage);
    gLog.clear();
  }
  void TearDown() override {
    for (std::uintptr_t Id : Timers) KillTimer(nullptr, Id);
    DiscardWindowMessages(WndA);
    SetWindowDispatcher(nullptr);
    Application->OnException = nullptr;
    Application->OnMessage = nullptr;
    Application->OnIdle = nullptr;
    Application->ResetTerminated();
    UseVirtualClock(WasVirtual);
  }
  // Run() ends by itself in every test; this turns a loop that would not end into a failure.
  void RunBounded() {
    int Idles = 0;
    // Each idle pass counts; at 10000 passes the guard ends the loop itself.
    Application->OnIdle = [&Idles](TObject*, bool&) {
      if (++Idles == 10000) Application->Terminate();
    };
    Application->Run();
    Application->OnIdle = nullptr;
    // Reaching 10000 means only the guard stopped Run, so the test fails here.
    ASSERT_LT(Idles, 10000) << "Run did not end";
  }
  // A thread timer with a null window and id 0; the returned id is kept so TearDown can kill it.
  void StartTimer(UINT Ms) { Timers.push_back(SetTimer(nullptr, 0, Ms, &LogThreadTimer)); }
  // Message number N becomes WM_USER + N, and W travels in wParam.
  void Post(int N, WPARAM W = 0) { PostMessage(WndA, WM_USER + static_cast<UINT>(N), W, 0); }
  std::vector<std::uintptr_t> Timers;
  bool WasVirtual = false;
};

TEST_F(ApplicationLoop, IsOneObjectUsableFromStaticInitialisers) {
  TApplication* App = Application;
  ASSERT_NE(App, nullptr);
  EXPECT_EQ(App, GetApplication());
  EXPECT_EQ(&*Application, App);
  // Finding the probe by name shows that the static initialiser's component was registered with
  // this same application object.
  EXPECT_EQ(Application->FindComponent("ApplicationTestStartupProbe"), gMadeAtStartup);
}

TEST_F(ApplicationLoop, ProcessMessagesRunsWhatIsPendingNowOnly) {
  StartTimer(10);
  StartTimer(30);
  Post(1);
  Post(2);
  // After 10 ms only the 10 ms timer is due; the expected log puts both posted messages before its
  // "timer" entry.
  AdvanceVirtualClockMs(10);
  const std::uint64_t Before = ClockNowNs();
  Application->ProcessMessages();
  EXPECT_EQ(gLog, (std::vector<std::string>{"window 1", "window 2", "timer"}));
  EXPECT_EQ(ClockNowNs(), Before);  // never waits
  gLog.clear();
  Application->ProcessMessages();
  EXPECT_TRUE(gLog.empty());
}

TEST_F(ApplicationLoop, HandleMessageRunsOneOrWaits) {
  // Each HandleMessage call handles at most one message; the third finds nothing due and advances
  // the clock to the timer, 25 ms = 25000000 ns.
  StartTimer(25);
  Post(1);
  Post(2);
  const std::uint64_t Start = ClockNowNs();
  Application->HandleMessage();
  EXPECT_EQ(gLog, (std::vector<std::string>{"window 1"}));
  Application->HandleMessage();
  Application->HandleMessage();  // nothing pending: waits for the timer, runs nothing
  EXPECT_EQ(gLog, (std::vector<std::string>{"window 1", "window 2"}));
  EXPECT_EQ(ClockNowNs() - Start, 25000000u);
  Application->HandleMessage();
  EXPECT_EQ(gLog, (std::vector<std::string>{"window 1", "window 2", "timer"}));
}

TEST_F(ApplicationLoop, RunEndsOnTerminateFromAHandler) {
  // With a 20 ms interval, the fifth tick calls Terminate at 5 × 20 = 100 ms, which is 100000000
  // ns.
  TTimer T;
  T.SetInterval(20);
  int Ticks = 0;
  T.SetOnTimer([&Ticks](TObject*) {
    if (++Ticks == 5) Application->Terminate();
  });
  const std::uint64_t Start = ClockNowNs();
  RunBounded();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(Ticks, 5);
  EXPECT_EQ(ClockNowNs() - Start, 100000000u);
}

TEST_F(ApplicationLoop, RunEndsOnQuitMessageAfterEarlierMessages) {
  Post(1);
  // The quit message is queued behind window 1, so Run handles that message and then stops, even
  // though the timer keeps the loop live.
  PostQuitMessage(0);
  StartTimer(10);  // would keep the loop alive for ever
  RunBounded();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(gLog, (std::vector<std::string>{"window 1"}));
}

// With no timer and an empty queue Run returns by itself, and Terminated stays false.
TEST_F(ApplicationLoop, RunEndsWhenNothingCanArrive) {
  Post(1);
  RunBounded();
  EXPECT_FALSE(Application->Terminated());
  EXPECT_EQ(gLog, (std::vector<std::string>{"window 1"}));
}

TEST_F(ApplicationLoop, ExceptionsAreReportedAndTheLoopGoesOn) {
  std::vector<std::string> Reported;
  Application->OnException = [&Reported](const std::exception& E) { Reported.push_back(E.what()); };
  // wParam 666 makes the handler throw; OnException gets its what(), and message 2 still runs.
  Post(1, 666);
  Post(2);
  Application->ProcessMessages();
  EXPECT_EQ(gLog, (std::vector<std::string>{"window 1", "window 2"}));
  EXPECT_EQ(Reported, (std::vector<std::string>{"handler failed"}));
}

TEST_F(ApplicationLoop, ExceptionsGoToStandardErrorByDefault) {
  Post(1, 666);
  Post(2);
  // Without OnException, the exception text is written to standard error and the loop continues.
  testing::internal::CaptureStderr();
  Application->ProcessMessages();
  const std::string Err = testing::internal::GetCapturedStderr();
  EXPECT_NE(Err.find("handler failed"), std::string::npos);
  EXPECT_EQ(gLog.size(), 2u);
}

TEST_F(ApplicationLoop, OnMessageMayKeepAMessageFromItsWindow) {
  // Setting Handled for WM_USER + 1 keeps that message from the window dispatcher, so only "window
  // 2" is logged.
  Application->OnMessage = [](TMsg& Msg, bool& Handled) { Handled = Msg.message == WM_USER + 1; };
  Post(1);
  Post(2);
  Application->ProcessMessages();
  EXPECT_EQ(gLog, (std::vector<std::string>{"window 2"}));
}

TEST_F(ApplicationLoop, OnIdleRunsBeforeWaiting) {
  StartTimer(10);
  int IdleCalls = 0;
  Application->OnIdle = [&IdleCalls](TObject* Sender, bool& Done) {
    EXPECT_EQ(Sender, GetApplication());
    ++IdleCalls;
    Done = IdleCalls > 1;  // the first call asks not to wait
  };
  const std::uint64_t Start = ClockNowNs();
  Application->HandleMessage();
  // The first idle call leaves Done false, so nothing waits; the second call waits the timer's 10
  // ms.
  EXPECT_EQ(ClockNowNs(), Start);
  Application->HandleMessage();
  EXPECT_EQ(ClockNowNs() - Start, 10000000u);
  EXPECT_EQ(IdleCalls, 2);
}

}  // namespace
}  // namespace lx
