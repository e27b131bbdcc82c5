/*
 * Builds and runs a modal dialog that edits one TlxAnimation. The constructor lays out every
 * control in code; FillAniList and FillControls load the animation's values, and each later change
 * of a box or of the picture is written straight into the animation, with FUpdating muting those
 * writes while the controls are filled. The preview hands fresh copies of two sample pictures to
 * the animation and plays them on the paint box. FHandedSource and FHandedDest remember those
 * copies so that TakeBackPictures clears only them, and only while the animation is idle. A 100 ms
 * timer and OnCloseQuery hold the preview and closing back while the animation is frozen or
 * playing.
 */
#include "animation/lx_anidesignerform.h"

#include "platform/ui/application.h"
#include "raster/lx_utils.h"

namespace lx {

namespace {

constexpr const char* RandomLabel = "[ RANDOM ] - Random selection";
constexpr const char* BitmapLabel = "[ BITMAP ] - Bitmap Animation";

// Creates a control owned by Owner, so it is freed with the form, then parents and positions it.
// The top is named T_ because T is the template parameter.
template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, int L, int T_, int W, int H) {
  auto* C = new T(Owner);
  C->SetParent(Parent);
  C->SetBounds(L, T_, W, H);
  return C;
}

TLabel* MakeLabel(TComponent* Owner, TWinControl* Parent, int L, int T, int W, int H,
                  const std::string& Text) {
  TLabel* Lb = Place<TLabel>(Owner, Parent, L, T, W, H);
  Lb->SetCaption(Text);
  return Lb;
}

// In this style only listed entries can be chosen, which is why StoreSettings reads ItemIndex to
// tell whether a box holds a usable value.
TComboBox* DropDownList(TComponent* Owner, TWinControl* Parent, int L, int T, int W, int H) {
  TComboBox* C = Place<TComboBox>(Owner, Parent, L, T, W, H);
  C->SetStyle(csDropDownList);
  return C;
}

// 1 to 20, as the resolution and tile count boxes list them.
void AddNumbers(TComboBox* C, int From, int To, int Step = 1) {
  // From 150 to 5000 in steps of 50 this adds 98 entries: 150, 200, …, 5000.
  for (int I = From; I <= To; I += Step) C->Items()->Add(std::to_string(I));
}

// The sample picture: a square of Back with the letter Text in Fore, centred in R.
std::unique_ptr<TlxBitmap> SamplePicture(TBitmap& B, const TRect& R, TColor Back, TColor Fore,
                                         const std::string& Text) {
  // B is drawn over completely, so one bitmap (and the font set on it beforehand) serves both
  // sample pictures. The result is copied into a new opaque TlxBitmap.
  const int W = B.Width(), H = B.Height();
  TCanvas* C = B.Canvas();
  C->Brush()->SetColor(Back);
  C->Rectangle(0, 0, W, H);
  C->Font()->SetColor(Fore);
  TRect T{0, 0, C->TextWidth(Text), C->TextHeight(Text)};
  CenterRect(T, R);
  C->TextOut(T.Left, T.Top, Text);
  auto Image = std::make_unique<TlxBitmap>();
  Image->SetSize(W, H);
  Image->DrawGraphic(&B, {0, 0, W, H});
  Image->SetAlpha(255);
  return Image;
}

}  // namespace

// ---- Building ------------------------------------------------------------------------------

