// Published properties: per-class descriptors (name, kind, getter, setter, default, stored
// rule) through which form data sets and reads properties by name, and the methods a form
// class offers to event bindings.
//
// A class declares its published properties once, at registration:
//
//   Published<TlxAnimationRec>("TlxAnimationRec")
//       .Parent("TComponent")
//       .Object("Bitmap", &TlxAnimationRec::Bitmap, &TlxAnimationRec::SetBitmap)
//       .String("Effect", &TlxAnimationRec::Effect, &TlxAnimationRec::SetEffect)
//       .Integer("Time", &TlxAnimationRec::Time, &TlxAnimationRec::SetTime, 400);
//
// A class inherits the properties of its parent (by registered name, resolved when used, so
// registrations may run in any order). Getters and setters are member functions or any
// callables taking the object (and the value).
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/collections.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/streams.h"

namespace lx {

enum TTypeKind {
  tkInteger,      // any integral type; written in decimal
  tkBoolean,      // True / False
  tkString,       // UTF-8 in memory
  tkFloat,        // double
  tkEnumeration,  // written by value name
  tkSet,          // [a, b]: element names with their bit masks
  tkColor,        // TColor: a clXxx name when it has one, else a number
  tkComponent,    // a reference to another component, by (dotted) name
  tkClass,        // a persistent sub-object written through its own properties (Font.Name)
  tkCollection,   // < item ... end >
  tkBinary,       // { hex }: data the object reads and writes itself
  tkEvent,        // the name of a method of the form class
  tkStrings,      // ( 'a' 'b' ): a list of strings
};

// The value names of an enumeration, or the element names of a set (then each value is the
// element's bit mask). Names are looked up ignoring case.
class TEnumInfo {
 public:
  TEnumInfo(std::string TypeName, std::vector<std::pair<std::string, std::int64_t>> Values)
      : FTypeName(std::move(TypeName)), FValues(std::move(Values)) {}

  const std::string& TypeName() const { return FTypeName; }
  const std::vector<std::pair<std::string, std::int64_t>>& Values() const { return FValues; }
  // The name of Value, or null.
  const std::string* NameOf(std::int64_t Value) const;
  std::optional<std::int64_t> ValueOf(std::string_view Name) const;

 private:
  std::string FTypeName;
  std::vector<std::pair<std::string, std::int64_t>> FValues;
};

// Registers an enumeration whose names have the ordinals 0, 1, 2, ... and answers it; a type
// registered already under this name is answered as it is.
const TEnumInfo& EnumType(const std::string& TypeName, const std::vector<std::string>& Names);
// Registers a set type by its element names and bit masks.
const TEnumInfo& SetType(const std::string& TypeName,
                         std::vector<std::pair<std::string, std::int64_t>> Elements);
// Registers names for chosen values of an integral type (such as the colour names of TColor,
// which form data writes instead of the number when a value has one).
const TEnumInfo& ValueNames(const std::string& TypeName,
                            std::vector<std::pair<std::string, std::int64_t>> Values);
// A set of the values of an enumeration: element i is the bit 1 << i.
const TEnumInfo& SetOf(const std::string& TypeName, const TEnumInfo& ElementType);
const TEnumInfo* FindEnumType(std::string_view TypeName);

// An event handler bound to a method by name. The binding keeps the name so that the form-data
// writer can store it: the writer finds it with std::function::target<TNamedHandler<Sig>>(),
// so a handler assigned in code as a plain lambda is not written.
template <class Sig>
class TNamedHandler;

template <class R, class... A>
class TNamedHandler<R(A...)> {
 public:
  TNamedHandler(std::string Name, std::function<R(A...)> Fn)
      : FName(std::move(Name)), FFn(std::move(Fn)) {}
  R operator()(A... Args) const { return FFn(std::forward<A>(Args)...); }
  const std::string& Name() const { return FName; }

