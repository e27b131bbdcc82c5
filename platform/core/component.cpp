#include "platform/core/component.h"

#include <algorithm>

namespace lx {

namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}
char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

void EraseOne(std::vector<TComponent*>& List, TComponent* Item) {
  auto it = std::find(List.begin(), List.end(), Item);
  if (it != List.end()) List.erase(it);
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
  for (TComponent* C : FComponents) {
    if (SameText(C->FName, AName)) return C;
  }
  return nullptr;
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
  FName = NewName;
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
  AComponent->FOwner = nullptr;
  EraseOne(FComponents, AComponent);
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
  std::size_t I = FComponents.size();
  while (I > 0) {
    --I;
    FComponents[I]->Notification(AComponent, Operation);
    if (I > FComponents.size()) I = FComponents.size();
  }
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(AComponent);
  }
  if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
      AComponent->FFreeNotifies.end()) {
    AComponent->FFreeNotifies.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr) return;
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
  EraseOne(FFreeNotifies, AComponent);
}

void TComponent::Loaded() {
  ClearComponentState(csLoading);
}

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
