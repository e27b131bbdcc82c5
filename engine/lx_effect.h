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

// The kind of an effect: a mask fade, a cell slide, or a procedure that draws frames itself.
enum TlxProcKind { pkFade, pkSlide, pkManual };
// Turns an effect's frames by a quarter, half or three quarters of a turn.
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

// A mask effect: fills a W x H byte mask for Percent (0 shows the source, 255 the destination).
using TlxMaskProc = void (*)(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
// A cell effect: fills a W x H grid of cells for Percent.
using TlxCellProc = void (*)(TlxCell* Cells, int W, int H, std::uint8_t Percent);
// A direct effect: draws the frame for Percent into Work from Work's source and Dest.
using TlxManualProc = void (*)(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                               std::uint8_t Percent);

// The procedure of one registry entry; exactly one member is set, matching the entry's kind.
struct TlxProc {
  TlxMaskProc Mask = nullptr;
  TlxCellProc Cells = nullptr;
  TlxManualProc Manual = nullptr;

  TlxProc() = default;
  // An entry of a mask effect.
  TlxProc(TlxMaskProc P) : Mask(P) {}
  // An entry of a cell effect.
  TlxProc(TlxCellProc P) : Cells(P) {}
  // An entry of a direct effect.
  TlxProc(TlxManualProc P) : Manual(P) {}
  // Whether a procedure is set.
  explicit operator bool() const { return Mask || Cells || Manual; }
  // Equal when the same procedure is set.
  friend bool operator==(const TlxProc&, const TlxProc&) = default;
};

// The label prefix of each kind.
const char* ProcKindPrefix(TlxProcKind Kind);

// One effect of the registry: its kind, its procedure and its full label.
class TlxProcItem : public TObject {
 public:
  LX_CLASS(TlxProcItem)
  // An entry of kind AKind with procedure AProc, labelled AName (the full label).
  TlxProcItem(TlxProcKind AKind, TlxProc AProc, std::string AName)
      : FKind(AKind), FProc(AProc), FName(std::move(AName)) {}
  // The kind of the effect.
  TlxProcKind Kind() const { return FKind; }
  // The procedure, of the entry's kind.
  TlxProc Proc() const { return FProc; }
  // The full label: the kind's prefix and the bare name.
  const std::string& Name() const { return FName; }

 private:
  TlxProcKind FKind;
  TlxProc FProc;
  std::string FName;
};

// Raised for an effect entry that cannot be registered.
LX_EXCEPTION(EProcItemError, Exception)

// The registry: owns its items.
class TlxProcList : public TObject {
 public:
  LX_CLASS(TlxProcList)
  // The number of entries.
  int Count() const { return static_cast<int>(FItems.size()); }
  // The entry at Index, in registration order (unchecked).
  TlxProcItem* Items(int Index) const { return FItems[Index].get(); }
  // Raises EProcItemError for an item without a procedure of its kind.
  void Add(std::unique_ptr<TlxProcItem> Item);
  // Stops every running transition that uses one of the items first.
  void Clear();
  // The entry whose full label, or else whose bare name, equals Index ignoring case; null
  // when there is none.
  TlxProcItem* GetProcs(const std::string& Index) const;
  // Same as GetProcs.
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

// The label that picks an effect at random for every transition.
inline const char* const RandomEffectLabel = "[ RANDOM ] - Random selection";
// The label that plays a transition driven by the settings' grey Bitmap.
inline const char* const BitmapEffectLabel = "[ BITMAP ] - Bitmap Animation";

// The settings of one transition.
class TlxAnimationRec : public TComponent {
 public:
  LX_CLASS(TlxAnimationRec)
  // Settings with the defaults: random effect, 400 ms, linear, not reversed.
  explicit TlxAnimationRec(TComponent* AOwner = nullptr);
  ~TlxAnimationRec() override;
  void Assign(TPersistent* Source) override;

  // The grey picture of the bitmap-driven effect; owned by the settings.
  TBitmap* Bitmap() const { return FBitmap.get(); }
  // Copies Value into the grey picture (null empties it).
  void SetBitmap(TBitmap* Value);
  // The effect label ("[ FADE ] - SmoothDiagonal", RandomEffectLabel, ...).
  const std::string& Effect() const { return FEffect; }
  // Sets the effect label; a label that names no effect starts no transition.
  void SetEffect(const std::string& Value) { FEffect = Value; }
  // A published on/off switch for the components that hold the settings; the engine ignores it.
  bool Enabled() const { return FEnabled; }
  // Sets the published on/off switch.
  void SetEnabled(bool Value) { FEnabled = Value; }
  // The size in pixels of one cell of the effect's mask or grid, 1..10.
  int Resolution() const { return FResolution; }
  // Sets Resolution, clamped to 1..10.
  void SetResolution(int Value);  // 1..10
  // The quarter turn applied to the effect's frames.
  TlxRotation Rotation() const { return FRotation; }
  // Sets the quarter turn applied to the effect's frames.
  void SetRotation(TlxRotation Value) { FRotation = Value; }
  // How often the effect's pattern repeats across each side of the picture, 1..20.
  int TileCount() const { return FTileCount; }
  // Sets TileCount, clamped to 1..20.
  void SetTileCount(int Value);  // 1..20
  // The duration of a transition in milliseconds, 50..9000.
  int Time() const { return FTime; }
  // Sets Time, clamped to 50..9000 ms.
  void SetTime(int Value);  // 50..9000 ms
  // How the elapsed time becomes the effect's progress.
  TlxEasing Easing() const { return FEasing; }
  // Sets how the elapsed time becomes the effect's progress.
  void SetEasing(TlxEasing Value) { FEasing = Value; }
  // Plays the effect backwards: at percent p the effect's frame at 100 - p with the two
  // pictures' roles exchanged, so the transition still goes from the old look to the new.
  bool Reverse() const { return FReverse; }
  // Sets whether the effect plays backwards (see Reverse).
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
  // Reads the counter into StartValue.
  void Start();
  // Reads the counter into StopValue.
  void Stop();
  // Seconds between Start and Stop, less the cost of one counter read.
  double Elapsed() const;

  // The counter at the last Start.
  std::int64_t StartValue = 0;
  // The counter at the last Stop.
  std::int64_t StopValue = 0;

 private:
  std::int64_t FFrequency = 1;
  std::int64_t FCalibrate = 0;
};

// Makes Timer if it is empty and starts it.
void StartTimer(std::unique_ptr<TlxTimer>& Timer);
// 0 when Timer is empty, else stops it and answers its Elapsed.
float StopTimer(std::unique_ptr<TlxTimer>& Timer);

// The number of animation slots.
constexpr int MultiSlotCount = 201;

// The slots (MultiSlotCount of them) and what plays in them.
int ReserveAniIndex();
// Gives a reserved index back: ends what runs in the slot (no final frame) and makes the slot
// free for anyone, so that controls created and freed at run time do not use up the table.
// Nothing for -1 or an index out of range.
void ReleaseAniIndex(int AniIndex);
// A free slot that is not reserved, or -1 when every slot is taken.
int FindFreeAniIndex();
// Starts a transition in slot AniIndex (-1: a free one) and returns at once; -1 if none is free.
int StartMultiAnimation(TCanvas* Canvas, int X, int Y, TlxBitmap* SourceImage, TlxBitmap* DestImage,
                        TlxAnimationRec* Animation, int AniIndex);
// Ends what plays in the slot; with ShowFinal the destination picture is drawn first.
void StopMultiAnimation(int AniIndex, bool ShowFinal);
// Whether a transition plays in the slot; false for an index out of range.
bool IsMultiAnimationActive(int AniIndex);
// Whether the slot is active on exactly these pictures (a slot borrowed earlier may have been
// taken by someone else since).
bool IsMultiAnimationPlaying(int AniIndex, const TlxBitmap* SourceImage,
                             const TlxBitmap* DestImage);
// The settings an active slot plays with, or null.
const TlxAnimationRec* MultiAnimationSettings(int AniIndex);
// Whether a transition plays in any slot.
bool AnyMultiAnimationActive();
// Plays a whole transition in a free slot and returns when it has ended.
void PlayAnimation(TCanvas* Canvas, int X, int Y, TlxBitmap* SourceImage, TlxBitmap* DestImage,
                   TlxAnimationRec* Animation);

// The engine's part of the library's start-up: registers TlxAnimationRec for form data, seeds
// the random generator, clears the slot table, creates the shared timer (disabled), registers
// the sixty effects and builds the label list. Every engine entry point runs the library's
// start-up first, so nothing needs to call this directly. Stop releases all of it (shutdown).
void StartEffectEngine();
// Releases what StartEffectEngine made (shutdown); running transitions end without a final frame.
void StopEffectEngine();

}  // namespace lx
