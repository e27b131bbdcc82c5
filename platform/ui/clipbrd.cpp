/*
 * Keeps a cached text for one selection (0 the clipboard, 1 the primary selection) and sends each
 * change to the back-end hooks. Each read first refreshes the cache from the back end; when no
 * back end answers, the cache keeps what the program last set.
 */
#include "platform/ui/clipbrd.h"

#include "platform/ui/backend_hooks.h"

namespace lx {

bool TClipboard::Fetch() const {
  std::string Text;
  bool Has = false;
  if (!BackendHooks().GetSelectionText(FWhich, Text, Has)) return false;
  // When the back end answers false, this line is not reached and the cached text stays as it was.
  FText = Has ? std::move(Text) : std::string();
  FHasText = Has;
  return true;
}

const std::string& TClipboard::AsText() const {
  Fetch();
  return FText;
}

bool TClipboard::HasText() const {
  Fetch();
  return FHasText;
}

void TClipboard::SetAsText(const std::string& Value) {
  FText = Value;
  FHasText = true;
  BackendHooks().SetSelectionText(FWhich, &FText);
}

void TClipboard::Clear() {
  FText.clear();
  FHasText = false;
  BackendHooks().SetSelectionText(FWhich, nullptr);
}

TClipboard* Clipboard() {
  static TClipboard Instance(0);
  return &Instance;
}

TClipboard* PrimarySelection() {
  static TClipboard Instance(1);
  return &Instance;
}

}  // namespace lx
