#include "platform/core/classes.h"

#include <deque>

#include "platform/core/startup.h"

namespace lx {

namespace {

// A deque keeps the addresses handed out by FindClass valid while more classes register.
std::deque<TClassInfo>& Registry() {
  static std::deque<TClassInfo> Classes;
  return Classes;
}

}  // namespace

void RegisterClass(const std::string& Name, TComponentFactory Factory) {
  // The library's classes come first, whoever registers first.
  Initialize();
  if (Name.empty() || !Factory || FindClass(Name) != nullptr) return;
  Registry().push_back(TClassInfo{Name, std::move(Factory)});
}

const TClassInfo* FindClass(const std::string& Name) {
  Initialize();
  for (const TClassInfo& Info : Registry()) {
    if (Info.Name == Name) return &Info;
  }
  return nullptr;
}

const TClassInfo& GetClass(const std::string& Name) {
  const TClassInfo* Info = FindClass(Name);
  if (Info == nullptr) throw EClassNotFound("Class " + Name + " not found");
  return *Info;
}

std::vector<std::string> RegisteredClassNames() {
  Initialize();
  std::vector<std::string> Names;
  Names.reserve(Registry().size());
  for (const TClassInfo& Info : Registry()) Names.push_back(Info.Name);
  return Names;
}

}  // namespace lx
