// SPDX-License-Identifier: MIT
#pragma once
// A loosely typed value for calls and reads by name: scenario steps, SendMessage, scene
// bindings and the property reads of tests all pass values through it.

#include <cstdint>
#include <string>
#include <variant>

namespace td {

class Object;

// ANY is not a kind a value has: an operation registered with it takes the value as passed.
enum class ValueKind { NONE, BOOL, INT, FLOAT, STRING, OBJECT, ANY };

const char* ValueKindName(ValueKind kind);

class Value {
 public:
  Value() = default;
  Value(bool b) : v_(b) {}
  Value(int i) : v_(static_cast<int64_t>(i)) {}
  Value(int64_t i) : v_(i) {}
  Value(unsigned i) : v_(static_cast<int64_t>(i)) {}
  Value(float f) : v_(static_cast<double>(f)) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(Object* o) : v_(o) {}

  ValueKind Kind() const { return static_cast<ValueKind>(v_.index()); }
  bool IsNone() const { return Kind() == ValueKind::NONE; }
  bool IsNumber() const { return Kind() == ValueKind::INT || Kind() == ValueKind::FLOAT; }

  // Conversions used when a handler asks for another kind than was passed: numbers convert
  // between int and float (float to int truncates), bools read as 0/1, strings parse
  // (invariant "." decimals). A failed conversion yields the kind's zero; `ok` tells.
  bool AsBool(bool* ok = nullptr) const;
  int64_t AsInt(bool* ok = nullptr) const;
  double AsFloat(bool* ok = nullptr) const;
  std::string AsString() const;  // "True"/"False", general number format, object name
  Object* AsObject() const;

  // Converts to the requested kind, or returns false when it cannot (string "abc" to int).
  bool ConvertTo(ValueKind kind, Value& out) const;

  bool operator==(const Value& other) const { return v_ == other.v_; }

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, Object*> v_;
};

}  // namespace td
