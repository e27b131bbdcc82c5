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

// The program's message loop, main form, exception reporting and hints; one per program.
class TApplication : public TComponent {
 public:
  LX_CLASS(TApplication)
  // Makes the application object; use the global Application rather than making another.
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
  // The form whose closing ends Run, or null.
  TCustomForm* MainForm() const { return FMainForm; }
  // Makes Value the main form (not owned by the application unless CreateForm made it).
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
  // Makes Run return once the current message has been handled.
  void Terminate();
  // Whether Terminate was called (or WM_QUIT arrived).
  bool Terminated() const { return FTerminated; }
  // Clears Terminated so that Run can run again (tests, a second loop).
  void ResetTerminated() { FTerminated = false; }

  // The program's title; stored for the program, no window shows it on this platform.
  const std::string& Title() const { return FTitle; }
  // Sets the program's title.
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
  // Switches hints on or off for the whole program; off hides a hint on show.
  void SetShowHint(bool Value);
  // Milliseconds the mouse must rest on a control before its hint shows.
  UINT HintPause() const { return FHintPause; }
  // Sets the rest time before a hint shows, in milliseconds.
  void SetHintPause(UINT Value) { FHintPause = Value; }
  // Milliseconds a hint stays on show.
  UINT HintHidePause() const { return FHintHidePause; }
  // Sets how long a hint stays on show, in milliseconds.
  void SetHintHidePause(UINT Value) { FHintHidePause = Value; }
  // Background colour of the hint window.
  TColor HintColor() const { return FHintColor; }
  // Sets the background colour of hint windows shown from now on.
  void SetHintColor(TColor Value) { FHintColor = Value; }
  // The hint window on show, or null.
  THintWindow* HintWindow() const { return FHintWindow; }
  // Hides the hint on show and stops waiting for one.
  void CancelHint();
  // Shows Control's hint now, below the cursor.
  void ActivateHint(TPoint CursorPos);
  // Mouse traffic of controls, which drives the hint.
  void HintMouseMessage(TControl* Control, TMessage& Message);
  // The mouse left Control: its hint (if it is the one waited for or shown) goes.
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
  // The application object, as a pointer would give it.
  TApplication* operator->() const { return GetApplication(); }
  // The application object, as a pointer would give it.
  TApplication& operator*() const { return *GetApplication(); }
  // The application object (null once destroyed at exit).
  operator TApplication*() const { return GetApplication(); }
};
// The program's application object (GetApplication()).
inline constexpr TApplicationRef Application{};

}  // namespace lx
