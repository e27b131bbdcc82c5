// A list of strings with a change event: the Items of list and combo boxes and a memo's Lines.
#pragma once

#include <string>
#include <vector>

#include "platform/core/object.h"

namespace lx {

class TStringList : public TPersistent {
 public:
  LX_CLASS(TStringList)
  TStringList() = default;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError for an index outside the list.
  const std::string& operator[](int Index) const;
  const std::string& Strings(int Index) const { return (*this)[Index]; }
  void SetStrings(int Index, const std::string& S);
  int Add(const std::string& S);
  void Insert(int Index, const std::string& S);
  void Delete(int Index);
  void Clear();
  // The first index of S (compared exactly), or -1.
  int IndexOf(const std::string& S) const;

  // The lines joined with "\n" (a trailing line break after each line); SetText splits at "\n",
  // "\r\n" or "\r".
  std::string Text() const;
  void SetText(const std::string& Value);
  const std::vector<std::string>& Items() const { return FItems; }
  void SetItems(const std::vector<std::string>& Value);

  // Several changes raise OnChange once, at the last EndUpdate.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void Assign(TPersistent* Source) override;

  TNotifyEvent OnChange;

 private:
  void Changed();
  std::vector<std::string> FItems;
  int FUpdateCount = 0;
  bool FChangedWhileUpdating = false;
};

}  // namespace lx
