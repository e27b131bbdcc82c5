/*
 * Implements TStringList's edits, each of which ends in Changed. Changed either raises OnChange at
 * once or, while BeginUpdate calls are open, only records that a change happened, and the
 * outermost EndUpdate then raises OnChange once. Index errors raise EListError before anything
 * changes, so a failed call never fires OnChange. Text joins the lines with a break after each,
 * and SetText splits a string back into lines and replaces the whole list through SetItems.
 */
#include "platform/core/strings_list.h"

#include <algorithm>

namespace lx {

namespace {
// Valid indexes are 0..Count-1; Insert checks on its own because Count itself is a legal insert
// position there.
void CheckIndex(int Index, int Count) {
  if (Index < 0 || Index >= Count)
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}
}  // namespace

const std::string& TStringList::operator[](int Index) const {
  CheckIndex(Index, Count());
  return FItems[static_cast<std::size_t>(Index)];
}

void TStringList::SetStrings(int Index, const std::string& S) {
  CheckIndex(Index, Count());
  FItems[static_cast<std::size_t>(Index)] = S;
  Changed();
}

int TStringList::Add(const std::string& S) {
  FItems.push_back(S);
  Changed();
  return Count() - 1;
}

void TStringList::Insert(int Index, const std::string& S) {
  if (Index < 0 || Index > Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  FItems.insert(FItems.begin() + Index, S);
  Changed();
}

void TStringList::Delete(int Index) {
  CheckIndex(Index, Count());
  FItems.erase(FItems.begin() + Index);
  Changed();
}

void TStringList::Clear() {
  // An empty list returns early, so clearing it raises no OnChange.
  if (FItems.empty()) return;
  FItems.clear();
  Changed();
}

int TStringList::IndexOf(const std::string& S) const {
  auto It = std::find(FItems.begin(), FItems.end(), S);
  return It != FItems.end() ? static_cast<int>(It - FItems.begin()) : -1;
}

std::string TStringList::Text() const {
  std::string R;
  for (const std::string& S : FItems) R += S + "\n";
  return R;
}

void TStringList::SetText(const std::string& Value) {
  std::vector<std::string> Lines;
  std::string Line;
  for (std::size_t I = 0; I < Value.size(); ++I) {
    const char C = Value[I];
    if (C == '\r' || C == '\n') {
      Lines.push_back(Line);
      Line.clear();
      // "\r\n" counts as one break: the '\n' after a '\r' is skipped, so "a\r\nb" gives two lines
      // and no empty one between them.
      if (C == '\r' && I + 1 < Value.size() && Value[I + 1] == '\n') ++I;
    } else {
      Line += C;
    }
  }
  // A final unterminated line is kept, but a trailing break adds no empty line: "a\nb" and
  // "a\nb\n" both give ["a", "b"].
  if (!Line.empty()) Lines.push_back(Line);
  SetItems(Lines);
}

void TStringList::SetItems(const std::vector<std::string>& Value) {
  FItems = Value;
  Changed();
}

void TStringList::EndUpdate() {
  // An EndUpdate with no open BeginUpdate is ignored; the pending flag is reset before Changed, so
  // the next update batch starts clean.
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedWhileUpdating) {
    FChangedWhileUpdating = false;
    Changed();
  }
}

void TStringList::Assign(TPersistent* Source) {
  // Another string list is copied through SetItems (one OnChange); every other source falls back
  // to TPersistent::Assign.
  if (auto* S = dynamic_cast<TStringList*>(Source)) {
    SetItems(S->FItems);
    return;
  }
  TPersistent::Assign(Source);
}

void TStringList::Changed() {
  if (FUpdateCount > 0) {
    FChangedWhileUpdating = true;
    return;
  }
  if (OnChange) OnChange(this);
}

}  // namespace lx
