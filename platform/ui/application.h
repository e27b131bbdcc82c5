// The application object: the GUI thread's message loop.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/ui/messages.h"

namespace lx {

class TApplication : public TComponent {
 public:
  LX_CLASS(TApplication)
  explicit TApplication(TComponent* AOwner = nullptr);

  // Runs every message that is pending now (posted messages and due timers), then returns.
  void ProcessMessages();
  // Runs one message, waiting for it (WaitMessage) when none is pending.
  void HandleMessage();
  // Runs the loop until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  void ResetTerminated() { FTerminated = false; }

  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }

  // Exceptions that reach the loop are reported here (default: printed to stderr).
  std::function<void(const std::exception&)> OnException;

 private:
  bool ProcessMessage(TMsg& Msg);
  bool FTerminated = false;
  std::string FTitle;
};

// The one application object of the program.
extern TApplication* Application;

}  // namespace lx
