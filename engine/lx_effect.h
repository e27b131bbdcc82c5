// The transition engine as applications use it: the registry of effects, the animation
// settings, the stopwatch and the animation slots driven by one shared 20 ms timer. What the
// engine keeps in a slot and how it composes frames is in lx_effect_internal.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/timer.h"
#include "raster/lx_bitmap.h"

namespace lx {

enum TlxProcKind { pkFade, pkSlide, pkManual };
enum TlxRotation { krNone, krRotate90, krRotate180, krRotate270 };
// How the elapsed fraction of a transition's Time becomes its progress.
enum TlxEasing {
  lxeLinear,
  lxeInQuad,
  lxeOutQuad,
  lxeInOutQuad,
  lxeInCubic,
  lxeOutCubic,
  lxeInOutCubic,
  lxeInOutSine,
  lxeOutBack,
  lxeOutBounce
};

// The progress (0 at the start, 1 at the end) after Fraction (0..1) of the time has passed.
// lxeOutBack overshoots 1 on its way; callers clamp.
double EaseFraction(TlxEasing Easing, double Fraction);

// One cell of a cell effect's grid: which destination cell shows here, and whether the
// procedure wrote it (Alpha 255) or left it (Alpha 0, pointing at cell 0, 0).
struct TlxCell {
  std::uint8_t Alpha;
  std::int16_t X;
  std::int16_t Y;
};

class TlxAnimationRec;

using TlxMaskProc = void (*)(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
using TlxCellProc = void (*)(TlxCell* Cells, int W, int H, std::uint8_t Percent);
using TlxManualProc = void (*)(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                               std::uint8_t Percent);

// The procedure of one registry entry; exactly one member is set, matching the entry's kind.
struct TlxProc {
  TlxMaskProc Mask = nullptr;
  TlxCellProc Cells = nullptr;
  TlxManualProc Manual = nullptr;

  TlxProc() = default;
  TlxProc(TlxMaskProc P) : Mask(P) {}
  TlxProc(TlxCellProc P) : Cells(P) {}
  TlxProc(TlxManualProc P) : Manual(P) {}
  explicit operator bool() const { return Mask || Cells || Manual; }
  friend bool operator==(const TlxProc&, const TlxProc&) = default;
};

// The label prefix of each kind.
const char* ProcKindPrefix(TlxProcKind Kind);

class TlxProcItem : public TObject {
 public:
  LX_CLASS(TlxProcItem)
  TlxProcItem(TlxProcKind AKind, TlxProc AProc, std::string AName)
      : FKind(AKind), FProc(AProc), FName(std::move(AName)) {}
  TlxProcKind Kind() const { return FKind; }
  TlxProc Proc() const { return FProc; }
  // The full label: the kind's prefix and the bare name.
  const std::string& Name() const { return FName; }

 private:
  TlxProcKind FKind;
  TlxProc FProc;
  std::string FName;
};

LX_EXCEPTION(EProcItemError, Exception)

// The registry: owns its items.
class TlxProcList : public TObject {
 public:
  LX_CLASS(TlxProcList)
  int Count() const { return static_cast<int>(FItems.size()); }
  TlxProcItem* Items(int Index) const { return FItems[Index].get(); }
  // Raises EProcItemError for an item without a procedure of its kind.
  void Add(std::unique_ptr<TlxProcItem> Item);
  // Stops every running transition that uses one of the items first.
  void Clear();
  // The entry whose full label, or else whose bare name, equals Index ignoring case; null
  // when there is none.
  TlxProcItem* GetProcs(const std::string& Index) const;
  TlxProcItem* Procs(const std::string& Index) const { return GetProcs(Index); }

 private:
  std::vector<std::unique_ptr<TlxProcItem>> FItems;
  // Items cleared while a step of theirs was under way; freed once no step runs.
  std::vector<std::unique_ptr<TlxProcItem>> FRetired;
};

// The registry of the process.
TlxProcList* ProcList();
// Adds an entry; raises EProcItemError when the bare name (ignoring case) or the procedure
// is registered already, or when Proc is not a procedure of Kind.
void RegisterEffectProc(const std::string& Name, TlxProcKind Kind, TlxProc Proc);
// "[ RANDOM ] - Random selection", "[ BITMAP ] - Bitmap Animation", then every entry's label.
const std::vector<std::string>& EffectNames();

inline const char* const RandomEffectLabel = "[ RANDOM ] - Random selection";
inline const char* const BitmapEffectLabel = "[ BITMAP ] - Bitmap Animation";

// The settings of one transition.
class TlxAnimationRec : public TComponent {
 public:
  LX_CLASS(TlxAnimationRec)
  explicit TlxAnimationRec(TComponent* AOwner = nullptr);
  ~TlxAnimationRec() override;
  void Assign(TPersistent* Source) override;

  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap* Value);
  const std::string& Effect() const { return FEffect; }
  void SetEffect(const std::string& Value) { FEffect = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  int Resolution() const { return FResolution; }
  void SetResolution(int Value);  // 1..10
  TlxRotation Rotation() const { return FRotation; }
  void SetRotation(TlxRotation Value) { FRotation = Value; }
  int TileCount() const { return FTileCount; }
  void SetTileCount(int Value);  // 1..20
  int Time() const { return FTime; }
  void SetTime(int Value);  // 50..9000 ms
  TlxEasing Easing() const { return FEasing; }
  void SetEasing(TlxEasing Value) { FEasing = Value; }
  // Plays the effect backwards: at percent p the effect's frame at 100 - p with the two
  // pictures' roles exchanged, so the transition still goes from the old look to the new.
  bool Reverse() const { return FReverse; }
  void SetReverse(bool Value) { FReverse = Value; }

 protected:
  std::unique_ptr<TBitmap> FBitmap;
  std::string FEffect = RandomEffectLabel;
  bool FEnabled = false;
  int FResolution = 1;
  TlxRotation FRotation = krNone;
  int FTileCount = 1;
  int FTime = 400;
  TlxEasing FEasing = lxeLinear;
  bool FReverse = false;
};

// A stopwatch on the high-resolution counter.
class TlxTimer : public TObject {
 public:
  LX_CLASS(TlxTimer)
  TlxTimer();
  void Start();
  void Stop();
  // Seconds between Start and Stop, less the cost of one counter read.
  double Elapsed() const;

  std::int64_t StartValue = 0;
  std::int64_t StopValue = 0;

 private:
  std::int64_t FFrequency = 1;
  std::int64_t FCalibrate = 0;
};

void StartTimer(std::unique_ptr<TlxTimer>& Timer);
// 0 when Timer is empty, else stops it and answers its Elapsed.
float StopTimer(std::unique_ptr<TlxTimer>& Timer);

constexpr int MultiSlotCount = 201;

// The slots (MultiSlotCount of them) and what plays in them.
int ReserveAniIndex();
// Gives a reserved index back: ends what runs in the slot (no final frame) and makes the slot
// free for anyone, so that controls created and freed at run time do not use up the table.
// Nothing for -1 or an index out of range.
void ReleaseAniIndex(int AniIndex);
int FindFreeAniIndex();
int StartMultiAnimation(TCanvas* Canvas, int X, int Y, TlxBitmap* SourceImage, TlxBitmap* DestImage,
                        TlxAnimationRec* Animation, int AniIndex);
void StopMultiAnimation(int AniIndex, bool ShowFinal);
bool IsMultiAnimationActive(int AniIndex);
// Whether the slot is active on exactly these pictures (a slot borrowed earlier may have been
// taken by someone else since).
bool IsMultiAnimationPlaying(int AniIndex, const TlxBitmap* SourceImage,
                             const TlxBitmap* DestImage);
// The settings an active slot plays with, or null.
const TlxAnimationRec* MultiAnimationSettings(int AniIndex);
bool AnyMultiAnimationActive();
// Plays a whole transition in a free slot and returns when it has ended.
void PlayAnimation(TCanvas* Canvas, int X, int Y, TlxBitmap* SourceImage, TlxBitmap* DestImage,
                   TlxAnimationRec* Animation);

// The engine's part of the library's start-up: registers TlxAnimationRec for form data, seeds
// the random generator, clears the slot table, creates the shared timer (disabled), registers
// the sixty effects and builds the label list. Every engine entry point runs the library's
// start-up first, so nothing needs to call this directly. Stop releases all of it (shutdown).
void StartEffectEngine();
void StopEffectEngine();

}  // namespace lx
