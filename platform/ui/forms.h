// Forms, frames, the hint window and the screen object.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"

namespace lx {

// The frame of a form: none, fixed, resizable, dialog or tool-window frame.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// The frame of an edit, memo or list: none or a single line (the first two form borders).
using TBorderStyle = TFormBorderStyle;
// The caption-bar buttons a form asks for. The back ends draw no caption bar of their own, so
// the set is stored and read back for form data and left to a window manager's decoration.
enum TBorderIcon : std::uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
// A set of TBorderIcon bits.
using TBorderIcons = std::uint8_t;
// The caption buttons of a new form: system menu, minimise and maximise.
constexpr TBorderIcons DefaultBorderIcons = biSystemMenu | biMinimize | biMaximize;

// Where a form is placed when it is first shown (poDesigned: where its Left and Top say).
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
// How a form stands among the others; fsStayOnTop keeps it above ordinary windows.
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
// What Close does after OnClose: nothing, hide, free the form later, or minimise.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// How a modal form was closed: one of the mr constants (mrNone while it is open).
using TModalResult = int;
// No result yet: the modal form keeps running.
constexpr TModalResult mrNone = 0;
// Closed by an OK button.
constexpr TModalResult mrOk = 1;
// Closed by a Cancel button or by closing the window.
constexpr TModalResult mrCancel = 2;
// Closed by an Abort button.
constexpr TModalResult mrAbort = 3;
// Closed by a Retry button.
constexpr TModalResult mrRetry = 4;
// Closed by an Ignore button.
constexpr TModalResult mrIgnore = 5;
// Closed by a Yes button.
constexpr TModalResult mrYes = 6;
// Closed by a No button.
constexpr TModalResult mrNo = 7;
// Closed by a Close button.
constexpr TModalResult mrClose = 8;

// Handler that may change what closing does (Action starts as caHide).
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
// Handler that may refuse a close by setting CanClose to false.
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// Reads the form data linked into the program under the class name of Instance (an RCDATA
// resource) into Instance; false when there is none.
bool InitInheritedComponent(TComponent* Instance);

// A top-level window with a frame and caption: form data, showing, modality, closing, focus.
class TCustomForm : public TWinControl {
 public:
  LX_CLASS(TCustomForm)
  // Makes a hidden form of 320 x 240 pixels in button-face colour; AOwner (if any) frees it.
  explicit TCustomForm(TComponent* AOwner = nullptr);
  ~TCustomForm() override;

  // Canvas on the client area, valid in OnPaint; owned by the form.
  TCanvas* Canvas() const { return FCanvas.get(); }
  // The form's frame.
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  // Changes the frame and restyles an existing window.
  void SetBorderStyle(TFormBorderStyle Value);
  // Where the form is placed when first shown.
  TPosition Position() const { return FPosition; }
  // Sets where the form is placed when first shown; stored only until then.
  void SetPosition(TPosition Value) { FPosition = Value; }
  // The caption buttons asked for (a set of TBorderIcon).
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  // Stores the caption buttons; see TBorderIcon for why nothing is drawn.
  void SetBorderIcons(TBorderIcons Value) { FBorderIcons = Value; }
  // How the form stands among the others (normal or stay-on-top).
  TFormStyle FormStyle() const { return FFormStyle; }
  // Changes the form style and restyles an existing window.
  void SetFormStyle(TFormStyle Value);
  // Whether the form sees the keys of its controls first (OnKeyDown, OnKeyPress).
  bool KeyPreview() const { return FKeyPreview; }
  // Lets the form see its controls' keys first; a handler that zeroes the key consumes it.
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  // The result that ends ShowModal; mrNone while the form runs.
  TModalResult ModalResult() const { return FModalResult; }
  // Sets the modal result; anything but mrNone ends a running ShowModal.
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  // Whether ShowModal is running for this form.
  bool Modal() const { return FModal; }
  // The screen resolution the form data was designed at (96 after loading scaled it).
  int PixelsPerInch() const { return FPixelsPerInch; }
  // Sets the design resolution; when Scaled, loading scales the form by 96 / Value.
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
  // Whether loading scales the form from PixelsPerInch to 96 dots per inch.
  bool Scaled() const { return FScaled; }
  // Switches scaling at load time on or off.
  void SetScaled(bool Value) { FScaled = Value; }
  // Height of the design font in pixels, as form data stores it.
  int TextHeight() const { return FTextHeight; }
  // Stores the design font height; nothing is scaled by it.
  void SetTextHeight(int Value) { FTextHeight = Value; }
  // A layered window of constant opacity while AlphaBlend is set.
  bool AlphaBlend() const { return FAlphaBlend; }
  // Makes the window layered at AlphaBlendValue opacity, or opaque again.
  void SetAlphaBlend(bool Value);
  // Opacity of the window while AlphaBlend is set (0 transparent .. 255 opaque).
  BYTE AlphaBlendValue() const { return FAlphaBlendValue; }
  // Sets the opacity (0 .. 255); applied at once when AlphaBlend is set.
  void SetAlphaBlendValue(BYTE Value);

