#include "platform/ui/application.h"

#include <cstdio>

#include "platform/ui/forms.h"
#include "platform/ui/window.h"

namespace lx {

namespace {

constinit bool gApplicationGone = false;

// Marks the application gone only after it has been destroyed (members die in reverse order),
// so that the components it frees at exit can still reach it.
struct TGoneMarker {
  TGoneMarker() = default;
  TGoneMarker(const TGoneMarker&) = delete;
  TGoneMarker& operator=(const TGoneMarker&) = delete;
  ~TGoneMarker() { gApplicationGone = true; }
};

struct TApplicationHolder {
  TGoneMarker Marker;
  TApplication App;
};

}  // namespace

TApplication* GetApplication() {
  if (gApplicationGone) return nullptr;
  // The window system and the queue must outlive the application, whose forms still have
  // windows when it is destroyed at exit: they are made first, so they are destroyed last.
  static const bool WindowSystemReady = (GetDesktopWindow(), MessageCanArrive(), true);
  (void)WindowSystemReady;
  static TApplicationHolder Holder;
  return &Holder.App;
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
  CancelHint();
  Destroying();
  // The forms it owns (CreateForm) go while it is still the application: their destructors
  // tell it that they are gone.
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
}

void TApplication::FormDestroyed(TCustomForm* Form) {
  if (FMainForm == Form) FMainForm = nullptr;
}

bool TApplication::ProcessMessage(TMsg& Msg) {
  if (!PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  try {
    bool Handled = false;
    if (OnMessage) OnMessage(Msg, Handled);
    if (!Handled) {
      TranslateMessage(&Msg);
      DispatchMessage(&Msg);
    }
  } catch (const std::exception& E) {
    HandleException(E);
  } catch (...) {
    HandleException(Exception("Unknown exception"));
  }
  return true;
}

void TApplication::ProcessMessages() {
  TMsg Msg;
  while (ProcessMessage(Msg)) {
  }
}

bool TApplication::Idle() {
  bool Done = true;
  if (OnIdle) {
    try {
      OnIdle(this, Done);
    } catch (const std::exception& E) {
      HandleException(E);
    } catch (...) {
      HandleException(Exception("Unknown exception"));
    }
  }
  if (!Done) return true;
  if (!MessageCanArrive()) return false;
  WaitMessage();
  return true;
}

void TApplication::HandleMessage() {
  TMsg Msg;
  if (!ProcessMessage(Msg)) Idle();
}

void TApplication::Run() {
  if (FMainForm != nullptr) FMainForm->Show();
  TMsg Msg;
  while (!FTerminated) {
    if (!ProcessMessage(Msg) && !Idle()) break;
  }
}

void TApplication::Terminate() { FTerminated = true; }

void TApplication::HandleException(const std::exception& E) {
  if (OnException) {
    OnException(E);
  } else {
    std::fprintf(stderr, "%s\n", E.what());
  }
}

}  // namespace lx
