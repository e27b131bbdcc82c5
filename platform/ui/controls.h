// The class library's controls: TControl (bounds, alignment, font and colour, mouse events),
// TGraphicControl (painted by its parent onto its own canvas), TWinControl (a window with
// children, focus and a replaceable window procedure) and TCustomControl (a window that
// paints itself on a canvas).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/window.h"

namespace lx {

class TWinControl;
class TCustomForm;

// An operation that the control's state does not allow (focusing a hidden control, a control
// without a parent window).
LX_EXCEPTION(EInvalidOperation, Exception)

// Notifications of the class library besides those of the window system.
constexpr UINT CM_ENTER = CM_BASE + 26;
constexpr UINT CM_EXIT = CM_BASE + 27;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
constexpr UINT CM_RELEASE = CM_BASE + 36;
constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 60;
constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 61;

// Moves a device context's origin so that what is drawn at (0, 0) lands at (DX, DY).
void MoveWindowOrg(HDC DC, int DX, int DY);

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum TAnchorKind : std::uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = std::uint8_t;
constexpr TAnchors DefaultAnchors = akLeft | akTop;

enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag : std::uint8_t {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64
};
using TShiftState = std::uint8_t;

// Control state flags (a set).
enum TControlStateFlag : std::uint32_t {
  csLButtonDown = 1u << 0,
  csClicked = 1u << 1,
  csPalette = 1u << 2,
  csReadingState = 1u << 3,
  csFocusing = 1u << 5,
  csCreating = 1u << 6,
  csPaintCopy = 1u << 7,
  csCustomPaint = 1u << 8,
  csDestroyingHandle = 1u << 9,
  csAligning = 1u << 11,
};
using TControlState = std::uint32_t;

// Control style flags (a set): what a control is and wants.
enum TControlStyleFlag : std::uint32_t {
  csAcceptsControls = 1u << 0,
  csCaptureMouse = 1u << 1,
  csDesignInteractive = 1u << 2,
  csClickEvents = 1u << 3,
  csFramed = 1u << 4,
  csSetCaption = 1u << 5,
  csOpaque = 1u << 6,
  csDoubleClicks = 1u << 7,
  csFixedWidth = 1u << 8,
  csFixedHeight = 1u << 9,
  csNoDesignVisible = 1u << 10,
  csReplicatable = 1u << 11,
  csNoStdEvents = 1u << 12,
  csParentBackground = 1u << 13,
  csOverrideStylePaint = 1u << 14,
  csNeedsBorderPaint = 1u << 15,
};
using TControlStyle = std::uint32_t;

// Cursors: the platform's predefined shapes.
using TCursor = std::int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
// The window system's shape for a cursor (crDefault: the arrow).
HCURSOR CursorShape(TCursor Cursor);
// Cursor names as form data writes them ("crHandPoint"), and their enumeration type.
class TEnumInfo;
const TEnumInfo& CursorType();
bool IdentToCursor(const std::string& Ident, int& Cursor);
bool CursorToIdent(int Cursor, std::string& Ident);

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Publishes the controls, forms and frames for form data and registers their classes (part of
// the library's start-up).
void RegisterControlClasses();

// The keyboard and mouse-button state as a shift set.
TShiftState KeysToShiftState(WPARAM MouseKeys);
TShiftState KeyboardStateToShiftState();

// Positions of controls lie within -MaxControlCoordinate .. MaxControlCoordinate and sizes
// within 0 .. MaxControlCoordinate (2^24, far beyond any screen). SetBounds clamps to that range,
// and with it every setter of Left, Top, Width, Height and the client size (form data
// included), so that the sums of positions and sizes made by layout, alignment, scrolling and
// painting cannot overflow an int.
constexpr int MaxControlCoordinate = 1 << 24;
inline int ClampControlCoordinate(std::int64_t V) {
  return static_cast<int>(std::clamp<std::int64_t>(V, -MaxControlCoordinate, MaxControlCoordinate));
}
inline int ClampControlSize(std::int64_t V) {
  return static_cast<int>(std::clamp<std::int64_t>(V, 0, MaxControlCoordinate));
}

class TControl : public TComponent {
 public:
  LX_CLASS(TControl)
  explicit TControl(TComponent* AOwner = nullptr);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }

  // The client area in client coordinates (Left = Top = 0).
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  void SetClientWidth(int Value) { SetClientSize(Value, ClientHeight()); }
  void SetClientHeight(int Value) { SetClientSize(ClientWidth(), Value); }
  virtual void SetClientSize(int AWidth, int AHeight);
  // The screen position of the client origin.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;
  // A point of this control's client area in Other's client coordinates (null: the screen).
  TPoint ClientToParent(TPoint P, TWinControl* AParent = nullptr) const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible with every parent up to a top-level window whose window is shown.
  virtual bool Showing() const;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode Value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value);
  bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
  bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
  // The DT_ flags that the reading order asks for, added to Flags.
  UINT DrawTextBiDiModeFlags(UINT Flags) const;

