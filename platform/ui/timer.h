// TTimer: a component that raises OnTimer every Interval milliseconds. It runs exactly while
// Enabled, Interval > 0 and OnTimer is set, on a thread timer of the GUI thread's queue, so
// ticks arrive through the message loop (TApplication).
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/ui/messages.h"

namespace lx {

// Publishes TTimer (Enabled, Interval, OnTimer) for form data and registers its class (part of
// the library's start-up).
void RegisterTimerClass();

// A component that raises OnTimer every Interval milliseconds through the message loop.
class TTimer : public TComponent {
 public:
  LX_CLASS(TTimer)
  // Makes an enabled timer of 1000 ms; it runs once OnTimer is set. AOwner (if any) frees it.
  explicit TTimer(TComponent* AOwner = nullptr);
  ~TTimer() override;

  // Milliseconds between ticks; 0 stops the timer.
  UINT Interval() const { return FInterval; }
  // A new interval restarts the timer.
  void SetInterval(UINT Value);
  // Whether the timer runs (given an Interval above 0 and an OnTimer handler).
  bool Enabled() const { return FEnabled; }
  // Starts or stops the timer; starting counts a whole interval from now.
  void SetEnabled(bool Value);
  // The handler called at each tick.
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  // Setting the handler restarts the timer.
  void SetOnTimer(TNotifyEvent Value);

 protected:
  // One tick: calls OnTimer.
  virtual void Timer();

 private:
  // Kills the running thread timer and starts a new one when the timer should run.
  void UpdateTimer();
  static void TimerProc(HWND Wnd, UINT Msg, std::uintptr_t IDEvent, DWORD Time);

  UINT FInterval = 1000;
  bool FEnabled = true;
  TNotifyEvent FOnTimer;
  std::uintptr_t FTimerId = 0;
  // Running timers form a list that TimerProc searches by id; a plain list headed by a
  // constant-initialised pointer works in any static initialiser or destructor.
  TTimer* FNextRunning = nullptr;
};

}  // namespace lx
