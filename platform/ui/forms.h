// Forms, frames, the hint window and the screen object.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"

namespace lx {

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// The frame of an edit, memo or list: none or a single line (the first two form borders).
using TBorderStyle = TFormBorderStyle;
// The caption-bar buttons a form asks for. The back ends draw no caption bar of their own, so
// the set is stored and read back for form data and left to a window manager's decoration.
enum TBorderIcon : std::uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = std::uint8_t;
constexpr TBorderIcons DefaultBorderIcons = biSystemMenu | biMinimize | biMaximize;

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
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// Reads the form data linked into the program under the class name of Instance (an RCDATA
// resource) into Instance; false when there is none.
bool InitInheritedComponent(TComponent* Instance);

class TCustomForm : public TWinControl {
 public:
  LX_CLASS(TCustomForm)
  explicit TCustomForm(TComponent* AOwner = nullptr);
  ~TCustomForm() override;

  TCanvas* Canvas() const { return FCanvas.get(); }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value) { FBorderIcons = Value; }
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle Value);
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool Modal() const { return FModal; }
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool Value) { FScaled = Value; }
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int Value) { FTextHeight = Value; }
  // A layered window of constant opacity while AlphaBlend is set.
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool Value);
  BYTE AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(BYTE Value);

  // Client size while loading is kept and applied once the frame is known.
  void SetClientSize(int AWidth, int AHeight) override;
  TRect ClientRect() const override;
  bool Showing() const override;

  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  // Gives the keyboard focus to Control (a control of this form).
  void FocusControl(TWinControl* Control);
  // The next (or previous) control in tab order after CurControl that can take the focus.
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

  void Show();
  void Hide();
  // Asks OnCloseQuery, then OnClose decides: hide (default), free later, or nothing. Closing
  // the main form ends the application.
  void Close();
  bool CloseQuery();
  // Shows the form with the other forms disabled and runs messages until ModalResult is set
  // (or no message can arrive any more: then mrCancel); answers ModalResult.
  TModalResult ShowModal();
  // Frees the form once the messages pending now have been handled.
  void Release();
  void BringToFront();

  // The focused control changed to Control (sent by the control on WM_SETFOCUS).
  void FocusChanged(TWinControl* Control);
  bool DoKeyDown(WORD& Key, TShiftState Shift) override {
    return TWinControl::DoKeyDown(Key, Shift);
  }
  bool DoKeyPress(char& Key) override { return TWinControl::DoKeyPress(Key); }
  void KeyUp(WORD& Key, TShiftState Shift) override { TWinControl::KeyUp(Key, Shift); }

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TNotifyEvent OnResize;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  // Reads the form's own form data (see InitInheritedComponent), then raises OnCreate. The
  // constructor of a form class with form data calls it last. A form that its form data makes
  // visible is shown after that: when every component has been loaded and OnCreate has run.
  void InitForm();
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void PaintWindow(HDC DC) override;
  virtual void Paint();
  virtual void DoCreate();
  virtual void DoShow();
  virtual void DoHide();
  void Loaded() override;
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

class TForm : public TCustomForm {
 public:
  LX_CLASS(TForm)
  explicit TForm(TComponent* AOwner = nullptr) : TCustomForm(AOwner) {}
};

// A reusable block of controls with form data of its own, placed on forms as a child control.
class TFrame : public TWinControl {
 public:
  LX_CLASS(TFrame)
  explicit TFrame(TComponent* AOwner = nullptr);

 protected:
  // Reads the frame's own form data; the constructor of a frame class calls it last.
  void InitFrame();
};

// The little window that shows a control's hint.
class THintWindow : public TCustomControl {
 public:
  LX_CLASS(THintWindow)
  explicit THintWindow(TComponent* AOwner = nullptr);
  // The rectangle (at 0, 0) that the hint needs, wrapped at MaxWidth.
  virtual TRect CalcHintRect(int MaxWidth, const std::string& AHint, void* AData);
  // Shows the hint in Rect (screen coordinates) above every window, without activating it.
  virtual void ActivateHint(const TRect& Rect, const std::string& AHint);
  void ReleaseHandle() { DestroyHandle(); }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void WndProc(TMessage& Message) override;
};

// The screen: its size, the forms, and a cursor that overrides every control's.
class TScreen : public TComponent {
 public:
  LX_CLASS(TScreen)
  explicit TScreen(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
  int Width() const;
  int Height() const;
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int Index) const { return FForms.at(static_cast<std::size_t>(Index)); }
  TCustomForm* ActiveForm() const;
  // The control that has the keyboard focus, or null.
  TWinControl* ActiveControl() const;

 private:
  friend class TCustomForm;
  TCursor FCursor = crDefault;
  std::vector<TCustomForm*> FForms;
};

TScreen* GetScreen();
struct TScreenRef {
  TScreen* operator->() const { return GetScreen(); }
  operator TScreen*() const { return GetScreen(); }
};
inline constexpr TScreenRef Screen{};

// The form a control is on: the outermost form (TopForm) or the nearest one.
TCustomForm* GetParentForm(const TControl* Control, bool TopForm = true);

}  // namespace lx
