/*
 * Paints panel backgrounds and implements TlxPanel on top of that painting. PaintBGImage tries the
 * image collection first, then the picture image list, then a plain fill, and passes the actual
 * drawing to one of two file-local helpers. TlxPanel copies its own background fields into a
 * TlxBackground on each Paint. Its setters repaint after a change, or play a transition through
 * RunTransitionCycle. Mouse handlers move the parent form while FormDrag is set, and Notification
 * clears any component reference when that component goes.
 */
#include "controls/lx_panel.h"

#include "controls/lx_transition_cycle.h"
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "raster/lx_utils.h"

namespace lx {

// The names are in the same order as the enumerators, so a streamed name maps to its enumerator by
// position.
const TEnumInfo& BGDrawTypeInfo() {
  return EnumType("TlxBGDrawType",
                  {"lxBGTile", "lxBGStretch", "lxBGVertStretch", "lxBGHorzStretch"});
}

namespace {

// Cells holds only when both cell sizes are positive. Without it, every draw type paints the
// picture once over the whole W x H area.
void DrawFromCollection(TCanvas* K, int W, int H, const TlxBackground& B) {
  TCustomImageCollection* C = B.Collection;
  const int CW = B.CellWidth, CH = B.CellHeight, I = B.Index;
  const bool P = B.Proportional;
  const bool Cells = CW > 0 && CH > 0;
  TBitmap Buffer;
  TCanvas* T = K;
  // The picture is composed over a 32-bit buffer that is first filled with FillColor. The result
  // then goes onto K in one copy, so K never shows a half-drawn background.
  if (B.Transparent) {
    Buffer.SetPixelFormat(pf32bit);
    Buffer.SetSize(W, H);
    FillRectColor(Buffer.Canvas(), Rect(0, 0, W, H), B.FillColor);
    T = Buffer.Canvas();
  }
  switch (B.DrawType) {
    case lxBGTile:
      if (Cells) {
        // The bound <= adds one extra column and row to cover any remainder. W = 100 with CW = 30
        // gives columns at 0, 30, 60 and 90. When W is an exact multiple, the last column starts
        // at W itself.
        for (int c = 0; c <= W / CW; ++c)
          for (int r = 0; r <= H / CH; ++r)
            C->Draw(T, Rect(c * CW, r * CH, c * CW + CW, r * CH + CH), I, P);
      } else {
        // One picture over everything keeps its aspect ratio whatever the flag says.
        C->Draw(T, Rect(0, 0, W, H), I, true);
      }
      break;
    // Stretch ignores the cell sizes and always covers the whole area.
    case lxBGStretch: C->Draw(T, Rect(0, 0, W, H), I, P); break;
    case lxBGVertStretch:
      if (Cells) {
        // Each row spans the full width and is CH high, repeated downward with the same remainder
        // rule as tiling.
        for (int r = 0; r <= H / CH; ++r) C->Draw(T, Rect(0, r * CH, W, r * CH + CH), I, P);
      } else {
        C->Draw(T, Rect(0, 0, W, H), I, P);
      }
      break;
    case lxBGHorzStretch:
      if (Cells) {
        for (int c = 0; c <= W / CW; ++c) C->Draw(T, Rect(c * CW, 0, c * CW + CW, H), I, P);
      } else {
        C->Draw(T, Rect(0, 0, W, H), I, P);
      }
      break;
  }
  // The buffer is copied only when it was used as the target.
  if (T != K) K->Draw(0, 0, &Buffer);
}

// Draws at the graphic's own size. PW and PH divide W and H, so this relies on the caller having
// rejected empty graphics.
void DrawFromImageList(TCanvas* K, int W, int H, TlxBGDrawType DrawType, TGraphic* G) {
  const int PW = G->Width(), PH = G->Height();
  switch (DrawType) {
    case lxBGTile:
      for (int c = 0; c <= W / PW; ++c)
        for (int r = 0; r <= H / PH; ++r) K->Draw(c * PW, r * PH, G);
      break;
    case lxBGStretch: K->StretchDraw(Rect(0, 0, W, H), G); break;
    case lxBGVertStretch: {
      // The picture is stretched to the full width once into Row, and that row is then repeated
      // downward. A 40 x 20 picture in a 200 x 50 area gives a 200 x 20 row drawn at y = 0, 20 and
      // 40.
      TBitmap Row(W, PH);
      Row.Canvas()->StretchDraw(Rect(0, 0, W, PH), G);
      for (int r = 0; r <= H / PH; ++r) K->Draw(0, r * PH, &Row);
      break;
    }
    case lxBGHorzStretch: {
      TBitmap Column(PW, H);
      Column.Canvas()->StretchDraw(Rect(0, 0, PW, H), G);
      for (int c = 0; c <= W / PW; ++c) K->Draw(c * PW, 0, &Column);
      break;
    }
  }
}

}  // namespace

// A null canvas paints nothing.
void PaintBGImage(TCanvas* Canvas, int W, int H, const TlxBackground& B) {
  if (Canvas == nullptr) return;
  // The collection wins whenever it has the index, even when W or H is zero.
  if (B.Collection != nullptr && B.Collection->IsIndexAvailable(B.Index)) {
    DrawFromCollection(Canvas, W, H, B);
    return;
  }
  // The image list is used only for an index inside its range and a non-empty area.
  if (B.ImageList != nullptr && B.Index >= 0 && B.Index < B.ImageList->Count() && W > 0 && H > 0) {
    TGraphic* G = B.ImageList->Images()->GetItem(B.Index)->Picture()->Graphic();
    if (G != nullptr && !G->Empty()) {
      DrawFromImageList(Canvas, W, H, B.DrawType, G);
      return;
    }
  }
  // Any other case, including a missing or empty graphic, falls back to the fill colour.
  FillRectColor(Canvas, Rect(0, 0, W, H), B.FillColor);
}

// ---- TlxPanel ------------------------------------------------------------------------------

TlxPanel::TlxPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks |
                  csReplicatable;
  // Keeps the current position and gives a default 150 x 150 size.
  SetBounds(Left(), Top(), 150, 150);
}

