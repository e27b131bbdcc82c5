// A program of our users' kind, built only against the installed package: loads two pictures,
// plays a transition between them on the headless back end and writes the frame shown halfway.
//
//   lumivex-consumer FROM TO OUT.png [EFFECT]
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <lumivex/engine/lx_effect.h>
#include <lumivex/platform/backends/headless/headless.h>
#include <lumivex/platform/graphics/graphics.h>
#include <lumivex/platform/ui/application.h>
#include <lumivex/platform/ui/messages.h>
#include <lumivex/raster/lx_apng.h>
#include <lumivex/raster/lx_bitmap.h>
#include <lumivex/startup/lx_startup.h>

namespace {

// Draws the picture in FileName onto an opaque surface of the given size (its own size when
// Width is 0), so that two pictures of different sizes can meet in one transition.
std::unique_ptr<lx::TlxBitmap> Load(const std::string& FileName, int Width, int Height) {
  lx::TPicture picture;
  picture.LoadFromFile(FileName);
  if (!picture.Graphic() || picture.Graphic()->Empty())
    throw std::runtime_error("\"" + FileName + "\" holds no picture");
  if (Width == 0) {
    Width = picture.Width();
    Height = picture.Height();
  }
  lx::TBitmap canvas;
  canvas.SetPixelFormat(lx::pf32bit);
  canvas.SetSize(Width, Height);
  canvas.Canvas()->StretchDraw(lx::Rect(0, 0, Width, Height), picture.Graphic());
  auto surface = std::make_unique<lx::TlxBitmap>();
  surface->Assign(&canvas);
  surface->SetAlpha(255);
  surface->SetAlphaBlend(false);
  return surface;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: %s FROM TO OUT.png [EFFECT]\n", argv[0]);
    return 2;
  }
  try {
    lx::Initialize();
    lx::headless::Start();
    std::unique_ptr<lx::TlxBitmap> from = Load(argv[1], 0, 0);
    std::unique_ptr<lx::TlxBitmap> to = Load(argv[2], from->Width(), from->Height());

    lx::TlxAnimationRec animation;
    if (argc == 5) animation.SetEffect(argv[4]);
    lx::TlxBitmap screen;
    screen.SetSize(from->Width(), from->Height());
    const int slot =
        lx::StartMultiAnimation(screen.Canvas(), 0, 0, from.get(), to.get(), &animation, -1);
    if (slot < 0) throw std::runtime_error("the transition did not start");
    // The engine's timer runs on the headless back end's virtual clock: every wait returns at
    // once with the next tick. Every frame shown is kept; the middle one is written.
    std::vector<std::unique_ptr<lx::TlxBitmap>> frames;
    while (lx::IsMultiAnimationActive(slot)) {
      lx::WaitMessage();
      lx::Application->ProcessMessages();
      frames.push_back(std::make_unique<lx::TlxBitmap>());
      frames.back()->Assign(&screen);
    }
    if (frames.empty()) throw std::runtime_error("the transition showed no frame");
    const lx::TlxBitmap& halfway = *frames[frames.size() / 2];
    lx::SavePngFile(halfway, argv[3], true);
    std::printf("%s: frame %zu of %zu (%s), %d x %d\n", argv[3], frames.size() / 2 + 1,
                frames.size(), animation.Effect().c_str(), halfway.Width(), halfway.Height());
    lx::Finalize();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
}
