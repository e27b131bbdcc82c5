// The application object: the GUI thread's message loop.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/graphics/colors.h"
#include "platform/ui/messages.h"

namespace lx {

class TControl;
class TCustomForm;
class THintWindow;
struct TMessage;

class TApplication : public TComponent {
 public:
  LX_CLASS(TApplication)
  explicit TApplication(TComponent* AOwner = nullptr);
  ~TApplication() override;

  // Start-up of a program: nothing to prepare on this platform, kept for the usual sequence
  // Initialize, CreateForm..., Run.
  void Initialize() {}
  // Creates a form owned by the application; the first one becomes the main form.
  template <class T>
  void CreateForm(T*& Reference) {
    Reference = new T(this);
    if (FMainForm == nullptr) FMainForm = Reference;
  }
  TCustomForm* MainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* Value) { FMainForm = Value; }
  // The form is going away: forget it as main form.
  void FormDestroyed(TCustomForm* Form);

  // Runs every message that is pending now (posted messages and due timers), then returns.
  void ProcessMessages();
  // Runs one message, waiting for it (WaitMessage) when none is pending.
  void HandleMessage();
  // Shows the main form, then runs the loop until Terminate, WM_QUIT or the main form closes. It
  // also ends when no message can ever arrive (see MessageCanArrive), since a single thread would
  // otherwise wait forever.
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

  // Hints: a control with ShowHint and a Hint shows it after the mouse rests HintPause ms on
  // it, for HintHidePause ms or until the mouse leaves.
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  UINT HintPause() const { return FHintPause; }
  void SetHintPause(UINT Value) { FHintPause = Value; }
  UINT HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(UINT Value) { FHintHidePause = Value; }
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor Value) { FHintColor = Value; }
  // The hint window on show, or null.
  THintWindow* HintWindow() const { return FHintWindow; }
  void CancelHint();
  // Shows Control's hint now, below the cursor.
  void ActivateHint(TPoint CursorPos);
  // Mouse traffic of controls, which drives the hint.
  void HintMouseMessage(TControl* Control, TMessage& Message);
  void HintMouseLeave(TControl* Control);

 private:
  bool ProcessMessage(TMsg& Msg);
  // False when there is nothing left to wait for.
  bool Idle();
  void HintTimerExpired();
  static void HintTimerProc(HWND, UINT, std::uintptr_t, DWORD);
  void Notification(TComponent* AComponent, TOperation Operation) override;

  bool FTerminated = false;
  std::string FTitle;
  TCustomForm* FMainForm = nullptr;
  bool FShowHint = true;
  UINT FHintPause = 500;
  UINT FHintHidePause = 2500;
  TColor FHintColor = clInfoBk;
  THintWindow* FHintWindow = nullptr;
  TControl* FHintControl = nullptr;
  std::uintptr_t FHintTimer = 0;
  bool FHintShowing = false;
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
