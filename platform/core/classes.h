// The class registry: classes registered by name so that form data can create them.
#pragma once

#include <functional>
#include <string>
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

template <class T>
void RegisterClass(const std::string& Name) {
  RegisterClass(Name, [](TComponent* AOwner) -> TComponent* { return new T(AOwner); });
}

}  // namespace lx
