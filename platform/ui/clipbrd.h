// The clipboard: text that edits and memos cut, copy and paste. On a display with selections
// (X11) it is the display's, shared with other programs; otherwise the program's own.
#pragma once

#include <string>

namespace lx {

// Holds the text that edits and memos cut, copy and paste; one instance, from Clipboard().
class TClipboard {
 public:
  // Which: 0 for the clipboard, 1 for the primary selection.
  explicit TClipboard(int Which = 0) : FWhich(Which) {}
  // The text now on the clipboard (read from its owner on a shared display); empty when none.
  const std::string& AsText() const;
  // Puts text on the clipboard and, on a shared display, offers it to other programs.
  void SetAsText(const std::string& Value);
  // Whether the clipboard holds text (asks the owner on a shared display).
  bool HasText() const;
  // Empties the clipboard.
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
