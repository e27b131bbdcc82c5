// The clipboard of the program: text that edits and memos cut, copy and paste among themselves.
#pragma once

#include <string>

namespace lx {

// Holds the text that edits and memos cut, copy and paste; one instance, from Clipboard().
class TClipboard {
 public:
  // The text on the clipboard; empty when there is none.
  const std::string& AsText() const { return FText; }
  // Puts text on the clipboard (an empty text still counts as text).
  void SetAsText(const std::string& Value);
  // Whether text was put on the clipboard since it was last cleared.
  bool HasText() const { return FHasText; }
  // Empties the clipboard.
  void Clear();

 private:
  std::string FText;
  bool FHasText = false;
};

// The one clipboard of the program.
TClipboard* Clipboard();

}  // namespace lx