  // Caption and Text are one string; changing it sends CM_TEXTCHANGED.
  const std::string& Caption() const { return GetText(); }
  void SetCaption(const std::string& Value) { SetText(Value); }
  const std::string& Text() const { return GetText(); }
  void SetText(const std::string& Value);

  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState Value) { FControlState = Value; }
  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }

  // Sends a message to the control's WindowProc and answers its result.
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  // The window procedure of the control; WndProc until replaced. Code that replaces it keeps
  // the old one and calls it for what it does not handle.
  TWndMethod WindowProc;

  virtual void Invalidate();
  virtual void Update();
  // Invalidate, then Update: the control is painted before this returns.
  virtual void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();

  // Scales bounds (and the font unless it is the parent's) by M / D.
  virtual void ChangeScale(int M, int D);

  // Form data: a control's parent is the control it is written inside.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;

 protected:
  virtual void WndProc(TMessage& Message);
  // Where messages go that no handler took: nothing for a control without a window.
  virtual void DefaultHandler(TMessage& Message);
  virtual const std::string& GetText() const { return FText; }

  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // The bounds changed (or the parent's client area did): moved windows and realigned children.
  virtual void BoundsChanged() {}
  virtual void VisibleChanging() {}
  void Loaded() override;

  // Invalidates the control's rectangle on its parent's window (graphic controls).
  void InvalidateControl(bool IsVisible, bool IsOpaque);
  void RequestAlign();
  // Sends Msg to the control and, for windowed controls, to every child (with ParentXxx
  // notifications in mind).
  void NotifyControls(UINT Msg);
  TCustomForm* ParentForm() const;

  friend class TWinControl;
  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TAlign FAlign = alNone;
  TAnchors FAnchors = DefaultAnchors;
  // The bounds and the parent's client size when the bounds were last set from outside:
  // anchors keep the distances they give.
  TRect FAnchorBase;
  TSize FAnchorParentSize;
  bool FAnchorValid = false;
  bool FVisible = true;
  bool FEnabled = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  TColor FColor = clWindow;
  bool FParentColor = true;
  TCursor FCursor = crDefault;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  std::string FText;
  TControlState FControlState = 0;
  TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;

 private:
  void FontChanged(TObject* Sender);
  void HandleMouseDown(TMessage& Message, TMouseButton Button, TShiftState Extra);
  void HandleMouseUp(TMessage& Message, TMouseButton Button);
  void UpdateAnchorRules();
  void ApplyParentFont();
  void ApplyParentColor();
  void ApplyParentShowHint();
  void ApplyParentBiDiMode();
};

// A canvas on a control: on its window's client area, or for a graphic control on its
// rectangle of the parent's window (origin moved, clipped to the control).
class TControlCanvas : public TCanvas {
 public:
  LX_CLASS(TControlCanvas)
  TControlCanvas() = default;
  ~TControlCanvas() override;
  TControl* Control() const { return FControl; }
  void SetControl(TControl* Value);
  // Releases a device context that the canvas took from the window.
  void FreeHandle();
  // Lends the canvas DC (locked) for one painting, and takes it back afterwards, also when the
  // painting raises.
  void PaintOn(HDC DC, const std::function<void()>& Paint);
  // Frees the handles of every control canvas on a window that is going away.
  static void FreeDeviceContexts(HWND Wnd);

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl = nullptr;
  HDC FDeviceContext = nullptr;
  HWND FWindowHandle = nullptr;
};

// A control without a window: its parent paints it (WM_PAINT with the parent's device context,
// origin at the control's corner, clipped to it).
class TGraphicControl : public TControl {
 public:
  LX_CLASS(TGraphicControl)
  explicit TGraphicControl(TComponent* AOwner = nullptr);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }
  void SetParent(TWinControl* AParent) override;

 protected:
  void WndProc(TMessage& Message) override;
  virtual void Paint() {}
  // A device context taken for the old bounds has a stale origin and clip: let it go.
  void BoundsChanged() override;

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

