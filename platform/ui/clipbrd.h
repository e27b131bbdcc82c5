// The clipboard: text that edits and memos cut, copy and paste. On a display with selections
// (X11) it is the display's, shared with other programs; otherwise the program's own.
#pragma once

#include <string>

namespace lx {

class TClipboard {
 public:
  // Which: 0 for the clipboard, 1 for the primary selection.
  explicit TClipboard(int Which = 0) : FWhich(Which) {}
  // The text now on the clipboard (read from its owner on a shared display).
  const std::string& AsText() const;
  void SetAsText(const std::string& Value);
  bool HasText() const;
  void Clear();

 private:
  // Reads the display's selection into FText/FHasText; false when there is none to read.
  bool Fetch() const;

  int FWhich = 0;
  mutable std::string FText;
  mutable bool FHasText = false;
};

// The one clipboard of the program.
TClipboard* Clipboard();
// The primary selection: what was last selected, pasted into edits by the middle button.
TClipboard* PrimarySelection();

}  // namespace lx
