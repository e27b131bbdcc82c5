#include "controls/lx_panel.h"

#include "controls/lx_transition_cycle.h"
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "raster/lx_utils.h"

namespace lx {

const TEnumInfo& BGDrawTypeInfo() {
  return EnumType("TlxBGDrawType",
                  {"lxBGTile", "lxBGStretch", "lxBGVertStretch", "lxBGHorzStretch"});
}

// ---- TlxBGLayout ---------------------------------------------------------------------------

bool TlxBGLayout::SetDrawType(TlxBGDrawType Value) {
  if (Value == FDrawType) return false;
  FDrawType = Value;
  return true;
}

bool TlxBGLayout::SetCellWidth(int Value) {
  if (Value < 0 || Value == FCellWidth) return false;
  FCellWidth = Value;
  return true;
}

bool TlxBGLayout::SetCellHeight(int Value) {
  if (Value < 0 || Value == FCellHeight) return false;
  FCellHeight = Value;
  return true;
}

bool TlxBGLayout::SetProportional(bool Value) {
  if (Value == FProportional) return false;
  FProportional = Value;
  return true;
}

bool TlxBGLayout::SetTransparent(bool Value) {
  if (Value == FTransparent) return false;
  FTransparent = Value;
  return true;
}

void TlxBGLayout::Scale(int M, int D) {
  FCellWidth = MulDiv(FCellWidth, M, D);
  FCellHeight = MulDiv(FCellHeight, M, D);
}

void TlxBGLayout::DrawCollection(TCanvas* K, int W, int H, TCustomImageCollection* C, int I,
                                 TColor FillColor) const {
  const int CW = FCellWidth, CH = FCellHeight;
  const bool P = FProportional;
  const bool Cells = CW > 0 && CH > 0;
  TBitmap Buffer;
  TCanvas* T = K;
  if (FTransparent) {
    Buffer.SetPixelFormat(pf32bit);
    Buffer.SetSize(W, H);
    FillRectColor(Buffer.Canvas(), Rect(0, 0, W, H), FillColor);
    T = Buffer.Canvas();
  }
  switch (FDrawType) {
    case lxBGTile:
      if (Cells) {
        for (int c = 0; c <= W / CW; ++c)
          for (int r = 0; r <= H / CH; ++r)
            C->Draw(T, Rect(c * CW, r * CH, c * CW + CW, r * CH + CH), I, P);
      } else {
        // One picture over everything keeps its aspect ratio whatever the flag says.
        C->Draw(T, Rect(0, 0, W, H), I, true);
      }
      break;
    case lxBGStretch: C->Draw(T, Rect(0, 0, W, H), I, P); break;
    case lxBGVertStretch:
      if (Cells) {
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
  if (T != K) K->Draw(0, 0, &Buffer);
}

TColor BGFillColor(TColor Color) { return IsCustomStyleActive() ? StyleSystemColor(Color) : Color; }

namespace {

void DrawFromImageList(TCanvas* K, int W, int H, TlxBGDrawType DrawType, TGraphic* G) {
  const int PW = G->Width(), PH = G->Height();
  switch (DrawType) {
    case lxBGTile:
      for (int c = 0; c <= W / PW; ++c)
        for (int r = 0; r <= H / PH; ++r) K->Draw(c * PW, r * PH, G);
      break;
    case lxBGStretch: K->StretchDraw(Rect(0, 0, W, H), G); break;
    case lxBGVertStretch: {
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

void PaintBGImage(TCanvas* Canvas, int W, int H, const TlxBackground& B) {
  if (Canvas == nullptr) return;
  if (B.Collection != nullptr && B.Collection->IsIndexAvailable(B.Index)) {
    B.Layout.DrawCollection(Canvas, W, H, B.Collection, B.Index, B.FillColor);
    return;
  }
  if (B.ImageList != nullptr && B.Index >= 0 && B.Index < B.ImageList->Count() && W > 0 && H > 0) {
    TGraphic* G = B.ImageList->Images()->GetItem(B.Index)->Picture()->Graphic();
    if (G != nullptr && !G->Empty()) {
      DrawFromImageList(Canvas, W, H, B.Layout.DrawType(), G);
      return;
    }
  }
  FillRectColor(Canvas, Rect(0, 0, W, H), B.FillColor);
}

// ---- TlxPanel ------------------------------------------------------------------------------

TlxPanel::TlxPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks |
                  csReplicatable;
  SetBounds(Left(), Top(), 150, 150);
}

TlxPanel::~TlxPanel() = default;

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

void TlxPanel::PaintBackground(TCanvas* Canvas) {
  TlxBackground B;
  B.Collection = FBGImageCollection;
  B.ImageList = FBGImageList;
  B.Index = FBGImageIndex;
  B.Layout = FLayout;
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
    case WM_SIZE:
      TCustomControl::WndProc(Message);
      Repaint();
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      TCustomControl::WndProc(Message);
      if (!Enabled()) return;
      const TNotifyEvent& Event = Message.Msg == CM_MOUSEENTER ? OnMouseEnter : OnMouseLeave;
      if (Event) Event(this);
      return;
    }
    default: TCustomControl::WndProc(Message);
  }
}

void TlxPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!FFormDrag) return;
  TCustomForm* Form = GetParentForm(this);
  SetComponentReference(ParentForm, Form);
  FInDrag = true;
  TPoint P;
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
  ParentForm->SetBounds(ParentForm->Left() + P.X - FDragX, ParentForm->Top() + P.Y - FDragY,
                        ParentForm->Width(), ParentForm->Height());
  FDragX = P.X;
  FDragY = P.Y;
}

void TlxPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (FFormDrag) FInDrag = false;
}

void TlxPanel::ChangeScale(int M, int D) {
  FLayout.Scale(M, D);
  TCustomControl::ChangeScale(M, D);
}

void TlxPanel::ExecuteAnimation() {
  if (FAnimation == nullptr) return;
  RunTransitionCycle(FAnimation, this, [this] {
    if (OnPrepareAnimation) OnPrepareAnimation(this);
  });
}

void TlxPanel::ColorChange(TColor AColor) {
  if (!RunTransitionCycle(FBGChangeAnimation, this, [this, AColor] { SetColor(AColor); })) return;
  Repaint();
}

void TlxPanel::SetBGImageList(TlxImageList* Value) { SetComponentReference(FBGImageList, Value); }

void TlxPanel::SetBGImageIndex(int Value) {
  if (FBGChangeAnimation == nullptr || HasState(csDesigning) || HasState(csLoading)) {
    FBGImageIndex = Value;
  } else if (!RunTransitionCycle(FBGChangeAnimation, this,
                                 [this, Value] { FBGImageIndex = Value; })) {
    return;
  }
  Repaint();
}

void TlxPanel::SetBGDrawType(TlxBGDrawType Value) {
  if (FLayout.SetDrawType(Value)) Repaint();
}

void TlxPanel::SetBGChangeAnimation(TlxAnimation* Value) {
  SetComponentReference(FBGChangeAnimation, Value);
}

void TlxPanel::SetAnimation(TlxAnimation* Value) { SetComponentReference(FAnimation, Value); }

void TlxPanel::SetBGImageCollection(TCustomImageCollection* Value) {
  if (SetComponentReference(FBGImageCollection, Value)) Repaint();
}

void TlxPanel::SetBGImageCollectionWidth(int Value) {
  if (FLayout.SetCellWidth(Value)) Repaint();
}

void TlxPanel::SetBGImageCollectionHeight(int Value) {
  if (FLayout.SetCellHeight(Value)) Repaint();
}

void TlxPanel::SetBGImageCollectionProportional(bool Value) {
  if (FLayout.SetProportional(Value)) Repaint();
}

void TlxPanel::SetBGImageCollectionTransparent(bool Value) {
  if (FLayout.SetTransparent(Value)) Repaint();
}

void TlxPanel::SetFormDrag(bool Value) {
  FFormDrag = Value;
  if (!Value) FInDrag = false;
}

// ---- Registration --------------------------------------------------------------------------

void RegisterPanelClasses() {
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