// The parameters a windowed control creates its window with.
struct TCreateParams {
  std::string Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = nullptr;
  std::string WinClassName;
  bool HasBackground = false;
};

class TWinControl : public TControl {
 public:
  LX_CLASS(TWinControl)
  explicit TWinControl(TComponent* AOwner = nullptr);
  ~TWinControl() override;

  // The window; created on first use (with the parents' windows).
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded() { Handle(); }
  // The window of the parent (null for a top-level control), or ParentWindow when set.
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND Value);

  // Graphic children first, then windowed children, each in insertion order.
  int ControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
  TControl* Controls(int Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(const TControl* Control) const;
  // The child whose bounds hold the client point (visible ones, the topmost first).
  TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false) const;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  TRect ClientRect() const override;
  TPoint ClientOrigin() const override;
  bool Showing() const override;

  TBrush* Brush() const { return FBrush.get(); }
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
  bool ParentBackground() const { return (FControlStyle & csParentBackground) != 0; }
  void SetParentBackground(bool Value);

  int TabOrder() const;
  void SetTabOrder(int Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  // Children in tab order.
  void GetTabOrderList(std::vector<TWinControl*>& List) const;
  virtual bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();

  // Paints the control and its children into DC at X, Y (as WM_PRINT with every flag).
  void PaintTo(HDC DC, int X, int Y);
  void PaintTo(TCanvas* Canvas, int X, int Y) { PaintTo(Canvas->Handle(), X, Y); }

  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  void Realign() { AlignControls(nullptr); }
  void ChangeScale(int M, int D) override;
  // Sends a message to every child (not recursively); stops at the first non-zero result.
  LRESULT Broadcast(TMessage& Message);
  void DestroyHandle();

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  void GetChildren(std::vector<TComponent*>& Children, TComponent* Root) const override;

  // The control's own painting into DC, without its children (what the parent background of a
  // transparent-looking child shows).
  virtual void PaintWindow(HDC DC);

 protected:
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  void CreateHandle();
  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  // Paints the client area into DC: PaintWindow, then the graphic children.
  void PaintHandler(HDC DC);
  void PaintControls(HDC DC, TControl* First);
  // Positions the aligned children within the client area.
  virtual void AlignControls(TControl* AControl);
  virtual void AdjustClientRect(TRect& /*Rect*/) const {}
  void BoundsChanged() override;
  virtual bool DoKeyDown(WORD& Key, TShiftState Shift);
  virtual bool DoKeyPress(char& Key);
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void DoEnter();
  virtual void DoExit();
  // Whether the control takes the arrow keys, tabs and characters itself.
  virtual bool WantsKey(WORD /*Key*/) const { return false; }
  void Loaded() override;
  void ReadState();

  // Paints the parent's background and graphic children under this control into DC.
  void DrawParentBackground(HDC DC);

  HWND FHandle = nullptr;
  std::unique_ptr<TWindowProcedure> FObjectInstance;
  HWND FParentWindow = nullptr;
  std::unique_ptr<TBrush> FBrush;
  bool FDoubleBuffered = false;
  bool FTabStop = false;
  TControl* FMouseControl = nullptr;  // the graphic child under the mouse

 private:
  friend class TControl;
  friend class TWinControlProcedure;
  void MainWndProc(HWND Wnd, TMessage& Message);
  bool IsControlMouseMsg(TMessage& Message);
  void TrackMouseControl(TControl* Control);
  void HandleWindowPosChanged(const WINDOWPOS& Pos);
  void HandlePaint(TMessage& Message);
  void HandleEraseBkgnd(TMessage& Message);
  void HandleSetCursor(TMessage& Message);
  void AlignList(TAlign Align, TRect& Rect);
  void ApplyAnchors();
  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FWinControls;
  std::vector<TWinControl*> FTabList;
  TSize FLastClientSize;
  bool FHandleDestroying = false;
};

// A windowed control that paints itself on its canvas (Paint).
class TCustomControl : public TWinControl {
 public:
  LX_CLASS(TCustomControl)
  explicit TCustomControl(TComponent* AOwner = nullptr);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  void PaintWindow(HDC DC) override;
  virtual void Paint() {}

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

// The graphic control that holds the mouse while a button is down on it (its parent window
// holds the capture), or null.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
// The windowed control that owns a window, or null.
TWinControl* FindControl(HWND Wnd);
// The control under a screen point (graphic controls included), or null.
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled);

}  // namespace lx
