// SPDX-License-Identifier: MIT
#pragma once
// Typed values carried by the networking layer: player and room properties, the extra data
// of a networked instantiation and the items of a state stream. Equality is type-strict
// (int32 1, int64 1 and float 1 are three different values), which is what matchmaking by
// expected properties relies on.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace td::net {

using Bytes = std::vector<uint8_t>;

// The wire tag of each type; the numbers are part of the protocol.
enum class ValueType : uint8_t {
  NULL_VALUE = 0,
  BOOL = 1,
  INT32 = 2,
  INT64 = 3,
  FLOAT = 4,
  DOUBLE = 5,
  STRING = 6,
  BYTES = 7,
  VECTOR3 = 8,
  QUATERNION = 9,
};
inline constexpr uint8_t VALUE_TYPE_COUNT = 10;

const char* ValueTypeName(ValueType type);

class NetValue {
 public:
  NetValue() = default;
  NetValue(std::nullptr_t) {}
  NetValue(bool b) : v_(b) {}
  NetValue(int32_t i) : v_(i) {}
  NetValue(int64_t i) : v_(i) {}
  NetValue(float f) : v_(f) {}
  NetValue(double d) : v_(d) {}
  NetValue(const char* s) : v_(std::string(s)) {}  // without it a literal would become a bool
  NetValue(std::string s) : v_(std::move(s)) {}
  NetValue(std::string_view s) : v_(std::string(s)) {}
  NetValue(Bytes b) : v_(std::move(b)) {}
  NetValue(Vector3 v) : v_(v) {}
  NetValue(Quaternion q) : v_(q) {}

  ValueType Type() const { return static_cast<ValueType>(v_.index()); }
  bool IsNull() const { return Type() == ValueType::NULL_VALUE; }

  // The held value when it is exactly of type T, else null. No conversions: a float
  // property read as int32 gives null, so callers fall back to their default.
  template <class T>
  const T* Get() const {
    return std::get_if<T>(&v_);
  }
  template <class T>
  bool Is() const {
    return std::holds_alternative<T>(v_);
  }

  // Short readable form for logs and test failures ("int32 5", "string \"abc\"").
  std::string ToString() const;

  // Type-strict; floats compare by value (NaN != NaN), vectors and quaternions field by
  // field, exactly.
  friend bool operator==(const NetValue& a, const NetValue& b);
  friend bool operator!=(const NetValue& a, const NetValue& b) { return !(a == b); }

 private:
  std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, Bytes,
               Vector3, Quaternion>
      v_;
};

// String-keyed properties. A change set may hold null values, meaning "delete this key";
// a stored table never holds nulls.
using PropertyTable = std::map<std::string, NetValue, std::less<>>;

// Applies a change set: non-null values overwrite or add, null values delete.
void MergeProperties(PropertyTable& target, const PropertyTable& changes);

// The value at key, or null when the key is absent.
const NetValue* FindProperty(const PropertyTable& table, std::string_view key);

// True when every expected entry is present in `table` with an equal value (type-strict).
bool MatchesExpected(const PropertyTable& table, const PropertyTable& expected);

}  // namespace td::net
