// TlxLayeredSplashForm: turns the form that owns it into a borderless per-pixel-alpha window
// that shows exactly one PNG picture of a TlxPngImageStorage (soft edges and holes composed over
// whatever lies behind), optionally fading in when shown and out when hidden. The form carries
// position, focus and input; its own painting and controls are not shown.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/ui/controls.h"
#include "raster/lx_bitmap.h"
#include "raster/lx_pngimage.h"

namespace lx {

class TCustomForm;
class TlxPngImageStorage;

// Turns its owning form into a borderless layered window that shows a PNG picture with
// per-pixel alpha, and can fade the window in when shown and out when hidden.
class TlxLayeredSplashForm : public TComponent {
 public:
  LX_CLASS(TlxLayeredSplashForm)
  // AOwner must be a form or null; any other owner raises EInvalidCast. With a form, the form
  // loses its border, its window becomes layered (and stays invisible until it has a picture)
  // and its window procedure is hooked.
  explicit TlxLayeredSplashForm(TComponent* AOwner = nullptr);
  ~TlxLayeredSplashForm() override;

  // Whether showing the form fades the picture in from transparent.
  bool OnShowAnimation() const { return FOnShowAnimation; }
  // Only stores; read at the next showing.
  void SetOnShowAnimation(bool Value) { FOnShowAnimation = Value; }
  // Whether hiding the form first fades the picture out.
  bool OnHideAnimation() const { return FOnHideAnimation; }
  // Only stores; read at the next hiding.
  void SetOnHideAnimation(bool Value) { FOnHideAnimation = Value; }
  // Stored only: the picture is taken into the window once, when loading from form data ends
  // (or when UpdateSplashImage is called).
  TlxPngImageStorage* PngImageStorage() const { return FPngImageStorage; }
  // Listens for the storage's removal.
  void SetPngImageStorage(TlxPngImageStorage* Value);
  // The storage entry that becomes the window's picture.
  int PngImageIndex() const { return FPngImageIndex; }
  // Only stores (see PngImageStorage).
  void SetPngImageIndex(int Value) { FPngImageIndex = Value; }

  // The form that was made layered, or null.
  TCustomForm* HostForm() const { return FHostForm; }
  // The picture as the window shows it (colours straight, each at most its alpha).
  TlxBitmap* LayerImage() const { return FLayerImage.get(); }

  // Takes picture PngImageIndex of the storage into the window at full opacity and gives the
  // form the picture's size. Nothing without a form, a storage, a picture at the index, or
  // when designing.
  void UpdateSplashImage();
  // Shows the picture with the constant alpha Alpha (nothing before a picture was taken).
  void SetSplashAlpha(std::uint8_t Alpha);
  // Bitmap becomes Png with its alpha (see LoadBitmapFromPng), each colour channel then lowered
  // to at most the pixel's alpha. Colours are not multiplied by alpha.
  static void LoadLayeredBitmap(TlxBitmap* Bitmap, TlxPngImage* Png);

  // The fades: 15 steps of 17 in alpha, a step once more than 5 ms have passed since the one
  // before (the first at once). Waits sleep through the platform.
  static constexpr int kFadeStep = 17;
  static constexpr std::uint32_t kFadeStepMs = 5;

 protected:
  // Takes the picture into the window once the form data is read.
  void Loaded() override;
  // Clears PngImageStorage when the storage is destroyed.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void SplashWndProc(TMessage& Message);
  void Fade(bool In);
  void StopFadeInTimer();
  // UpdateLayeredWindow with the picture at the form's place and the constant alpha.
  void ShowLayer(std::uint8_t Alpha);

  TCustomForm* FHostForm = nullptr;
  TWndMethod FHostWndProc;
  std::unique_ptr<TlxBitmap> FLayerImage;
  bool FShowSeen = false;
  std::uint8_t FAlpha = 255;    // the constant alpha the window was last given
  bool FFadeInPending = false;  // timer 1 runs and has not fired yet
  bool FHooked = false;
  bool FOnShowAnimation = false;
  bool FOnHideAnimation = false;
  TlxPngImageStorage* FPngImageStorage = nullptr;
  int FPngImageIndex = -1;
  std::shared_ptr<bool> FAlive;
};

// Publishes TlxLayeredSplashForm and registers it for form data.
void RegisterLayeredSplashForm();

}  // namespace lx
