// Published properties of the platform classes that exist so far.
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/graphics_registrations.h"
#include "platform/ui/timer.h"

namespace lx {

void RegisterPlatformProperties() {
  static bool Done = false;
  if (Done) return;
  Done = true;

  // The name is written in the object's header, never as a property.
  Published<TComponent>("TComponent")
      .String("Name", &TComponent::Name, &TComponent::SetName)
      .Stored(false)
      .Integer("Tag", &TComponent::Tag, &TComponent::SetTag, 0);

  Published<TTimer>("TTimer")
      .Parent("TComponent")
      .Boolean("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true)
      .Integer("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000)
      .Event("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
  // Form data creates timers by class name; registering twice is harmless.
  RegisterClass<TTimer>("TTimer");

  // Fonts, pens, brushes and picture data.
  RegisterGraphicsProperties();
}

}  // namespace lx
