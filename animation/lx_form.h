// The form animation: a component dropped on a form that makes the form appear and disappear
// through transitions (or, for a bordered form on a composing desktop, through a fade of the
// window's opacity), and that can shape the form by a mask picture.
#pragma once

#include <memory>

#include "animation/lx_ani.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/forms.h"
#include "raster/lx_bitmap.h"

namespace lx {

// How the mask's key colour is read: its pixels are cut away, or only they remain.
enum TlxMaskMode { mmExclude, mmInclude };

// Messages of the form animation to its form. The first two are posted by the hook to itself;
// the others are sent to the form, which an ordinary form answers with 0.
constexpr UINT FormShowExecuteMessage = 0xB1B0;   // play the prepared show transition now
constexpr UINT FormHideDoneMessage = 0xB1B1;      // the form has been hidden
constexpr UINT FormCaptureQueryMessage = 0xB1B2;  // picture transition for a bordered form?
constexpr UINT FormShowStartMessage = 0xB1B3;     // a show transition is about to be prepared
constexpr UINT FormShowDoneMessage = 0xB1B4;      // the show transition has finished
constexpr LRESULT FormCaptureYes = 0x3235;
constexpr LRESULT FormCaptureNo = 0x3234;

struct TlxFormHookLink;

// Makes its owning form appear and disappear through transitions and can shape the form by
// a mask picture. Owned by the form it animates.
class TlxAnimationForm : public TComponent {
 public:
  LX_CLASS(TlxAnimationForm)
  // The owner should be the form to animate; the hook goes on in Loaded or InitFormHandle.
  explicit TlxAnimationForm(TComponent* AOwner = nullptr);
  // Takes the hook off the form's window when it is still the window's procedure; when another
  // procedure was put over it, the hook stays as a plain pass-through that frees itself with
  // the window. Either way the form's window keeps working after the component is gone.
  ~TlxAnimationForm() override;

  // Hooks the owning form's window procedure (creating the window if needed); a hook of this
  // component already there is taken off first, and the exec-once state starts anew. Nothing
  // while designing or when the owner is not a form. Loaded calls it; a component made by code
  // calls it itself.
  void InitFormHandle();

  // Whether the show transition plays only the first time the form is shown.
  bool ShowAnimationExecOnce() const { return FShowAnimationExecOnce; }
  // Only stores; read at the next showing.
  void SetShowAnimationExecOnce(bool Value) { FShowAnimationExecOnce = Value; }
  // Whether the hide transition plays only the first time the form is hidden.
  bool HideAnimationExecOnce() const { return FHideAnimationExecOnce; }
  // Only stores; read at the next hiding.
  void SetHideAnimationExecOnce(bool Value) { FHideAnimationExecOnce = Value; }
  // The owned mask picture; setting copies Value into it and sizes the form to it.
  TPicture* Mask() const { return FMask.get(); }
  // Copies Value into the owned mask and sizes the form to it.
  void SetMask(TPicture* Value);
  // The key colour of the mask picture, read as MaskMode says.
  TColor MaskColor() const { return FMaskColor; }
  // Only stores; used when the outline is made at the next showing.
  void SetMaskColor(TColor Value) { FMaskColor = Value; }
  // Whether the key colour's pixels are cut away from the form or are all that remains.
  TlxMaskMode MaskMode() const { return FMaskMode; }
  // Only stores; used when the outline is made at the next showing.
  void SetMaskMode(TlxMaskMode Value) { FMaskMode = Value; }
  // Not owned; cleared when the animation goes away.
  TlxAnimation* ShowAnimation() const { return FShowAnimation; }
  // Listens for the animation's removal.
  void SetShowAnimation(TlxAnimation* Value);
  // The transition that plays when the form is hidden; not owned, cleared when it goes away.
  TlxAnimation* HideAnimation() const { return FHideAnimation; }
  // Listens for the animation's removal.
  void SetHideAnimation(TlxAnimation* Value);

  // The outline made from the mask while a showing is prepared, or null. Owned.
  HRGN Region() const { return FRegion; }
  // Whether the hook is installed on a live window.
  bool Hooked() const { return FObjectInst != nullptr; }

 protected:
  // Sizes the form to the mask and hooks the form's window through InitFormHandle.
  void Loaded() override;
  // Clears ShowAnimation or HideAnimation when that animation is destroyed.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend struct TlxFormHookLink;
  TCustomForm* Form() const;
  void FormWndProc(TMessage& Message);
  void Unhook();
  void ResizeToMask();
  void UpdateRegion(bool PictureWanted);
  bool PictureTransitionWanted();
  void PrepareShow();
  void PlayShow();
  void PlayHide();
  // Ramps the window's opacity between 0 and Target over Time ms, running messages between
  // steps; false when the component or the window went away meanwhile.
  bool Fade(int Time, BYTE Target, bool Rising);
  // The form's own constant opacity (255 unless it is layered with one).
  BYTE OwnOpacity() const;

  std::unique_ptr<TPicture> FMask;
  TColor FMaskColor = 0;
  TlxMaskMode FMaskMode = mmExclude;
  TlxAnimation* FShowAnimation = nullptr;
  bool FShowAnimationComplete = false;
  TlxAnimation* FHideAnimation = nullptr;
  bool FHideAnimationComplete = false;
  std::unique_ptr<TlxBitmap> FDesktopImage;
  HRGN FRegion = nullptr;
  WNDPROC FPrevWndProc = nullptr;
  WNDPROC FObjectInst = nullptr;
  bool FShowAnimationExecOnce = false;
  bool FHideAnimationExecOnce = false;
  bool FShowExec = false;
  bool FHideExec = false;
  // The hooked window, kept so that unhooking never has to ask the form (which may be half
  // destroyed when its owned components go).
  HWND FHookWnd = nullptr;
  std::shared_ptr<TlxFormHookLink> FLink;
  bool FFading = false;  // a fade shows or hides the window itself
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// Publishes TlxAnimationForm and TlxMaskMode for form data.
void RegisterFormAnimationClasses();

}  // namespace lx
