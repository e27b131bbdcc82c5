// The class registry: classes registered by name so that form data can create them.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"

namespace lx {

using TComponentFactory = std::function<TComponent*(TComponent* AOwner)>;

struct TClassInfo {
  std::string Name;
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
template <class T>
struct TPlainNotification<T, true> {
  static constexpr bool Value = false;
};

// What class factories may tell a component once it is complete.
struct TComponentFactoryAccess {
  static void MarkPlainNotification(TComponent* Instance) { Instance->MarkPlainNotification(); }
};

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
