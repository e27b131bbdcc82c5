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

// Notifications of the class library besides those of the window system. CM_ENTER: number
// kept for a focus-enter notification; nothing sends it yet (OnEnter comes from DoEnter).
constexpr UINT CM_ENTER = CM_BASE + 26;
// Number kept for a focus-leave notification; nothing sends it yet (OnExit comes from DoExit).
constexpr UINT CM_EXIT = CM_BASE + 27;
// Sent to children when their parent's ShowHint changed, so ParentShowHint ones follow it.
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
// Posted by TCustomForm::Release; the form frees itself when the message arrives.
constexpr UINT CM_RELEASE = CM_BASE + 36;
// Sent to a control after its BiDiMode changed.
constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 60;
// Sent to children when their parent's BiDiMode changed, so ParentBiDiMode ones follow it.
constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 61;

// Moves a device context's origin so that what is drawn at (0, 0) lands at (DX, DY).
void MoveWindowOrg(HDC DC, int DX, int DY);

// How a control docks into its parent's client area; alCustom leaves positioning to the parent.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

// The parent edges a control keeps its distance to when the parent is resized (a set).
enum TAnchorKind : std::uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
// A set of TAnchorKind bits.
using TAnchors = std::uint8_t;
// The anchors of a new control: left and top, so it keeps its place on resize.
constexpr TAnchors DefaultAnchors = akLeft | akTop;

// Reading order and alignment of a control's text.
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

// The mouse button of a press or release.
enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Modifier keys and mouse buttons held during an input event (a set).
enum TShiftStateFlag : std::uint8_t {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64
};
// A set of TShiftStateFlag bits.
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
// A set of TControlStateFlag bits.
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
// A set of TControlStyleFlag bits.
using TControlStyle = std::uint32_t;

// Cursors: the platform's predefined shapes.
using TCursor = std::int16_t;
// The control's own choice: its parent's cursor, in the end the arrow.
constexpr TCursor crDefault = 0;
// No cursor shown.
constexpr TCursor crNone = -1;
// The standard arrow.
constexpr TCursor crArrow = -2;
// A cross hair for picking points.
constexpr TCursor crCross = -3;
// The text cursor of edits.
constexpr TCursor crIBeam = -4;
// Diagonal resize arrows, top right to bottom left.
constexpr TCursor crSizeNESW = -6;
// Vertical resize arrows.
constexpr TCursor crSizeNS = -7;
// Diagonal resize arrows, top left to bottom right.
constexpr TCursor crSizeNWSE = -8;
// Horizontal resize arrows.
constexpr TCursor crSizeWE = -9;
// An arrow pointing up.
constexpr TCursor crUpArrow = -10;
// The busy shape.
constexpr TCursor crHourGlass = -11;
// A forbidden sign.
constexpr TCursor crNo = -18;
// The arrow with a busy sign: the program is starting something.
constexpr TCursor crAppStart = -19;
// The arrow with a question mark.
constexpr TCursor crHelp = -20;
// A pointing hand, for links.
constexpr TCursor crHandPoint = -21;
// Four-way arrows for moving.
constexpr TCursor crSizeAll = -22;
// The window system's shape for a cursor (crDefault: the arrow).
HCURSOR CursorShape(TCursor Cursor);
// Cursor names as form data writes them ("crHandPoint"), and their enumeration type.
class TEnumInfo;
// The enumeration type that lets form data read and write Cursor properties by name.
const TEnumInfo& CursorType();
// Looks up a cursor by name (case-insensitive); false and Cursor untouched for unknown names.
bool IdentToCursor(const std::string& Ident, int& Cursor);
// The name of a cursor; false and Ident untouched for a number that names no cursor.
bool CursorToIdent(int Cursor, std::string& Ident);

// Handler of a mouse press or release at a client point (X, Y) in pixels.
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
// Handler of a mouse move to a client point (X, Y) in pixels.
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// Handler of a key press or release; setting Key to 0 stops further handling.
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
// Handler of a typed character; setting Key to 0 drops it.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Publishes the controls, forms and frames for form data and registers their classes (part of
// the library's start-up).
void RegisterControlClasses();

