/*
 * Keeps two process-wide registries: enumeration and set descriptors, and per-class property
 * descriptors keyed by class name. Published in the header fills them through DefineClassProps and
 * AddProperty, and readers and writers query them through FindClassProps and FindEnumType, both of
 * which run Initialize first. A class names its parent only as a string, so every chain walk
 * resolves it again by lookup and stops after MaxClassDepth steps. Property and method names match
 * ignoring case, class and type names exactly.
 */
#include "platform/core/typinfo.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>

#include "platform/core/startup.h"

namespace lx {

namespace {

// Parent chains longer than this are taken as a cycle in the registrations.
constexpr int MaxClassDepth = 64;

// A deque keeps earlier entries at fixed addresses when push_back adds one, so the references
// AddEnum answers (held as TPropInfo::Enum) stay valid.
std::deque<TEnumInfo>& EnumRegistry() {
  static std::deque<TEnumInfo> Types;
  return Types;
}

// Keyed by exact class name; the map keeps the descriptors' addresses stable.
std::map<std::string, std::unique_ptr<TClassProps>, std::less<>>& ClassRegistry() {
  static std::map<std::string, std::unique_ptr<TClassProps>, std::less<>> Classes;
  return Classes;
}

// The first registration under a name wins; a later one with other values is dropped and the
// earlier descriptor is answered.
const TEnumInfo& AddEnum(TEnumInfo Info) {
  if (const TEnumInfo* Found = FindEnumType(Info.TypeName())) return *Found;
  EnumRegistry().push_back(std::move(Info));
  return EnumRegistry().back();
}

}  // namespace

// The first name with that exact value; a set mask combining several bits (such as 3) has no name
// and gives null.
const std::string* TEnumInfo::NameOf(std::int64_t Value) const {
  for (const auto& [Name, V] : FValues) {
    if (V == Value) return &Name;
  }
  return nullptr;
}

std::optional<std::int64_t> TEnumInfo::ValueOf(std::string_view Name) const {
  for (const auto& [N, V] : FValues) {
    if (SameText(N, std::string(Name))) return V;
  }
  return std::nullopt;
}

const TEnumInfo& EnumType(const std::string& TypeName, const std::vector<std::string>& Names) {
  std::vector<std::pair<std::string, std::int64_t>> Values;
  Values.reserve(Names.size());
  // Ordinals follow position: {"a", "b", "c"} gives a=0, b=1, c=2.
  for (std::size_t I = 0; I < Names.size(); ++I) {
    Values.emplace_back(Names[I], static_cast<std::int64_t>(I));
  }
  return AddEnum(TEnumInfo(TypeName, std::move(Values)));
}

const TEnumInfo& SetType(const std::string& TypeName,
                         std::vector<std::pair<std::string, std::int64_t>> Elements) {
  return AddEnum(TEnumInfo(TypeName, std::move(Elements)));
}

const TEnumInfo& ValueNames(const std::string& TypeName,
                            std::vector<std::pair<std::string, std::int64_t>> Values) {
  return AddEnum(TEnumInfo(TypeName, std::move(Values)));
}

const TEnumInfo& SetOf(const std::string& TypeName, const TEnumInfo& ElementType) {
  std::vector<std::pair<std::string, std::int64_t>> Elements;
  for (const auto& [Name, V] : ElementType.Values()) {
    // Only bits 0..62 keep the mask positive in a signed 64-bit value; an element of value 3
    // becomes the mask 8.
    if (V < 0 || V > 62) throw EAssertionFailed("Set element outside 0..62: " + Name);
    Elements.emplace_back(Name, std::int64_t{1} << V);
  }
  return AddEnum(TEnumInfo(TypeName, std::move(Elements)));
}

const TEnumInfo* FindEnumType(std::string_view TypeName) {
  Initialize();
  // A linear scan comparing type names exactly, case included.
  for (const TEnumInfo& Info : EnumRegistry()) {
    if (Info.TypeName() == TypeName) return &Info;
  }
  return nullptr;
}

bool TPropInfo::IsReadOnly() const {
  switch (Kind) {
    case tkInteger:
    case tkBoolean:
    case tkEnumeration:
    case tkSet:
    // All ordinal kinds share SetOrd, so they are writable exactly when it is set.
    case tkColor: return !SetOrd;
    case tkFloat: return !SetFloat;
    case tkString: return !SetStr;
    case tkStrings: return !SetStrings;
    case tkComponent: return !SetComponent;
    case tkEvent: return !SetEvent;
    case tkBinary: return !ReadData;
    case tkClass:
    case tkCollection: return false;  // changed in place
  }
  // Reached only for a Kind value outside the enumerators.
  return true;
}

bool TPropInfo::IsStored(TPersistent& Obj) const {
  // A predicate from Stored(Pred) takes precedence over the constant.
  if (StoredFn) return StoredFn(Obj);
  return StoredConst;
}

bool TPropInfo::IsDefaultValue(TPersistent& Obj) const {
  switch (Kind) {
    case tkInteger:
    case tkBoolean:
    case tkEnumeration:
    case tkSet:
    // Without HasDefault an ordinal is never default, so it is always written.
    case tkColor: return HasDefault && GetOrd(Obj) == OrdDefault;
    case tkFloat: {
      // -0.0 is not the default 0.0: it would read back with another sign.
      const double X = GetFloat(Obj);
      return X == FloatDefault && std::signbit(X) == std::signbit(FloatDefault);
    }
    case tkString: return GetStr(Obj) == StrDefault;
    case tkStrings: return GetStrings(Obj).empty();
    case tkComponent: return GetComponent(Obj) == nullptr;
    case tkEvent: return GetEventName(Obj).empty();
    case tkBinary: return !HasData(Obj);
    case tkCollection: {
      TCollection* C = GetCollection(Obj);
      return C == nullptr || C->Count() == 0;
    }
    case tkClass: return GetObject(Obj) == nullptr;
  }
  return false;
}

const TClassProps* TClassProps::Parent() const {
  // An empty name or a class naming itself ends the chain; otherwise the parent is found by name
  // on each call, so one registered later is still found.
  if (FParentName.empty() || FParentName == FClassName) return nullptr;
  return FindClassProps(FParentName);
}

std::vector<const TPropInfo*> TClassProps::Properties() const {
  // Collect the chain from the root class down.
  std::vector<const TClassProps*> Chain;
  // The depth cap stops the walk if registrations form a cycle.
  for (const TClassProps* C = this; C != nullptr && Chain.size() < MaxClassDepth; C = C->Parent()) {
    Chain.push_back(C);
  }
  std::vector<const TPropInfo*> Result;
  // Walking from the root down, an own property replaces the inherited one at its position: parent
  // [Name, Tag] and child "tag" give [Name, child's tag].
  for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) {
    for (const auto& P : (*It)->FProps) {
      auto Same = std::find_if(Result.begin(), Result.end(),
                               [&](const TPropInfo* Q) { return SameText(Q->Name, P->Name); });
      if (Same != Result.end()) {
        *Same = P.get();
      } else {
        Result.push_back(P.get());
      }
    }
  }
  return Result;
}