  // Client size while loading is kept and applied once the frame is known.
  void SetClientSize(int AWidth, int AHeight) override;
  // The client area; while loading, the client size that form data asked for.
  TRect ClientRect() const override;
  // Whether the form's window is shown (as a child: as any control).
  bool Showing() const override;

  // The control that gets the focus when the form is activated, or null.
  TWinControl* ActiveControl() const { return FActiveControl; }
  // Sets the control to focus on activation (focused now if it can be); raises for a foreign one.
  void SetActiveControl(TWinControl* Control);
  // Gives the keyboard focus to Control (a control of this form).
  void FocusControl(TWinControl* Control);
  // The next (or previous) control in tab order after CurControl that can take the focus.
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

  // Makes the form visible and brings it to the front, activated.
  void Show();
  // Hides the form (Visible false).
  void Hide();
  // Asks OnCloseQuery, then OnClose decides: hide (default), free later, or nothing. Closing
  // the main form ends the application.
  void Close();
  // Asks OnCloseQuery whether the form may close; true without a handler.
  bool CloseQuery();
  // Shows the form with the other forms disabled and runs messages until ModalResult is set
  // (or no message can arrive any more: then mrCancel); answers ModalResult.
  TModalResult ShowModal();
  // Frees the form once the messages pending now have been handled.
  void Release();
  // Raises the form above the other windows (topmost for fsStayOnTop) and activates it.
  void BringToFront();

  // The focused control changed to Control (sent by the control on WM_SETFOCUS).
  void FocusChanged(TWinControl* Control);
  // Runs KeyDown for the form's own key handling (also for KeyPreview).
  bool DoKeyDown(WORD& Key, TShiftState Shift) override {
    return TWinControl::DoKeyDown(Key, Shift);
  }
  // Runs KeyPress for the form's own key handling (also for KeyPreview).
  bool DoKeyPress(char& Key) override { return TWinControl::DoKeyPress(Key); }
  // Raises the form's OnKeyUp.
  void KeyUp(WORD& Key, TShiftState Shift) override { TWinControl::KeyUp(Key, Shift); }

  // Raised once the form and its form data are loaded (by InitForm).
  TNotifyEvent OnCreate;
  // Raised when the form is destroyed, before its components go.
  TNotifyEvent OnDestroy;
  // Raised each time the form becomes visible.
  TNotifyEvent OnShow;
  // Raised each time the form is hidden.
  TNotifyEvent OnHide;
  // Raised when the form's window becomes the active window.
  TNotifyEvent OnActivate;
  // Raised when the form's window stops being the active window.
  TNotifyEvent OnDeactivate;
  // Raised to paint the form's client area on Canvas().
  TNotifyEvent OnPaint;
  // Raised after the form's size changed (not while loading).
  TNotifyEvent OnResize;
  // Raised by Close after OnCloseQuery agreed; may change what closing does.
  TCloseEvent OnClose;
  // Raised by Close to ask whether the form may close.
  TCloseQueryEvent OnCloseQuery;

 protected:
  // Reads the form's own form data (see InitInheritedComponent), then raises OnCreate. The
  // constructor of a form class with form data calls it last. A form that its form data makes
  // visible is shown after that: when every component has been loaded and OnCreate has run.
  void InitForm();
  // Window styles from BorderStyle, FormStyle and AlphaBlend; a form with a parent stays a child.
  void CreateParams(TCreateParams& Params) override;
  // Handles closing, release, activation (focus to ActiveControl) and visibility of the form.
  void WndProc(TMessage& Message) override;
  void PaintWindow(HDC DC) override;
  // Raises OnPaint.
  virtual void Paint();
  // Raises OnCreate.
  virtual void DoCreate();
  // Raises OnShow.
  virtual void DoShow();
  // Raises OnHide.
  virtual void DoHide();
  // Applies the client size and scaling of the form data, then shows the form if it says so.
  void Loaded() override;
  // Clears ActiveControl when that control is freed.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void BoundsChanged() override;