 private:
  std::string FName;
  std::function<R(A...)> FFn;
};

// A method that a form class offers to event properties.
struct TMethodInfo {
  std::string Name;
  // The handler bound to Root: a std::function of the method's signature holding a
  // TNamedHandler; empty when Root is not of the class.
  std::function<std::any(TPersistent& Root)> Bind;
};

// One published property. Only the accessors of its kind are set; a read-only property has no
// setter (sub-objects and collections are changed in place and need none).
struct TPropInfo {
  std::string Name;
  TTypeKind Kind = tkInteger;
  // What the value refers to, for messages: the enumeration, set, component class or event
  // signature.
  std::string TypeName;
  const TEnumInfo* Enum = nullptr;  // tkEnumeration, tkSet

  // Defaults: a value equal to its default is not written. An ordinal without default is
  // always written; a string, float or list is written when it is not empty or zero.
  bool HasDefault = false;
  std::int64_t OrdDefault = 0;
  double FloatDefault = 0;
  std::string StrDefault;
  // The range of the property's integral type (tkInteger, tkColor).
  std::int64_t MinValue = std::numeric_limits<std::int64_t>::min();
  std::int64_t MaxValue = std::numeric_limits<std::int64_t>::max();

  bool StoredConst = true;
  std::function<bool(TPersistent&)> StoredFn;

  // tkInteger, tkBoolean (0/1), tkEnumeration, tkSet, tkColor.
  std::function<std::int64_t(TPersistent&)> GetOrd;
  std::function<void(TPersistent&, std::int64_t)> SetOrd;
  // tkFloat.
  std::function<double(TPersistent&)> GetFloat;
  std::function<void(TPersistent&, double)> SetFloat;
  // tkString.
  std::function<std::string(TPersistent&)> GetStr;
  std::function<void(TPersistent&, const std::string&)> SetStr;
  // tkStrings.
  std::function<std::vector<std::string>(TPersistent&)> GetStrings;
  std::function<void(TPersistent&, const std::vector<std::string>&)> SetStrings;
  // tkComponent; AcceptsComponent tells whether a component is of the property's class.
  std::function<TComponent*(TPersistent&)> GetComponent;
  std::function<void(TPersistent&, TComponent*)> SetComponent;
  std::function<bool(TComponent*)> AcceptsComponent;
  // tkClass: the sub-object; the setter copies another one into it (Assign).
  std::function<TPersistent*(TPersistent&)> GetObject;
  std::function<void(TPersistent&, TPersistent*)> SetObject;
  // tkCollection.
  std::function<TCollection*(TPersistent&)> GetCollection;
  // tkBinary: ReadData reads the whole stream; WriteData is called only when HasData.
  std::function<void(TPersistent&, TStream&)> ReadData;
  std::function<void(TPersistent&, TStream&)> WriteData;
  std::function<bool(TPersistent&)> HasData;
  // tkEvent: the name of the bound handler ("" when none, or not bound by name); SetEvent takes
  // what TMethodInfo::Bind answers (an empty value clears) and answers false when the
  // handler's signature does not fit.
  std::function<std::string(TPersistent&)> GetEventName;
  std::function<bool(TPersistent&, const std::any&)> SetEvent;

  bool IsReadOnly() const;
  bool IsStored(TPersistent& Obj) const;
  // True when the writer omits the value: it equals the default, or (without default) the
  // kind's empty value. Sub-objects are never default as a whole.
  bool IsDefaultValue(TPersistent& Obj) const;
};

// The published properties and methods of one class.
class TClassProps {
 public:
  explicit TClassProps(std::string ClassName) : FClassName(std::move(ClassName)) {}

  const std::string& ClassName() const { return FClassName; }
  const std::string& ParentName() const { return FParentName; }
  void SetParentName(std::string Value) { FParentName = std::move(Value); }
  // The registered parent, or null.
  const TClassProps* Parent() const;

  // Inherited properties first, in their order, then the class's own; an own property of an
  // inherited name takes the inherited one's place.
  std::vector<const TPropInfo*> Properties() const;
  const std::vector<std::unique_ptr<TPropInfo>>& OwnProperties() const { return FProps; }
  // By name ignoring case, own first, then inherited; null when none.
  const TPropInfo* FindProperty(std::string_view Name) const;
  const TMethodInfo* FindMethod(std::string_view Name) const;
  // Whether this class is ClassName or derives from it through registered parents.
  bool InheritsFrom(std::string_view ClassName) const;