TlxPanel::~TlxPanel() = default;

void TlxPanel::SetReference(TComponent* Value) {
  // Never removed again: another property may still refer to the same component, and a stale
  // notification only clears references that no longer point there.
  if (Value != nullptr) Value->FreeNotification(this);
}

// When the form being dragged goes away, the drag ends as well, so MouseMove stops touching it.
void TlxPanel::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FBGImageList) FBGImageList = nullptr;
  if (AComponent == FAnimation) FAnimation = nullptr;
  if (AComponent == FBGChangeAnimation) FBGChangeAnimation = nullptr;
  if (AComponent == FBGImageCollection) FBGImageCollection = nullptr;
  if (AComponent == ParentForm) {
    ParentForm = nullptr;
    FInDrag = false;
  }
}

TColor TlxPanel::FillColor() const {
  return IsCustomStyleActive() ? StyleSystemColor(Color()) : Color();
}

// The area painted is the panel's full Width x Height, with its origin at the panel's corner.
void TlxPanel::PaintBackground(TCanvas* Canvas) {
  TlxBackground B;
  B.Collection = FBGImageCollection;
  B.ImageList = FBGImageList;
  B.Index = FBGImageIndex;
  B.DrawType = FBGDrawType;
  B.CellWidth = FBGImageCollectionWidth;
  B.CellHeight = FBGImageCollectionHeight;
  B.Proportional = FBGImageCollectionProportional;
  B.Transparent = FBGImageCollectionTransparent;
  B.FillColor = FillColor();
  PaintBGImage(Canvas, Width(), Height(), B);
}

void TlxPanel::Paint() { PaintBackground(Canvas()); }

