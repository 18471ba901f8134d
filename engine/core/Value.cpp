// SPDX-License-Identifier: MIT
#include "engine/core/Value.h"

#include "engine/core/Object.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"

namespace td {

// Turns the variant held by a Value into the kind a caller asks for. The As methods check Kind(),
// which is the variant's index, so std::get is reached only for the alternative that is held.
// AsBool, AsInt and AsFloat set the optional ok flag to true first and to false only after falling
// out of the switch. ConvertTo builds on them and passes that flag on as its result.
const char* ValueKindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::NONE: return "none";
    case ValueKind::BOOL: return "bool";
    case ValueKind::INT: return "int";
    case ValueKind::FLOAT: return "float";
    case ValueKind::STRING: return "string";
    case ValueKind::OBJECT: return "object";
    case ValueKind::ANY: return "any";
  }
  return "?";
}

bool Value::AsBool(bool* ok) const {
  if (ok) *ok = true;
  switch (Kind()) {
    case ValueKind::BOOL: return std::get<bool>(v_);
    case ValueKind::INT: return std::get<int64_t>(v_) != 0;
    case ValueKind::FLOAT: return std::get<double>(v_) != 0.0;
    case ValueKind::STRING: {
      // Case and surrounding blanks are dropped, so " TRUE " reads true. The string "2" is a
      // failed conversion here, although the int 2 reads true.
      std::string s = ToLowerAscii(Trim(std::get<std::string>(v_)));
      if (s == "true" || s == "1") return true;
      if (s == "false" || s == "0") return false;
      break;
    }
    case ValueKind::OBJECT: return std::get<Object*>(v_) != nullptr;
    case ValueKind::NONE:
    case ValueKind::ANY: break;
  }
  if (ok) *ok = false;
  return false;
}

int64_t Value::AsInt(bool* ok) const {
  if (ok) *ok = true;
  switch (Kind()) {
    case ValueKind::BOOL: return std::get<bool>(v_) ? 1 : 0;
    case ValueKind::INT: return std::get<int64_t>(v_);
    case ValueKind::FLOAT: {
      double d = std::get<double>(v_);
      // Casting a double outside the int64_t range is undefined, and 9.2e18 lies just under the
      // limit of about 9.223e18. NaN and the infinities fail this test too.
      if (d > -9.2e18 && d < 9.2e18) return static_cast<int64_t>(d);
      break;
    }
    case ValueKind::STRING: {
      int64_t out = 0;
      // The integer parse comes first because a double holds whole numbers exactly only up to
      // 2^53.
      if (ParseInt64(std::get<std::string>(v_), out)) return out;
      double d = 0;
      if (ParseDouble(std::get<std::string>(v_), d) && d > -9.2e18 && d < 9.2e18) return static_cast<int64_t>(d);
      break;
    }
    default: break;
  }
  if (ok) *ok = false;
  return 0;
}

double Value::AsFloat(bool* ok) const {
  if (ok) *ok = true;
  switch (Kind()) {
    case ValueKind::BOOL: return std::get<bool>(v_) ? 1.0 : 0.0;
    case ValueKind::INT: return static_cast<double>(std::get<int64_t>(v_));
    case ValueKind::FLOAT: return std::get<double>(v_);
    case ValueKind::STRING: {
      double d = 0;
      if (ParseDouble(std::get<std::string>(v_), d)) return d;
      break;
    }
    default: break;
  }
  if (ok) *ok = false;
  return 0.0;
}

std::string Value::AsString() const {
  switch (Kind()) {
    case ValueKind::NONE: return "";
    case ValueKind::BOOL: return std::get<bool>(v_) ? "True" : "False";
    case ValueKind::INT: return std::to_string(std::get<int64_t>(v_));
    case ValueKind::FLOAT: return FormatDoubleGeneral(std::get<double>(v_));
    case ValueKind::STRING: return std::get<std::string>(v_);
    case ValueKind::OBJECT: {
      Object* o = std::get<Object*>(v_);
      return o ? o->GetName() : "null";
    }
    case ValueKind::ANY: break;
  }
  return "";
}

Object* Value::AsObject() const {
  return Kind() == ValueKind::OBJECT ? std::get<Object*>(v_) : nullptr;
}

// A failed conversion to bool, int or float still overwrites out with false or zero, while a
// failed one to object leaves out as it was.
bool Value::ConvertTo(ValueKind kind, Value& out) const {
  bool ok = true;
  switch (kind) {
    case ValueKind::NONE: out = Value(); return true;
    case ValueKind::BOOL: out = Value(AsBool(&ok)); return ok;
    case ValueKind::INT: out = Value(AsInt(&ok)); return ok;
    case ValueKind::FLOAT: out = Value(AsFloat(&ok)); return ok;
    // NONE writes an empty string to out but reports failure.
    case ValueKind::STRING: out = Value(AsString()); return Kind() != ValueKind::NONE;
    case ValueKind::ANY: out = *this; return true;
    case ValueKind::OBJECT:
      // NONE becomes an OBJECT value holding a null pointer.
      if (Kind() == ValueKind::OBJECT || Kind() == ValueKind::NONE) {
        out = Value(AsObject());
        return true;
      }
      return false;
  }
  return false;
}

}  // namespace td
