// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/JsonFields.h"

namespace td::test {
namespace {

// One settings asset read under each policy; the file and its content are the same.
template <MissingPolicy POLICY>
struct Probe {
  static constexpr const char* RESOURCE_TYPE = "ProbeSettings";
  static constexpr const char* RESOURCE_PATH = "Settings/Probe";
  static constexpr const char* SETTINGS_NAME = "probe settings";
  static constexpr MissingPolicy MISSING = POLICY;
  // This initial value is what the defaults policy hands out when the file can't be used, hence
  // the 1.0 in the tests.
  double speed = 1.0;
  // The last argument completes the error text: "speed" must be a number from 0 to 100. A value of
  // 101 is refused, not clamped.
  static bool FromJson(const nlohmann::json& j, Probe& out, std::string& error) {
    JsonFields r(j, "", error, false);
    return r.Number("speed", 0, 100, out.speed, "a number from 0 to 100");
  }
};
using Required = Probe<MissingPolicy::NONE_WITH_ERROR>;
// The same, telling the loader which field it refused.
struct Located : Probe<MissingPolicy::NONE_WITH_ERROR> {
  static bool FromJson(const nlohmann::json& j, Located& out, std::string& error, std::string& field) {
    const nlohmann::json* limits = j.is_object() && j.contains("limits") ? &j["limits"] : nullptr;
    if (!limits) return Probe::FromJson(j, out, error);
    JsonFields r(*limits, "limits", error, JsonFields::Options{false, JsonFields::Wording::MUST_BE, &field});
    return r.Number("speed", 0, 100, out.speed, "a number from 0 to 100");
  }
};
using Defaulted = Probe<MissingPolicy::DEFAULTS_WITH_WARNING>;
using Retried = Probe<MissingPolicy::NONE_UNTIL_LOADED>;

// A content directory that lives as long as this object. Declare it before the applications that
// read it, so that they close first.
class Content {
 public:
  Content() {
    // The object's address keeps two Contents alive in the same process apart, as the second test
    // needs.
    dir_ = std::filesystem::temp_directory_path() /
           ("td_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            std::to_string(reinterpret_cast<uintptr_t>(this)));
    // A run that ended early may have left a directory of this name, and its old file would spoil
    // the "missing" case.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "Settings");
  }
  ~Content() {
    std::error_code ec;
    // The overload with an error code reports failure without throwing, which matters in a
    // destructor.
    std::filesystem::remove_all(dir_, ec);
  }
  // Replaces any earlier text. Binary mode keeps line ends as written, and the temporary stream
  // closes with the statement, so the file is complete before a load follows.
  void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
  std::string File() const { return (dir_ / "Settings" / "Probe.json").string(); }
  ApplicationOptions Options() const {
    ApplicationOptions o;
    o.contentDir = dir_;
    return o;
  }

 private:
  std::filesystem::path dir_;
};

size_t LinesOf(const Log& log, LogLevel level) {
  size_t n = 0;
  for (const LogEntry& e : log.Entries()) n += e.level == level;
  return n;
}

// Three loads of each kind of unusable file under each policy: what comes back, and the
// one line each policy logs (Errors name the file; the fallback's Warning names the path;
// none repeats the file's text).
TEST(Settings, EachPolicyAnswersAnUnusableAssetTheSameWayEveryTimeAndLogsOnce) {
  struct Case {
    const char* name;
    const char* text;     // null: no file
    const char* error;    // the Error every policy logs; "" for none
    const char* refusal;  // NONE_WITH_ERROR's own Error when `error` is ""
  };
  // FILE stands for the asset's path, known only once its Content exists. Columns count from 1: in
  // the second line of "malformed" the stray comma is the 11th character.
  const Case cases[] = {
      {"missing", nullptr, "", "The probe settings FILE is missing"},
      {"malformed", "{\"type\": \"ProbeSettings\",\n \"speed\": ,}", "FILE is malformed at line 2, column 11", ""},
      {"malformed after an identifier", R"({"type": "ProbeSettings", "id": "secret-id" x})",
       "FILE is malformed at line 1, column 45: syntax error while parsing object - invalid literal", ""},
      {"number too large", "{\"type\": \"ProbeSettings\",\n \"speed\": 1e999}", "FILE is malformed at line 2, column", ""},
      {"wrong type", R"({"type": "OtherSettings", "speed": 2})", "",
       "The probe settings FILE is not a ProbeSettings asset (its \"type\" field)"},
      {"no type", R"({"speed": 2})", "", "is not a ProbeSettings asset"},
      {"not an object", R"([1, 2])", "", "is not a ProbeSettings asset"},
      {"invalid", R"({"type": "ProbeSettings", "speed": "fast"})",
       "Resource FILE is not a valid ProbeSettings: \"speed\" must be a number from 0 to 100", ""},
      {"out of range", R"({"type": "ProbeSettings", "speed": 101})", "\"speed\" must be a number from 0 to 100", ""},
  };
  const std::string warning = "The probe settings asset Settings/Probe is missing or invalid: using the defaults";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Content content;
    if (c.text) content.Write(c.text);
    // Takes `text` by value because it puts the real path in place of FILE. An empty text means
    // that no line of that level may appear; any other must match the level's single line.
    auto expect = [&](const Log& log, LogLevel level, std::string text) {
      if (auto at = text.find("FILE"); at != std::string::npos) text.replace(at, 4, content.File());
      EXPECT_EQ(LinesOf(log, level), text.empty() ? 0u : 1u);
      EXPECT_FALSE(log.Contains("secret-id")) << "a settings file's text is never logged";
      if (!text.empty()) {
        EXPECT_EQ(log.Count(text), 1u) << text;
      }
    };
    {
      SCOPED_TRACE("NONE_WITH_ERROR");
      // Each policy gets its own application, so its log holds the lines of that policy alone.
      Application app(content.Options());
      for (int i = 0; i < 3; ++i) EXPECT_EQ(Settings<Required>::Get(app), nullptr);
      // A file that is absent or of another type has no `error` of its own, so this policy's
      // refusal is expected instead.
      expect(app.GetLog(), LogLevel::Error, *c.error ? c.error : c.refusal);
      expect(app.GetLog(), LogLevel::Warning, "");
    }
    {
      SCOPED_TRACE("DEFAULTS_WITH_WARNING");
      Application app(content.Options());
      auto first = Settings<Defaulted>::Get(app);
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(first->speed, 1.0);
      // Later calls return the same defaults object, not a new one each time.
      for (int i = 0; i < 2; ++i) EXPECT_EQ(Settings<Defaulted>::Get(app), first);
      expect(app.GetLog(), LogLevel::Error, c.error);
      expect(app.GetLog(), LogLevel::Warning, warning);
    }
    {
      SCOPED_TRACE("NONE_UNTIL_LOADED");
      Application app(content.Options());
      for (int i = 0; i < 3; ++i) EXPECT_EQ(Settings<Retried>::Get(app), nullptr);
      // Although this policy tries the file again on each call, the same fault is logged once, and
      // a missing file is not logged at all.
      expect(app.GetLog(), LogLevel::Error, c.error);
      expect(app.GetLog(), LogLevel::Warning, "");
    }
  }
}

// A refusal that names its field is logged with the field's line and column in the file;
// one that names none, or a field the text does not hold, without.
TEST(Settings, ARefusedFieldIsPlacedInTheFile) {
  const struct {
    const char* text;
    const char* logged;
  } cases[] = {
      {"{\"type\": \"ProbeSettings\",\n  \"limits\": {\"speed\": 101}}",
       "Resource FILE is not a valid ProbeSettings at line 2, column 23: limits.speed must be a number from 0 to 100"},
      {"{\"type\": \"ProbeSettings\", \"speed\": \"fast\"}",
       "Resource FILE is not a valid ProbeSettings: \"speed\" must be a number from 0 to 100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Content content;
    content.Write(c.text);
    Application app(content.Options());
    EXPECT_EQ(Settings<Located>::Get(app), nullptr);
    std::string logged = c.logged;
    logged.replace(logged.find("FILE"), 4, content.File());
    EXPECT_EQ(app.GetLog().Count(logged), 1u) << logged;
    EXPECT_EQ(LinesOf(app.GetLog(), LogLevel::Error), 1u);
  }
}

// A loaded asset, or a failed load, is kept for its application's life and no longer: a
// later application reads the file as it is then, and two applications never share one.
// Only NONE_UNTIL_LOADED looks at the file again after a failure.
TEST(Settings, AssetsAreKeptPerApplicationAndRetriedOnlyWhenThePolicySaysSo) {
  Content good, absent;
  good.Write(R"({"type": "ProbeSettings", "speed": 2.5})");
  Application a(good.Options());
  Application b(absent.Options());

  auto kept = Settings<Required>::Get(a);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->speed, 2.5);
  EXPECT_EQ(Settings<Required>::Get(b), nullptr);
  EXPECT_EQ(Settings<Defaulted>::Get(b)->speed, 1.0);
  EXPECT_EQ(Settings<Retried>::Get(b), nullptr);
  EXPECT_TRUE(a.GetLog().Entries().empty()) << "b's faults are b's alone";
  EXPECT_EQ(LinesOf(b.GetLog(), LogLevel::Error), 1u);  // NONE_WITH_ERROR's "is missing"

  // Both files change after the first loads, so the next checks tell a kept answer from a fresh
  // read.
  good.Write(R"({"type": "ProbeSettings", "speed": 9})");
  absent.Write(R"({"type": "ProbeSettings", "speed": 4})");
  EXPECT_EQ(Settings<Required>::Get(a), kept);
  // The failure is kept too: the file is valid by now, but this policy does not look again.
  EXPECT_EQ(Settings<Required>::Get(b), nullptr);
  EXPECT_EQ(Settings<Defaulted>::Get(b)->speed, 1.0);
  auto retried = Settings<Retried>::Get(b);
  ASSERT_NE(retried, nullptr);
  EXPECT_EQ(retried->speed, 4);
  // Once a retry has succeeded, its asset is kept like any other.
  EXPECT_EQ(Settings<Retried>::Get(b), retried);

  Application later(good.Options());
  auto fresh = Settings<Required>::Get(later);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->speed, 9);
  // `a` is still open with its own asset, so a different address shows that the two applications
  // don't share one.
  EXPECT_NE(fresh, kept);
}

}  // namespace
}  // namespace td::test