// The keyboard and mouse-button state as a shift set.
TShiftState KeysToShiftState(WPARAM MouseKeys);
// The modifier keys and mouse buttons held right now, read from the keyboard state.
TShiftState KeyboardStateToShiftState();

// Positions of controls lie within -MaxControlCoordinate .. MaxControlCoordinate and sizes
// within 0 .. MaxControlCoordinate (2^24, far beyond any screen). SetBounds clamps to that range,
// and with it every setter of Left, Top, Width, Height and the client size (form data
// included), so that the sums of positions and sizes made by layout, alignment, scrolling and
// painting cannot overflow an int.
constexpr int MaxControlCoordinate = 1 << 24;
// Clamps a position into -MaxControlCoordinate .. MaxControlCoordinate.
inline int ClampControlCoordinate(std::int64_t V) {
  return static_cast<int>(std::clamp<std::int64_t>(V, -MaxControlCoordinate, MaxControlCoordinate));
}
// Clamps a size into 0 .. MaxControlCoordinate.
inline int ClampControlSize(std::int64_t V) {
  return static_cast<int>(std::clamp<std::int64_t>(V, 0, MaxControlCoordinate));
}

// Base of every visual element: bounds within a parent, font, colour, text and mouse events.
class TControl : public TComponent {
 public:
  LX_CLASS(TControl)
  // Makes a visible, enabled control without parent or size; AOwner (if any) frees it.
  explicit TControl(TComponent* AOwner = nullptr);
  ~TControl() override;

  // The windowed control that holds and paints this one, or null.
  TWinControl* Parent() const { return FParent; }
  // Moves the control to AParent (null: removes it); raises EInvalidOperation for itself.
  virtual void SetParent(TWinControl* AParent);

