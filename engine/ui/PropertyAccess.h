// SPDX-License-Identifier: MIT
#pragma once
// Registration helper: a property read through a getter and written through a setter that
// applies the type's rules (clamping, events), where TypeBuilder::Field would write the
// member directly. The setter receives the value converted to the getter's kind and
// reports false when the value does not convert.

#include <string>
#include <utility>

#include "engine/core/TypeInfo.h"

namespace td::ui_detail {

template <class T, class Get, class Set>
void AddAccessor(std::string name, Get get, Set set) {
  PropertyInfo p;
  p.name = std::move(name);
  p.get = [get](const Object& o) { return detail::ToValue(get(static_cast<const T&>(o))); };
  p.set = [set](Object& o, const Value& v) {
    using R = std::remove_cvref_t<decltype(get(std::declval<const T&>()))>;
    bool ok = true;
    R converted{};
    if constexpr (std::is_same_v<R, bool>) converted = v.AsBool(&ok);
    else if constexpr (std::is_integral_v<R>) converted = static_cast<R>(v.AsInt(&ok));
    else if constexpr (std::is_floating_point_v<R>) converted = static_cast<R>(v.AsFloat(&ok));
    else converted = v.AsString();
    if (!ok) return false;
    set(static_cast<T&>(o), std::move(converted));
    return true;
  };
  T::StaticType().AddProperty(std::move(p));
}

}  // namespace td::ui_detail
