/*
 * Implements three graphic controls that draw on their own canvas: a shape, an image and a paint
 * box. TShape and TImage own a brush and pen, or a picture, whose OnChange handlers are hooked up
 * in the constructor and cleared in the destructor, so any change to those objects repaints the
 * control through Invalidate. TShape draws its rounded kinds as a polygon built by
 * RoundRectPoints. TImage works out where to draw in DestRect from Stretch, Proportional and
 * Center, and Paint stretches the graphic into that rectangle. TPaintBox only prepares the canvas
 * and leaves all drawing to OnPaint.
 */
#include "platform/ui/extctrls.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lx {

namespace {

// The outline of a rectangle with rounded corners of radii RX, RY, as a polygon.
std::vector<TPoint> RoundRectPoints(int L, int T, int R, int B, int RX, int RY) {
  constexpr double Pi = 3.14159265358979323846;
  // Each quarter arc is sampled at Steps + 1 points, so the polygon has 4 × 9 = 36 points. The
  // straight edges are the gaps between the last point of one corner and the first point of the
  // next.
  constexpr int Steps = 8;
  std::vector<TPoint> P;
  const struct {
    // Centres sit RX and RY in from the edges, using R - 1 and B - 1 so the outline stays inside
    // the right- and bottom-exclusive rectangle. Each arc starts at the angle where the previous
    // one ended, running clockwise on screen because y grows downward.
    double CX, CY, From;
  } Corners[] = {
      {static_cast<double>(R - 1 - RX), static_cast<double>(T + RY), -Pi / 2},  // top right
      {static_cast<double>(R - 1 - RX), static_cast<double>(B - 1 - RY), 0},    // bottom right
      {static_cast<double>(L + RX), static_cast<double>(B - 1 - RY), Pi / 2},   // bottom left
      {static_cast<double>(L + RX), static_cast<double>(T + RY), Pi},           // top left
  };
  for (const auto& C : Corners) {
    for (int I = 0; I <= Steps; ++I) {
      const double A = C.From + (Pi / 2) * I / Steps;
      // With L = T = 0, R = B = 40 and RX = RY = 4, the top-right centre is (35, 4): I = 0 gives
      // (35, 0) on the top edge, and I = 8 gives (39, 4) on the right edge.
      P.push_back({static_cast<int>(std::lround(C.CX + RX * std::cos(A))),
                   static_cast<int>(std::lround(C.CY + RY * std::sin(A)))});
    }
  }
  return P;
}

}  // namespace

// ---- TShape --------------------------------------------------------------------------------

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), FBrush(std::make_unique<TBrush>()), FPen(std::make_unique<TPen>()) {
  FWidth = 65;
  FHeight = 65;
  // The lambdas capture this, so any brush or pen change repaints the shape.
  FBrush->OnChange = [this](TObject* S) { StyleChanged(S); };
  FPen->OnChange = [this](TObject* S) { StyleChanged(S); };
}

TShape::~TShape() {
  // The brush and pen are destroyed after this body runs; clearing their handlers keeps them from
  // calling back into the shape while it is being torn down.
  FBrush->OnChange = nullptr;
  FPen->OnChange = nullptr;
}

void TShape::StyleChanged(TObject*) { Invalidate(); }

void TShape::SetShape(TShapeType Value) {
  if (FShape == Value) return;
  FShape = Value;
  Invalidate();
}

void TShape::Paint() {
  TCanvas* C = Canvas();
  C->SetPen(FPen.get());
  C->SetBrush(FBrush.get());
  // The pen's middle runs half a pen inside the bounds, so that a wide pen stays within them.
  const int PenW = FPen->Style() == psClear ? 0 : FPen->Width();
  int X = PenW / 2, Y = X;
  // With a 65×65 control and pen width 3: X = Y = 1 and W = H = 63. With no pen, W = H = 66 here
  // and 65 after the decrement below, so the figure fills the whole control.
  int W = FWidth - PenW + 1, H = FHeight - PenW + 1;
  if (PenW == 0) {
    --W;
    --H;
  }
  const int S = std::min(W, H);
  // Square kinds use the shorter side and centre it. For example, W = 80 and H = 50 give S = 50,
  // and X moves right by 15.
  if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
    X += (W - S) / 2;
    Y += (H - S) / 2;
    W = S;
    H = S;
  }
  switch (FShape) {
    case stRectangle:
    case stSquare: C->Rectangle(X, Y, X + W, Y + H); break;
    case stRoundRect:
    case stRoundSquare: {
      // The corner radius is one eighth of the shorter side, but at least 1: S = 64 gives 8, and S
      // = 5 gives 1.
      const int RX = std::max(1, S / 8), RY = RX;
      C->Polygon(RoundRectPoints(X, Y, X + W, Y + H, RX, RY));
      break;
    }
    case stEllipse:
    case stCircle: C->Ellipse(X, Y, X + W, Y + H); break;
  }
}

