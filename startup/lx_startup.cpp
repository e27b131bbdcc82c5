// The one start-up of the library.
//
// A module that offers something to the registries (classes and their published properties,
// picture formats, effects, grabbers) has a plain Register function that does its registering
// once, without a guard and without calling other modules' Register functions. This file is the
// only place that calls them: add one line to kSteps below, at the place its dependencies put
// it (after everything it looks up or derives from).
#include "startup/lx_startup.h"

#include <cstddef>

#include "animation/lx_ani.h"
#include "animation/lx_anidesignerform.h"
#include "animation/lx_form.h"
#include "capture/lx_freeze.h"
#include "capture/lx_grabclass.h"
#include "controls/lx_image.h"
#include "controls/lx_labels.h"
#include "controls/lx_pageviewer.h"
#include "controls/lx_panel.h"
#include "controls/lx_pngbutton.h"
#include "controls/lx_pngimagepanel.h"
#include "controls/lx_pngimageview.h"
#include "controls/lx_pngglyphmask.h"
#include "controls/lx_splashform.h"
#include "controls/lx_toolbar.h"
#include "engine/lx_effect.h"
#include "imagelists/lx_imagelist.h"
#include "imagelists/lx_pngimagelist.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/graphics_registrations.h"
#include "platform/graphics/imglist.h"
#include "platform/graphics/jpeg.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/label.h"
#include "platform/ui/listctrls.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/timer.h"
#include "raster/lx_bitmaplink.h"
#include "raster/lx_glowtext.h"
#include "raster/lx_pcximage.h"
#include "raster/lx_pixel_ops.h"
#include "raster/lx_pngimage.h"
#include "raster/lx_winapi.h"

namespace lx {

namespace {

// One step of the start-up: Start runs in Initialize, Stop (if any) in Finalize.
struct TStartupStep {
  void (*Start)();
  void (*Stop)();
};

// In dependency order; Finalize walks it backwards.
constexpr TStartupStep kSteps[] = {
    // Raster core: the optional platform services, then the pixel-line operators.
    {&ProbePlatformServices, nullptr},
    {&SelectPixelOperators, nullptr},
    // Platform: object model, painting classes and the JPEG format, then the UI classes.
    {&RegisterPlatformProperties, nullptr},
    {&RegisterGraphicsProperties, nullptr},
    {&RegisterImageListBaseClasses, nullptr},
    {&RegisterJPEGImageFileFormat, nullptr},
    {&RegisterTimerClass, nullptr},
    {&RegisterControlClasses, nullptr},
    {&RegisterStdControlClasses, nullptr},
    {&RegisterLabelClass, nullptr},
    {&RegisterListControlClasses, nullptr},
    {&RegisterPageControlClasses, nullptr},
    {&RegisterExtControlClasses, nullptr},
    {&RegisterDialogClasses, nullptr},
    // Raster core: the PNG picture class joins the platform's picture formats.
    {&RegisterPngImageFileFormat, nullptr},
    // Raster core: PCX pictures join them too.
    {&RegisterPcxImageFileFormat, nullptr},
    // Raster core: the streamed properties of bitmap links.
    {&RegisterBitmapLinkProperties, nullptr},
    // Raster core: the button layouts of the glyph-and-caption helpers.
    {&RegisterGlowTextTypes, nullptr},
    // Engine: TlxAnimationRec, the generator, slots, timer, the sixty effects, the labels.
    {&StartEffectEngine, &StopEffectEngine},
    // Animation components.
    {&RegisterAnimationClasses, nullptr},
    {&RegisterFormAnimationClasses, nullptr},
    {&RegisterAnimationDesigner, nullptr},
    // Capture: the standard windowed-control grabber.
    {&RegisterStandardGrabbers, nullptr},
    // Freeze overlays: the list of frozen controls.
    {&StartFreezeList, &StopFreezeList},
    // Image lists.
    {&RegisterImageListClasses, nullptr},
    {&RegisterPngImageListClasses, nullptr},
    // Controls: the PNG-list lookup of the glyph helpers first, then the control classes.
    {&RegisterPngListGlyphMasks, nullptr},
    {&RegisterPanelClasses, nullptr},
    {&RegisterPageViewerClasses, nullptr},
    {&RegisterLxLabelClasses, nullptr},
    {&RegisterPngButton, nullptr},
    {&RegisterToolBar, nullptr},
    {&RegisterPngImageView, nullptr},
    {&RegisterPngImagePanel, nullptr},
    {&RegisterImageControl, nullptr},
    {&RegisterLayeredSplashForm, nullptr},
};

enum TState { stNotStarted, stStarted, stFinished };
// Set before the steps run, so that a lookup made by a step returns at once (it sees what the
// steps before it registered).
TState GState = stNotStarted;

}  // namespace

void Initialize() {
  if (GState != stNotStarted) return;
  GState = stStarted;
  for (const TStartupStep& Step : kSteps) Step.Start();
}

void Finalize() {
  if (GState != stStarted) return;
  GState = stFinished;
  for (std::size_t I = std::size(kSteps); I-- > 0;) {
    if (kSteps[I].Stop != nullptr) kSteps[I].Stop();
  }
}

bool Initialized() { return GState == stStarted; }

}  // namespace lx
