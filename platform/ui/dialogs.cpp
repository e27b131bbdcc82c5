/*
 * Provides the open-file dialog: TOpenDialog parses its filter string, matches names against masks
 * and, in Execute, runs a modal form built for that one call. The form reads Title, Filters,
 * FilterIndex, InitialDir, FileName and DefaultExt from the dialog and lists a folder with Fill.
 * Accept then either moves between folders or calls Choose, which stores the path in Chosen,
 * writes FilterIndex back and closes with mrOk. Execute copies Chosen into FileName. TDialogButton
 * is the form's self-painted push button, whose Default and Cancel flags answer Return and Escape
 * through CM_DIALOGKEY.
 */
#include "platform/ui/dialogs.h"

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/listctrls.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/flat_paint.h"

namespace lx {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string S) {
  // The cast to unsigned char keeps std::tolower defined for bytes above 127.
  for (char& C : S) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return S;
}

// Empty parts are kept: "a||b" gives "a", "", "b", an empty string gives one empty part, and a
// trailing separator adds an empty last part.
std::vector<std::string> Split(const std::string& S, char Sep) {
  std::vector<std::string> Parts;
  std::size_t Start = 0;
  while (true) {
    const std::size_t End = S.find(Sep, Start);
    Parts.push_back(S.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
    if (End == std::string::npos) break;
    Start = End + 1;
  }
  return Parts;
}

// Only spaces are stripped, not tabs; " *.txt " gives "*.txt", and an all-space string gives "".
std::string Trim(const std::string& S) {
  const std::size_t B = S.find_first_not_of(' ');
  if (B == std::string::npos) return std::string();
  return S.substr(B, S.find_last_not_of(' ') - B + 1);
}

// The dialog's own push button: OK and Cancel close the modal form with their result; the
// default one answers Return anywhere on the form, the cancel one Escape.
class TDialogButton : public TCustomControl {
 public:
  LX_CLASS(TDialogButton)
  explicit TDialogButton(TComponent* AOwner) : TCustomControl(AOwner) {
    // Press is the path that calls OnClick here, and csClickEvents is taken out of the inherited
    // style. The brush and FColor both use clBtnFace, so the erased background matches the painted
    // face.
    FControlStyle &= ~csClickEvents;
    FTabStop = true;
    FParentColor = false;
    FColor = clBtnFace;
    FBrush->SetColor(clBtnFace);
  }
  bool Default = false;
  bool Cancel = false;
  TModalResult Result = mrNone;

  // OnClick runs first, then a Result other than mrNone closes the parent form. The Open button
  // keeps mrNone and closes only through its OnClick.
  void Press() {
    if (OnClick) OnClick(this);
    if (Result != mrNone) {
      if (TCustomForm* F = GetParentForm(this)) F->SetModalResult(Result);
    }
  }

 protected:
  void Paint() override {
    TCanvas* C = Canvas();
    C->SetFont(Font());
    const TRect R = ClientRect();
    C->Brush()->SetStyle(bsSolid);
    // The pressed face shows only while the button is held and the pointer is still inside it.
    C->Brush()->SetColor(FDown && FInside ? flat::PressedFace : clBtnFace);
    C->FillRect(R);
    flat::Outline(C, R, Default ? clHighlight : flat::BorderColor);
    flat::LineText(C, R, Caption(), FEnabled ? clBtnText : clGrayText, DT_CENTER);
    if (Focused())
      flat::DrawFocusDots(C, {R.Left + 3, R.Top + 3, R.Right - 3, R.Bottom - 3}, clBtnText);
  }
  void KeyDown(WORD& Key, TShiftState Shift) override {
    // The base runs first so OnKeyDown can change or clear Key before Space is tested; Key is
    // zeroed to mark it consumed.
    TCustomControl::KeyDown(Key, Shift);
    if (Key == VK_SPACE) {
      Key = 0;
      Press();
    }
  }
  void WndProc(TMessage& M) override {
    // The point is taken from LParam for every message but is only read for the mouse messages.
    const TPoint P{GetXLParam(M.LParam), GetYLParam(M.LParam)};
    switch (M.Msg) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:  // a quick second press is a press too
        if (CanFocus() && !Focused()) SetFocus();
        FDown = FInside = true;
        Invalidate();
        break;
      case WM_MOUSEMOVE:
        // FInside flips only when the pointer crosses the edge, so moving within one side causes
        // no repaint.
        if (FDown && FInside != ClientRect().Contains(P.X, P.Y)) {
          FInside = !FInside;
          Invalidate();
        }
        break;
      case WM_LBUTTONUP: {
        // Fire is decided before FDown is cleared. The base handles the release before Press,
        // which may close the form, and the early return keeps the base from seeing the message
        // twice.
        const bool Fire = FDown && ClientRect().Contains(P.X, P.Y);
        FDown = false;
        Invalidate();
        TCustomControl::WndProc(M);
        if (Fire) Press();
        return;
      }
      case CM_DIALOGKEY:
        if ((M.WParam == VK_RETURN && Default) || (M.WParam == VK_ESCAPE && Cancel)) {
          Press();
          // A result of 1 claims the key; keys this button does not answer fall through to the
          // base.
          M.Result = 1;
          return;
        }
        break;
      case WM_SETFOCUS:
      // Repaints so the focus dots appear or vanish.
      case WM_KILLFOCUS: Invalidate(); break;
      default: break;
    }
    TCustomControl::WndProc(M);
  }

 private:
  bool FDown = false;
  bool FInside = false;
};

