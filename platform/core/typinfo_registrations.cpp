// Published properties of the object model's own classes.
#include "platform/core/typinfo.h"

namespace lx {

void RegisterPlatformProperties() {
  // The name is written in the object's header, never as a property.
  Published<TComponent>("TComponent")
      .String("Name", &TComponent::Name, &TComponent::SetName)
      .Stored(false)
      .Integer("Tag", &TComponent::Tag, &TComponent::SetTag, 0);
}

}  // namespace lx