void TlxPanel::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      // The whole background is painted in Paint; erasing first would only flicker.
      Message.Result = 1;
      return;
    // Tiling and stretching depend on the size, so a resize repaints the whole background.
    case WM_SIZE:
      TCustomControl::WndProc(Message);
      Repaint();
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      TCustomControl::WndProc(Message);
      // The base class still handles the message, but the handlers are not called while the panel
      // is disabled.
      if (!Enabled()) return;
      const TNotifyEvent& Event = Message.Msg == CM_MOUSEENTER ? OnMouseEnter : OnMouseLeave;
      if (Event) Event(this);
      return;
    }
    default: TCustomControl::WndProc(Message);
  }
}

// Any mouse button starts a drag. The form gets a free notification only when it differs from the
// one already registered.
void TlxPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!FFormDrag) return;
  TCustomForm* Form = GetParentForm(this);
  if (Form != nullptr && Form != ParentForm) Form->FreeNotification(this);
  ParentForm = Form;
  FInDrag = true;
  TPoint P;
  // Screen coordinates are used because the form moves under the panel, so client coordinates
  // would shift with each step.
  GetCursorPos(&P);
  FDragX = P.X;
  FDragY = P.Y;
}

void TlxPanel::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!FFormDrag || !FInDrag || ParentForm == nullptr) return;
  // The button went up where the panel did not see it (a right button released outside):
  // the drag is over, and a mere hover must not move the form.
  if ((Shift & (ssLeft | ssRight | ssMiddle)) == 0) {
    FInDrag = false;
    return;
  }
  TPoint P;
  GetCursorPos(&P);
  // Moves the form by the cursor's change since the last step. From 500,300 to 510,295 the form
  // moves +10, -5, and that point becomes the new baseline.
  ParentForm->SetBounds(ParentForm->Left() + P.X - FDragX, ParentForm->Top() + P.Y - FDragY,
                        ParentForm->Width(), ParentForm->Height());
  FDragX = P.X;
  FDragY = P.Y;
}

void TlxPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (FFormDrag) FInDrag = false;
}

// The cell sizes scale with the control. For example, 32 at M = 144, D = 96 becomes 48.
void TlxPanel::ChangeScale(int M, int D) {
  FBGImageCollectionWidth = MulDiv(FBGImageCollectionWidth, M, D);
  FBGImageCollectionHeight = MulDiv(FBGImageCollectionHeight, M, D);
  TCustomControl::ChangeScale(M, D);
}

void TlxPanel::ExecuteAnimation() {
  if (FAnimation == nullptr) return;
  RunTransitionCycle(FAnimation, this, [this] {
    if (OnPrepareAnimation) OnPrepareAnimation(this);
  });
}

void TlxPanel::ColorChange(TColor AColor) {
  // A false result from RunTransitionCycle skips the repaint.
  if (!RunTransitionCycle(FBGChangeAnimation, this, [this, AColor] { SetColor(AColor); })) return;
  Repaint();
}

void TlxPanel::SetBGImageList(TlxImageList* Value) {
  FBGImageList = Value;
  SetReference(Value);
}

void TlxPanel::SetBGImageIndex(int Value) {
  // Without an animation, or while designing or loading, the index is stored at once. Otherwise it
  // changes inside the transition cycle, and a false result skips the repaint.
  if (FBGChangeAnimation == nullptr || HasState(csDesigning) || HasState(csLoading)) {
    FBGImageIndex = Value;
  } else if (!RunTransitionCycle(FBGChangeAnimation, this,
                                 [this, Value] { FBGImageIndex = Value; })) {
    return;
  }
  Repaint();
}

void TlxPanel::SetBGDrawType(TlxBGDrawType Value) {
  if (Value == FBGDrawType) return;
  FBGDrawType = Value;
  Repaint();
}

void TlxPanel::SetBGChangeAnimation(TlxAnimation* Value) {
  FBGChangeAnimation = Value;
  SetReference(Value);
}

