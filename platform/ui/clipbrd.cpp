#include "platform/ui/clipbrd.h"

namespace lx {

void TClipboard::SetAsText(const std::string& Value) {
  FText = Value;
  FHasText = true;
}

void TClipboard::Clear() {
  FText.clear();
  FHasText = false;
}

TClipboard* Clipboard() {
  static TClipboard Instance;
  return &Instance;
}

}  // namespace lx
