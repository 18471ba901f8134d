// SPDX-License-Identifier: MIT
#pragma once
// Run-time type information for components, filled by explicit registration: each type
// lists its callable operations (with their argument kind) and its readable fields. The
// scenario language, SendMessage, Invoke and scene bindings call through it by name.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Value.h"

namespace td {

class Object;

struct MethodInfo {
  std::string name;
  ValueKind argument = ValueKind::NONE;
  std::function<Value(Object&, const Value&)> call;
};

struct PropertyInfo {
  std::string name;
  std::function<Value(const Object&)> get;
  std::function<bool(Object&, const Value&)> set;  // may be empty (read-only)
};

class TypeInfo {
 public:
  TypeInfo(std::string name, const TypeInfo* base) : name_(std::move(name)), base_(base) {}
  TypeInfo(const TypeInfo&) = delete;

  const std::string& Name() const { return name_; }
  const TypeInfo* Base() const { return base_; }
  // True when this type is `other` or derives from it.
  bool IsA(const TypeInfo& other) const;
  // True when this type or one of its bases has the given name.
  bool IsA(std::string_view typeName) const;

  // Searches this type, then its bases.
  const MethodInfo* FindMethod(std::string_view name) const;
  const PropertyInfo* FindProperty(std::string_view name) const;
  std::vector<std::string> MethodNames() const;
  std::vector<std::string> PropertyNames() const;

  void AddMethod(MethodInfo method);
  void AddProperty(PropertyInfo property);
  bool registered = false;

 private:
  std::string name_;
  const TypeInfo* base_;
  std::map<std::string, MethodInfo, std::less<>> methods_;
  std::map<std::string, PropertyInfo, std::less<>> properties_;
};

// Types findable by name ("GameController3"). Process-wide: type metadata is not state.
class TypeRegistry {
 public:
  static TypeRegistry& Instance();
  void Add(TypeInfo& type);
  const TypeInfo* Find(std::string_view name) const;
  std::vector<const TypeInfo*> All() const;

 private:
  std::map<std::string, TypeInfo*, std::less<>> types_;
};

namespace detail {

template <class A>
constexpr ValueKind KindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ValueKind::BOOL;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ValueKind::INT;
  else if constexpr (std::is_floating_point_v<D>) return ValueKind::FLOAT;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view> ||
                     std::is_same_v<D, const char*>) return ValueKind::STRING;
  else if constexpr (std::is_pointer_v<D>) return ValueKind::OBJECT;
  else return ValueKind::NONE;
}

template <class A>
std::remove_cvref_t<A> FromValue(const Value& v) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return v.AsBool();
  else if constexpr (std::is_enum_v<D>) return static_cast<D>(v.AsInt());
  else if constexpr (std::is_integral_v<D>) return static_cast<D>(v.AsInt());
  else if constexpr (std::is_floating_point_v<D>) return static_cast<D>(v.AsFloat());
  else if constexpr (std::is_same_v<D, std::string>) return v.AsString();
  else if constexpr (std::is_pointer_v<D>) return dynamic_cast<D>(v.AsObject());
  else static_assert(sizeof(D) == 0, "unsupported argument type for a registered operation");
}

template <class R>
Value ToValue(R&& r) {
  using D = std::remove_cvref_t<R>;
  if constexpr (std::is_same_v<D, bool>) return Value(r);
  else if constexpr (std::is_enum_v<D>) return Value(static_cast<int64_t>(r));
  else if constexpr (std::is_integral_v<D>) return Value(static_cast<int64_t>(r));
  else if constexpr (std::is_floating_point_v<D>) return Value(static_cast<double>(r));
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, const char*>) return Value(std::string(r));
  else if constexpr (std::is_pointer_v<D>) return Value(static_cast<Object*>(r));
  else return Value();
}

}  // namespace detail

