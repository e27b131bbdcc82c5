// lumivex-render: renders any transition of the engine between two pictures, as one frame, an
// animated PNG or WebP, numbered PNG frames, a contact sheet, or a gallery of every effect.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/lx_effect.h"
#include "engine/lx_effect_internal.h"
#include "engine/lx_random.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/jpeg.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/messages.h"
#include "raster/lx_apng.h"
#include "raster/lx_bitmap.h"
#include "raster/lx_sample_pictures.h"
#include "raster/lx_pngimage.h"
#include "startup/lx_startup.h"
#include "webp_anim.h"

using namespace lx;

namespace {

const char* const kUsage =
    "usage: lumivex-render --list\n"
    "       lumivex-render --effect LABEL --from A --to B [--time MS] [--resolution N]\n"
    "                      [--tiles N] [--rotation 0|90|180|270] [--map MAP] [--seed N]\n"
    "                      [--easing NAME] [--reverse]\n"
    "                      (--percent P -o FRAME.png | --apng OUT.png | --webp OUT.webp |\n"
    "                       --frames DIR | --sheet OUT.png)\n"
    "       NAME: Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,\n"
    "             InOutSine, OutBack, OutBounce (the curve maps time; --percent and --sheet\n"
    "             give percents directly)\n"
    "       lumivex-render --gallery OUT.png [--from A --to B] [--map MAP]\n";

// Bad input: one line on stderr, exit status 2.
struct UsageError {
  std::string Message;
};

[[noreturn]] void Fail(const std::string& Message) { throw UsageError{Message}; }

// Strict: an optional minus sign and decimal digits, nothing else (no spaces, no "+", no
// "0x"), and inside [Min, Max] -- the published range of what the number sets.
long long ParseInteger(const std::string& Option, const std::string& Text, long long Min,
                       long long Max) {
  const std::size_t first = !Text.empty() && Text[0] == '-' ? 1 : 0;
  if (Text.size() == first || Text.find_first_not_of("0123456789", first) != std::string::npos)
    Fail(Option + ": \"" + Text + "\" is not a whole number");
  // More than 18 digits lies outside every range below and outside long long.
  const bool huge = Text.size() - first > 18;
  const long long v = huge ? 0 : std::strtoll(Text.c_str(), nullptr, 10);
  if (huge || v < Min || v > Max)
    Fail(Option + ": " + Text + " is out of range (" + std::to_string(Min) + " to " +
         std::to_string(Max) + ")");
  return v;
}

// The pictures a run reads (--from, --to, --map); no output may name one of them.
std::vector<std::string> GInputs;

// Refuses an output that is an input, whatever its spelling: the same file through another
// path, a link or a hard link is the same file.
void CheckNotAnInput(const std::string& Option, const std::filesystem::path& Output) {
  for (const std::string& input : GInputs) {
    std::error_code ec;
    if (std::filesystem::equivalent(Output, input, ec) && !ec)
      Fail(Option + ": \"" + Output.string() + "\" is the input \"" + input +
           "\" and would overwrite it");
  }
}

// Writes Bytes to FileName without ever leaving a partial file: into a temporary file beside it,
// checking every write and the close, then renamed over it. On failure the temporary is removed
// and the old file, if any, is untouched.
void WriteOutput(const std::string& Option, const std::vector<std::uint8_t>& Bytes,
                 const std::string& FileName) {
  namespace fs = std::filesystem;
  fs::path target = FileName;
  std::error_code ec;
  // A link is written through, as opening it would.
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    fs::path real = fs::weakly_canonical(target, ec);
    if (!ec) target = real;
  }
  CheckNotAnInput(Option, target);
  const fs::file_status status = fs::status(target, ec);
  if (fs::exists(status) && !fs::is_regular_file(status))
    Fail(Option + ": \"" + FileName + "\" is not a regular file");
  std::string pattern =
      (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) Fail(Option + ": cannot create \"" + FileName + "\": " + std::strerror(errno));
  auto failed = [&](int Error, bool Open) {
    if (Open) close(fd);
    unlink(pattern.c_str());
    Fail(Option + ": cannot write \"" + FileName + "\": " + std::strerror(Error));
  };
  // The permissions a newly created file would get.
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0) failed(errno, true);
  std::size_t done = 0;
  while (done < Bytes.size()) {
    const ssize_t n = write(fd, Bytes.data() + done, Bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failed(n < 0 ? errno : EIO, true);
    done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0) failed(errno, false);
  if (std::rename(pattern.c_str(), target.c_str()) != 0) failed(errno, false);
}

