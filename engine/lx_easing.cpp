// The easing curves: how the elapsed fraction of a transition's time becomes its progress.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/lx_effect.h"

namespace lx {

double EaseFraction(TlxEasing Easing, double Fraction) {
  const double X = std::clamp(Fraction, 0.0, 1.0);
  switch (Easing) {
    case lxeLinear: return X;
    case lxeInQuad: return X * X;
    case lxeOutQuad: return 1.0 - (1.0 - X) * (1.0 - X);
    case lxeInOutQuad: return X < 0.5 ? 2.0 * X * X : 1.0 - 2.0 * (1.0 - X) * (1.0 - X);
    case lxeInCubic: return X * X * X;
    case lxeOutCubic: return 1.0 - (1.0 - X) * (1.0 - X) * (1.0 - X);
    case lxeInOutCubic:
      return X < 0.5 ? 4.0 * X * X * X : 1.0 - 4.0 * (1.0 - X) * (1.0 - X) * (1.0 - X);
    case lxeInOutSine: return (1.0 - std::cos(std::numbers::pi * X)) / 2.0;
    case lxeOutBack: {
      // Runs about 10 % past the end before it settles.
      const double C1 = 1.70158, C3 = C1 + 1.0, Y = X - 1.0;
      return 1.0 + C3 * Y * Y * Y + C1 * Y * Y;
    }
    case lxeOutBounce: {
      // Four parabolic arcs of falling height, the last ending at 1.
      const double N = 7.5625, D = 2.75;
      double Y = X;
      if (Y < 1.0 / D) return N * Y * Y;
      if (Y < 2.0 / D) {
        Y -= 1.5 / D;
        return N * Y * Y + 0.75;
      }
      if (Y < 2.5 / D) {
        Y -= 2.25 / D;
        return N * Y * Y + 0.9375;
      }
      Y -= 2.625 / D;
      return N * Y * Y + 0.984375;
    }
  }
  return X;  // a value outside the enumeration (from a cast) plays linearly
}

}  // namespace lx
