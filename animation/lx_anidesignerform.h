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

class TlxAnimationDesignerForm : public TForm {
 public:
  LX_CLASS(TlxAnimationDesignerForm)
  // Builds the whole dialog in code (it has no form data).
  explicit TlxAnimationDesignerForm(TComponent* AOwner = nullptr);
  static TlxAnimationDesignerForm* CreateDesigner(TComponent* AOwner) {
    return new TlxAnimationDesignerForm(AOwner);
  }
  // Takes back from the animation the preview pictures the dialog handed it, unless the
  // animation is frozen or playing (its pictures are then its own business).
  ~TlxAnimationDesignerForm() override;

  // The animation being edited; not owned, cleared when it goes away.
  TlxAnimation* AnimationItem() const { return FAnimationItem; }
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

  TComboBox* AniCombo() const { return FAniCombo; }
  TComboBox* TimeEdit() const { return FTimeEdit; }
  TComboBox* DirectionCombo() const { return FDirectionCombo; }
  TComboBox* ResEdit() const { return FResEdit; }
  TComboBox* TileEdit() const { return FTileEdit; }
  TButton* PreviewButton() const { return FPreviewButton; }
  TButton* LoadButton() const { return FLoadButton; }
  TButton* CloseButton() const { return FCloseButton; }
  TPaintBox* PreviewPaint() const { return FPreviewPaint; }
  TImage* BitmapImage() const { return FBitmap; }
  TOpenDialog* BitmapDialog() const { return FBitmapDialog; }
  // The sample pictures, built each time the dialog is shown; owned.
  TlxBitmap* SourceImage() const { return FSourceImage.get(); }
  TlxBitmap* DestImage() const { return FDestImage.get(); }

 protected:
  void DoShow() override;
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
