/*
 * Runs TTimer on thread timers of the message queue. Each setter that changes Enabled, Interval or
 * OnTimer calls UpdateTimer. UpdateTimer kills the current thread timer and starts a new one only
 * when all three allow it. Running timers are linked from gRunningTimers through FNextRunning. The
 * static TimerProc gets only the timer id, so it searches that list for the TTimer to tick.
 */
#include "platform/ui/timer.h"

#include <exception>

#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "platform/ui/application.h"

namespace lx {

namespace {

constinit TTimer* gRunningTimers = nullptr;

}  // namespace

void RegisterTimerClass() {
  Published<TTimer>("TTimer")
      .Parent("TComponent")
      .Boolean("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true)
      .Integer("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000)
      .Event("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
  RegisterClass<TTimer>("TTimer");
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

// Clearing FEnabled makes UpdateTimer only stop the timer: the thread timer is killed and this
// object leaves the running list before it is gone.
TTimer::~TTimer() {
  FEnabled = false;
  UpdateTimer();
}

void TTimer::SetInterval(UINT Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = std::move(Value);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  if (FTimerId != 0) {
    KillTimer(nullptr, FTimerId);
    FTimerId = 0;
    // Walking the links by address lets one assignment unlink either the head or an inner timer.
    for (TTimer** Link = &gRunningTimers; *Link != nullptr; Link = &(*Link)->FNextRunning) {
      if (*Link == this) {
        *Link = FNextRunning;
        break;
      }
    }
    FNextRunning = nullptr;
  }
  if (FEnabled && FInterval > 0 && FOnTimer) {
    FTimerId = SetTimer(nullptr, 0, FInterval, &TTimer::TimerProc);
    // The old timer is already killed and unlinked, so after this throw the timer stays stopped.
    if (FTimerId == 0) throw EOutOfResources("Not enough timers available");
    FNextRunning = gRunningTimers;
    gRunningTimers = this;
  }
}

void TTimer::Timer() {
  // A copy: the handler may replace itself or free the timer.
  TNotifyEvent Handler = FOnTimer;
  if (Handler) Handler(this);
}

void TTimer::TimerProc(HWND /*Wnd*/, UINT /*Msg*/, std::uintptr_t IDEvent, DWORD /*Time*/) {
  for (TTimer* T = gRunningTimers; T != nullptr; T = T->FNextRunning) {
    if (T->FTimerId != IDEvent) continue;
    // As a window procedure would, keep the exception from unwinding through the queue.
    try {
      T->Timer();
    } catch (const std::exception& E) {
      if (TApplication* App = GetApplication()) App->HandleException(E);
    } catch (...) {
      if (TApplication* App = GetApplication())
        App->HandleException(Exception("Unknown exception"));
    }
    return;
  }
}

}  // namespace lx
