// The animation editor: a modal dialog that edits one animation component (effect, time,
// rotation, resolution, tile count, transition map) and previews its transition on two sample
// pictures. Every change is written to the animation at once; there is no cancel.
#pragma once

#include <memory>
#include <string>

#include "animation/lx_ani.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/label.h"
#include "platform/ui/listctrls.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/timer.h"
#include "raster/lx_bitmap.h"

namespace lx {

// The animation editor dialog; ShowAnimationDesigner runs it modally. Its controls are
// reachable for tests and for code that drives the dialog.
class TlxAnimationDesignerForm : public TForm {
 public:
  LX_CLASS(TlxAnimationDesignerForm)
  // Builds the whole dialog in code (it has no form data).
  explicit TlxAnimationDesignerForm(TComponent* AOwner = nullptr);
  // A new dialog owned by AOwner; the caller shows it and frees it.
  static TlxAnimationDesignerForm* CreateDesigner(TComponent* AOwner) {
    return new TlxAnimationDesignerForm(AOwner);
  }
  // Takes back from the animation the preview pictures the dialog handed it, unless the
  // animation is frozen or playing (its pictures are then its own business).
  ~TlxAnimationDesignerForm() override;

  // The animation being edited; not owned, cleared when it goes away.
  TlxAnimation* AnimationItem() const { return FAnimationItem; }
  // Takes back the preview pictures handed to the old animation first; fills no controls.
  void SetAnimationItem(TlxAnimation* Value);
  // The effect list: the random selection, the bitmap animation, then every registered effect.
  void FillAniList();
  // Shows the animation's settings in the controls (storing nothing meanwhile).
  void FillControls();
  // What "Load..." does with the chosen file: loads it as the transition map (stored at once).
  // A file that cannot be loaded raises and keeps the previous map.
  void LoadBitmapFile(const std::string& FileName);
  // Whether the animation is frozen or playing: the preview and closing wait for it.
  bool AnimationBusy() const;

  // The effect list (FillAniList).
  TComboBox* AniCombo() const { return FAniCombo; }
  // The transition time in milliseconds.
  TComboBox* TimeEdit() const { return FTimeEdit; }
  // The rotation of the effect.
  TComboBox* DirectionCombo() const { return FDirectionCombo; }
  // The resolution, 1 to 10.
  TComboBox* ResEdit() const { return FResEdit; }
  // The tile count, 1 to 20.
  TComboBox* TileEdit() const { return FTileEdit; }
  // Plays the transition on the preview.
  TButton* PreviewButton() const { return FPreviewButton; }
  // Opens the file dialog for the transition map.
  TButton* LoadButton() const { return FLoadButton; }
  // Closes the dialog (waits while the animation is busy).
  TButton* CloseButton() const { return FCloseButton; }
  // Where the preview is painted.
  TPaintBox* PreviewPaint() const { return FPreviewPaint; }
  // Shows the animation's transition map.
  TImage* BitmapImage() const { return FBitmap; }
  // The file dialog that "Load..." opens.
  TOpenDialog* BitmapDialog() const { return FBitmapDialog; }
  // The sample pictures, built each time the dialog is shown; owned.
  TlxBitmap* SourceImage() const { return FSourceImage.get(); }
  // The sample picture the preview ends on; owned.
  TlxBitmap* DestImage() const { return FDestImage.get(); }

 protected:
  // Builds the sample pictures and starts watching the animation's state before the dialog shows.
  void DoShow() override;
  // Clears AnimationItem when that animation is destroyed.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void BuildPreviewPictures();
  void PreviewPaintHandler();
  void Preview();
  void EffectChosen();
  void StoreSettings();
  void LoadBitmap();
  void UpdateButtons();
  void TakeBackPictures();

  TComboBox* FAniCombo = nullptr;
  TButton* FPreviewButton = nullptr;
  TGroupBox* FPreviewBox = nullptr;
  TPaintBox* FPreviewPaint = nullptr;
  TGroupBox* FSettingBox = nullptr;
  TComboBox* FDirectionCombo = nullptr;
  TComboBox* FTimeEdit = nullptr;
  TComboBox* FResEdit = nullptr;
  TComboBox* FTileEdit = nullptr;
  TImage* FBitmap = nullptr;
  TButton* FLoadButton = nullptr;
  TButton* FCloseButton = nullptr;
  TOpenDialog* FBitmapDialog = nullptr;
  TTimer* FStateTimer = nullptr;
  bool FUpdating = false;
  bool FPreviewing = false;
  TlxAnimation* FAnimationItem = nullptr;
  std::unique_ptr<TlxBitmap> FSourceImage;
  std::unique_ptr<TlxBitmap> FDestImage;
  // The copies last handed to the animation (it owns them); compared, never dereferenced.
  const TlxBitmap* FHandedSource = nullptr;
  const TlxBitmap* FHandedDest = nullptr;
};

// Runs the editor modally on Animation; the dialog is freed whatever happens.
void ShowAnimationDesigner(TlxAnimation* Animation);
// Makes TlxAnimation::ShowDesigner open this editor.
void RegisterAnimationDesigner();

}  // namespace lx