const TPropInfo* TClassProps::FindProperty(std::string_view Name) const {
  const std::string Key(Name);
  int Depth = 0;
  // The nearest class is searched first, so an own property hides an inherited one of the same
  // name.
  for (const TClassProps* C = this; C != nullptr && Depth < MaxClassDepth;
       C = C->Parent(), ++Depth) {
    for (const auto& P : C->FProps) {
      if (SameText(P->Name, Key)) return P.get();
    }
  }
  return nullptr;
}

const TMethodInfo* TClassProps::FindMethod(std::string_view Name) const {
  const std::string Key(Name);
  int Depth = 0;
  for (const TClassProps* C = this; C != nullptr && Depth < MaxClassDepth;
       C = C->Parent(), ++Depth) {
    for (const TMethodInfo& M : C->FMethods) {
      if (SameText(M.Name, Key)) return &M;
    }
  }
  return nullptr;
}

bool TClassProps::InheritsFrom(std::string_view ClassName) const {
  int Depth = 0;
  for (const TClassProps* C = this; C != nullptr && Depth < MaxClassDepth;
       C = C->Parent(), ++Depth) {
    // Class names compare exactly here, unlike property names.
    if (C->FClassName == ClassName) return true;
  }
  return false;
}

TPropInfo& TClassProps::AddProperty(TPropInfo Info) {
  for (auto& P : FProps) {
    // Replacing in place keeps the same heap object, so a pointer to it taken earlier (such as
    // Published's last property) stays valid.
    if (SameText(P->Name, Info.Name)) {
      *P = std::move(Info);
      return *P;
    }
  }
  FProps.push_back(std::make_unique<TPropInfo>(std::move(Info)));
  return *FProps.back();
}

void TClassProps::AddMethod(TMethodInfo Info) {
  for (TMethodInfo& M : FMethods) {
    if (SameText(M.Name, Info.Name)) {
      M = std::move(Info);
      return;
    }
  }
  FMethods.push_back(std::move(Info));
}

TClassProps& DefineClassProps(const std::string& ClassName) {
  auto& Classes = ClassRegistry();
  auto It = Classes.find(ClassName);
  if (It == Classes.end()) {
    // A new descriptor starts with no parent, properties or methods.
    It = Classes.emplace(ClassName, std::make_unique<TClassProps>(ClassName)).first;
  }
  return *It->second;
}

const TClassProps* FindClassProps(std::string_view ClassName) {
  // Initialize runs before the lookup so start-up registrations exist; DefineClassProps does not
  // call it.
  Initialize();
  auto& Classes = ClassRegistry();
  auto It = Classes.find(ClassName);
  return It == Classes.end() ? nullptr : It->second.get();
}

const TClassProps* ClassPropsOf(const TPersistent& Obj) { return FindClassProps(Obj.ClassName()); }

namespace typinfo_detail {

std::string TypeName(const std::type_info& Type) {
  int Status = 0;
  char* Demangled = abi::__cxa_demangle(Type.name(), nullptr, nullptr, &Status);
  // Falls back to the raw type name when demangling fails; std::free on a null result does
  // nothing.
  std::string Name = (Status == 0 && Demangled != nullptr) ? Demangled : Type.name();
  std::free(Demangled);
  const auto Colon = Name.rfind("::");
  // Only the part after the last "::" is kept: "lx::TFont" gives "TFont".
  return Colon == std::string::npos ? Name : Name.substr(Colon + 2);
}

}  // namespace typinfo_detail

}  // namespace lx
