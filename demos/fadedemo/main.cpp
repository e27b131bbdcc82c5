// Plays a "Fade" transition between two generated pictures on the headless screen and writes
// every frame the screen showed as a PNG file.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/lx_effect.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/messages.h"
#include "raster/lx_apng.h"
#include "raster/lx_bitmap.h"

using namespace lx;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 300;

TlxColor Rgb(double r, double g, double b) {
  auto c = [](double v) { return static_cast<TlxColor>(std::lround(std::fmin(255, std::fmax(0, v)))); };
  return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}

// Sunset: a warm vertical gradient with a low sun.
void PaintSunset(TlxBitmap& B) {
  for (int y = 0; y < B.Height(); ++y) {
    double t = static_cast<double>(y) / B.Height();
    for (int x = 0; x < B.Width(); ++x) {
      double dx = x - B.Width() * 0.5, dy = y - B.Height() * 0.62;
      double sun = std::exp(-(dx * dx + dy * dy) / 1800.0);
      B.SetPixel(x, y, Rgb(250 - 60 * t + 5 * sun, 120 + 60 * t + 120 * sun, 70 + 90 * t + 60 * sun));
    }
  }
}

// Sea: a cool gradient with soft waves.
void PaintSea(TlxBitmap& B) {
  for (int y = 0; y < B.Height(); ++y) {
    double t = static_cast<double>(y) / B.Height();
    for (int x = 0; x < B.Width(); ++x) {
      double wave = 0.5 + 0.5 * std::sin(x * 0.05 + std::sin(y * 0.07) * 3.0 + y * 0.02);
      B.SetPixel(x, y, Rgb(20 + 40 * t + 30 * wave, 90 + 70 * t + 40 * wave, 160 + 60 * t + 30 * wave));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string outDir = argc > 1 ? argv[1] : "out/fade";
  try {
    std::filesystem::create_directories(outDir);
    // The headless back end runs on the virtual clock: waiting moves time to the next tick.
    UseVirtualClock(true);

    TlxBitmap source, dest, screen;
    source.SetSize(kWidth, kHeight);
    dest.SetSize(kWidth, kHeight);
    screen.SetSize(kWidth, kHeight);
    PaintSunset(source);
    PaintSea(dest);
    source.Draw(&screen, 0, 0);

    TlxAnimationRec animation;
    animation.SetEffect("[ FADE ] - Fade");
    animation.SetTime(400);

    int frame = 0;
    auto save = [&]() {
      char name[32];
      std::snprintf(name, sizeof name, "frame%03d.png", frame++);
      SavePngFile(screen, (std::filesystem::path(outDir) / name).string(), true);
    };
    save();  // what the screen showed before the transition
    int slot = StartMultiAnimation(screen.Canvas(), 0, 0, &source, &dest, &animation, -1);
    if (slot < 0 || !IsMultiAnimationActive(slot)) {
      std::fprintf(stderr, "fadedemo: the transition did not start\n");
      return 1;
    }
    while (IsMultiAnimationActive(slot)) {
      WaitMessage();
      Application->ProcessMessages();
      save();
    }
    std::printf("fadedemo: wrote %d frames of \"[ FADE ] - Fade\" (%d x %d) to %s\n", frame,
                kWidth, kHeight, std::filesystem::absolute(outDir).string().c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fadedemo: %s\n", e.what());
    return 1;
  }
}