  // Left edge in the parent's client coordinates, in pixels.
  int Left() const { return FLeft; }
  // Top edge in the parent's client coordinates, in pixels.
  int Top() const { return FTop; }
  // Width in pixels (0 .. MaxControlCoordinate).
  int Width() const { return FWidth; }
  // Height in pixels (0 .. MaxControlCoordinate).
  int Height() const { return FHeight; }
  // Moves the left edge, keeping the size.
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  // Moves the top edge, keeping the size.
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  // Changes the width, keeping the position.
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  // Changes the height, keeping the position.
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // Moves and sizes the control at once (values clamped), repaints both areas and realigns.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  // The bounds in the parent's client coordinates (Right, Bottom exclusive).
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  // Sets the bounds from a rectangle in the parent's client coordinates.
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }

  // The client area in client coordinates (Left = Top = 0).
  virtual TRect ClientRect() const;
  // Width of the client area in pixels.
  int ClientWidth() const { return ClientRect().Width(); }
  // Height of the client area in pixels.
  int ClientHeight() const { return ClientRect().Height(); }
  // Resizes the control so that its client area is Value pixels wide.
  void SetClientWidth(int Value) { SetClientSize(Value, ClientHeight()); }
  // Resizes the control so that its client area is Value pixels high.
  void SetClientHeight(int Value) { SetClientSize(ClientWidth(), Value); }
  // Resizes the control so that its client area has the given size, borders kept.
  virtual void SetClientSize(int AWidth, int AHeight);
  // The screen position of the client origin.
  virtual TPoint ClientOrigin() const;
  // Converts a client point of this control to screen coordinates.
  TPoint ClientToScreen(TPoint P) const;
  // Converts a screen point to this control's client coordinates.
  TPoint ScreenToClient(TPoint P) const;
  // A point of this control's client area in Other's client coordinates (null: the screen).
  TPoint ClientToParent(TPoint P, TWinControl* AParent = nullptr) const;

  // How the control docks into its parent's client area.
  TAlign Align() const { return FAlign; }
  // Sets the docking and realigns the parent's children at once.
  void SetAlign(TAlign Value);
  // The parent edges the control keeps its distances to.
  TAnchors Anchors() const { return FAnchors; }
  // Sets the anchors and takes the current distances as the ones to keep.
  void SetAnchors(TAnchors Value);

  // Whether the control is shown when its parent is.
  bool Visible() const { return FVisible; }
  // Shows or hides the control (CM_VISIBLECHANGED) and realigns its siblings.
  void SetVisible(bool Value);
  // Same as SetVisible(true).
  void Show() { SetVisible(true); }
  // Same as SetVisible(false).
  void Hide() { SetVisible(false); }
  // Visible with every parent up to a top-level window whose window is shown.
  virtual bool Showing() const;
  // Whether the control takes mouse and key input.
  bool Enabled() const { return FEnabled; }
  // Enables or disables the control and sends it CM_ENABLEDCHANGED.
  void SetEnabled(bool Value);

  // The control's font; owned by the control, never null.
  TFont* Font() const { return FFont.get(); }
  // Copies Value's attributes into the control's font (the control keeps its own object).
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  // Whether the font follows the parent's font.
  bool ParentFont() const { return FParentFont; }
  // Makes the font follow the parent's (copied at once) or stop following it.
  void SetParentFont(bool Value);
  // Background colour (a TColor, possibly a system colour).
  TColor Color() const { return FColor; }
  // Sets the background colour, stops following the parent's and repaints.
  void SetColor(TColor Value);
  // Whether the colour follows the parent's colour.
  bool ParentColor() const { return FParentColor; }
  // Makes the colour follow the parent's (copied at once) or stop following it.
  void SetParentColor(bool Value);
  // The cursor shown while the mouse is over the control.
  TCursor Cursor() const { return FCursor; }
  // Sets the cursor; it shows on the next mouse move over the control.
  void SetCursor(TCursor Value);
  // Text of the tooltip shown while the mouse rests over the control.
  const std::string& Hint() const { return FHint; }
  // Sets the tooltip text; an empty text shows no tooltip.
  void SetHint(const std::string& Value) { FHint = Value; }
  // Whether the tooltip is shown for this control.
  bool ShowHint() const { return FShowHint; }
  // Switches the tooltip on or off and stops following the parent's setting.
  void SetShowHint(bool Value);
  // Whether ShowHint follows the parent's.
  bool ParentShowHint() const { return FParentShowHint; }
  // Makes ShowHint follow the parent's (copied at once) or stop following it.
  void SetParentShowHint(bool Value);
  // Reading order and alignment of the control's text.
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  // Sets the reading order, stops following the parent's and passes it on to the children.
  void SetBiDiMode(TBiDiMode Value);
  // Whether BiDiMode follows the parent's.
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  // Makes BiDiMode follow the parent's (copied at once) or stop following it.
  void SetParentBiDiMode(bool Value);
  // True when text and layout are mirrored (bdRightToLeft only).
  bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
  // True when text reads from right to left (every mode but bdLeftToRight).
  bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
  // The DT_ flags that the reading order asks for, added to Flags.
  UINT DrawTextBiDiModeFlags(UINT Flags) const;

  // Caption and Text are one string; changing it sends CM_TEXTCHANGED.
  const std::string& Caption() const { return GetText(); }
  // Same as SetText.
  void SetCaption(const std::string& Value) { SetText(Value); }
  // The control's text; the same string as Caption.
  const std::string& Text() const { return GetText(); }
  // Replaces the text and sends CM_TEXTCHANGED when it differs.
  void SetText(const std::string& Value);

  // Transient state flags (TControlStateFlag): mouse down, creating, aligning and so on.
  TControlState ControlState() const { return FControlState; }
  // Replaces the state flags; meant for the control classes themselves.
  void SetControlState(TControlState Value) { FControlState = Value; }
  // What the control is and wants (TControlStyleFlag bits).
  TControlStyle ControlStyle() const { return FControlStyle; }
  // Replaces the style flags; set by control classes in their constructors.
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }

  // Sends a message to the control's WindowProc and answers its result.
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  // The window procedure of the control; WndProc until replaced. Code that replaces it keeps
  // the old one and calls it for what it does not handle.
  TWndMethod WindowProc;

  // Marks the control's area for repainting at the next paint; nothing when hidden.
  virtual void Invalidate();
  // Paints the pending invalid area of the control's window now.
  virtual void Update();
  // Invalidate, then Update: the control is painted before this returns.
  virtual void Repaint();
  // Same as Repaint.
  void Refresh() { Repaint(); }
  // Puts the control above its siblings of the same kind (graphic or windowed).
  void BringToFront();
  // Puts the control below its siblings of the same kind (graphic or windowed).
  void SendToBack();

  // Scales bounds (and the font unless it is the parent's) by M / D.
  virtual void ChangeScale(int M, int D);

  // Form data: a control's parent is the control it is written inside.
  bool HasParent() const override { return true; }
  // The parent, as the component form data writes this control inside.
  TComponent* GetParentComponent() const override;
  // Makes a windowed Value the parent (form data reading); other components are ignored.
  void SetParentComponent(TComponent* Value) override;

  // Raised when the left button is pressed and released inside the control.
  TNotifyEvent OnClick;
  // Raised on a double click of the left button.
  TNotifyEvent OnDblClick;
  // Raised when a mouse button goes down over the control.
  TMouseEvent OnMouseDown;
  // Raised when the mouse moves over the control (or while it holds the capture).
  TMouseMoveEvent OnMouseMove;
  // Raised when a mouse button is released after a press on the control.
  TMouseEvent OnMouseUp;

 protected:
  // Dispatches a message to the control's own handlers; the default WindowProc.
  virtual void WndProc(TMessage& Message);
  // Where messages go that no handler took: nothing for a control without a window.
  virtual void DefaultHandler(TMessage& Message);
  // The string behind Text and Caption; controls with their own storage override it.
  virtual const std::string& GetText() const { return FText; }

  // Raises OnClick; overridden by controls that act on a click.
  virtual void Click();
  // Raises OnDblClick.
  virtual void DblClick();
  // Raises OnMouseDown; (X, Y) in client pixels.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  // Raises OnMouseMove; (X, Y) in client pixels.
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  // Raises OnMouseUp; (X, Y) in client pixels.
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // The bounds changed (or the parent's client area did): moved windows and realigned children.
  virtual void BoundsChanged() {}
  // Called just before Visible changes.
  virtual void VisibleChanging() {}
  // Takes the parent's font, colour, hint and reading order after form data was read.
  void Loaded() override;

  // Invalidates the control's rectangle on its parent's window (graphic controls).
  void InvalidateControl(bool IsVisible, bool IsOpaque);
  // Realigns the parent's children because this control's bounds or alignment changed.
  void RequestAlign();
  // Sends Msg to the control and, for windowed controls, to every child (with ParentXxx
  // notifications in mind).
  void NotifyControls(UINT Msg);
  // The form that holds this control, or null when it is on none.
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
  // The control the canvas draws on, or null.
  TControl* Control() const { return FControl; }
  // Attaches the canvas to a control, releasing a device context it held.
  void SetControl(TControl* Value);
  // Releases a device context that the canvas took from the window.
  void FreeHandle();
  // Lends the canvas DC (locked) for one painting, and takes it back afterwards, also when the
  // painting raises.
  void PaintOn(HDC DC, const std::function<void()>& Paint);
  // Frees the handles of every control canvas on a window that is going away.
  static void FreeDeviceContexts(HWND Wnd);

 protected:
  // Takes a device context on the control's window (for a graphic control, the parent's).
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
  // Makes a graphic control with its own canvas; AOwner (if any) frees it.
  explicit TGraphicControl(TComponent* AOwner = nullptr);
  ~TGraphicControl() override;
  // Canvas on the control's rectangle of the parent's window; owned by the control.
  TCanvas* Canvas() const { return FCanvas.get(); }
  // Moves the control to a new parent and releases the canvas's stale device context.
  void SetParent(TWinControl* AParent) override;

 protected:
  // Paints the control on WM_PAINT from its parent; otherwise as TControl.
  void WndProc(TMessage& Message) override;
  // Draws the control on Canvas(); nothing by default.
  virtual void Paint() {}
  // A device context taken for the old bounds has a stale origin and clip: let it go.
  void BoundsChanged() override;

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