// By the extension, in any case.
bool IsPcxFile(const std::string& FileName) {
  std::string ext = std::filesystem::path(FileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".pcx";
}

// The PCX reader loads nothing, silently, from a file that does not start like a PCX picture;
// here that is an error like any other unreadable input.
std::unique_ptr<TlxBitmap> LoadPcx(const std::string& Option, const std::string& FileName) {
  auto surface = std::make_unique<TlxBitmap>();
  try {
    surface->LoadFromPcxFile(FileName);
  } catch (const std::exception& e) {
    Fail(Option + ": cannot read \"" + FileName + "\": " + e.what());
  }
  if (surface->Empty())
    Fail(Option + ": \"" + FileName + "\" is not a picture lumivex-render can read");
  return surface;
}

// Loads a PNG, JPEG, BMP or PCX file as an opaque surface.
std::unique_ptr<TlxBitmap> LoadPicture(const std::string& Option, const std::string& FileName) {
  if (!std::filesystem::is_regular_file(FileName))
    Fail(Option + ": cannot read \"" + FileName + "\"");
  if (IsPcxFile(FileName)) return LoadPcx(Option, FileName);
  TPicture picture;
  try {
    picture.LoadFromFile(FileName);
  } catch (const std::exception& e) {
    Fail(Option + ": cannot read \"" + FileName + "\": " + e.what());
  }
  if (!picture.Graphic() || picture.Graphic()->Empty())
    Fail(Option + ": \"" + FileName + "\" holds no picture");
  // Drawn onto black so that pictures with alpha give the colours a viewer would show.
  TBitmap canvasBitmap;
  canvasBitmap.SetPixelFormat(pf32bit);
  canvasBitmap.SetSize(picture.Width(), picture.Height());
  canvasBitmap.Canvas()->StretchDraw(Rect(0, 0, picture.Width(), picture.Height()),
                                     picture.Graphic());
  auto surface = std::make_unique<TlxBitmap>();
  surface->Assign(&canvasBitmap);
  surface->SetAlpha(255);
  surface->SetAlphaBlend(false);
  return surface;
}

std::unique_ptr<TBitmap> LoadMap(const std::string& FileName) {
  if (!std::filesystem::is_regular_file(FileName)) Fail("--map: cannot read \"" + FileName + "\"");
  if (IsPcxFile(FileName)) {
    auto map = std::make_unique<TBitmap>();
    map->Assign(LoadPcx("--map", FileName).get());
    return map;
  }
  TPicture picture;
  try {
    picture.LoadFromFile(FileName);
  } catch (const std::exception& e) {
    Fail("--map: cannot read \"" + FileName + "\": " + e.what());
  }
  if (!picture.Graphic() || picture.Graphic()->Empty())
    Fail("--map: \"" + FileName + "\" holds no picture");
  auto map = std::make_unique<TBitmap>();
  map->SetPixelFormat(pf32bit);
  map->SetSize(picture.Width(), picture.Height());
  map->Canvas()->StretchDraw(Rect(0, 0, picture.Width(), picture.Height()), picture.Graphic());
  return map;
}

// Resolves a label as the engine would, but strictly: an unknown label is an error here.
std::string ResolveLabel(const std::string& Label, std::optional<std::uint32_t> Seed) {
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  if (lower(Label) == lower(RandomEffectLabel)) {
    if (!Seed)
      Fail("--effect \"" + Label +
           "\" picks an effect at random: give --seed N to make it repeatable");
    // The engine's random pick, from a given state instead of the clock. The list first: the
    // engine seeds the generator from the clock when it starts.
    TlxProcList* List = ProcList();
    RandSeed = *Seed;
    return List->Items(Random(List->Count()))->Name();
  }
  if (lower(Label) == lower(BitmapEffectLabel)) return BitmapEffectLabel;
  TlxProcItem* item = ProcList()->GetProcs(Label);
  if (!item) Fail("--effect: unknown effect \"" + Label + "\" (see --list)");
  return item->Name();
}

// A started slot whose frames are composed on demand, without the timer.
class SlotFrames {
 public:
  SlotFrames(TlxBitmap* Source, TlxBitmap* Dest, TlxAnimationRec* Animation) {
    FIndex = StartMultiAnimation(nullptr, 0, 0, Source, Dest, Animation, -1);
    if (FIndex < 0 || !IsMultiAnimationActive(FIndex)) Fail("the transition could not start");
  }
  ~SlotFrames() { StopMultiAnimation(FIndex, false); }
  const TlxBitmap& Compose(int Percent) {
    TlxMultiSlot& slot = MultiSlots(FIndex);
    ComposeSlotFrame(slot, static_cast<std::uint8_t>(Percent));
    return *slot.WorkImage;
  }

 private:
  int FIndex = -1;
};

// Plays the transition through the engine's own timer on the virtual clock and hands every
// frame it showed, with its duration, to Sink.
template <class Sink>
void PlayFrames(TlxBitmap* Source, TlxBitmap* Dest, TlxAnimationRec* Animation, Sink&& sink) {
  TlxBitmap screen;
  screen.SetSize(Source->Width(), Source->Height());
  int slot = StartMultiAnimation(screen.Canvas(), 0, 0, Source, Dest, Animation, -1);
  if (slot < 0 || !IsMultiAnimationActive(slot)) Fail("the transition could not start");
  while (IsMultiAnimationActive(slot)) {
    WaitMessage();
    Application->ProcessMessages();
    sink(screen);
  }
}

// Lays frames out in a grid with a thin gap on a dark background.
class Sheet {
 public:
  // The size is worked out in 64 bits and refused, naming Option, beyond what a picture may
  // have (2^28 pixels, as the picture readers allow).
  Sheet(const std::string& Option, int CellW, int CellH, int Columns, int Count)
      : FCellW(CellW), FCellH(CellH), FColumns(Columns) {
    const std::int64_t rows = (Count + Columns - 1) / Columns;
    const std::int64_t w = std::int64_t{Columns} * (std::int64_t{CellW} + kGap) + kGap;
    const std::int64_t h = rows * (std::int64_t{CellH} + kGap) + kGap;
    if (w > kMaxSide || h > kMaxSide || w * h > kMaxPixels)
      Fail(Option + ": a sheet of " + std::to_string(w) + " x " + std::to_string(h) +
           " pixels is too large (at most 2^28 pixels); use smaller pictures");
    FSurface.SetSize(static_cast<int>(w), static_cast<int>(h));
    FSurface.Clear(0xFF202428);
  }
  void Put(int Index, const TlxBitmap& Frame) {
    int x = kGap + (Index % FColumns) * (FCellW + kGap);
    int y = kGap + (Index / FColumns) * (FCellH + kGap);
    TlxBitmap copy;
    copy.Assign(const_cast<TlxBitmap*>(&Frame));
    copy.SetAlphaBlend(false);
    copy.SetTransparent(false);
    copy.Draw(&FSurface, Rect(x, y, x + FCellW, y + FCellH));
  }
  const TlxBitmap& Surface() const { return FSurface; }

 private:
  static constexpr int kGap = 4;
  static constexpr std::int64_t kMaxSide = INT_MAX;
  static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;
  int FCellW, FCellH, FColumns;
  TlxBitmap FSurface;
};

// Two pleasant pictures for the gallery when none are given: a sunset and a sea.
void PaintGalleryPictures(TlxBitmap& A, TlxBitmap& B, TBitmap& Map) {
  const int w = 192, h = 120;
  PaintSunset(A, w, h);
  PaintSea(B, w, h);
  PaintRoundMap(Map, w, h);
}

std::string FrameName(int Index) {
  char name[32];
  std::snprintf(name, sizeof name, "frame%03d.png", Index);
  return name;
}

// --frames writes frame000.png, frame001.png, ... into the folder: refused when an input is
// such a file in that folder (the same folder by any path).
void CheckFramesFolder(const std::filesystem::path& Dir) {
  for (const std::string& input : GInputs) {
    const std::filesystem::path in = input;
    const std::string name = in.filename().string();
    const bool frameName = name.size() > 9 && name.compare(0, 5, "frame") == 0 &&
                           name.compare(name.size() - 4, 4, ".png") == 0 &&
                           name.find_first_not_of("0123456789", 5) == name.size() - 4;
    std::error_code ec;
    std::filesystem::path parent = in.parent_path().empty() ? "." : in.parent_path();
    if (frameName && std::filesystem::equivalent(parent, Dir, ec) && !ec)
      Fail("--frames: the folder \"" + Dir.string() + "\" holds the input \"" + input +
           "\", which a frame would overwrite");
  }
}

struct Options {
  std::map<std::string, std::string> Values;
  bool Has(const std::string& Key) const { return Values.count(Key) != 0; }
  const std::string& Get(const std::string& Key) const { return Values.at(Key); }
};

Options ParseArguments(int argc, char** argv) {
  static const char* const kWithValue[] = {
      "--effect",   "--from",  "--to",      "--time",    "--resolution", "--tiles",
      "--rotation", "--map",   "--seed",    "--percent", "-o",           "--apng",
      "--frames",   "--sheet", "--gallery", "--easing",  "--webp"};
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--list" || a == "--help" || a == "-h" || a == "--reverse") {
      if (a == "--reverse" && o.Has(a)) Fail(a + " is given twice");
      o.Values[a] = "";
      continue;
    }
    bool known = std::find_if(std::begin(kWithValue), std::end(kWithValue),
                              [&](const char* k) { return a == k; }) != std::end(kWithValue);
    if (!known) Fail("unknown option \"" + a + "\" (see --help)");
    if (i + 1 >= argc) Fail(a + " needs a value");
    if (o.Has(a)) Fail(a + " is given twice");
    o.Values[a] = argv[++i];
  }
  return o;
}