  // Adds a property, replacing an own one of the same name (registering twice is harmless).
  TPropInfo& AddProperty(TPropInfo Info);
  void AddMethod(TMethodInfo Info);

 private:
  std::string FClassName;
  std::string FParentName;
  std::vector<std::unique_ptr<TPropInfo>> FProps;
  std::vector<TMethodInfo> FMethods;
};

// The descriptor of a class, created empty when it does not exist yet.
TClassProps& DefineClassProps(const std::string& ClassName);
// The descriptor of a class by exact name, or null. Runs the library's start-up first.
const TClassProps* FindClassProps(std::string_view ClassName);
// The descriptor of an object's class (by ClassName()), or null.
const TClassProps* ClassPropsOf(const TPersistent& Obj);

// Published properties of the object model's own classes: TComponent (Name, Tag). Part of the
// library's start-up.
void RegisterPlatformProperties();

namespace typinfo_detail {

template <class T>
T& Cast(TPersistent& Obj) {
  if (T* P = dynamic_cast<T*>(&Obj)) return *P;
  throw EConvertError("A property of another class was used on a " + Obj.ClassName());
}

template <class T, class G>
using ValueOf = std::remove_cvref_t<std::invoke_result_t<G&, T&>>;

template <class F>
struct FunctionSig;
template <class Sig>
struct FunctionSig<std::function<Sig>> {
  using type = Sig;
};

template <class S>
constexpr bool HasSetter = !std::is_null_pointer_v<S>;

// The class name of a C++ type without its namespace ("TlxAnimation"), for messages.
std::string TypeName(const std::type_info& Type);

}  // namespace typinfo_detail

// A setter for a property that is a plain member (events held as std::function members):
// .Event("OnClick", &TControl::OnClick, SetMember<&TControl::OnClick>).
template <auto Member>
inline constexpr auto SetMember =
    [](auto& Object, auto Value) { Object.*Member = std::move(Value); };

// The builder of a class's published properties; every call adds one property (or method) and
// the modifiers (Stored) apply to the property added last.
template <class T>
class Published {
 public:
  explicit Published(const std::string& ClassName) : FClass(&DefineClassProps(ClassName)) {}

  Published& Parent(const std::string& ParentClass) {
    FClass->SetParentName(ParentClass);
    return *this;
  }

  template <class G, class S>
  Published& Integer(const std::string& Name, G Get, S Set,
                     std::optional<std::int64_t> Default = std::nullopt) {
    using V = typinfo_detail::ValueOf<T, G>;
    static_assert(std::is_integral_v<V> && !std::is_same_v<V, bool>, "Integer needs an integer");
    TPropInfo P = Ordinal<V>(Name, tkInteger, Get, Set, Default);
    P.TypeName = "Integer";
    return Add(std::move(P));
  }

  template <class G, class S>
  Published& Boolean(const std::string& Name, G Get, S Set,
                     std::optional<bool> Default = std::nullopt) {
    using V = typinfo_detail::ValueOf<T, G>;
    static_assert(std::is_same_v<V, bool>, "Boolean needs a bool");
    std::optional<std::int64_t> D;
    if (Default) D = *Default ? 1 : 0;
    TPropInfo P = Ordinal<V>(Name, tkBoolean, Get, Set, D);
    P.TypeName = "Boolean";
    return Add(std::move(P));
  }

  // An enumeration written by its value names (Info's values are the enumerators).
  template <class G, class S>
  Published& Enum(const std::string& Name, G Get, S Set, const TEnumInfo& Info,
                  std::optional<std::int64_t> Default = std::nullopt) {
    using V = typinfo_detail::ValueOf<T, G>;
    static_assert(std::is_enum_v<V> || std::is_integral_v<V>, "Enum needs an enumeration");
    TPropInfo P = Ordinal<V>(Name, tkEnumeration, Get, Set, Default);
    P.Enum = &Info;
    P.TypeName = Info.TypeName();
    return Add(std::move(P));
  }

