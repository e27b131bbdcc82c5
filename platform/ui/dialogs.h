// The open dialog: a modal form of the platform's own that browses folders and lists the files
// that match a filter.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace lx {

// Publishes the open dialog for form data and registers their classes (part of the
// library's start-up).
void RegisterDialogClasses();

// The component that runs the open dialog and hands back the chosen file's path.
class TOpenDialog : public TComponent {
 public:
  LX_CLASS(TOpenDialog)
  // Makes an open dialog with no filter, the first filter chosen; AOwner (if any) frees it.
  explicit TOpenDialog(TComponent* AOwner = nullptr);

  // Pairs of description and masks: "Pictures|*.png;*.jpg|All files|*.*".
  const std::string& Filter() const { return FFilter; }
  // Sets the filter text; read again at every Execute.
  void SetFilter(const std::string& Value) { FFilter = Value; }
  // The filter chosen, counting from 1.
  int FilterIndex() const { return FFilterIndex; }
  // Sets which filter is chosen first, counting from 1.
  void SetFilterIndex(int Value) { FFilterIndex = Value; }
  // Added (without the dot) to a chosen name that has no extension.
  const std::string& DefaultExt() const { return FDefaultExt; }
  // Sets the default extension; a leading dot is dropped.
  void SetDefaultExt(const std::string& Value);
  // The chosen file (full path) after Execute; before it, the file to start with.
  const std::string& FileName() const { return FFileName; }
  // Sets the file to start with; the dialog opens in its folder when InitialDir does not exist.
  void SetFileName(const std::string& Value) { FFileName = Value; }
  // The folder the dialog opens in; empty or missing: FileName's folder, else the current one.
  const std::string& InitialDir() const { return FInitialDir; }
  // Sets the folder the dialog opens in.
  void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
  // The dialog's caption; "Open" when empty.
  const std::string& Title() const { return FTitle; }
  // Sets the caption; empty shows "Open".
  void SetTitle(const std::string& Value) { FTitle = Value; }

  // Shows the dialog modally; true when the user chose a file (FileName holds it).
  bool Execute();

  // The (description, masks) pairs of Filter.
  std::vector<std::pair<std::string, std::vector<std::string>>> Filters() const;
  // Whether a file name matches one of the masks ("*" and "?"; case ignored; "*.*" is all).
  static bool MatchesMask(const std::string& Name, const std::vector<std::string>& Masks);

  // Raised once the dialog's form is shown and active.
  TNotifyEvent OnShow;
  // Raised when the dialog's form has closed, chosen or not.
  TNotifyEvent OnClose;

 private:
  std::string FFilter;
  int FFilterIndex = 1;
  std::string FDefaultExt;
  std::string FFileName;
  std::string FInitialDir;
  std::string FTitle;
};

}  // namespace lx