// The parameters a windowed control creates its window with.
struct TCreateParams {
  // The window's text (for top-level windows, its title).
  std::string Caption;
  // WS_ window styles (child or popup, visible, disabled, clipping).
  DWORD Style = 0;
  // WS_EX_ extended styles (topmost, layered, tool window).
  DWORD ExStyle = 0;
  // Left edge in the parent window's client coordinates (screen for a top-level window).
  int X = 0;
  // Top edge in the parent window's client coordinates (screen for a top-level window).
  int Y = 0;
  // Window width in pixels.
  int Width = 0;
  // Window height in pixels.
  int Height = 0;
  // The parent window of a child window; null for a top-level one.
  HWND WndParent = nullptr;
  // Name of the window class registered for the window (the control's class name).
  std::string WinClassName;
  // Whether the window class erases the background with the class brush.
  bool HasBackground = false;
};

// A control with its own window: children, focus, keys and a replaceable window procedure.
class TWinControl : public TControl {
 public:
  LX_CLASS(TWinControl)
  // Makes a windowed control; its window is created on first use of Handle().
  explicit TWinControl(TComponent* AOwner = nullptr);
  ~TWinControl() override;

  // The window; created on first use (with the parents' windows).
  HWND Handle();
  // Whether the window exists already.
  bool HandleAllocated() const { return FHandle != nullptr; }
  // Creates the window (and the parents' windows) if it does not exist yet.
  void HandleNeeded() { Handle(); }
  // The window of the parent (null for a top-level control), or ParentWindow when set.
  HWND ParentWindow() const { return FParentWindow; }
  // Hosts a parentless control in window Value; an existing window is recreated on next use.
  void SetParentWindow(HWND Value);