// A curve by its name, with or without the "lxe" prefix, in any case.
TlxEasing ParseEasing(const std::string& Text) {
  static const char* const kNames[] = {"Linear",  "InQuad",   "OutQuad",    "InOutQuad",
                                       "InCubic", "OutCubic", "InOutCubic", "InOutSine",
                                       "OutBack", "OutBounce"};
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  std::string name = lower(Text);
  if (name.size() > 3 && name.compare(0, 3, "lxe") == 0) name.erase(0, 3);
  std::string all;
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    if (name == lower(kNames[i])) return static_cast<TlxEasing>(i);
    all += (i ? ", " : "") + std::string(kNames[i]);
  }
  Fail("--easing: unknown curve \"" + Text + "\" (one of " + all + ")");
}

void ConfigureAnimation(const Options& O, TlxAnimationRec& A) {
  // The ranges the settings publish; the setters would clamp silently, the tool refuses.
  if (O.Has("--time"))
    A.SetTime(static_cast<int>(ParseInteger("--time", O.Get("--time"), 50, 9000)));
  if (O.Has("--resolution"))
    A.SetResolution(static_cast<int>(ParseInteger("--resolution", O.Get("--resolution"), 1, 10)));
  if (O.Has("--tiles"))
    A.SetTileCount(static_cast<int>(ParseInteger("--tiles", O.Get("--tiles"), 1, 20)));
  if (O.Has("--rotation")) {
    long long r = ParseInteger("--rotation", O.Get("--rotation"), 0, 270);
    if (r % 90 != 0) Fail("--rotation: " + O.Get("--rotation") + " is not 0, 90, 180 or 270");
    A.SetRotation(static_cast<TlxRotation>(r / 90));
  }
  if (O.Has("--easing")) A.SetEasing(ParseEasing(O.Get("--easing")));
  if (O.Has("--reverse")) A.SetReverse(true);
}

