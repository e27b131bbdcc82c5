// What the window manager tells a back end with a real display, and what it asks of it. Without
// a registered back end every call is a no-op (the headless case).
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/types.h"

namespace lx {

class TWindow;

// The calls a display back end receives from the window manager; each does nothing by default.
class TBackendHooks {
 public:
  virtual ~TBackendHooks() = default;
  // The top-level windows changed in some way: appeared, went, moved, sized, shown, hidden,
  // reordered, region, layering, style or caption. Called often; keep it cheap.
  virtual void WindowsChanged() {}
  // W is being destroyed (any window; only top-level ones matter to a back end).
  virtual void WindowDestroyed(TWindow* W) { (void)W; }
  // Pixels of Top's picture changed inside Rect (surface coordinates).
  virtual void SurfaceDamaged(TWindow* Top, const TRect& Rect) {
    (void)Top;
    (void)Rect;
  }
  // The mouse capture moved to W (null: released).
  virtual void CaptureChanged(TWindow* W) { (void)W; }
  // The cursor shape changed (a name such as "arrow" or "hand").
  virtual void CursorChanged(const char* Shape) { (void)Shape; }
  // The message queue is being asked for a message: take in what the display sent without
  // waiting, and show what was painted since the last call.
  virtual void PumpEvents() {}
  // The screen as the display shows it (0xAARRGGBB rows of the screen's width), or null to use
  // the composition of the windows.
  virtual const std::uint32_t* ScreenPixels() { return nullptr; }
  // The display's selections, shared with other programs: Which is 0 for the clipboard, 1 for
  // the primary selection (what is selected, pasted with the middle button). Taking a text
  // makes the program their owner; null gives them up. False: the display has none.
  virtual bool SetSelectionText(int Which, const std::string* Text) {
    (void)Which;
    (void)Text;
    return false;
  }
  // Reads a selection from its owner, waiting a bounded time for an answer. Has is false when
  // nobody owns it, the owner offers no text or does not answer. False: the display has none.
  virtual bool GetSelectionText(int Which, std::string& Text, bool& Has) {
    (void)Which;
    (void)Text;
    (void)Has;
    return false;
  }
};

// The registered back end's hooks, or hooks that do nothing.
inline TBackendHooks*& RegisteredBackendHooks() {
  static TBackendHooks* Hooks = nullptr;
  return Hooks;
}
// Registers the back end's hooks (null: none); the caller keeps ownership.
inline void SetBackendHooks(TBackendHooks* Hooks) { RegisteredBackendHooks() = Hooks; }
// The registered back end's hooks, or hooks that do nothing; never null.
inline TBackendHooks& BackendHooks() {
  static TBackendHooks* const None = new TBackendHooks;  // outlives the static destructors
  TBackendHooks* H = RegisteredBackendHooks();
  return H != nullptr ? *H : *None;
}

}  // namespace lx