// Helper used by each type's registration function:
//   void Horn::Register(TypeBuilder<Horn>& t) { t.Method("PlayHorn", &Horn::PlayHorn); ... }
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class R, class C>
  TypeBuilder& Method(std::string name, R (C::*fn)()) {
    info_.AddMethod({std::move(name), ValueKind::NONE, [fn](Object& o, const Value&) -> Value {
                       if constexpr (std::is_void_v<R>) { (static_cast<T&>(o).*fn)(); return Value(); }
                       else return detail::ToValue((static_cast<T&>(o).*fn)());
                     }});
    return *this;
  }
  template <class R, class C, class A>
  TypeBuilder& Method(std::string name, R (C::*fn)(A)) {
    info_.AddMethod({std::move(name), detail::KindOf<A>(), [fn](Object& o, const Value& v) -> Value {
                       if constexpr (std::is_void_v<R>) { (static_cast<T&>(o).*fn)(detail::FromValue<A>(v)); return Value(); }
                       else return detail::ToValue((static_cast<T&>(o).*fn)(detail::FromValue<A>(v)));
                     }});
    return *this;
  }
  template <class R, class C>
  TypeBuilder& Method(std::string name, R (C::*fn)() const) {
    info_.AddMethod({std::move(name), ValueKind::NONE, [fn](Object& o, const Value&) -> Value {
                       if constexpr (std::is_void_v<R>) { (static_cast<T&>(o).*fn)(); return Value(); }
                       else return detail::ToValue((static_cast<T&>(o).*fn)());
                     }});
    return *this;
  }
  template <class R, class C, class A>
  TypeBuilder& Method(std::string name, R (C::*fn)(A) const) {
    info_.AddMethod({std::move(name), detail::KindOf<A>(), [fn](Object& o, const Value& v) -> Value {
                       if constexpr (std::is_void_v<R>) { (static_cast<T&>(o).*fn)(detail::FromValue<A>(v)); return Value(); }
                       else return detail::ToValue((static_cast<T&>(o).*fn)(detail::FromValue<A>(v)));
                     }});
    return *this;
  }
  // An operation that takes whatever value the caller passes, unconverted (an index from a
  // binding or an object from a message, say).
  TypeBuilder& CallAny(std::string name, std::function<void(T&, const Value&)> fn) {
    info_.AddMethod({std::move(name), ValueKind::ANY, [fn](Object& o, const Value& v) -> Value {
                       fn(static_cast<T&>(o), v);
                       return Value();
                     }});
    return *this;
  }
  // An operation written as a lambda taking (T&, const Value&).
  TypeBuilder& Call(std::string name, ValueKind argument, std::function<void(T&, const Value&)> fn) {
    info_.AddMethod({std::move(name), argument, [fn](Object& o, const Value& v) -> Value {
                       fn(static_cast<T&>(o), v);
                       return Value();
                     }});
    return *this;
  }

  // A readable (and writable) field.
  template <class F, class C>
  TypeBuilder& Field(std::string name, F C::*member) {
    PropertyInfo p;
    p.name = std::move(name);
    p.get = [member](const Object& o) { return detail::ToValue(static_cast<const T&>(o).*member); };
    if constexpr (detail::KindOf<F>() != ValueKind::NONE && detail::KindOf<F>() != ValueKind::OBJECT) {
      p.set = [member](Object& o, const Value& v) {
        static_cast<T&>(o).*member = detail::FromValue<F>(v);
        return true;
      };
    }
    info_.AddProperty(std::move(p));
    return *this;
  }
  // A computed property with a setter (return false when the value is refused).
  template <class G, class S>
  TypeBuilder& Property(std::string name, G getter, S setter) {
    PropertyInfo p;
    p.name = std::move(name);
    p.get = [getter](const Object& o) { return detail::ToValue(getter(static_cast<const T&>(o))); };
    p.set = [setter](Object& o, const Value& v) { return setter(static_cast<T&>(o), v); };
    info_.AddProperty(std::move(p));
    return *this;
  }
  // A read-only computed property.
  template <class G>
  TypeBuilder& Property(std::string name, G getter) {
    PropertyInfo p;
    p.name = std::move(name);
    p.get = [getter](const Object& o) { return detail::ToValue(getter(static_cast<const T&>(o))); };
    info_.AddProperty(std::move(p));
    return *this;
  }

 private:
  TypeInfo& info_;
};

// Registers T (its own members through T::Register) and makes it findable by name. Bases are
// registered by their own calls. Idempotent.
template <class T>
void RegisterType() {
  // A class without its own TD_TYPE would inherit its base's type information and be
  // registered as the base: nothing findable under its own name. Refuse it here.
  static_assert(std::is_same_v<typename T::TdTypeSelf, T>,
                "RegisterType<T>: T must declare its own run-time type with TD_TYPE(T, Base) in its class body");
  static_assert(std::is_same_v<typename T::TdTypeBase, void> || std::is_base_of_v<typename T::TdTypeBase, T>,
                "RegisterType<T>: the base named in TD_TYPE(T, Base) is not a base of T");
  TypeInfo& info = T::StaticType();
  if (info.registered) return;
  info.registered = true;
  TypeBuilder<T> builder(info);
  T::Register(builder);
  TypeRegistry::Instance().Add(info);
}

}  // namespace td

// Declares the run-time type of a class. Place in the class body (it leaves the access at
// private). The class provides `static void Register(td::TypeBuilder<Class>&)`. The
// declared self type lets RegisterType refuse, at compile time, a class that forgot the
// macro (it would otherwise see its base's declaration).
#define TD_TYPE(Class, BaseClass)                                                  \
 public:                                                                           \
  using TdTypeSelf [[maybe_unused]] = Class;                                       \
  using TdTypeBase [[maybe_unused]] = BaseClass;                                   \
  static ::td::TypeInfo& StaticType() {                                            \
    static ::td::TypeInfo info(#Class, &BaseClass::StaticType());                  \
    return info;                                                                   \
  }                                                                                \
  const ::td::TypeInfo& GetType() const override { return StaticType(); }         \
                                                                                   \
 private:
