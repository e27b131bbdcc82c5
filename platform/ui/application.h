// The application object: the GUI thread's message loop.
#pragma once

#include <exception>
#include <functional>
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
  // Runs the loop until Terminate or WM_QUIT. It also ends when no message can ever arrive
  // (see MessageCanArrive), since a single thread would otherwise wait forever.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  void ResetTerminated() { FTerminated = false; }

  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }

  // Reports an exception that a handler let escape: OnException when set, else stderr.
  void HandleException(const std::exception& E);

  // Exceptions that reach the loop are reported here (default: printed to stderr).
  std::function<void(const std::exception&)> OnException;
  // Sees every message before it is dispatched; setting Handled keeps it from its target.
  std::function<void(TMsg& Msg, bool& Handled)> OnMessage;
  // Called when the queue is empty, before waiting; clearing Done skips the wait.
  std::function<void(TObject* Sender, bool& Done)> OnIdle;

 private:
  bool ProcessMessage(TMsg& Msg);
  // False when there is nothing left to wait for.
  bool Idle();
  bool FTerminated = false;
  std::string FTitle;
};

// The application object, created on first use so that any file's static initialisers and
// every test can use it; null once it has been destroyed at exit.
TApplication* GetApplication();

// `Application->ProcessMessages()` and `TApplication* App = Application` work as with a
// pointer, without an initialisation order between files.
struct TApplicationRef {
  TApplication* operator->() const { return GetApplication(); }
  TApplication& operator*() const { return *GetApplication(); }
  operator TApplication*() const { return GetApplication(); }
};
inline constexpr TApplicationRef Application{};

}  // namespace lx