  // A set held as a bit mask; Info names the elements with their masks. Without a default the
  // empty set is the default.
  template <class G, class S>
  Published& Set(const std::string& Name, G Get, S Setter, const TEnumInfo& Info,
                 std::optional<std::int64_t> Default = 0) {
    using V = typinfo_detail::ValueOf<T, G>;
    static_assert(std::is_enum_v<V> || std::is_integral_v<V>, "Set needs a bit mask");
    TPropInfo P = Ordinal<V>(Name, tkSet, Get, Setter, Default);
    P.Enum = &Info;
    P.TypeName = Info.TypeName();
    return Add(std::move(P));
  }

  template <class G, class S>
  Published& Color(const std::string& Name, G Get, S Set,
                   std::optional<std::int64_t> Default = std::nullopt) {
    using V = typinfo_detail::ValueOf<T, G>;
    static_assert(std::is_integral_v<V>, "Color needs a TColor");
    TPropInfo P = Ordinal<V>(Name, tkColor, Get, Set, Default);
    P.TypeName = "TColor";
    return Add(std::move(P));
  }

  template <class G, class S>
  Published& Float(const std::string& Name, G Get, S Set, double Default = 0) {
    using V = typinfo_detail::ValueOf<T, G>;
    static_assert(std::is_floating_point_v<V>, "Float needs a floating-point value");
    TPropInfo P = Base(Name, tkFloat);
    P.TypeName = "Double";
    P.HasDefault = true;
    P.FloatDefault = Default;
    P.GetFloat = [Get](TPersistent& O) {
      return static_cast<double>(std::invoke(Get, typinfo_detail::Cast<T>(O)));
    };
    if constexpr (typinfo_detail::HasSetter<S>) {
      P.SetFloat = [Set](TPersistent& O, double X) {
        std::invoke(Set, typinfo_detail::Cast<T>(O), static_cast<V>(X));
      };
    }
    return Add(std::move(P));
  }

  // A string; without a default it is written when not empty.
  template <class G, class S>
  Published& String(const std::string& Name, G Get, S Set, std::string Default = std::string()) {
    using V = typinfo_detail::ValueOf<T, G>;
    static_assert(std::is_convertible_v<V, std::string>, "String needs a std::string");
    TPropInfo P = Base(Name, tkString);
    P.TypeName = "String";
    P.HasDefault = true;
    P.StrDefault = std::move(Default);
    P.GetStr = [Get](TPersistent& O) {
      return std::string(std::invoke(Get, typinfo_detail::Cast<T>(O)));
    };
    if constexpr (typinfo_detail::HasSetter<S>) {
      P.SetStr = [Set](TPersistent& O, const std::string& X) {
        std::invoke(Set, typinfo_detail::Cast<T>(O), X);
      };
    }
    return Add(std::move(P));
  }

  // A list of strings (std::vector<std::string>), written when not empty.
  template <class G, class S>
  Published& Strings(const std::string& Name, G Get, S Set) {
    using V = typinfo_detail::ValueOf<T, G>;
    static_assert(std::is_same_v<V, std::vector<std::string>>, "Strings needs a string vector");
    TPropInfo P = Base(Name, tkStrings);
    P.TypeName = "TStrings";
    P.GetStrings = [Get](TPersistent& O) {
      return std::vector<std::string>(std::invoke(Get, typinfo_detail::Cast<T>(O)));
    };
    if constexpr (typinfo_detail::HasSetter<S>) {
      P.SetStrings = [Set](TPersistent& O, const std::vector<std::string>& X) {
        std::invoke(Set, typinfo_detail::Cast<T>(O), X);
      };
    }
    return Add(std::move(P));
  }

