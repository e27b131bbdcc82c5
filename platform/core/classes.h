// The class registry: classes registered by name so that form data can create them.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"

namespace lx {

// Makes a new component of a registered class, owned by AOwner (which may be null).
using TComponentFactory = std::function<TComponent*(TComponent* AOwner)>;

// A registered class: its name, as form data spells it, and the factory that makes it.
struct TClassInfo {
  // The class name, compared exactly.
  std::string Name;
  // Makes an instance; the caller (or AOwner) owns it.
  TComponentFactory Create;
};

// Registers a class under its name; registering the same name again replaces nothing and
// is harmless.
void RegisterClass(const std::string& Name, TComponentFactory Factory);
// The registered class of this name (exact spelling), or null.
const TClassInfo* FindClass(const std::string& Name);
// The registered class of this name; raises EClassNotFound "Class X not found" when there is
// none.
const TClassInfo& GetClass(const std::string& Name);
// Registered class names, in registration order.
std::vector<std::string> RegisteredClassNames();

// Whether T keeps TComponent's own Notification (neither T nor a base between overrides it),
// seen from a class derived from T, which may name the protected member.
template <class T, bool Final = std::is_final_v<T>>
struct TPlainNotification : T {
  static constexpr bool Value = std::is_same_v<decltype(&TPlainNotification::Notification),
                                               void (TComponent::*)(TComponent*, TOperation)>;
};
// A final class cannot be derived from to look at its Notification, so it counts as not plain.
template <class T>
struct TPlainNotification<T, true> {
  static constexpr bool Value = false;
};

// What class factories may tell a component once it is complete.
struct TComponentFactoryAccess {
  // Marks Instance as needing no notifications passed down from its owner.
  static void MarkPlainNotification(TComponent* Instance) { Instance->MarkPlainNotification(); }
};

// Registers class T under Name with a factory that calls T(AOwner).
template <class T>
void RegisterClass(const std::string& Name) {
  RegisterClass(Name, [](TComponent* AOwner) -> TComponent* {
    T* Instance = new T(AOwner);
    // Complete now, and of exactly the class T: its owner need not pass notifications to it.
    if constexpr (TPlainNotification<T>::Value)
      TComponentFactoryAccess::MarkPlainNotification(Instance);
    return Instance;
  });
}

}  // namespace lx
