// SPDX-License-Identifier: MIT
#include "app/runner/TraceRecorder.h"

#include "app/scenario/ScenarioText.h"
#include "app/scenario/Suggestions.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/text/Numbers.h"

namespace td::runner {
namespace {

// Writes chosen component properties as CSV, one row per presented frame. The constructor writes
// the header, PresentFrame adds the rows in the same column order, and Check tests the requested
// columns against the type registry beforehand. Values pass through CsvCell, which leaves missing
// values empty and quotes text.
std::string CsvCell(const Value& v) {
  switch (v.Kind()) {
    case ValueKind::NONE: return "";
    case ValueKind::BOOL: return v.AsBool() ? "true" : "false";
    case ValueKind::INT:
    case ValueKind::FLOAT: return FormatDoubleGeneral(v.AsFloat());
    default: break;
  }
  std::string text = v.AsString(), quoted = "\"";
  // Doubles inner quotes as CSV requires: a"b becomes "a""b".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

TraceRecorder::TraceRecorder(std::ofstream out, std::vector<TraceColumn> columns, bool withSteps)
    : out_(std::move(out)), columns_(std::move(columns)), withSteps_(withSteps) {
  out_ << (withSteps_ ? "frame,time,step" : "frame,time");
  // Reads the member, because the parameter has been moved from.
  for (const TraceColumn& c : columns_) out_ << ',' << c.component << '.' << c.property;
  out_ << '\n';
}

void TraceRecorder::PresentFrame(Application& app) {
  out_ << app.GetTime().frameCount << ',' << FormatDoubleGeneral(app.GetTime().time);
  if (withSteps_) out_ << ',' << step_;
  for (const TraceColumn& c : columns_) {
    // The comma is written before the lookup, so a missing component or property gives an empty
    // cell and later columns stay aligned.
    out_ << ',';
    if (Component* component = app.FindComponentByTypeName(c.component))
      if (const PropertyInfo* p = component->GetType().FindProperty(c.property)) out_ << CsvCell(p->get(*component));
  }
  out_ << '\n';
  // Flushed per row, so finished frames are handed to the system even if the run ends abruptly.
  out_.flush();
}

std::string TraceRecorder::Check(const std::vector<TraceColumn>& columns) {
  for (const TraceColumn& c : columns) {
    // Looks at registered types, not live objects, so a type without an instance yet passes.
    const TypeInfo* type = TypeRegistry::Instance().Find(c.component);
    if (!type) {
      std::vector<std::string> known;
      for (const TypeInfo* t : TypeRegistry::Instance().All()) known.push_back(t->Name());
      return "--trace: no component type " + scenario::Quote(c.component) + scenario::DidYouMean(c.component, known);
    }
    if (!type->FindProperty(c.property))
      return "--trace: " + c.component + " has no property " + scenario::Quote(c.property) +
             scenario::DidYouMean(c.property, type->PropertyNames());
  }
  return "";
}

}  // namespace td::runner
