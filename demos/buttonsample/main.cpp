// The button sample: an icon bar with glow and reflections, and a PNG button, with pictures
// computed by the program itself. With a display (X11) it runs until the form is closed; without
// one it works the controls on the headless screen and saves two pictures: the bar with the
// mouse over its third item (toolbar.png) and the button normal, hot and pressed
// (pngbuttons.png), into the given folder (the current one by default).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "demos/common/usage.h"
#include "controls/lx_pngbutton.h"
#include "controls/lx_toolbar.h"
#include "demos/buttonsample/sample_icons.h"
#include "imagelists/lx_pngimagelist.h"
#include "platform/backends/backend.h"
#include "platform/backends/headless/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "raster/lx_apng.h"

using namespace lx;
using sample::TRgb;

namespace {

// The part R (screen coordinates) of the headless screen.
void CopyScreen(const TRect& R, TlxBitmap& Into, int X, int Y) {
  TlxBitmap Shot;
  headless::ScreenShot(Shot);
  Shot.Draw(&Into, X, Y, R);
}

}  // namespace

// The usage --help prints.
constexpr const char* kUsage =
    "Usage: buttonsample [DIR]\n"
    "  With a display: shows the icon bar and the PNG button until the form is closed.\n"
    "  Without one: works the controls on the headless screen and saves toolbar.png and\n"
    "  pngbuttons.png into DIR (the current folder by default).\n"
    "  --help  prints this text.\n";

int main(int argc, char** argv) {
  lx::demos::CheckArguments(argc, argv, kUsage);
  const std::filesystem::path Dir = argc > 1 ? argv[1] : ".";
  try {
    const bool Live = StartBackend() == bkX11;
    if (!Live) headless::Start(760, 360);

    auto Form = std::make_unique<TForm>();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 760, 360);
    Form->SetColor(static_cast<TColor>(0x302820));

    auto* Icons = new TlxPngImageList(Form.get());
    Icons->SetPngWidth(48);
    Icons->SetPngHeight(48);
    const TRgb Tops[] = {
        {90, 200, 120}, {80, 150, 250}, {250, 170, 60}, {220, 90, 200}, {250, 90, 90}};
    const TRgb Bottoms[] = {
        {20, 120, 60}, {20, 60, 170}, {200, 90, 10}, {120, 30, 130}, {160, 20, 30}};
    const TColor Glows[] = {clLime, clAqua, clYellow, clFuchsia, static_cast<TColor>(0x4060FF)};
    for (int i = 0; i < 5; ++i) {
      TlxPngImage Png;
      sample::RenderIcon(Png, 48, i, Tops[i], Bottoms[i]);
      Icons->PngImages()->Add()->SetPngImage(&Png);
    }

    auto* Bar = new TlxToolBarEx(Form.get());
    Bar->SetParent(Form.get());
    Bar->SetBounds(20, 20, 520, 84);
    Bar->SetColor(static_cast<TColor>(0x4A3A2C));
    Bar->SetItemSpacing(30);
    Bar->SetImages(Icons);
    Bar->SetAutoSize(true);
    const char* Hints[] = {"Play", "Add", "Record", "Levels", "Favourite"};
    for (int i = 0; i < 5; ++i) {
      TlxToolBarExItem* Item = Bar->Items()->Add();
      Item->SetImageIndex(i);
      Item->SetGlowColor(Glows[i]);
      Item->SetHint(Hints[i]);
    }
    Bar->SetShowItemHints(true);

    auto* Faces = new TlxPngImageStorage(Form.get());
    const TRgb FaceTop[] = {{70, 120, 220}, {100, 160, 250}, {30, 70, 160}};
    const TRgb FaceBottom[] = {{30, 60, 150}, {50, 100, 210}, {40, 90, 190}};
    for (int i = 0; i < 3; ++i) {
      TlxPngImage Png;
      sample::RenderFace(Png, 140, 44, FaceTop[i], FaceBottom[i], i == 2 ? 0.06 : 0.02);
      Faces->PngImages()->Add()->SetPngImage(&Png);
    }
    auto* Button = new TlxPngXButton(Form.get());
    Button->SetParent(Form.get());
    Button->SetPngImageStorage(Faces);
    Button->SetImageNormalIndex(0);
    Button->SetImageHotIndex(1);
    Button->SetImageDonwIndex(2);
    Button->SetBounds(40, 200, 140, 44);
    Button->Loaded();  // sizes the button to its picture, as after reading form data
    Button->SetCaption("Continue");
    Button->Font()->SetName("Tahoma");
    Button->Font()->SetHeight(-16);
    Button->Font()->SetStyle(fsBold);
    Button->Font()->SetColor(static_cast<TColor>(0xF0E0D0));
    Button->SetActiveFontColor(clWhite);
    Button->SetDownFontColor(static_cast<TColor>(0x40FFFF));

    if (Live) {
      Form->SetBorderStyle(bsSingle);  // a frame to close it by
      Form->SetCaption("Button sample");
      Form->ShowModal();
      return 0;
    }
    Form->Show();
    Application->ProcessMessages();

    // The bar with the mouse over its third item (index 2): the hint opens below it.
    const TRect Item2 = Bar->Items()->Items(2)->ItemRect;
    const TPoint Over = Bar->ClientToScreen({Item2.Left + 24, Item2.Top + 24});
    headless::MouseMove(Over.X, Over.Y);
    Application->ProcessMessages();
    const TPoint BarAt = Bar->ClientToScreen({0, 0});
    TlxBitmap BarShot;
    BarShot.SetSize(Bar->Width() + 40, Bar->Height() + 70);
    CopyScreen(TRect{BarAt.X - 20, BarAt.Y - 20, BarAt.X + Bar->Width() + 20,
                     BarAt.Y + Bar->Height() + 50},
               BarShot, 0, 0);
    const std::string BarFile = (Dir / "toolbar.png").string();
    SavePngFile(BarShot, BarFile, true);

    // The button normal, hot and pressed, side by side.
    const TPoint B = Button->ClientToScreen({0, 0});
    const int W = Button->Width(), H = Button->Height(), Pad = 16;
    TlxBitmap Row;
    Row.SetSize(3 * (W + 2 * Pad), H + 2 * Pad);
    const TRect Around{B.X - Pad, B.Y - Pad, B.X + W + Pad, B.Y + H + Pad};
    headless::MouseMove(600, 300);
    Application->ProcessMessages();
    CopyScreen(Around, Row, 0, 0);
    headless::MouseMove(B.X + W / 2, B.Y + H / 2);
    Application->ProcessMessages();
    CopyScreen(Around, Row, W + 2 * Pad, 0);
    headless::MouseDown(B.X + W / 2, B.Y + H / 2);
    Application->ProcessMessages();
    CopyScreen(Around, Row, 2 * (W + 2 * Pad), 0);
    headless::MouseUp(B.X + W / 2, B.Y + H / 2);
    Application->ProcessMessages();
    const std::string RowFile = (Dir / "pngbuttons.png").string();
    SavePngFile(Row, RowFile, true);

    std::printf("buttonsample: wrote %s and %s\n",
                std::filesystem::absolute(BarFile).string().c_str(),
                std::filesystem::absolute(RowFile).string().c_str());
    return 0;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "buttonsample: %s\n", E.what());
    return 1;
  }
}
