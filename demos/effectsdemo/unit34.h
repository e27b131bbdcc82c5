// The two small frames embedded in page 4 of effectsdemo: TFrame3 (green, an edit, a scroll
// bar and a check box) and TFrame4 (purple, a circle, a group box and a panel). Each reads its
// own form data; the instances on the page override positions and captions.
#pragma once

#include "platform/ui/forms.h"

namespace lx::effectsdemo {

class TFrame3 : public TFrame {
 public:
  LX_CLASS(TFrame3)
  explicit TFrame3(TComponent* AOwner = nullptr);
};

class TFrame4 : public TFrame {
 public:
  LX_CLASS(TFrame4)
  explicit TFrame4(TComponent* AOwner = nullptr);
};

// Publishes both frame classes and links their form data as resources.
void RegisterFrames();

}  // namespace lx::effectsdemo