 private:
  void ApplyPosition();
  void ApplyFrameStyle();
  void VisibleChanged();
  std::unique_ptr<TControlCanvas> FCanvas;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TPosition FPosition = poDesigned;
  TBorderIcons FBorderIcons = DefaultBorderIcons;
  TFormStyle FFormStyle = fsNormal;
  bool FKeyPreview = false;
  TModalResult FModalResult = mrNone;
  bool FModal = false;
  bool FPositioned = false;
  int FPixelsPerInch = 96;
  bool FScaled = true;
  int FTextHeight = 13;
  bool FAlphaBlend = false;
  BYTE FAlphaBlendValue = 255;
  int FPendingClientWidth = -1;
  int FPendingClientHeight = -1;
  bool FReadingOwnData = false;   // InitForm is reading the form's own form data
  bool FShowAfterCreate = false;  // that data made the form visible
  TWinControl* FActiveControl = nullptr;
};

// The application's form class: a TCustomForm that form data creates by name.
class TForm : public TCustomForm {
 public:
  LX_CLASS(TForm)
  // Makes a hidden form; AOwner (if any) frees it.
  explicit TForm(TComponent* AOwner = nullptr) : TCustomForm(AOwner) {}
};

// A reusable block of controls with form data of its own, placed on forms as a child control.
class TFrame : public TWinControl {
 public:
  LX_CLASS(TFrame)
  // Makes a 320 x 240 frame that shows its parent's background; AOwner (if any) frees it.
  explicit TFrame(TComponent* AOwner = nullptr);

 protected:
  // Reads the frame's own form data; the constructor of a frame class calls it last.
  void InitFrame();
};

// The little window that shows a control's hint.
class THintWindow : public TCustomControl {
 public:
  LX_CLASS(THintWindow)
  // Makes a hidden hint window in the hint colour; AOwner (if any) frees it.
  explicit THintWindow(TComponent* AOwner = nullptr);
  // The rectangle (at 0, 0) that the hint needs, wrapped at MaxWidth.
  virtual TRect CalcHintRect(int MaxWidth, const std::string& AHint, void* AData);
  // Shows the hint in Rect (screen coordinates) above every window, without activating it.
  virtual void ActivateHint(const TRect& Rect, const std::string& AHint);
  // Hides the hint by destroying its window.
  void ReleaseHandle() { DestroyHandle(); }

 protected:
  // A borderless topmost tool popup that never takes the focus.
  void CreateParams(TCreateParams& Params) override;
  // Draws the hint text, word-wrapped, on the hint colour.
  void Paint() override;
  // Lets mouse hits pass through the hint to the window below.
  void WndProc(TMessage& Message) override;
};

// The screen: its size, the forms, and a cursor that overrides every control's.
class TScreen : public TComponent {
 public:
  LX_CLASS(TScreen)
  // The screen object; use the global Screen rather than making one.
  explicit TScreen(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
  // Width of the screen in pixels.
  int Width() const;
  // Height of the screen in pixels.
  int Height() const;
  // The cursor shown everywhere while it is not crDefault.
  TCursor Cursor() const { return FCursor; }
  // Sets the cursor for the whole screen (crDefault: the controls' own again).
  void SetCursor(TCursor Value);
  // The number of forms alive.
  int FormCount() const { return static_cast<int>(FForms.size()); }
  // The form at Index in creation order; raises std::out_of_range for a bad index.
  TCustomForm* Forms(int Index) const { return FForms.at(static_cast<std::size_t>(Index)); }
  // The form whose window is active, or null.
  TCustomForm* ActiveForm() const;
  // The control that has the keyboard focus, or null.
  TWinControl* ActiveControl() const;

 private:
  friend class TCustomForm;
  TCursor FCursor = crDefault;
  std::vector<TCustomForm*> FForms;
};

// The one screen object, made on first use and never freed.
TScreen* GetScreen();
// Makes Screen usable like a pointer: Screen->Width().
struct TScreenRef {
  // The screen object.
  TScreen* operator->() const { return GetScreen(); }
  // The screen object.
  operator TScreen*() const { return GetScreen(); }
};
// The screen object of the program (GetScreen()).
inline constexpr TScreenRef Screen{};

// The form a control is on: the outermost form (TopForm) or the nearest one.
TCustomForm* GetParentForm(const TControl* Control, bool TopForm = true);

}  // namespace lx