int RunGallery(const Options& O) {
  TlxBitmap defaultA, defaultB;
  TBitmap defaultMap;
  PaintGalleryPictures(defaultA, defaultB, defaultMap);
  std::unique_ptr<TlxBitmap> a, b;
  if (O.Has("--from") != O.Has("--to")) Fail("--gallery: give both --from and --to, or neither");
  if (O.Has("--from")) {
    a = LoadPicture("--from", O.Get("--from"));
    b = LoadPicture("--to", O.Get("--to"));
    if (a->Width() != b->Width() || a->Height() != b->Height())
      Fail("--from and --to must have the same size");
  }
  TlxBitmap* src = a ? a.get() : &defaultA;
  TlxBitmap* dst = b ? b.get() : &defaultB;
  std::unique_ptr<TBitmap> map = O.Has("--map") ? LoadMap(O.Get("--map")) : nullptr;

  const std::vector<std::string>& names = EffectNames();
  const int percents[3] = {25, 50, 75};
  std::vector<std::string> labels(names.begin() + 1, names.end());  // all but random selection
  // Three effects to a row, each as three frames side by side.
  Sheet sheet("--gallery", src->Width(), src->Height(), 9, static_cast<int>(labels.size()) * 3);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    TlxAnimationRec animation;
    animation.SetEffect(labels[i]);
    animation.SetBitmap(map ? map.get() : &defaultMap);
    TlxBitmap dest;
    dest.Assign(dst);
    SlotFrames frames(src, &dest, &animation);
    for (int k = 0; k < 3; ++k) sheet.Put(static_cast<int>(i) * 3 + k, frames.Compose(percents[k]));
  }
  WriteOutput("--gallery", EncodePng(sheet.Surface(), true), O.Get("--gallery"));
  std::printf(
      "%s: %zu effects at 25, 50 and 75 percent, three to a row, in --list order without the "
      "random selection\n",
      O.Get("--gallery").c_str(), labels.size());
  return 0;
}

