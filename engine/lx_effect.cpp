// The transition engine: registry, settings, stopwatch, slot table and the shared timer.
// Frame composition lives in lx_effect_compose.cpp.
#include "engine/lx_effect.h"
#include "engine/lx_effect_internal.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/lx_cell_effects.h"
#include "engine/lx_effect_compose.h"
#include "engine/lx_effect_list.h"
#include "engine/lx_effect_props.h"
#include "engine/lx_manual_effects.h"
#include "engine/lx_random.h"
#include "platform/core/classes.h"
#include "platform/core/startup.h"
#include "platform/core/types.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/messages.h"

namespace lx {

namespace {

std::string Lower(std::string S) {
  for (char& C : S) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return S;
}

// The lower-cased bare name of an entry: its label without the kind's prefix.
std::string BareNameLower(const TlxProcItem& Item) {
  std::string Label = Lower(Item.Name());
  const std::string Prefix = Lower(ProcKindPrefix(Item.Kind()));
  if (Label.compare(0, Prefix.size(), Prefix) == 0) {
    std::size_t Dash = Label.find('-');
    if (Dash != std::string::npos) Label.erase(0, std::min(Label.size(), Dash + 2));
  }
  return Label;
}

bool HasKindProc(const TlxProcItem& Item) {
  switch (Item.Kind()) {
    case pkFade: return Item.Proc().Mask != nullptr;
    case pkSlide: return Item.Proc().Cells != nullptr;
    case pkManual: return Item.Proc().Manual != nullptr;
  }
  return false;
}

void CanvasDestroying(TCanvas* Canvas);
void BitmapDestroying(TlxBitmap* Bitmap);

// Everything the engine keeps from start-up to shutdown.
struct TlxEngine {
  std::unique_ptr<TlxProcList> Procs;
  std::vector<std::string> Names;
  std::array<TlxMultiSlot, MultiSlotCount> Slots;
  std::unique_ptr<TlxMultiObject> MultiObject;
  std::unique_ptr<TTimer> Timer;

