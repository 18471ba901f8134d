// SPDX-License-Identifier: MIT
#include "platform/network/NetValue.h"

#include <cstdio>

namespace td::net {

// Names, prints, compares and merges the typed values that properties and streams carry. Both
// ToString and the equality operator start from Type(), so two values of different types differ in
// their text as well as in comparison. MergeProperties applies a change set, and MatchesExpected
// builds on FindProperty and the strict equality.
const char* ValueTypeName(ValueType type) {
  switch (type) {
    case ValueType::NULL_VALUE: return "null";
    case ValueType::BOOL: return "bool";
    case ValueType::INT32: return "int32";
    case ValueType::INT64: return "int64";
    case ValueType::FLOAT: return "float";
    case ValueType::DOUBLE: return "double";
    case ValueType::STRING: return "string";
    case ValueType::BYTES: return "bytes";
    case ValueType::VECTOR3: return "vector3";
    case ValueType::QUATERNION: return "quaternion";
  }
  return "unknown";
}

std::string NetValue::ToString() const {
  std::string out = ValueTypeName(Type());
  char buffer[128];
  if (auto* b = Get<bool>()) return out + (*b ? " true" : " false");
  if (auto* i = Get<int32_t>()) return out + " " + std::to_string(*i);
  if (auto* l = Get<int64_t>()) return out + " " + std::to_string(*l);
  if (auto* f = Get<float>()) {
    // Nine significant digits are enough to tell any two floats apart, and the 17 used below do
    // the same for doubles, so unequal values don't print alike in a failed test.
    std::snprintf(buffer, sizeof buffer, " %.9g", static_cast<double>(*f));
    return out + buffer;
  }
  if (auto* d = Get<double>()) {
    std::snprintf(buffer, sizeof buffer, " %.17g", *d);
    return out + buffer;
  }
  if (auto* s = Get<std::string>()) return out + " \"" + *s + "\"";
  if (auto* bytes = Get<Bytes>()) return out + "[" + std::to_string(bytes->size()) + "]";
  if (auto* v = Get<Vector3>()) {
    std::snprintf(buffer, sizeof buffer, " (%.9g, %.9g, %.9g)", static_cast<double>(v->x),
                  static_cast<double>(v->y), static_cast<double>(v->z));
    return out + buffer;
  }
  if (auto* q = Get<Quaternion>()) {
    std::snprintf(buffer, sizeof buffer, " (%.9g, %.9g, %.9g, %.9g)", static_cast<double>(q->x),
                  static_cast<double>(q->y), static_cast<double>(q->z), static_cast<double>(q->w));
    return out + buffer;
  }
  // Only a null value gets here, and its type name is the whole text.
  return out;
}

bool operator==(const NetValue& a, const NetValue& b) {
  if (a.Type() != b.Type()) return false;
  if (auto* q = a.Get<Quaternion>()) {
    // The engine's quaternion equality is approximate; properties compare exactly.
    const Quaternion& r = *b.Get<Quaternion>();
    return q->x == r.x && q->y == r.y && q->z == r.z && q->w == r.w;
  }
  // With the types equal, the variant compares the held values; two nulls are equal.
  return a.v_ == b.v_;
}

void MergeProperties(PropertyTable& target, const PropertyTable& changes) {
  for (const auto& [key, value] : changes) {
    if (value.IsNull()) {
      // A null for a key that is absent does nothing, and no null is ever stored by this function.
      target.erase(key);
    } else {
      target.insert_or_assign(key, value);
    }
  }
}

const NetValue* FindProperty(const PropertyTable& table, std::string_view key) {
  // The table's std::less<> comparator allows this lookup by string_view without building a
  // std::string.
  auto it = table.find(key);
  return it == table.end() ? nullptr : &it->second;
}

bool MatchesExpected(const PropertyTable& table, const PropertyTable& expected) {
  for (const auto& [key, value] : expected) {
    const NetValue* have = FindProperty(table, key);
    // An expected null matches only a stored null, so an absent key fails. An empty `expected`
    // matches every table.
    if (!have || *have != value) return false;
  }
  return true;
}

}  // namespace td::net