int Run(int argc, char** argv) {
  // The library's start-up first (the engine seeds the generator there; the tool seeds after).
  Initialize();
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("lumivex-render %s\n", LX_VERSION);
    return 0;
  }
  Options o = ParseArguments(argc, argv);
  if (o.Has("--help") || o.Has("-h") || argc == 1) {
    std::fputs(kUsage, argc == 1 ? stderr : stdout);
    return argc == 1 ? 2 : 0;
  }
  if (o.Has("--list")) {
    if (o.Values.size() != 1) Fail("--list takes no other options");
    for (const std::string& name : EffectNames()) std::printf("%s\n", name.c_str());
    return 0;
  }
  for (const char* input : {"--from", "--to", "--map"})
    if (o.Has(input)) GInputs.push_back(o.Get(input));
  // Refused before any work; each write checks again.
  for (const char* output : {"-o", "--sheet", "--apng", "--webp", "--gallery"})
    if (o.Has(output)) CheckNotAnInput(output, o.Get(output));
  if (o.Has("--frames")) CheckFramesFolder(o.Get("--frames"));
  // Frames come from the engine's own timer; on the virtual clock they do not depend on how
  // fast this machine is.
  UseVirtualClock(true);
  if (o.Has("--gallery")) return RunGallery(o);

  int outputs =
      o.Has("--percent") + o.Has("--apng") + o.Has("--webp") + o.Has("--frames") + o.Has("--sheet");
  if (outputs != 1) Fail("give exactly one of --percent, --apng, --webp, --frames and --sheet");
  if (o.Has("--percent") != o.Has("-o")) Fail("--percent and -o go together");
  if (!o.Has("--effect")) Fail("--effect LABEL is missing");
  if (!o.Has("--from") || !o.Has("--to")) Fail("--from and --to are both needed");

  std::optional<std::uint32_t> seed;
  if (o.Has("--seed"))
    seed = static_cast<std::uint32_t>(ParseInteger("--seed", o.Get("--seed"), 0, UINT32_MAX));
  std::optional<int> percent;
  if (o.Has("--percent"))
    percent = static_cast<int>(ParseInteger("--percent", o.Get("--percent"), 0, 100));

  TlxAnimationRec animation;
  ConfigureAnimation(o, animation);
  animation.SetEffect(ResolveLabel(o.Get("--effect"), seed));
  if (animation.Effect() == BitmapEffectLabel) {
    if (!o.Has("--map"))
      Fail("--effect \"" + std::string(BitmapEffectLabel) + "\" needs --map MAP");
    animation.SetBitmap(LoadMap(o.Get("--map")).get());
  } else if (o.Has("--map")) {
    Fail("--map is used only by \"" + std::string(BitmapEffectLabel) + "\"");
  }

  std::unique_ptr<TlxBitmap> source = LoadPicture("--from", o.Get("--from"));
  std::unique_ptr<TlxBitmap> dest = LoadPicture("--to", o.Get("--to"));
  if (source->Width() != dest->Width() || source->Height() != dest->Height())
    Fail("--from is " + std::to_string(source->Width()) + " x " + std::to_string(source->Height()) +
         " but --to is " + std::to_string(dest->Width()) + " x " + std::to_string(dest->Height()) +
         ": they must have the same size");

  if (percent) {
    SlotFrames frames(source.get(), dest.get(), &animation);
    WriteOutput("-o", EncodePng(frames.Compose(*percent), true), o.Get("-o"));
    return 0;
  }
  if (o.Has("--sheet")) {
    Sheet sheet("--sheet", source->Width(), source->Height(), 4, 11);
    SlotFrames frames(source.get(), dest.get(), &animation);
    for (int k = 0; k <= 10; ++k) sheet.Put(k, frames.Compose(k * 10));
    WriteOutput("--sheet", EncodePng(sheet.Surface(), true), o.Get("--sheet"));
    return 0;
  }
  if (o.Has("--apng")) {
    TlxApngWriter writer(source->Width(), source->Height());
    PlayFrames(source.get(), dest.get(), &animation,
               [&](const TlxBitmap& frame) { writer.AddFrame(frame, 20, true); });
    WriteOutput("--apng", writer.Encode(), o.Get("--apng"));
    std::printf("%s: %d frames\n", o.Get("--apng").c_str(), writer.FrameCount());
    return 0;
  }
  if (o.Has("--webp")) {
    TlxWebpAnimWriter writer(source->Width(), source->Height());
    PlayFrames(source.get(), dest.get(), &animation,
               [&](const TlxBitmap& frame) { writer.AddFrame(frame, 20); });
    WriteOutput("--webp", writer.Encode(), o.Get("--webp"));
    std::printf("%s: %d frames\n", o.Get("--webp").c_str(), writer.FrameCount());
    return 0;
  }
  const std::filesystem::path dir = o.Get("--frames");
  std::error_code ec;
  const bool existed = std::filesystem::exists(dir, ec);
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir))
    Fail("--frames: cannot create folder \"" + dir.string() + "\"");
  // A run that fails leaves no frames of its own behind (nor the folder it made).
  std::vector<std::filesystem::path> written;
  int n = 0;
  try {
    PlayFrames(source.get(), dest.get(), &animation, [&](const TlxBitmap& frame) {
      const std::filesystem::path name = dir / FrameName(n++);
      WriteOutput("--frames", EncodePng(frame, true), name.string());
      written.push_back(name);
    });
  } catch (...) {
    for (const std::filesystem::path& f : written) std::filesystem::remove(f, ec);
    if (!existed) std::filesystem::remove(dir, ec);
    throw;
  }
  std::printf("%s: %d frames\n", dir.string().c_str(), n);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit then fails the write (EFBIG), which is reported, instead of killing the
  // program halfway through a file.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return Run(argc, argv);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "lumivex-render: %s\n", e.Message.c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumivex-render: %s\n", e.what());
    return 2;
  }
}