// The form of one Execute call.
class TOpenDialogForm : public TForm {
 public:
  LX_CLASS(TOpenDialogForm)
  explicit TOpenDialogForm(TOpenDialog& Dialog) : TForm(nullptr), FDialog(Dialog) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetCaption(Dialog.Title().empty() ? std::string("Open") : Dialog.Title());
    SetColor(clBtnFace);
    SetClientWidth(440);
    SetClientHeight(304);
    FFilters = Dialog.Filters();

    // Add gives each child both this form as owner and parent, then its bounds, so the children
    // are freed with the form.
    FPathBox = Add<TPaintBox>(8, 8, 424, 18);
    FPathBox->OnPaint = [this](TObject*) {
      TCanvas* C = FPathBox->Canvas();
      flat::LineText(C, FPathBox->ClientRect(), "Look in:  " + FFolder.string(), clBtnText);
    };
    FList = Add<TListBox>(8, 30, 424, 196);
    FList->OnClick = [this](TObject*) { ShowSelectedName(); };
    FList->OnDblClick = [this](TObject*) { Accept(); };

    auto* NameLabel = Add<TPaintBox>(8, 236, 80, 22);
    NameLabel->OnPaint = [NameLabel](TObject*) {
      flat::LineText(NameLabel->Canvas(), NameLabel->ClientRect(), "File name:", clBtnText);
    };
    // A name may be typed (relative to the folder shown, or a whole path); choosing a file in
    // the list puts its name here.
    FName = Add<TEdit>(90, 236, 248, 22);
    auto* TypeLabel = Add<TPaintBox>(8, 270, 80, 21);
    TypeLabel->OnPaint = [TypeLabel](TObject*) {
      flat::LineText(TypeLabel->Canvas(), TypeLabel->ClientRect(), "Files of type:", clBtnText);
    };
    FTypes = Add<TComboBox>(90, 270, 248, 21);
    FTypes->SetStyle(csDropDownList);
    for (const auto& F : FFilters) FTypes->Items()->Add(F.first);
    // FilterIndex is 1-based and is clamped into range: 0 selects the first filter, and 5 with
    // three filters selects the third (item 2). With no filters nothing is selected, and Fill
    // falls back to "*".
    if (!FFilters.empty())
      FTypes->SetItemIndex(std::clamp(Dialog.FilterIndex(), 1, static_cast<int>(FFilters.size())) -
                           1);
    FTypes->OnChange = [this](TObject*) { Fill(std::string()); };

    // The Open button has no modal result; Return reaches it as the default button and runs
    // Accept.
    FOk = Add<TDialogButton>(350, 234, 82, 25);
    FOk->SetCaption("Open");
    FOk->Default = true;
    FOk->OnClick = [this](TObject*) { Accept(); };
    FCancelButton = Add<TDialogButton>(350, 268, 82, 25);
    FCancelButton->SetCaption("Cancel");
    FCancelButton->Cancel = true;
    FCancelButton->Result = mrCancel;

