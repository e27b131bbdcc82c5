// The synchronous freeze cycle of the windowed containers (panel, page viewer): freeze the whole
// control under an animation's overlay, make the change, play the transition from the old look
// to the new one, and restore, also when something raises.
#pragma once

#include <functional>

#include "animation/lx_ani.h"
#include "platform/core/component.h"
#include "platform/ui/controls.h"

namespace lx {

// Holds a reference to a component that is cleared when the component is freed; lets code that
// pumps messages find out whether what it refers to still exists afterwards.
class TlxComponentWatch : public TComponent {
 public:
  // Watches Target (null watches nothing) until the watch is destroyed.
  explicit TlxComponentWatch(TComponent* Target);
  ~TlxComponentWatch() override;
  // The watched component, or null once it has been freed.
  TComponent* Target() const { return FTarget; }
  // Whether the watched component still exists.
  bool Alive() const { return FTarget != nullptr; }

 protected:
  // Clears the target when it is freed.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TComponent* FTarget;
};

// Whether Animation can run a cycle now: it is set and neither freezes a control nor plays.
// An animation shared by several controls that is busy with another one is left alone.
bool CanRunTransition(TlxAnimation* Animation);

// Runs Change under a transition of Animation over the whole of Control. AfterFreeze runs once
// the overlay is up, before Change. When the animation cannot run (see CanRunTransition) or the
// freeze puts up no overlay, Change runs alone. Answers whether Control still exists afterwards
// (the transition pumps messages, which may free it).
bool RunTransitionCycle(TlxAnimation* Animation, TWinControl* Control,
                        const std::function<void()>& Change,
                        const std::function<void()>& AfterFreeze = nullptr);

}  // namespace lx
