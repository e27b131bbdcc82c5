/*
 * Implements a component watch and the freeze cycle built on it. A watch subscribes to its
 * target's free notification and clears its pointer when the target goes. RunTransitionCycle holds
 * two watches, so that once AfterFreeze, Change or Execute may have freed the control or the
 * animation, each later step runs only on what still exists.
 */
#include "controls/lx_transition_cycle.h"

namespace lx {

TlxComponentWatch::TlxComponentWatch(TComponent* Target) : TComponent(nullptr), FTarget(Target) {
  if (FTarget != nullptr) FTarget->FreeNotification(this);
}

TlxComponentWatch::~TlxComponentWatch() {
  if (FTarget != nullptr) FTarget->RemoveFreeNotification(this);
}

void TlxComponentWatch::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FTarget) FTarget = nullptr;
}

bool CanRunTransition(TlxAnimation* Animation) {
  return Animation != nullptr && !Animation->IsControlFrozen(nullptr) &&
         Animation->State() != asExecuting;
}

bool RunTransitionCycle(TlxAnimation* Animation, TWinControl* Control,
                        const std::function<void()>& Change,
                        const std::function<void()>& AfterFreeze) {
  // The watch is made first so that every exit path can report whether Control survived.
  TlxComponentWatch ControlWatch(Control);
  if (Control == nullptr || !CanRunTransition(Animation)) {
    if (Change) Change();
    return ControlWatch.Alive();
  }
  TlxComponentWatch AniWatch(Animation);
  Animation->FreezeControl(Control, Rect(0, 0, Control->Width(), Control->Height()));
  // FreezeControl may put up no overlay; then Change runs alone and there is nothing to restore.
  if (!Animation->IsControlFrozen(nullptr)) {
    if (Change) Change();
    return ControlWatch.Alive();
  }
  try {
    if (AfterFreeze) AfterFreeze();
    if (Change && ControlWatch.Alive()) Change();
    if (AniWatch.Alive()) Animation->Execute();
  } catch (...) {
    // No overlay may stay on screen.
    if (AniWatch.Alive()) Animation->Restore();
    throw;
  }
  if (AniWatch.Alive()) Animation->Restore();
  return ControlWatch.Alive();
}

}  // namespace lx