  // A reference to a component of the getter's pointer type; written by name, nil by default.
  template <class G, class S>
  Published& Component(const std::string& Name, G Get, S Set) {
    using V = typinfo_detail::ValueOf<T, G>;
    using C = std::remove_cv_t<std::remove_pointer_t<V>>;
    static_assert(std::is_pointer_v<V> && std::is_base_of_v<TComponent, C>,
                  "Component needs a pointer to a component class");
    TPropInfo P = Base(Name, tkComponent);
    P.TypeName = TypeNameOf<C>();
    P.GetComponent = [Get](TPersistent& O) -> TComponent* {
      return const_cast<C*>(std::invoke(Get, typinfo_detail::Cast<T>(O)));
    };
    P.AcceptsComponent = [](TComponent* X) { return X == nullptr || dynamic_cast<C*>(X); };
    if constexpr (typinfo_detail::HasSetter<S>) {
      P.SetComponent = [Set](TPersistent& O, TComponent* X) {
        std::invoke(Set, typinfo_detail::Cast<T>(O), dynamic_cast<C*>(X));
      };
    }
    return Add(std::move(P));
  }

  // A persistent sub-object (Font, Picture, Bitmap) written through its own properties; the
  // optional setter copies another object into it.
  template <class G, class S = std::nullptr_t>
  Published& Object(const std::string& Name, G Get, S Set = nullptr) {
    using V = typinfo_detail::ValueOf<T, G>;
    using C = std::remove_cv_t<std::remove_pointer_t<V>>;
    static_assert(std::is_pointer_v<V> && std::is_base_of_v<TPersistent, C>,
                  "Object needs a pointer to a persistent class");
    TPropInfo P = Base(Name, tkClass);
    P.TypeName = TypeNameOf<C>();
    P.GetObject = [Get](TPersistent& O) -> TPersistent* {
      return const_cast<C*>(std::invoke(Get, typinfo_detail::Cast<T>(O)));
    };
    if constexpr (typinfo_detail::HasSetter<S>) {
      P.SetObject = [Set](TPersistent& O, TPersistent* X) {
        C* Value = dynamic_cast<C*>(X);
        if (X != nullptr && Value == nullptr) {
          throw EConvertError("Cannot assign a " + X->ClassName() + " to a " + TypeNameOf<C>());
        }
        std::invoke(Set, typinfo_detail::Cast<T>(O), Value);
      };
    }
    return Add(std::move(P));
  }

  // A collection owned by the object; reading fills it in place.
  template <class G>
  Published& Collection(const std::string& Name, G Get) {
    using V = typinfo_detail::ValueOf<T, G>;
    using C = std::remove_cv_t<std::remove_pointer_t<V>>;
    static_assert(std::is_pointer_v<V> && std::is_base_of_v<TCollection, C>,
                  "Collection needs a pointer to a collection");
    TPropInfo P = Base(Name, tkCollection);
    P.TypeName = "TCollection";
    P.GetCollection = [Get](TPersistent& O) -> TCollection* {
      return const_cast<C*>(std::invoke(Get, typinfo_detail::Cast<T>(O)));
    };
    return Add(std::move(P));
  }

  // Binary data the object reads and writes itself (as "Data" of a picture): Read(T&, TStream&)
  // gets the whole data; Write(T&, TStream&) is called when HasData(T&).
  template <class R, class W, class H>
  Published& Binary(const std::string& Name, R Read, W Write, H HasData) {
    TPropInfo P = Base(Name, tkBinary);
    P.TypeName = "Binary";
    P.ReadData = [Read](TPersistent& O, TStream& S) {
      std::invoke(Read, typinfo_detail::Cast<T>(O), S);
    };
    P.WriteData = [Write](TPersistent& O, TStream& S) {
      std::invoke(Write, typinfo_detail::Cast<T>(O), S);
    };
    P.HasData = [HasData](TPersistent& O) -> bool {
      return std::invoke(HasData, typinfo_detail::Cast<T>(O));
    };
    return Add(std::move(P));
  }

