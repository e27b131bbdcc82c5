// The clipboard of the program: text that edits and memos cut, copy and paste among themselves.
#pragma once

#include <string>

namespace lx {

class TClipboard {
 public:
  const std::string& AsText() const { return FText; }
  void SetAsText(const std::string& Value);
  bool HasText() const { return FHasText; }
  void Clear();

 private:
  std::string FText;
  bool FHasText = false;
};

// The one clipboard of the program.
TClipboard* Clipboard();

}  // namespace lx