TlxAnimationDesignerForm::TlxAnimationDesignerForm(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetBounds(Left(), Top(), 400, 360);

  MakeLabel(this, this, 8, 8, 49, 13, "Animation:");
  FAniCombo = DropDownList(this, this, 8, 26, 375, 21);
  FAniCombo->SetDropDownCount(14);
  FAniCombo->SetItemHeight(13);
  FAniCombo->OnChange = [this](TObject*) { EffectChosen(); };

  FPreviewBox = Place<TGroupBox>(this, this, 8, 58, 181, 225);
  FPreviewBox->SetCaption("Preview:");
  FPreviewPaint = Place<TPaintBox>(this, FPreviewBox, 8, 18, 165, 145);
  FPreviewPaint->OnPaint = [this](TObject*) { PreviewPaintHandler(); };
  FPreviewButton = Place<TButton>(this, FPreviewBox, 53, 180, 75, 25);
  FPreviewButton->SetCaption("Execute");
  FPreviewButton->OnClick = [this](TObject*) { Preview(); };

  FSettingBox = Place<TGroupBox>(this, this, 194, 58, 189, 225);
  FSettingBox->SetCaption("Settings:");
  MakeLabel(this, FSettingBox, 10, 18, 48, 13, "Time (ms):");
  FTimeEdit = DropDownList(this, FSettingBox, 10, 34, 169, 22);
  AddNumbers(FTimeEdit, 150, 5000, 50);
  // Index 10 is 150 + 10 × 50 = 650 ms, shown until FillControls puts in the animation's value.
  FTimeEdit->SetItemIndex(10);
  MakeLabel(this, FSettingBox, 10, 62, 45, 13, "Rotation:");
  FDirectionCombo = DropDownList(this, FSettingBox, 10, 78, 169, 21);
  for (const char* S : {"Default", "Rotate 90", "Rotate 180", "Rotate 270"})
    FDirectionCombo->Items()->Add(S);
  MakeLabel(this, FSettingBox, 10, 106, 53, 13, "Resolution:");
  FResEdit = DropDownList(this, FSettingBox, 10, 122, 83, 22);
  AddNumbers(FResEdit, 1, 20);
  FResEdit->SetItemIndex(0);
  MakeLabel(this, FSettingBox, 106, 106, 51, 13, "Tile Count:");
  FTileEdit = DropDownList(this, FSettingBox, 106, 122, 73, 22);
  AddNumbers(FTileEdit, 1, 20);
  FTileEdit->SetItemIndex(0);
  MakeLabel(this, FSettingBox, 10, 152, 48, 13, "Bitmap :");
  FBitmap = Place<TImage>(this, FSettingBox, 76, 152, 103, 62);
  FBitmap->SetStretch(true);
  FLoadButton = Place<TButton>(this, FSettingBox, 10, 174, 60, 22);
  FLoadButton->SetCaption("Load...");
  FLoadButton->OnClick = [this](TObject*) { LoadBitmap(); };
  // Any of the four boxes writes all settings, not only its own.
  for (TComboBox* C : {FTimeEdit, FDirectionCombo, FResEdit, FTileEdit})
    C->OnChange = [this](TObject*) { StoreSettings(); };
  // The image keeps its own handling of a new picture; storing comes after it.
  TNotifyEvent ImageChanged = FBitmap->Picture()->OnChange;
  // The image's own handler runs first, so StoreSettings reads the picture after the image has
  // taken it in.
  FBitmap->Picture()->OnChange = [this, ImageChanged](TObject* Sender) {
    if (ImageChanged) ImageChanged(Sender);
    StoreSettings();
  };

  FBitmapDialog = new TOpenDialog(this);
  FBitmapDialog->SetFilter("*.bmp|*.bmp");
  FBitmapDialog->SetDefaultExt("bmp");

  FCloseButton = Place<TButton>(this, this, 159, 290, 75, 25);
  FCloseButton->SetCaption("Close");
  // The mrOk modal result ends ShowModal without any extra handler.
  FCloseButton->SetModalResult(mrOk);

  FAniCombo->SetTabOrder(0);
  FPreviewBox->SetTabOrder(1);
  FSettingBox->SetTabOrder(2);
  FCloseButton->SetTabOrder(3);
  // Tab orders count within each parent: these number the controls inside the two group boxes.
  FPreviewButton->SetTabOrder(0);
  FDirectionCombo->SetTabOrder(0);
  FTimeEdit->SetTabOrder(1);
  FResEdit->SetTabOrder(2);
  FTileEdit->SetTabOrder(3);

  // The animation may be frozen or start playing elsewhere while the dialog is open.
  FStateTimer = new TTimer(this);
  FStateTimer->SetInterval(100);
  FStateTimer->SetOnTimer([this](TObject*) { UpdateButtons(); });
  // Closing is refused while the animation is frozen or playing, except while the dialog's own
  // preview runs.
  OnCloseQuery = [this](TObject*, bool& CanClose) {
    if (AnimationBusy() && !FPreviewing) CanClose = false;
  };
}

TlxAnimationDesignerForm::~TlxAnimationDesignerForm() {
  // Nothing may reach the pictures or the animation while the controls are taken down.
  FPreviewPaint->OnPaint = nullptr;
  // The timer is stopped before the controls it updates go away.
  FStateTimer->SetEnabled(false);
  FStateTimer->SetOnTimer(nullptr);
  OnCloseQuery = nullptr;
  TakeBackPictures();
  if (FAnimationItem != nullptr) FAnimationItem->RemoveFreeNotification(this);
  FAnimationItem = nullptr;
}

void TlxAnimationDesignerForm::TakeBackPictures() {
  TlxAnimation* A = FAnimationItem;
  // While the animation is busy nothing is cleared, and the remembered pointers are kept.
  if (A == nullptr || AnimationBusy()) return;
  // Only what is still the dialog's copy: anything else the animation got since is its own.
  if (FHandedSource != nullptr && A->SourceImage() == FHandedSource) A->SetSourceImage(nullptr);
  if (FHandedDest != nullptr && A->DestImage() == FHandedDest) A->SetDestImage(nullptr);
  FHandedSource = nullptr;
  FHandedDest = nullptr;
}