  // An event: the getter answers a std::function, the setter takes one.
  template <class G, class S>
  Published& Event(const std::string& Name, G Get, S Set) {
    using V = typinfo_detail::ValueOf<T, G>;
    using Sig = typename typinfo_detail::FunctionSig<V>::type;
    TPropInfo P = Base(Name, tkEvent);
    P.TypeName = "event";
    P.GetEventName = [Get](TPersistent& O) -> std::string {
      const V& Fn = std::invoke(Get, typinfo_detail::Cast<T>(O));
      if (const auto* H = Fn.template target<TNamedHandler<Sig>>()) return H->Name();
      return std::string();
    };
    P.SetEvent = [Set](TPersistent& O, const std::any& Handler) -> bool {
      if (!Handler.has_value()) {
        std::invoke(Set, typinfo_detail::Cast<T>(O), V());
        return true;
      }
      const V* Fn = std::any_cast<V>(&Handler);
      if (Fn == nullptr) return false;
      std::invoke(Set, typinfo_detail::Cast<T>(O), *Fn);
      return true;
    };
    return Add(std::move(P));
  }

  // A method of the class that event properties may be bound to by name (handlers of a form).
  template <class C, class R, class... A>
  Published& Method(const std::string& Name, R (C::*Fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>, "Method needs a method of the class");
    TMethodInfo M;
    M.Name = Name;
    M.Bind = [Name, Fn](TPersistent& Root) -> std::any {
      T* Self = dynamic_cast<T*>(&Root);
      if (Self == nullptr) return std::any();
      std::function<R(A...)> Call = [Self, Fn](A... Args) -> R {
        return (Self->*Fn)(std::forward<A>(Args)...);
      };
      return std::function<R(A...)>(TNamedHandler<R(A...)>(Name, std::move(Call)));
    };
    FClass->AddMethod(std::move(M));
    return *this;
  }

  // Whether the property added last is written.
  Published& Stored(bool Value) {
    Last().StoredConst = Value;
    Last().StoredFn = nullptr;
    return *this;
  }
  template <class P>
  Published& Stored(P Pred) {
    Last().StoredConst = true;
    Last().StoredFn = [Pred](TPersistent& O) -> bool {
      return std::invoke(Pred, typinfo_detail::Cast<T>(O));
    };
    return *this;
  }

 private:
  template <class C>
  static std::string TypeNameOf() {
    return typinfo_detail::TypeName(typeid(C));
  }

  TPropInfo Base(const std::string& Name, TTypeKind Kind) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = Kind;
    return P;
  }

  template <class V, class G, class S>
  TPropInfo Ordinal(const std::string& Name, TTypeKind Kind, G Get, S Set,
                    std::optional<std::int64_t> Default) {
    TPropInfo P = Base(Name, Kind);
    if (Default) {
      P.HasDefault = true;
      P.OrdDefault = *Default;
    }
    using L = std::conditional_t<std::is_enum_v<V>, std::underlying_type<V>, std::type_identity<V>>;
    using I = typename L::type;
    if constexpr (std::is_same_v<I, bool>) {
      P.MinValue = 0;
      P.MaxValue = 1;
    } else if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t)) {
      P.MinValue = 0;
      P.MaxValue = std::numeric_limits<std::int64_t>::max();
    } else {
      P.MinValue = static_cast<std::int64_t>(std::numeric_limits<I>::min());
      P.MaxValue = static_cast<std::int64_t>(std::numeric_limits<I>::max());
    }
    P.GetOrd = [Get](TPersistent& O) {
      return static_cast<std::int64_t>(std::invoke(Get, typinfo_detail::Cast<T>(O)));
    };
    if constexpr (typinfo_detail::HasSetter<S>) {
      P.SetOrd = [Set](TPersistent& O, std::int64_t X) {
        std::invoke(Set, typinfo_detail::Cast<T>(O), static_cast<V>(X));
      };
    }
    return P;
  }

  Published& Add(TPropInfo P) {
    FLast = &FClass->AddProperty(std::move(P));
    return *this;
  }

  TPropInfo& Last() {
    if (FLast == nullptr) throw EAssertionFailed("Stored() before any property");
    return *FLast;
  }

  TClassProps* FClass;
  TPropInfo* FLast = nullptr;
};

}  // namespace lx