  TlxEngine();
  ~TlxEngine();
};

// Set while the engine exists; null before start-up completes and after shutdown, so the
// destroy handlers and late callers (destructors of static objects) find nothing to do.
TlxEngine* GEngine = nullptr;
bool GEngineDown = false;

// A procedure of the kind's type and no other; a step could not call anything else.
bool ProcMatchesKind(TlxProcKind Kind, const TlxProc& Proc) {
  const int Set = (Proc.Mask ? 1 : 0) + (Proc.Cells ? 1 : 0) + (Proc.Manual ? 1 : 0);
  if (Set != 1) return false;
  switch (Kind) {
    case pkFade: return Proc.Mask != nullptr;
    case pkSlide: return Proc.Cells != nullptr;
    case pkManual: return Proc.Manual != nullptr;
  }
  return false;
}

void AddEffect(TlxEngine& E, const std::string& Name, TlxProcKind Kind, TlxProc Proc) {
  if (!E.Procs) E.Procs = std::make_unique<TlxProcList>();
  if (!ProcMatchesKind(Kind, Proc))
    throw EProcItemError("Effect procedure " + Name + " does not match its kind");
  const std::string Key = Lower(Name);
  for (int I = 0; I < E.Procs->Count(); ++I) {
    const TlxProcItem& Item = *E.Procs->Items(I);
    if (BareNameLower(Item) == Key || Item.Proc() == Proc)
      throw EProcItemError("Effect procedute " + Name + " already exists in list");
  }
  E.Procs->Add(std::make_unique<TlxProcItem>(Kind, Proc, ProcKindPrefix(Kind) + Name));
}

TlxEngine::TlxEngine() {
  // 1. Streaming and the generator.
  RegisterClass<TlxAnimationRec>("TlxAnimationRec");
  RegisterAnimationRecProperties();
  Randomize();
  // 2. Slots (zero-filled by their initialisers), the handler object and the timer.
  MultiObject = std::make_unique<TlxMultiObject>();
  Timer = std::make_unique<TTimer>(nullptr);
  Timer->SetEnabled(false);
  Timer->SetInterval(20);
  TlxMultiObject* Handler = MultiObject.get();
  Timer->SetOnTimer([Handler](TObject* Sender) { Handler->DoMultiTimer(Sender); });
  // 3. The sixty effects in their fixed order.
#define LX_ADD_MASK(Proc, Name) AddEffect(*this, Name, pkFade, TlxProc(&Proc));
#define LX_ADD_CELL(Proc, Name) AddEffect(*this, Name, pkSlide, TlxProc(&Proc));
#define LX_ADD_MANUAL(Proc, Name) AddEffect(*this, Name, pkManual, TlxProc(&Proc));
  LX_EFFECT_LIST(LX_ADD_MASK, LX_ADD_CELL, LX_ADD_MANUAL)
#undef LX_ADD_MASK
#undef LX_ADD_CELL
#undef LX_ADD_MANUAL
  // 4. The selectable labels.
  Names.push_back(RandomEffectLabel);
  Names.push_back(BitmapEffectLabel);
  for (int I = 0; I < Procs->Count(); ++I) Names.push_back(Procs->Items(I)->Name());
  // A slot keeps raw pointers to a canvas and two surfaces: let go of them when they die.
  TCanvas::AddDestroyHandler(&CanvasDestroying);
  TlxBitmap::AddDestroyHandler(&BitmapDestroying);
  GEngine = this;
}

void FreeSlotBuffers(TlxMultiSlot& S) {
  std::vector<std::uint8_t>().swap(S.Mask);
  std::vector<std::uint8_t>().swap(S.Mask2);
  std::vector<TlxCell>().swap(S.Cells);
  std::vector<std::int32_t>().swap(S.ColMap);
  std::vector<std::int32_t>().swap(S.RowMap);
  std::vector<std::uint8_t>().swap(S.AlphaRow);
  S.MapDestWidth = S.MapDestHeight = 0;
  S.BufferSize = 0;
  S.ReverseSource.reset();
  S.ReverseDest.reset();
  S.WorkImage.reset();
}

TlxEngine::~TlxEngine() {
  GEngine = nullptr;
  GEngineDown = true;
  TCanvas::RemoveDestroyHandler(&CanvasDestroying);
  TlxBitmap::RemoveDestroyHandler(&BitmapDestroying);
  for (TlxMultiSlot& S : Slots) {
    S.Active = false;
    FreeSlotBuffers(S);
  }
  Timer.reset();
  MultiObject.reset();
  Names.clear();
  Procs.reset();
}

// The engine; the first use runs the library's start-up, which creates it. Null while the
// start-up has not reached the engine yet and after shutdown.
TlxEngine* EngineOrNull() {
  if (GEngine == nullptr && !GEngineDown) Initialize();
  return GEngine;
}

TlxEngine& Engine() {
  TlxEngine* E = EngineOrNull();
  if (E == nullptr) throw Exception("The effect engine is not running");
  return *E;
}

void UpdateTimer() {
  if (GEngine && GEngine->Timer) GEngine->Timer->SetEnabled(AnyMultiAnimationActive());
}

// Shows the destination as it is, without the mask alpha that the last frame left in it: copied
// over the last frame (a smaller destination covers only its part) and drawn on the canvas.
void DrawPlainDestination(TlxMultiSlot& S) {
  TlxBitmap* Dest = S.DestImage;
  // The mask kinds wrote their mask into the destination's alpha; fully shown it is opaque.
  if (S.BitmapDriven || (S.Item && S.Item->Kind() == pkFade)) Dest->SetAlpha(255);
  const bool Blend = Dest->AlphaBlend(), Transparent = Dest->Transparent();
  Dest->SetAlphaBlend(false);
  Dest->SetTransparent(false);
  try {
    Dest->Draw(S.WorkImage.get(), 0, 0);
  } catch (...) {
    Dest->SetAlphaBlend(Blend);
    Dest->SetTransparent(Transparent);
    throw;
  }
  // The engine leaves the destination in blend mode, as every frame does.
  Dest->SetAlphaBlend(true);
  Dest->SetTransparent(Transparent);
  S.WorkImage->Draw(S.Canvas, S.X, S.Y);
}

void StopSlot(TlxMultiSlot& S, bool ShowFinal) {
  if (!S.DestImage || !S.SourceImage || !S.WorkImage || !S.Active) return;
  if (ShowFinal && S.Canvas && S.Canvas->HandleAllocated()) DrawPlainDestination(S);
  ReleaseSlot(S);
}

// Clears Busy on every way out of a step; frees what a stop during the step left behind.
struct TBusyGuard {
  TlxMultiSlot& S;
  ~TBusyGuard() {
    S.Busy = false;
    if (!S.Active) FreeSlotBuffers(S);
  }
};

// Whether the step's time has reached the end of the transition: the last frame, at 100
// percent whatever the curve. A curve that reaches 100 percent early therefore still lasts the
// whole Time, and one that overshoots (lxeOutBack) comes back before the end.
bool TimeIsUp(const TlxMultiSlot& S) {
  const int Time = S.Animation ? S.Animation->Time() : 0;
  if (Time <= 0) return true;  // an unclamped Time from Assign must not divide by zero
  const double Ratio = static_cast<double>(S.ElapsedMs) / Time * 100.0;
  return Ratio >= 100.0 || RoundEven(Ratio) >= 100;
}

// The percent of a step before the end: the elapsed fraction of Time through the curve,
// rounded with ties to even and kept inside 0..100.
int PercentOf(const TlxMultiSlot& S) {
  if (TimeIsUp(S)) return 100;
  const double Fraction = static_cast<double>(S.ElapsedMs) / S.Animation->Time();
  const TlxEasing Easing = S.Animation->Easing();
  // Linear computes exactly as it always has, so its frames stay bit for bit the same.
  if (Easing == lxeLinear)
    return RoundEven(static_cast<double>(S.ElapsedMs) / S.Animation->Time() * 100.0);
  const double Eased = EaseFraction(Easing, Fraction) * 100.0;
  if (!(Eased > 0.0)) return 0;  // also a NaN
  return RoundEven(std::min(Eased, 100.0));
}

void StepSlot(TlxMultiSlot& S) {
  if (!S.DestImage || !S.SourceImage || !S.WorkImage || !S.Active) return;
  S.ElapsedMs += 20;
  if (S.Busy) return;
  S.Busy = true;
  TBusyGuard Guard{S};
  const bool Last = TimeIsUp(S);
  const int Percent = PercentOf(S);
  ComposeSlotFrame(S, static_cast<std::uint8_t>(Percent));
  if (S.Canvas && S.WorkImage) S.WorkImage->Draw(S.Canvas, S.X, S.Y);
  if (Last) StopSlot(S, false);
}

// A step that fails (an effect that throws, memory running out) would fail again on every
// tick and keep its waiter waiting: the slot ends at once with its destination as the final
// frame, and the other slots of the tick go on.
void StepSlotOrEnd(TlxMultiSlot& S) {
  try {
    StepSlot(S);
  } catch (...) {
    if (!S.Active || S.Busy) return;  // ended meanwhile, or a step further up owns the slot
    try {
      if (S.Canvas && S.Canvas->HandleAllocated() && S.DestImage && S.WorkImage)
        DrawPlainDestination(S);
    } catch (...) {
      // Nothing more can be shown; the slot ends all the same.
    }
    ReleaseSlot(S);
  }
}

// Stops every active slot that uses a dying object and forgets the pointer in every slot.
template <class Uses>
void ForgetInSlots(Uses&& UsesIt) {
  if (!GEngine) return;
  for (TlxMultiSlot& S : GEngine->Slots) {
    if (!UsesIt(S)) continue;
    if (S.Active) ReleaseSlot(S);
  }
}

void CanvasDestroying(TCanvas* Canvas) {
  ForgetInSlots([Canvas](TlxMultiSlot& S) {
    if (S.Canvas != Canvas) return false;
    S.Canvas = nullptr;
    return true;
  });
}

void BitmapDestroying(TlxBitmap* Bitmap) {
  // A separate canvas may draw on this surface's device context.
  HDC DC = Bitmap->DC();
  ForgetInSlots([Bitmap, DC](TlxMultiSlot& S) {
    bool Uses = false;
    if (S.SourceImage == Bitmap) {
      S.SourceImage = nullptr;
      Uses = true;
    }
    if (S.DestImage == Bitmap) {
      S.DestImage = nullptr;
      Uses = true;
    }
    if (S.Canvas && DC && S.Canvas->HandleAllocated() && S.Canvas->Handle() == DC) {
      S.Canvas = nullptr;
      Uses = true;
    }
    return Uses;
  });
}

void PumpMessages() {
  if (Application) {
    Application->ProcessMessages();
    return;
  }
  TMsg Msg;
  while (PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&Msg);
    DispatchMessage(&Msg);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Registry

const char* ProcKindPrefix(TlxProcKind Kind) {
  switch (Kind) {
    case pkFade: return "[ FADE ] - ";
    case pkSlide: return "[ SLIDE ] - ";
    case pkManual: return "[ MANUAL ] - ";
  }
  return "";
}

void TlxProcList::Add(std::unique_ptr<TlxProcItem> Item) {
  if (!Item || !ProcMatchesKind(Item->Kind(), Item->Proc()))
    throw EProcItemError("Effect procedure " + (Item ? Item->Name() : std::string()) +
                         " does not match its kind");
  FItems.push_back(std::move(Item));
}

void TlxProcList::Clear() {
  bool StepUnderWay = false;
  if (GEngine) {
    for (TlxMultiSlot& S : GEngine->Slots) {
      if (S.Item == nullptr) continue;
      auto Holds = [&S](const std::vector<std::unique_ptr<TlxProcItem>>& L) {
        return std::any_of(L.begin(), L.end(), [&S](const auto& I) { return I.get() == S.Item; });
      };
      if (!Holds(FItems) && !Holds(FRetired)) continue;
      if (S.Active) ReleaseSlot(S);
      // A step under way still reads its item when the procedure returns.
      if (S.Busy)
        StepUnderWay = true;
      else
        S.Item = nullptr;
    }
  }
  if (StepUnderWay) {
    for (auto& I : FItems) FRetired.push_back(std::move(I));
  } else {
    FRetired.clear();
  }
  FItems.clear();
}

TlxProcItem* TlxProcList::GetProcs(const std::string& Index) const {
  const std::string Key = Lower(Index);
  for (const auto& Item : FItems)
    if (Lower(Item->Name()) == Key) return Item.get();
  for (const auto& Item : FItems)
    if (BareNameLower(*Item) == Key) return Item.get();
  return nullptr;
}

TlxProcList* ProcList() {
  TlxEngine* E = EngineOrNull();
  return E ? E->Procs.get() : nullptr;
}

void RegisterEffectProc(const std::string& Name, TlxProcKind Kind, TlxProc Proc) {
  TlxEngine* E = EngineOrNull();
  if (E) AddEffect(*E, Name, Kind, Proc);
}

const std::vector<std::string>& EffectNames() {
  static const std::vector<std::string> None;
  TlxEngine* E = EngineOrNull();
  return E ? E->Names : None;
}

void StartEffectEngine() {
  if (GEngine == nullptr && !GEngineDown) new TlxEngine;  // it stores itself in GEngine
}

void StopEffectEngine() { delete GEngine; }

// ---------------------------------------------------------------------------------------------
// TlxAnimationRec

TlxAnimationRec::TlxAnimationRec(TComponent* AOwner)
    : TComponent(AOwner), FBitmap(std::make_unique<TBitmap>()) {}

TlxAnimationRec::~TlxAnimationRec() {
  // Slots keep a raw pointer to their settings.
  ForgetInSlots([this](TlxMultiSlot& S) {
    if (S.Animation != this) return false;
    S.Animation = nullptr;
    return true;
  });
}

void TlxAnimationRec::Assign(TPersistent* Source) {
  if (auto* Rec = dynamic_cast<TlxAnimationRec*>(Source)) {
    FBitmap->Assign(Rec->FBitmap.get());
    FEnabled = Rec->FEnabled;
    FTime = Rec->FTime;
    FResolution = Rec->FResolution;
    FTileCount = Rec->FTileCount;
    FEffect = Rec->FEffect;
    FRotation = Rec->FRotation;
    FEasing = Rec->FEasing;
    FReverse = Rec->FReverse;
    return;
  }
  TComponent::Assign(Source);
}

void TlxAnimationRec::SetBitmap(TBitmap* Value) { FBitmap->Assign(Value); }

void TlxAnimationRec::SetResolution(int Value) {
  if (Value == FResolution) return;
  FResolution = Value;
  if (FResolution <= 0) FResolution = 1;
  if (FResolution > 10) FResolution = 10;
}

void TlxAnimationRec::SetTileCount(int Value) {
  if (Value == FTileCount) return;
  FTileCount = Value;
  if (FTileCount <= 0) FTileCount = 1;
  if (FTileCount > 20) FTileCount = 20;
}

void TlxAnimationRec::SetTime(int Value) {
  if (Value == FTime) return;
  FTime = Value;
  if (FTime <= 50) FTime = 50;
  if (FTime > 9000) FTime = 9000;
}

// ---------------------------------------------------------------------------------------------
// TlxTimer

TlxTimer::TlxTimer() {
  QueryPerformanceCounter(&StartValue);
  QueryPerformanceCounter(&StopValue);
  FCalibrate = StopValue - StartValue;
  std::int64_t Frequency = 0;
  QueryPerformanceFrequency(&Frequency);
  if (Frequency > 0) FFrequency = Frequency;
}

void TlxTimer::Start() { QueryPerformanceCounter(&StartValue); }

void TlxTimer::Stop() { QueryPerformanceCounter(&StopValue); }

double TlxTimer::Elapsed() const {
  return static_cast<double>(StopValue - StartValue - FCalibrate) / static_cast<double>(FFrequency);
}

void StartTimer(std::unique_ptr<TlxTimer>& Timer) {
  if (!Timer) Timer = std::make_unique<TlxTimer>();
  Timer->Start();
}

float StopTimer(std::unique_ptr<TlxTimer>& Timer) {
  if (!Timer) return 0;
  Timer->Stop();
  return static_cast<float>(Timer->Elapsed());
}

// ---------------------------------------------------------------------------------------------
// Slots and the shared timer

TlxMultiSlot& MultiSlots(int Index) { return Engine().Slots.at(static_cast<std::size_t>(Index)); }

TTimer* MultiTimer() {
  TlxEngine* E = EngineOrNull();
  return E ? E->Timer.get() : nullptr;
}

void TlxMultiObject::DoMultiTimer(TObject* /*Sender*/) {
  TlxEngine* E = EngineOrNull();
  if (!E) return;
  // A stack stopwatch: the tick allocates nothing.
  TlxTimer Watch;
  Watch.Start();
  for (TlxMultiSlot& S : E->Slots) StepSlotOrEnd(S);
  Watch.Stop();
  const float Ms = static_cast<float>(Watch.Elapsed()) * 1000.0f;
  for (TlxMultiSlot& S : E->Slots) S.ElapsedMs += Ms;
}

int ReserveAniIndex() {
  TlxEngine* E = EngineOrNull();
  if (!E) return -1;
  for (int I = 0; I < MultiSlotCount; ++I) {
    TlxMultiSlot& S = E->Slots[I];
    if (!S.Active && !S.Reserved) {
      S.Reserved = true;
      return I;
    }
  }
  return -1;
}

void ReleaseAniIndex(int AniIndex) {
  TlxEngine* E = EngineOrNull();
  if (!E || AniIndex < 0 || AniIndex >= MultiSlotCount) return;
  TlxMultiSlot& S = E->Slots[AniIndex];
  if (S.Active) ReleaseSlot(S);
  S.Reserved = false;
}

int FindFreeAniIndex() {
  TlxEngine* E = EngineOrNull();
  if (!E) return -1;
  for (int I = 0; I < MultiSlotCount; ++I)
    if (!E->Slots[I].Active && !E->Slots[I].Reserved) return I;
  return -1;
}

bool PrepareSlot(TlxMultiSlot& S, TlxBitmap* SourceImage, TlxBitmap* DestImage,
                 TlxAnimationRec* Animation) {
  TlxEngine* E = EngineOrNull();
  S.Animation = Animation;
  S.DestImage = DestImage;
  S.SourceImage = SourceImage;
  if (!E || !SourceImage || !DestImage || !Animation) return false;
  if (static_cast<std::int64_t>(SourceImage->Width()) * SourceImage->Height() == 0 ||
      static_cast<std::int64_t>(DestImage->Width()) * DestImage->Height() == 0)
    return false;

  TlxProcItem* Item = nullptr;
  bool BitmapDriven = false;
  if (Animation->Effect() == RandomEffectLabel) {
    const int Count = E->Procs ? E->Procs->Count() : 0;
    if (Count > 0) {
      Randomize();
      Item = E->Procs->GetProcs(E->Procs->Items(Random(Count))->Name());
    }
  } else {
    BitmapDriven = Animation->Effect() == BitmapEffectLabel;
    if (!BitmapDriven && E->Procs) Item = E->Procs->GetProcs(Animation->Effect());
  }
  if (!BitmapDriven && (!Item || !HasKindProc(*Item))) return false;
  S.Item = BitmapDriven ? nullptr : Item;
  S.BitmapDriven = BitmapDriven;

  FreeSlotBuffers(S);
  S.WorkImage = std::make_unique<TlxBitmap>();
  S.WorkImage->SetSize(SourceImage->Width(), SourceImage->Height());
  S.Reversed = Animation->Reverse();
  if (S.Reversed) PrepareReverseImages(S);
  // From here on the composition's pictures (exchanged copies when reversed).
  TReverseView View(S);

  // Settings copied by Assign are not clamped; a grid needs at least one pixel per cell.
  const int Res = std::max(1, Animation->Resolution());
  const int Tiles = std::max(1, Animation->TileCount());
  S.MaskWidth = SourceImage->Width() / Res / Tiles + 1;
  S.MaskHeight = SourceImage->Height() / Res / Tiles + 1;
  const std::size_t Cells =
      static_cast<std::size_t>(S.MaskWidth) * static_cast<std::size_t>(S.MaskHeight);

  if (BitmapDriven) {
    S.Mask.assign(Cells, 0);
    S.Mask2.assign(Cells, 0);
    PrepareBitmapMap(S);
    PrepareMaskMaps(S);
  } else if (Item->Kind() == pkFade) {
    S.Mask.assign(Cells, 0);
    if (Animation->Rotation() != krNone) S.Mask2.assign(Cells, 0);
    PrepareMaskMaps(S);
  } else if (Item->Kind() == pkSlide) {
    S.Cells.assign(Cells, TlxCell{0, 0, 0});
  }
  S.BufferSize = (BitmapDriven || Item->Kind() != pkManual) ? static_cast<int>(Cells) : 0;

  S.ElapsedMs = 0.01f;
  S.Active = true;
  S.Busy = false;
  return true;
}

void ReleaseSlot(TlxMultiSlot& S) {
  S.Active = false;
  // A step of this slot further up the stack still uses the buffers; it frees them.
  if (!S.Busy) FreeSlotBuffers(S);
  UpdateTimer();
}

int StartMultiAnimation(TCanvas* Canvas, int X, int Y, TlxBitmap* SourceImage, TlxBitmap* DestImage,
                        TlxAnimationRec* Animation, int AniIndex) {
  TlxEngine* E = EngineOrNull();
  if (!E) return -1;
  if (AniIndex == -1) AniIndex = FindFreeAniIndex();
  if (AniIndex < 0 || AniIndex >= MultiSlotCount) return -1;
  TlxMultiSlot& S = E->Slots[AniIndex];
  // Restarting a slot whose step is under way would free its buffers under it.
  if (S.Busy) return -1;
  if (S.Active) ReleaseSlot(S);
  if (PrepareSlot(S, SourceImage, DestImage, Animation)) {
    S.Canvas = Canvas;
    S.X = X;
    S.Y = Y;
  }
  UpdateTimer();
  return AniIndex;
}

void StopMultiAnimation(int AniIndex, bool ShowFinal) {
  TlxEngine* E = EngineOrNull();
  if (!E || AniIndex < 0 || AniIndex >= MultiSlotCount) return;
  StopSlot(E->Slots[AniIndex], ShowFinal);
}

bool IsMultiAnimationActive(int AniIndex) {
  if (AniIndex < 0 || AniIndex >= MultiSlotCount) return false;
  TlxEngine* E = EngineOrNull();
  return E && E->Slots[AniIndex].Active;
}

bool IsMultiAnimationPlaying(int AniIndex, const TlxBitmap* SourceImage,
                             const TlxBitmap* DestImage) {
  if (!IsMultiAnimationActive(AniIndex)) return false;
  const TlxMultiSlot& S = MultiSlots(AniIndex);
  return S.SourceImage == SourceImage && S.DestImage == DestImage;
}

const TlxAnimationRec* MultiAnimationSettings(int AniIndex) {
  return IsMultiAnimationActive(AniIndex) ? MultiSlots(AniIndex).Animation : nullptr;
}

bool AnyMultiAnimationActive() {
  TlxEngine* E = GEngine ? GEngine : EngineOrNull();
  if (!E) return false;
  return std::any_of(E->Slots.begin(), E->Slots.end(),
                     [](const TlxMultiSlot& S) { return S.Active; });
}

void PlayAnimation(TCanvas* Canvas, int X, int Y, TlxBitmap* SourceImage, TlxBitmap* DestImage,
                   TlxAnimationRec* Animation) {
  const int I = StartMultiAnimation(Canvas, X, Y, SourceImage, DestImage, Animation, -1);
  while (IsMultiAnimationActive(I)) {
    PumpMessages();
    // Without the wait the loop would spin; on the virtual clock it moves to the next tick.
    if (IsMultiAnimationActive(I)) WaitMessage();
  }
}

}  // namespace lx