// FreeNotification makes Notification clear FAnimationItem when the animation is destroyed, and
// RemoveFreeNotification stops notices from an animation no longer edited.
void TlxAnimationDesignerForm::SetAnimationItem(TlxAnimation* Value) {
  if (FAnimationItem == Value) return;
  TakeBackPictures();
  if (FAnimationItem != nullptr) FAnimationItem->RemoveFreeNotification(this);
  FAnimationItem = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TlxAnimationDesignerForm::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  // The handed copies died with their owner; the pointers must not match a later picture at the
  // same address.
  if (Operation == opRemove && AComponent == FAnimationItem) {
    FAnimationItem = nullptr;
    FHandedSource = nullptr;
    FHandedDest = nullptr;
  }
}

void TlxAnimationDesignerForm::FillAniList() {
  TStringList* L = FAniCombo->Items();
  L->Clear();
  // The two fixed labels take indices 0 and 1, so registered effects start at index 2. Without a
  // proc list only the two labels are offered.
  L->Add(RandomLabel);
  L->Add(BitmapLabel);
  TlxProcList* Procs = ProcList();
  if (Procs == nullptr) return;
  for (int I = 0; I < Procs->Count(); ++I) L->Add(Procs->Items(I)->Name());
}

void TlxAnimationDesignerForm::FillControls() {
  TlxAnimation* A = FAnimationItem;
  if (A == nullptr) return;
  FUpdating = true;
  // The guard clears FUpdating even when a setter below throws.
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } Reset{FUpdating};
  // An effect name that is not listed gives IndexOf -1, leaving no selection, so StoreSettings
  // keeps the animation's effect.
  FAniCombo->SetItemIndex(FAniCombo->Items()->IndexOf(A->Effect()));
  FTimeEdit->SetText(std::to_string(A->Time()));
  // The rotation's numeric value is taken as the index in the Default, 90, 180, 270 list.
  FDirectionCombo->SetItemIndex(static_cast<int>(A->Rotation()));
  FResEdit->SetText(std::to_string(A->Resolution()));
  FTileEdit->SetText(std::to_string(A->TileCount()));
  // Assign fires the picture's OnChange; FUpdating keeps StoreSettings from writing back while the
  // other boxes are still being filled.
  FBitmap->Picture()->Assign(A->Bitmap());
}

// ---- Editing -------------------------------------------------------------------------------

void TlxAnimationDesignerForm::EffectChosen() {
  // With nothing selected the animation keeps its effect.
  if (FAnimationItem == nullptr || FAniCombo->ItemIndex() < 0) return;
  FAnimationItem->SetEffect(FAniCombo->Text());
}

void TlxAnimationDesignerForm::StoreSettings() {
  TlxAnimation* A = FAnimationItem;
  if (FUpdating || A == nullptr) return;
  // A box with nothing selected (an effect or a time that the lists do not offer) leaves the
  // animation's value as it is.
  if (FAniCombo->ItemIndex() >= 0) A->SetEffect(FAniCombo->Text());
  // The text is one of the listed numbers, so "650" gives 650.
  if (FTimeEdit->ItemIndex() >= 0) A->SetTime(std::stoi(FTimeEdit->Text()));
  if (FDirectionCombo->ItemIndex() >= 0)
    A->SetRotation(static_cast<TlxRotation>(FDirectionCombo->ItemIndex()));
  if (FResEdit->ItemIndex() >= 0) A->SetResolution(std::stoi(FResEdit->Text()));
  if (FTileEdit->ItemIndex() >= 0) A->SetTileCount(std::stoi(FTileEdit->Text()));
  TGraphic* G = FBitmap->Picture()->Graphic();
  // No picture, or an empty one, stores an empty bitmap. Other graphic kinds are drawn into a
  // 32-bit bitmap of the same size, which is then stored.
  if (G == nullptr || G->Empty()) {
    TBitmap None;
    A->SetBitmap(&None);
  } else if (auto* B = dynamic_cast<TBitmap*>(G)) {
    A->SetBitmap(B);
  } else {
    TBitmap Copy;
    Copy.SetPixelFormat(pf32bit);
    Copy.SetSize(G->Width(), G->Height());
    Copy.Canvas()->Draw(0, 0, G);
    A->SetBitmap(&Copy);
  }
}

void TlxAnimationDesignerForm::LoadBitmap() {
  if (!FBitmapDialog->Execute()) return;
  LoadBitmapFile(FBitmapDialog->FileName());
}

