// SPDX-License-Identifier: MIT
#include "app/scenario/ScenarioText.h"

#include "engine/core/Application.h"
#include "engine/core/JsonFields.h"
#include "engine/text/Numbers.h"

namespace td::scenario {

// Turns scenario values, preferences and scene references into short text for people to read.
// Strings and names pass through Quote, and so through JsonFields::Quoted, before they are joined
// in. The functions keep no state and return new strings, so they can be called in any order.
std::string Quote(std::string_view s) { return JsonFields::Quoted(s); }

std::string DescribeValue(const Value& v) {
  switch (v.Kind()) {
    case ValueKind::NONE: return "nothing";
    case ValueKind::BOOL: return v.AsBool() ? "true" : "false";
    case ValueKind::INT: return std::to_string(v.AsInt());
    case ValueKind::FLOAT: return FormatDoubleGeneral(v.AsFloat());
    case ValueKind::STRING: return Quote(v.AsString());
    // The pointer is tested before GetName is called, so an object value that holds no object
    // prints as null.
    case ValueKind::OBJECT: return v.AsObject() ? "object " + Quote(v.AsObject()->GetName()) : "null";
    case ValueKind::ANY: break;
  }
  return "?";
}

std::string DescribePref(const PrefValue& v) {
  switch (KindOf(v)) {
    case PrefKind::INT: return "int " + std::to_string(std::get<int32_t>(v));
    case PrefKind::FLOAT: return "float " + FormatFloatGeneral(std::get<float>(v));
    case PrefKind::STRING: return "string " + Quote(std::get<std::string>(v));
  }
  return "?";
}

std::string DescribeSceneRef(const SceneRef& s) {
  // A name wins over the index, which is printed only when the reference carries no name.
  return s.name ? Quote(*s.name) : "build index " + std::to_string(s.buildIndex);
}

std::string DescribeActiveScene(const Application& app) {
  const ActiveScene& s = app.GetActiveScene();
  return Quote(s.name) + " (build index " + std::to_string(s.buildIndex) + ")";
}

}  // namespace td::scenario