    // Told once the form is on screen with the focus in the file list.
    OnActivate = [this](TObject*) {
      // FShown makes OnShow fire only on the first activation.
      if (FShown) return;
      FShown = true;
      if (FDialog.OnShow) FDialog.OnShow(&FDialog);
    };
    StartFolder();
    SetActiveControl(FList);
  }

  std::string Chosen;

 private:
  template <class T>
  T* Add(int L, int T0, int W, int H) {
    auto* C = new T(this);
    C->SetParent(this);
    C->SetBounds(L, T0, W, H);
    return C;
  }

  // InitialDir wins if it is a folder, then FileName's parent folder, then the current one. The
  // error_code overloads return an empty path instead of throwing, in which case the listing comes
  // out empty. FileName "/home/x/a.txt" opens "/home/x" with "a.txt" selected.
  void StartFolder() {
    std::error_code E;
    const std::string& Initial = FDialog.InitialDir();
    const fs::path Name(FDialog.FileName());
    if (!Initial.empty() && fs::is_directory(Initial, E)) {
      FFolder = fs::absolute(Initial, E);
    } else if (!FDialog.FileName().empty() && Name.has_parent_path() &&
               fs::is_directory(Name.parent_path(), E)) {
      FFolder = fs::absolute(Name.parent_path(), E);
    } else {
      FFolder = fs::current_path(E);
    }
    FFolder = FFolder.lexically_normal();
    Fill(Name.filename().string());
  }

  // Lists the folder: the way up, the sub-folders (shown with a trailing "/"), then the files
  // that match the chosen filter; Select is the name to select.
  void Fill(const std::string& Select) {
    std::vector<std::string> Dirs, Files;
    const int F = FTypes->ItemIndex();
    // An out-of-range item index, -1 when there are no filters, lists every file.
    const std::vector<std::string> Masks = F >= 0 && F < static_cast<int>(FFilters.size())
                                               ? FFilters[static_cast<std::size_t>(F)].second
                                               : std::vector<std::string>{"*"};
    std::error_code E;
    // Listing stops at the first iteration error instead of throwing.
    for (fs::directory_iterator It(FFolder, E), End; !E && It != End; It.increment(E)) {
      const std::string N = It->path().filename().string();
      // Names starting with "." are skipped, hidden entries included.
      if (N.empty() || N[0] == '.') continue;
      std::error_code E2;
      if (It->is_directory(E2)) {
        // The trailing "/" is what Accept and ShowSelectedName use to tell folders from files; an
        // entry whose type cannot be read is treated as a file.
        Dirs.push_back(N + "/");
      } else if (MatchesMask(N, Masks)) {
        Files.push_back(N);
      }
    }
    auto ByName = [](const std::string& A, const std::string& B) {
      const std::string LA = Lower(A), LB = Lower(B);
      // Case-insensitive first, with an exact comparison as a tiebreak to keep the order strict:
      // "a", "B", "b".
      return LA != LB ? LA < LB : A < B;
    };
    std::sort(Dirs.begin(), Dirs.end(), ByName);
    std::sort(Files.begin(), Files.end(), ByName);
    std::vector<std::string> All;
    // A root such as "/" has no relative path, so it gets no "../" entry.
    if (FFolder.has_relative_path()) All.push_back("../");
    All.insert(All.end(), Dirs.begin(), Dirs.end());
    All.insert(All.end(), Files.begin(), Files.end());
    FList->Items()->SetItems(All);
    FList->SetTopIndex(0);
    FList->SetItemIndex(Select.empty() ? -1 : FList->Items()->IndexOf(Select));
    FPathBox->Invalidate();
    ShowSelectedName();
  }

  static bool MatchesMask(const std::string& Name, const std::vector<std::string>& Masks) {
    return TOpenDialog::MatchesMask(Name, Masks);
  }

  std::string SelectedEntry() const {
    const int I = FList->ItemIndex();
    return I >= 0 ? (*FList->Items())[I] : std::string();
  }

  // The selected file's name in the name field (folders leave it as it is).
  void ShowSelectedName() {
    const std::string S = SelectedEntry();
    if (!S.empty() && S.back() != '/') FName->SetText(S);
  }

  void OpenFolder(const fs::path& To, const std::string& Select) {
    FFolder = To.lexically_normal();
    // lexically_normal turns "/a/b/.." into "/a/" with an empty filename. Dropping it to "/a"
    // keeps parent_path and filename, used by "../", correct.
    if (FFolder.has_relative_path() && FFolder.filename().empty()) FFolder = FFolder.parent_path();
    FName->SetText(std::string());
    Fill(Select);
    // Selecting the first entry when nothing matched lets Return keep navigating from the
    // keyboard.
    if (FList->ItemIndex() < 0 && FList->Count() > 0) FList->SetItemIndex(0);
  }

  void Choose(fs::path P) {
    // DefaultExt is appended only to a name without an extension: "report" becomes "report.txt"
    // with DefaultExt "txt", while "a.tar" stays as it is.
    if (!P.has_extension() && !FDialog.DefaultExt().empty()) P += "." + FDialog.DefaultExt();
    Chosen = P.string();
    // Written back 1-based; no selected type gives 0.
    FDialog.SetFilterIndex(FTypes->ItemIndex() + 1);
    SetModalResult(mrOk);
  }

  void Accept() {
    const std::string Entry = SelectedEntry();
    std::string Typed = FName->Text();
    // Only trailing whitespace is removed.
    while (!Typed.empty() && std::isspace(static_cast<unsigned char>(Typed.back())))
      Typed.pop_back();
    // In the list (or with nothing typed) the selected entry counts; else the typed name.
    if (FList->Focused() || Typed.empty()) {
      if (Entry.empty()) return;
      if (Entry.back() == '/') {
        // A folder: go into it (or up) and stay open.
        const fs::path From = FFolder;
        const bool Up = Entry == "../";
        OpenFolder(Up ? FFolder.parent_path() : FFolder / Entry.substr(0, Entry.size() - 1),
                   Up ? From.filename().string() + "/" : std::string());
        return;
      }
      Choose(FFolder / Entry);
      return;
    }
    fs::path P(Typed);
    // A relative name is resolved against the shown folder. A name that is not a folder is chosen
    // even if no such file exists.
    if (P.is_relative()) P = FFolder / P;
    std::error_code E;
    if (fs::is_directory(P, E)) {
      OpenFolder(P, std::string());
      return;
    }
    Choose(P.lexically_normal());
  }

  TOpenDialog& FDialog;
  bool FShown = false;
  std::vector<std::pair<std::string, std::vector<std::string>>> FFilters;
  fs::path FFolder;
  TPaintBox* FPathBox = nullptr;
  TListBox* FList = nullptr;
  TEdit* FName = nullptr;
  TComboBox* FTypes = nullptr;
  TDialogButton* FOk = nullptr;
  TDialogButton* FCancelButton = nullptr;
};

}  // namespace

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