void TlxAnimationDesignerForm::LoadBitmapFile(const std::string& FileName) {
  FBitmap->Picture()->LoadFromFile(FileName);  // stores the settings through its OnChange
  // The image is repainted at once to show the new picture.
  FBitmap->Repaint();
}

// ---- Preview -------------------------------------------------------------------------------

bool TlxAnimationDesignerForm::AnimationBusy() const {
  // IsControlFrozen ignores its argument, so null is passed.
  return FAnimationItem != nullptr &&
         (FAnimationItem->IsControlFrozen(nullptr) || FAnimationItem->State() == asExecuting);
}

void TlxAnimationDesignerForm::UpdateButtons() {
  // The close button stays disabled during the dialog's own preview, although OnCloseQuery would
  // allow closing then.
  const bool Free = !AnimationBusy() && !FPreviewing;
  FPreviewButton->SetEnabled(Free);
  FCloseButton->SetEnabled(Free);
}

void TlxAnimationDesignerForm::DoShow() {
  // The paint box already has its size when the dialog shows, and the sample pictures are built
  // from it.
  BuildPreviewPictures();
  UpdateButtons();
  FStateTimer->SetEnabled(true);
  TForm::DoShow();
}

void TlxAnimationDesignerForm::BuildPreviewPictures() {
  FSourceImage.reset();
  FDestImage.reset();
  const int W = FPreviewPaint->Width(), H = FPreviewPaint->Height();
  if (W <= 0 || H <= 0) return;
  // With the 165 × 145 paint box, R is {10, 10, 155, 135}. The font height MulDiv(100, W, 165) is
  // 100 there and scales with the width.
  const TRect R{10, 10, W - 10, H - 10};
  TBitmap B;
  B.SetPixelFormat(pf32bit);
  B.SetSize(W, H);
  TFont* F = B.Canvas()->Font();
  F->SetName("Arial");
  F->SetHeight(MulDiv(100, W, 165));
  F->SetStyle(fsBold);
  FSourceImage =
      SamplePicture(B, R, static_cast<TColor>(0xFFFFFF), static_cast<TColor>(0xFF0000), "A");
  FDestImage = SamplePicture(B, R, static_cast<TColor>(0xFF0000), static_cast<TColor>(0xFFFF), "B");
  FPreviewPaint->Invalidate();
}

void TlxAnimationDesignerForm::PreviewPaintHandler() {
  // Only the source picture is painted, so a repaint after a preview shows the starting picture
  // again.
  if (FSourceImage) FSourceImage->Draw(FPreviewPaint->Canvas(), 0, 0);
}

void TlxAnimationDesignerForm::Preview() {
  TlxAnimation* A = FAnimationItem;
  // A frozen or playing animation holds pictures of its own: they are not replaced.
  if (A == nullptr || AnimationBusy() || FPreviewing || !FSourceImage || !FDestImage) return;
  FPreviewing = true;
  UpdateButtons();
  // The guard clears FPreviewing and re-enables the buttons even when ExecuteImage throws.
  struct TDone {
    TlxAnimationDesignerForm* Self;
    ~TDone() {
      Self->FPreviewing = false;
      Self->UpdateButtons();
    }
  } Done{this};
  // The animation takes over what it is handed: fresh copies each time, so that the dialog's
  // own pictures have one owner.
  auto Source = std::make_unique<TlxBitmap>();
  Source->Assign(FSourceImage.get());
  auto Dest = std::make_unique<TlxBitmap>();
  Dest->Assign(FDestImage.get());
  // The addresses are kept before release hands ownership over; TakeBackPictures later compares
  // them with what the animation holds.
  FHandedSource = Source.get();
  FHandedDest = Dest.get();
  A->SetSourceImage(Source.release());
  A->SetDestImage(Dest.release());
  // With no freeze canvas, ExecuteImage plays the two handed pictures on the paint box and ends by
  // drawing the destination picture there.
  A->ExecuteImage(FPreviewPaint->Canvas(), 0, 0);
}

// ---- Opening -------------------------------------------------------------------------------

void ShowAnimationDesigner(TlxAnimation* Animation) {
  if (Animation == nullptr) return;
  std::unique_ptr<TlxAnimationDesignerForm> D(
      TlxAnimationDesignerForm::CreateDesigner(GetApplication()));
  // The animation is set first because FillAniList is followed by FillControls, which reads it.
  D->SetAnimationItem(Animation);
  D->SetCaption("Animation editor");
  D->FillAniList();
  D->FillControls();
  D->ShowModal();
}

// After this call, TlxAnimation::ShowDesigner opens this dialog through ShowAnimationDesigner.
void RegisterAnimationDesigner() { TlxAnimation::SetDesigner(&ShowAnimationDesigner); }

}  // namespace lx
