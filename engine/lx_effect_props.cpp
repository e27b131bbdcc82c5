// Published properties of TlxAnimationRec, as form data streams them.
#include "engine/lx_effect_props.h"

#include "engine/lx_effect.h"
#include "platform/core/typinfo.h"

namespace lx {

void RegisterAnimationRecProperties() {
  const TEnumInfo& Rotations =
      EnumType("TlxRotation", {"krNone", "krRotate90", "krRotate180", "krRotate270"});
  const TEnumInfo& Easings = EnumType(
      "TlxEasing", {"lxeLinear", "lxeInQuad", "lxeOutQuad", "lxeInOutQuad", "lxeInCubic",
                    "lxeOutCubic", "lxeInOutCubic", "lxeInOutSine", "lxeOutBack", "lxeOutBounce"});
  // Effect has no default specifier: any label that is not empty is written, the initial
  // "[ RANDOM ] - Random selection" too.
  Published<TlxAnimationRec>("TlxAnimationRec")
      .Parent("TComponent")
      .Object("Bitmap", &TlxAnimationRec::Bitmap, &TlxAnimationRec::SetBitmap)
      .String("Effect", &TlxAnimationRec::Effect, &TlxAnimationRec::SetEffect)
      .Boolean("Enabled", &TlxAnimationRec::Enabled, &TlxAnimationRec::SetEnabled, false)
      .Integer("Resolution", &TlxAnimationRec::Resolution, &TlxAnimationRec::SetResolution, 1)
      .Enum("Rotation", &TlxAnimationRec::Rotation, &TlxAnimationRec::SetRotation, Rotations,
            krNone)
      .Integer("TileCount", &TlxAnimationRec::TileCount, &TlxAnimationRec::SetTileCount, 1)
      .Integer("Time", &TlxAnimationRec::Time, &TlxAnimationRec::SetTime, 400)
      .Enum("Easing", &TlxAnimationRec::Easing, &TlxAnimationRec::SetEasing, Easings, lxeLinear)
      .Boolean("Reverse", &TlxAnimationRec::Reverse, &TlxAnimationRec::SetReverse, false);
}

}  // namespace lx
