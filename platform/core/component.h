// TComponent: the owner tree, names, notifications and component state.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"

namespace lx {

// What Notification tells about a component: it joins the owner tree or leaves it.
enum TOperation { opInsert, opRemove };

// Component state flags (a set).
enum TComponentStateFlag : std::uint32_t {
  csLoading = 1u << 0,
  csReading = 1u << 1,
  csWriting = 1u << 2,
  csDestroying = 1u << 3,
  csDesigning = 1u << 4,
  csAncestor = 1u << 5,
  csUpdating = 1u << 6,
  csFixups = 1u << 7,
  csInline = 1u << 8,
};
// A set of TComponentStateFlag values.
using TComponentState = std::uint32_t;

// A letter or underscore, then letters, digits and underscores (ASCII).
bool IsValidIdent(const std::string& Ident);
// ASCII comparison ignoring case, as component and resource names are compared.
bool SameText(const std::string& A, const std::string& B);

struct TComponentFactoryAccess;

// A named object in an owner tree: the owner frees it, and others can ask to hear when it goes.
class TComponent : public TPersistent {
 public:
  LX_CLASS(TComponent)

  // Makes a component and inserts it into AOwner's list; AOwner (if any) then frees it.
  explicit TComponent(TComponent* AOwner = nullptr);
  // Tells every component in the free-notification list, frees the owned components
  // (last created first) and leaves the owner.
  ~TComponent() override;

  // The component that frees this one, or null.
  TComponent* Owner() const { return FOwner; }
  // The name, unique among the owner's components (ignoring case); may be empty.
  const std::string& Name() const { return FName; }
  // Raises EComponentError when another component of the same owner has the name
  // (compared ignoring case) or the name is not a valid identifier.
  virtual void SetName(const std::string& NewName);
  // A number for the application's own use; the library never reads it.
  std::intptr_t Tag() const { return FTag; }
  // Sets the number the application keeps in Tag.
  void SetTag(std::intptr_t Value) { FTag = Value; }

  // The number of components this one owns.
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  // The owned component at Index (in creation order); raises EListError outside
  // 0..ComponentCount-1.
  TComponent* Components(int Index) const;
  // The position of this component in its owner's list, or -1 without an owner.
  int ComponentIndex() const;
  // The owned component with this name (ignoring case), or null.
  TComponent* FindComponent(const std::string& AName) const;

  // The set of csXxx state flags.
  TComponentState ComponentState() const { return FComponentState; }
  // Whether the state includes Flag.
  bool HasState(TComponentStateFlag Flag) const { return (FComponentState & Flag) != 0; }

  // Makes this component the owner of AComponent, taking it from its old owner; a name that
  // clashes with an owned component's raises EComponentError and moves nothing.
  void InsertComponent(TComponent* AComponent);
  // Takes AComponent out of this component's list; it is then owned by nobody.
  void RemoveComponent(TComponent* AComponent);

  // Asks to be told (Notification with opRemove) when AComponent is destroyed, also when it
  // has another owner.
  void FreeNotification(TComponent* AComponent);
  // Undoes FreeNotification: AComponent is no longer told when this one goes away.
  void RemoveFreeNotification(TComponent* AComponent);

  // Points Field, a property of this component that refers to another one, at Value and asks
  // to be told when Value is destroyed, so that Notification can clear the field. Returns
  // false, changing nothing, when Field holds Value already.
  // The old target is let go of on purpose: one pair of free notifications serves both sides
  // and every property that names the same component (two properties naming one animation, an
  // animation that has frozen this control), so removing it for one field would leave the
  // others dangling. A notification about a component no longer referred to clears nothing.
  template <class T>
  bool SetComponentReference(T*& Field, T* Value) {
    if (Field == Value) return false;
    Field = Value;
    if (Value != nullptr) FreeNotification(Value);
    return true;
  }

  // Called after the component and its siblings have been read from form data.
  virtual void Loaded();

  // Parent relations of non-visual children in form data (for example, animations inside
  // an animation list).
  virtual bool HasParent() const { return false; }
  // The component that holds this one in form data, or null.
  virtual TComponent* GetParentComponent() const { return nullptr; }
  // Makes Value the component that holds this one in form data; the base ignores it.
  virtual void SetParentComponent(TComponent* Value);
  // Adds the children that form data writes inside this component for Root; the base adds none.
  virtual void GetChildren(std::vector<TComponent*>& Children, TComponent* Root) const;

  // State changes used by the form-data reader and by designers.
  void SetComponentState(TComponentState Flags) { FComponentState |= Flags; }
  // Removes Flags from the component state.
  void ClearComponentState(TComponentState Flags) { FComponentState &= ~Flags; }
  // Sets or clears csDesigning, and with SetChildren on every owned component too.
  void SetDesigning(bool Value, bool SetChildren = true);

 protected:
  // AComponent is being inserted into or removed from the owner tree or is being destroyed.
  // Components override this to clear their references to it. The base passes the
  // notification on to every owned component.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Sets csDestroying on this component and all that it owns. An owner does this before it
  // frees its components; a descendant whose destructor depends on the flag calls it first.
  void Destroying();
  // Raises EComponentError when AComponent (owned by this component, or about to be) cannot
  // be named NewName here because another owned component has that name.
  virtual void ValidateRename(TComponent* AComponent, const std::string& CurName,
                              const std::string& NewName);

 private:
  friend struct TComponentFactoryAccess;

  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void RemoveNotification(TComponent* AComponent);
  void RemoveFreeNotifications();
  void DestroyComponents();
  void MarkPlainNotification();
  void AddListener(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  std::string FName;
  std::intptr_t FTag = 0;
  TComponentState FComponentState = 0;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  // Owned components by name (lower case), so that name checks do not walk the siblings.
  std::unordered_map<std::string, TComponent*> FNameIndex;
  // The owned components that Notification is passed on to, in FComponents order: all but
  // those known to react to nothing -- components whose class keeps the base Notification
  // (the class factory says so once the component is complete) and that own nothing, for
  // which the base would only pass the notification on to no one. With many siblings this
  // keeps a notification from costing a call on every one of them.
  std::vector<TComponent*> FListeners;
  bool FPlainNotification = false;
};

}  // namespace lx