void TOpenDialog::SetDefaultExt(const std::string& Value) {
  // One leading dot is dropped, so ".txt" and "txt" both store "txt".
  FDefaultExt = !Value.empty() && Value[0] == '.' ? Value.substr(1) : Value;
}

// The text alternates description and masks: "Text|*.txt;*.log|All|*" gives ("Text", ["*.txt",
// "*.log"]) and ("All", ["*"]). A description without masks, or with only blank ones, gets "*".
std::vector<std::pair<std::string, std::vector<std::string>>> TOpenDialog::Filters() const {
  std::vector<std::pair<std::string, std::vector<std::string>>> R;
  if (FFilter.empty()) return R;
  const std::vector<std::string> Parts = Split(FFilter, '|');
  for (std::size_t I = 0; I < Parts.size(); I += 2) {
    std::vector<std::string> Masks;
    if (I + 1 < Parts.size()) {
      for (const std::string& M : Split(Parts[I + 1], ';'))
        if (!Trim(M).empty()) Masks.push_back(Trim(M));
    }
    if (Masks.empty()) Masks.push_back("*");
    R.emplace_back(Parts[I], std::move(Masks));
  }
  return R;
}

bool TOpenDialog::MatchesMask(const std::string& Name, const std::vector<std::string>& Masks) {
  for (const std::string& M : Masks) {
    // "*" and "*.*" match any name, including names without a dot. Other masks go to fnmatch with
    // FNM_CASEFOLD, so matching ignores case. An empty list matches nothing.
    if (M == "*" || M == "*.*") return true;
    if (fnmatch(M.c_str(), Name.c_str(), FNM_CASEFOLD) == 0) return true;
  }
  return false;
}

bool TOpenDialog::Execute() {
  TOpenDialogForm Form(*this);
  const TModalResult R = Form.ShowModal();
  // OnClose fires after every run, cancelled or not; FileName changes only when a path was chosen.
  if (OnClose) OnClose(this);
  if (R != mrOk || Form.Chosen.empty()) return false;
  FFileName = Form.Chosen;
  return true;
}

}  // namespace lx
