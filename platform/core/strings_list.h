// A list of strings with a change event: the Items of list and combo boxes and a memo's Lines.
#pragma once

#include <string>
#include <vector>

#include "platform/core/object.h"

namespace lx {

// An ordered list of strings that tells OnChange when it changes.
class TStringList : public TPersistent {
 public:
  LX_CLASS(TStringList)
  TStringList() = default;

  // The number of strings.
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError for an index outside the list.
  const std::string& operator[](int Index) const;
  // The string at Index; raises EListError for an index outside the list.
  const std::string& Strings(int Index) const { return (*this)[Index]; }
  // Replaces the string at Index; raises EListError for an index outside the list.
  void SetStrings(int Index, const std::string& S);
  // Appends S; answers its index.
  int Add(const std::string& S);
  // Inserts S before Index (Count appends); raises EListError outside 0..Count.
  void Insert(int Index, const std::string& S);
  // Removes the string at Index; raises EListError for an index outside the list.
  void Delete(int Index);
  // Removes every string.
  void Clear();
  // The first index of S (compared exactly), or -1.
  int IndexOf(const std::string& S) const;

  // The lines joined with "\n" (a trailing line break after each line); SetText splits at "\n",
  // "\r\n" or "\r".
  std::string Text() const;
  // Replaces the list by the lines of Value.
  void SetText(const std::string& Value);
  // The strings, as a vector.
  const std::vector<std::string>& Items() const { return FItems; }
  // Replaces the list by Value.
  void SetItems(const std::vector<std::string>& Value);

  // Several changes raise OnChange once, at the last EndUpdate.
  void BeginUpdate() { ++FUpdateCount; }
  // Ends a BeginUpdate; the last one raises OnChange if anything changed meanwhile.
  void EndUpdate();
  void Assign(TPersistent* Source) override;

  // Raised after every change (once per outermost update).
  TNotifyEvent OnChange;

 private:
  void Changed();
  std::vector<std::string> FItems;
  int FUpdateCount = 0;
  bool FChangedWhileUpdating = false;
};

}  // namespace lx