  // Graphic children first, then windowed children, each in insertion order.
  int ControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
  // The child at Index in ControlCount order; raises EListError out of range.
  TControl* Controls(int Index) const;
  // Makes AControl a child (sets its Parent); its window is created when this one has one.
  void InsertControl(TControl* AControl);
  // Takes AControl out of the children; its window is destroyed. Others are ignored.
  void RemoveControl(TControl* AControl);
  // Whether Control is this control or lies anywhere below it.
  bool ContainsControl(const TControl* Control) const;
  // The child whose bounds hold the client point (visible ones, the topmost first).
  TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false) const;

  // Moves and sizes the control and its window.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  TRect ClientRect() const override;
  TPoint ClientOrigin() const override;
  bool Showing() const override;

  // The brush that erases the background; owned by the control, its colour follows Color.
  TBrush* Brush() const { return FBrush.get(); }
  // Whether painting goes through an off-screen buffer first (no flicker).
  bool DoubleBuffered() const { return FDoubleBuffered; }
  // Switches painting through an off-screen buffer on or off.
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
  // Whether the control shows its parent's background instead of filling with Color.
  bool ParentBackground() const { return (FControlStyle & csParentBackground) != 0; }
  // Switches showing the parent's background and repaints the window with its children.
  void SetParentBackground(bool Value);

  // Position in the parent's tab order (0 first), or -1 without a parent.
  int TabOrder() const;
  // Moves the control in the parent's tab order; Value is clamped to the list.
  void SetTabOrder(int Value);
  // Whether the Tab key stops at this control.
  bool TabStop() const { return FTabStop; }
  // Sets whether the Tab key stops at this control.
  void SetTabStop(bool Value) { FTabStop = Value; }
  // Children in tab order.
  void GetTabOrderList(std::vector<TWinControl*>& List) const;
  // Whether the control and every parent are visible and enabled.
  virtual bool CanFocus() const;
  // Whether the control's window holds the keyboard focus.
  bool Focused() const;
  // Gives the control the focus; raises EInvalidOperation when it cannot take it.
  virtual void SetFocus();

  // Paints the control and its children into DC at X, Y (as WM_PRINT with every flag).
  void PaintTo(HDC DC, int X, int Y);
  // Paints the control and its children onto a canvas at X, Y.
  void PaintTo(TCanvas* Canvas, int X, int Y) { PaintTo(Canvas->Handle(), X, Y); }

  // Invalidates the whole client area of the window (if it exists).
  void Invalidate() override;
  // Paints the window's pending invalid area now.
  void Update() override;
  void Repaint() override;
  // Positions the aligned and anchored children again.
  void Realign() { AlignControls(nullptr); }
  void ChangeScale(int M, int D) override;
  // Sends a message to every child (not recursively); stops at the first non-zero result.
  LRESULT Broadcast(TMessage& Message);
  // Destroys the window and the children's windows; they are created again on next use.
  void DestroyHandle();

  // Raised when the control receives the keyboard focus.
  TNotifyEvent OnEnter;
  // Raised when the control loses the keyboard focus.
  TNotifyEvent OnExit;
  // Raised when a key goes down while the control has the focus.
  TKeyEvent OnKeyDown;
  // Raised when a key goes up while the control has the focus.
  TKeyEvent OnKeyUp;
  // Raised for each character typed while the control has the focus.
  TKeyPressEvent OnKeyPress;

  // The children that form data writes inside this control (those owned by Root).
  void GetChildren(std::vector<TComponent*>& Children, TComponent* Root) const override;

  // The control's own painting into DC, without its children (what the parent background of a
  // transparent-looking child shows).
  virtual void PaintWindow(HDC DC);

 protected:
  // Fills in the styles, bounds and class name of the window that CreateWnd creates.
  virtual void CreateParams(TCreateParams& Params);
  // Creates the window from CreateParams; raises when a child window has no parent window.
  virtual void CreateWnd();
  // Destroys the window.
  virtual void DestroyWnd();
  // Creates the window if missing, then the windows of the visible children.
  void CreateHandle();
  // Dispatches window messages: mouse routing to graphic children, keys, focus and paint.
  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  // Paints the client area into DC: PaintWindow, then the graphic children.
  void PaintHandler(HDC DC);
  // Paints the graphic children from First (null: all) onto DC, each clipped to its bounds.
  void PaintControls(HDC DC, TControl* First);
  // Positions the aligned children within the client area.
  virtual void AlignControls(TControl* AControl);
  // Shrinks Rect to the area that aligned children may fill (borders, captions); none here.
  virtual void AdjustClientRect(TRect& /*Rect*/) const {}
  void BoundsChanged() override;
  // Runs KeyDown; true when a handler consumed the key (set it to 0).
  virtual bool DoKeyDown(WORD& Key, TShiftState Shift);
  // Runs KeyPress; true when a handler consumed the character (set it to 0).
  virtual bool DoKeyPress(char& Key);
  // Raises OnKeyDown; Key is a virtual-key code.
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  // Raises OnKeyUp; Key is a virtual-key code.
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  // Raises OnKeyPress with the typed character.
  virtual void KeyPress(char& Key);
  // Raises OnEnter when the control gains the focus.
  virtual void DoEnter();
  // Raises OnExit when the control loses the focus.
  virtual void DoExit();
  // Whether the control takes the arrow keys, tabs and characters itself.
  virtual bool WantsKey(WORD /*Key*/) const { return false; }
  // Aligns the children after form data was read.
  void Loaded() override;
  // Reserved for reading form data; it has no definition yet, so a call fails to link.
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
  // Makes a windowed control with a canvas on its client area; AOwner (if any) frees it.
  explicit TCustomControl(TComponent* AOwner = nullptr);
  ~TCustomControl() override;
  // Canvas on the client area, valid during Paint; owned by the control.
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  void PaintWindow(HDC DC) override;
  // Draws the client area on Canvas(); nothing by default.
  virtual void Paint() {}

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

// The graphic control that holds the mouse while a button is down on it (its parent window
// holds the capture), or null.
TControl* GetCaptureControl();
// Gives the mouse capture to a control (its window, or its parent's); null releases it.
void SetCaptureControl(TControl* Control);
// The windowed control that owns a window, or null.
TWinControl* FindControl(HWND Wnd);
// The control under a screen point (graphic controls included), or null.
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled);

}  // namespace lx
