// TTimer: a component that raises OnTimer every Interval milliseconds while Enabled.
#pragma once

#include <cstdint>

#include "platform/core/component.h"

namespace lx {

class TTimer : public TComponent {
 public:
  LX_CLASS(TTimer)
  explicit TTimer(TComponent* AOwner = nullptr);
  ~TTimer() override;

  UINT Interval() const { return FInterval; }
  void SetInterval(UINT Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent Value);

 private:
  void UpdateTimer();
  static void TimerProc(void* Timer);

  UINT FInterval = 1000;
  bool FEnabled = true;
  TNotifyEvent FOnTimer;
  std::uintptr_t FTimerId = 0;
};

}  // namespace lx