void TlxPanel::SetAnimation(TlxAnimation* Value) {
  FAnimation = Value;
  SetReference(Value);
}

void TlxPanel::SetBGImageCollection(TCustomImageCollection* Value) {
  if (Value == FBGImageCollection) return;
  FBGImageCollection = Value;
  SetReference(Value);
  Repaint();
}

void TlxPanel::SetBGImageCollectionWidth(int Value) {
  // Zero is accepted and turns cell repetition off.
  if (Value < 0 || Value == FBGImageCollectionWidth) return;
  FBGImageCollectionWidth = Value;
  Repaint();
}

void TlxPanel::SetBGImageCollectionHeight(int Value) {
  if (Value < 0 || Value == FBGImageCollectionHeight) return;
  FBGImageCollectionHeight = Value;
  Repaint();
}

void TlxPanel::SetBGImageCollectionProportional(bool Value) {
  if (Value == FBGImageCollectionProportional) return;
  FBGImageCollectionProportional = Value;
  Repaint();
}

void TlxPanel::SetBGImageCollectionTransparent(bool Value) {
  if (Value == FBGImageCollectionTransparent) return;
  FBGImageCollectionTransparent = Value;
  Repaint();
}

void TlxPanel::SetFormDrag(bool Value) {
  FFormDrag = Value;
  if (!Value) FInDrag = false;
}

// ---- Registration --------------------------------------------------------------------------

void RegisterPanelClasses() {
  // The published names are the streamed property names. BGImageCollectionTransparent defaults to
  // true, and Color defaults to clBtnFace and is stored only when ParentColor is off.
  const TEnumInfo& DrawTypes = BGDrawTypeInfo();
  Published<TlxPanel>("TlxPanel")
      .Parent("TCustomControl")
      .Component("BGImageList", &TlxPanel::BGImageList, &TlxPanel::SetBGImageList)
      .Integer("BGImageIndex", &TlxPanel::BGImageIndex, &TlxPanel::SetBGImageIndex)
      .Enum("BGDrawType", &TlxPanel::BGDrawType, &TlxPanel::SetBGDrawType, DrawTypes)
      .Component("BGChangeAnimation", &TlxPanel::BGChangeAnimation, &TlxPanel::SetBGChangeAnimation)
      .Component("Animation", &TlxPanel::Animation, &TlxPanel::SetAnimation)
      .Component("BGImageCollection", &TlxPanel::BGImageCollection, &TlxPanel::SetBGImageCollection)
      .Integer("BGImageCollecitonWidth", &TlxPanel::BGImageCollectionWidth,
               &TlxPanel::SetBGImageCollectionWidth)
      .Integer("BGImageCollecitonHeight", &TlxPanel::BGImageCollectionHeight,
               &TlxPanel::SetBGImageCollectionHeight)
      .Boolean("BGImageCollecitonProportional", &TlxPanel::BGImageCollectionProportional,
               &TlxPanel::SetBGImageCollectionProportional)
      .Boolean("BGImageCollectionTransparent", &TlxPanel::BGImageCollectionTransparent,
               &TlxPanel::SetBGImageCollectionTransparent, true)
      .Boolean("FormDrag", &TlxPanel::FormDrag, &TlxPanel::SetFormDrag)
      .Color("Color", &TlxPanel::Color, &TlxPanel::SetColor, clBtnFace)
      .Stored([](TlxPanel& P) { return !P.ParentColor(); })
      .Event("OnPrepareAnimation", &TlxPanel::OnPrepareAnimation,
             SetMember<&TlxPanel::OnPrepareAnimation>)
      .Event("OnMouseEnter", &TlxPanel::OnMouseEnter, SetMember<&TlxPanel::OnMouseEnter>)
      .Event("OnMouseLeave", &TlxPanel::OnMouseLeave, SetMember<&TlxPanel::OnMouseLeave>);
  RegisterClass<TlxPanel>("TlxPanel");
}

}  // namespace lx
