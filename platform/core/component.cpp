#include "platform/core/component.h"

#include <algorithm>

namespace lx {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// From the back: the one removed is most often the last added (an owner frees its components
// last first), which keeps freeing many siblings linear.
void EraseOne(std::vector<TComponent*>& List, TComponent* Item) {
  auto it = std::find(List.rbegin(), List.rend(), Item);
  if (it != List.rend()) List.erase(std::next(it).base());
}

// The key of the name index: names compare ignoring ASCII case (SameText).
std::string NameKey(const std::string& Name) {
  std::string Key = Name;
  for (char& c : Key) c = AsciiLower(c);
  return Key;
}

}  // namespace

bool IsValidIdent(const std::string& Ident) {
  if (Ident.empty()) return false;
  if (!IsAsciiLetter(Ident[0]) && Ident[0] != '_') return false;
  return std::all_of(Ident.begin() + 1, Ident.end(),
                     [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_'; });
}

bool SameText(const std::string& A, const std::string& B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  RemoveFreeNotifications();
  DestroyComponents();
  // A dying child may have asked for notifications of this component; let go of those too.
  RemoveFreeNotifications();
  if (FOwner != nullptr) FOwner->RemoveComponent(this);
}

void TComponent::RemoveFreeNotifications() {
  // Unlink before telling the peer, so that a peer that does not call the inherited
  // Notification cannot leave a dangling entry behind.
  while (!FFreeNotifies.empty()) {
    TComponent* Peer = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    Peer->RemoveNotification(this);
    Peer->Notification(this, opRemove);
  }
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* Instance = FComponents.back();
    Remove(Instance);
    delete Instance;
  }
}

void TComponent::Destroying() {
  if (HasState(csDestroying)) return;
  FComponentState |= csDestroying;
  for (TComponent* C : FComponents) C->Destroying();
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) {
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  }
  return FComponents[static_cast<std::size_t>(Index)];
}

int TComponent::ComponentIndex() const {
  if (FOwner == nullptr) return -1;
  auto& List = FOwner->FComponents;
  auto it = std::find(List.begin(), List.end(), this);
  return it == List.end() ? -1 : static_cast<int>(it - List.begin());
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  if (AName.empty()) return nullptr;
  const auto It = FNameIndex.find(NameKey(AName));
  return It == FNameIndex.end() ? nullptr : It->second;
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName) {
  if (AComponent != nullptr && !SameText(CurName, NewName) && FindComponent(NewName) != nullptr) {
    throw EComponentError("A component named " + NewName + " already exists");
  }
}

void TComponent::SetName(const std::string& NewName) {
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName)) {
    throw EComponentError("'" + NewName + "' is not a valid component name");
  }
  if (FOwner != nullptr) {
    FOwner->ValidateRename(this, FName, NewName);
  } else {
    ValidateRename(nullptr, FName, NewName);
  }
  if (FOwner != nullptr) {
    auto& Index = FOwner->FNameIndex;
    if (!FName.empty()) {
      const auto It = Index.find(NameKey(FName));
      if (It != Index.end() && It->second == this) Index.erase(It);
    }
    if (!NewName.empty()) Index.emplace(NameKey(NewName), this);
  }
  FName = NewName;
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  if (!AComponent->FName.empty()) FNameIndex.emplace(NameKey(AComponent->FName), AComponent);
  if (!AComponent->FPlainNotification) FListeners.push_back(AComponent);
  // The first owned component makes a plain component pass notifications on again.
  if (FComponents.size() == 1 && FPlainNotification) {
    FPlainNotification = false;
    if (FOwner != nullptr) FOwner->AddListener(this);
  }
}

void TComponent::Remove(TComponent* AComponent) {
  AComponent->FOwner = nullptr;
  EraseOne(FComponents, AComponent);
  EraseOne(FListeners, AComponent);
  if (!AComponent->FName.empty()) {
    const auto It = FNameIndex.find(NameKey(AComponent->FName));
    if (It != FNameIndex.end() && It->second == AComponent) FNameIndex.erase(It);
  }
}

void TComponent::MarkPlainNotification() {
  if (FPlainNotification || !FComponents.empty()) return;
  FPlainNotification = true;
  if (FOwner != nullptr) EraseOne(FOwner->FListeners, this);
}

// Puts an owned component back among the listeners, at its place in FComponents order.
void TComponent::AddListener(TComponent* AComponent) {
  if (std::find(FListeners.rbegin(), FListeners.rend(), AComponent) != FListeners.rend()) return;
  auto Pos = FListeners.begin();
  for (TComponent* C : FComponents) {
    if (C == AComponent) break;
    if (Pos != FListeners.end() && *Pos == C) ++Pos;
  }
  FListeners.insert(Pos, AComponent);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent == this || AComponent->FOwner == this) return;
  // Check the name first so that a clash leaves the component where it was.
  ValidateRename(AComponent, std::string(), AComponent->FName);
  if (AComponent->FOwner != nullptr) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  if (HasState(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent->FOwner != this) return;
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent != nullptr) RemoveFreeNotification(AComponent);
  // Owned components may free others while being told; walk from the end and re-clamp.
  // Components that would only pass it on to no one are not among the listeners.
  std::size_t I = FListeners.size();
  while (I > 0) {
    --I;
    FListeners[I]->Notification(AComponent, Operation);
    if (I > FListeners.size()) I = FListeners.size();
  }
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent == this) return;
  // The two lists always name each other (entries are added and removed in pairs), so the
  // shorter one tells whether the pair exists: a component that many others watch (a tracker
  // of everything read) is not searched once for each of them.
  const bool Shorter = FFreeNotifies.size() <= AComponent->FFreeNotifies.size();
  const std::vector<TComponent*>& List = Shorter ? FFreeNotifies : AComponent->FFreeNotifies;
  TComponent* Other = Shorter ? AComponent : this;
  if (std::find(List.rbegin(), List.rend(), Other) != List.rend()) return;
  FFreeNotifies.push_back(AComponent);
  AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr) return;
  // Pairs again: absent from the shorter list means absent from both, and the long list of a
  // much-watched component is not searched in vain (as every component it is told about asks).
  const bool Shorter = FFreeNotifies.size() <= AComponent->FFreeNotifies.size();
  const std::vector<TComponent*>& List = Shorter ? FFreeNotifies : AComponent->FFreeNotifies;
  TComponent* Other = Shorter ? AComponent : this;
  if (std::find(List.rbegin(), List.rend(), Other) == List.rend()) return;
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) { EraseOne(FFreeNotifies, AComponent); }

void TComponent::Loaded() { ClearComponentState(csLoading); }

void TComponent::SetParentComponent(TComponent* /*Value*/) {}

void TComponent::GetChildren(std::vector<TComponent*>& /*Children*/, TComponent* /*Root*/) const {}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  if (Value) {
    FComponentState |= csDesigning;
  } else {
    FComponentState &= ~static_cast<TComponentState>(csDesigning);
  }
  if (SetChildren) {
    for (TComponent* C : FComponents) C->SetDesigning(Value, true);
  }
}

}  // namespace lx