// ---- TImage --------------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
  FControlStyle |= csReplicatable;
  FWidth = 105;
  FHeight = 105;
  FPicture->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
}

// Detaches the handler, as TShape does, before the picture is destroyed.
TImage::~TImage() { FPicture->OnChange = nullptr; }

void TImage::PictureChanged(TObject*) {
  TGraphic* G = FPicture->Graphic();
  // AutoSize resizes the control to the graphic and keeps its position.
  if (FAutoSize && G != nullptr && !G->Empty()) SetBounds(FLeft, FTop, G->Width(), G->Height());
  // The control's Transparent flag wins over whatever a newly assigned graphic carries.
  if (G != nullptr && G->Transparent() != FTransparent) {
    // The graphic raises a change of its own; it comes back here with the flag already equal.
    G->SetTransparent(FTransparent);
  }
  Invalidate();
}

void TImage::SetStretch(bool Value) {
  if (FStretch == Value) return;
  FStretch = Value;
  Invalidate();
}

void TImage::SetCenter(bool Value) {
  if (FCenter == Value) return;
  FCenter = Value;
  Invalidate();
}

void TImage::SetProportional(bool Value) {
  if (FProportional == Value) return;
  FProportional = Value;
  Invalidate();
}

void TImage::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  if (FPicture->Graphic() != nullptr) FPicture->Graphic()->SetTransparent(Value);
  Invalidate();
}

void TImage::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  TGraphic* G = FPicture->Graphic();
  // Turning AutoSize on resizes the control at once; turning it off keeps the current size.
  if (FAutoSize && G != nullptr && !G->Empty()) SetBounds(FLeft, FTop, G->Width(), G->Height());
}

TRect TImage::DestRect() const {
  const int CW = FWidth, CH = FHeight;
  int W = FPicture->Width(), H = FPicture->Height();
  // The picture is scaled only with Stretch, or with Proportional when it overflows the control;
  // otherwise it keeps its own size.
  if (FStretch || (FProportional && (W > CW || H > CH))) {
    if (FProportional && W > 0 && H > 0) {
      // Fit the whole picture, keeping its aspect.
      if (static_cast<long long>(CW) * H <= static_cast<long long>(CH) * W) {
        H = static_cast<int>(static_cast<long long>(H) * CW / W);
        W = CW;
      } else {
        W = static_cast<int>(static_cast<long long>(W) * CH / H);
        H = CH;
      }
    } else {
      // Without Proportional, or when a picture side is 0, the picture fills the control.
      W = CW;
      H = CH;
    }
  }
  TRect R{0, 0, W, H};
  // The offsets are negative when the picture is larger than the control, which crops it evenly on
  // both sides.
  if (FCenter) R = R.Offset((CW - W) / 2, (CH - H) / 2);
  return R;
}

void TImage::Paint() {
  TGraphic* G = FPicture->Graphic();
  if (G == nullptr || G->Empty()) return;
  Canvas()->StretchDraw(DestRect(), G);
}

// ---- TPaintBox -----------------------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle |= csReplicatable;
  FWidth = 105;
  FHeight = 105;
}

void TPaintBox::Paint() {
  TCanvas* C = Canvas();
  // The handler gets a canvas with the control's font and a solid brush of its Color; nothing is
  // drawn when OnPaint is unset.
  C->SetFont(Font());
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(FColor);
  if (OnPaint) OnPaint(this);
}

}  // namespace lx
