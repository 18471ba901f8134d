// SPDX-License-Identifier: MIT
#pragma once
// The cosmetic tuning of one car model and its tuning state string.
//
// Five values travel in the string, joined by "|": body colour index, plate text, wheel
// colour index, glass tint (0..1) and the decals ("[True-<png>_<png>]", "[False-]"):
//   2|A123BC|0|0.35|[False-]
// Numbers are written and read the same on every device: integers in plain decimal, the
// tint in the 7-digit general form with "." (a "," is also read as the decimal point).
// Wheel set, spoiler, hood and clearance are held in memory only.
//
// The string of a car is stored under the hashed key of "{carStateId}_tuningstate". When
// the component is enabled it resets its last applied look to the defaults and, with
// saveInPrefs, applies the stored string; a string that does not read (or no string)
// takes the failure path: one log line and Reset to the last applied look. Without
// saveInPrefs the first enable shows the default look (Reset) and reads nothing.
//
// The garage previews with the Set... operations, commits with Apply and cancels with
// Reset. Colour entries carry their lock (ColorState); body colour n and wheel colour n of
// a car share their reward records in the player profile.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/Garage/CarPainterV2.h"
#include "game/Garage/RendererHolder.h"
#include "game/Profile/ContentSettings.h"
#include "game/Profile/TuningStateText.h"
#include "platform/vehicle/CarController.h"

namespace game {

class CarTuningController : public td::Behaviour {
  TD_TYPE(CarTuningController, td::Behaviour)

 public:
  static constexpr const char* PREFS_TAG_FORMAT = StoredTuningState::PREFS_TAG_FORMAT;
  static constexpr char FIELD_SEPARATOR = '|';
  static constexpr int DEFAULT_MAX_DECAL_SIDE = 2048;
  static constexpr size_t DEFAULT_MAX_TUNING_STATE_LENGTH = 256 * 1024;

  enum class TuningOptions {
    WHEEL = 0, SPOILER = 1, HOOD = 2, TONE = 3, CLIRRENS = 4, PAINT = 5, NUMBER = 6,
    ENGINE = 7, SUSPENSION = 8, TIRES = 9, BRAKES = 10,
  };

  struct ClirrensConfig {
    float min = 0;
    float max = 0;
  };

  struct CustomWheel {
    std::vector<td::Ref<td::Transform>> wheels;
    int cost = 0;
    void SetActive(bool active);
  };

  struct CustomSpoiler {
    td::Ref<td::Transform> spoiler;
    int cost = 0;
    void SetActive(bool active);
  };

  struct CustomHood {
    td::Ref<td::Transform> hood;
    int cost = 0;
    void SetActive(bool active);
  };

  enum class LockType { None = 0, Money = 1, ByAd = 2, ByTime = 3, Timed = 5 };

  // One selectable colour and its lock. Times are ticks (100 ns since 0001-01-01 UTC).
  struct ColorState {
    std::shared_ptr<td::Material> material;
    td::Color color = td::Color::White();
    bool customTuningColor = false;
    td::Color tuningColor = td::Color::White();
    std::shared_ptr<td::Sprite> sprite;
    td::Color spriteColor = td::Color::White();
    LockType lockType = LockType::None;
    int cost = 500;
    float lockHours = 0;
    float unlockedMinutes = 1;
    int64_t lastRewardTime = 0;
    bool isRewardRecieved = false;
    int colorNumber = -1;

    // Sets colorNumber and reads this colour's reward records of the current car.
    void Init(int number);
    // Open now (the current application's clock)?
    bool IsAvailable() const;
    bool IsAvailableAt(int64_t nowTicks) const;
    // The deadline of a ByTime lock (opens after it) or a Timed one (open before it).
    int64_t OpensAfterTicks() const;
    int64_t OpenUntilTicks() const;
    // ByAd: records the watched video; Timed: starts the open period now.
    void MakeAvailable();
  };

  struct GlassTone {
    bool useClose = false;
    std::shared_ptr<td::Material> material;
    std::vector<td::Ref<CustomizableToneRenderer>> renderers;
  };

  struct DecalState {
    static constexpr char SEPARATOR = '-';
    static constexpr const char* DECAL_STATE_FORMAT = "[{0}-{1}]";

    bool hasDecals = false;
    std::vector<std::shared_ptr<td::Texture2D>> textures;

    std::string serialize() const;
    // Never fails: a malformed decal text leaves its entry null. Use TryDeserialize to
    // learn why.
    static DecalState deserialize(std::string_view input, int maxSide = DEFAULT_MAX_DECAL_SIDE);
    // At most maxTextures textures (more is an error); every texture must decode.
    static bool TryDeserialize(std::string_view input, DecalState& out, std::string& error,
                               int maxSide = DEFAULT_MAX_DECAL_SIDE, size_t maxTextures = SIZE_MAX);
  };

  struct OptionalObject {
    int id = -1;
    td::Ref<td::GameObject> optionalObject;
    std::shared_ptr<td::Sprite> sprite;
    int cost = 100;
  };

  struct TireTear {
    std::string name = "custom";
    int cost = 500;
    float frictionValue = 0;
  };

  static void Register(td::TypeBuilder<CarTuningController>& t);

  // ---- designer values --------------------------------------------------------------
  bool saveInPrefs = true;
  std::string carStateId;
  std::vector<td::Ref<CarPainterV2>> tuningPainters;
  bool customizeWheels = false;
  std::vector<CustomWheel> customWheels;
  int defaultWheel = 0;
  bool customizeSpoiler = false;
  std::vector<CustomSpoiler> customSpoilers;
  int defaultSpoiler = 0;
  bool customizeHood = false;
  std::vector<CustomHood> customHoods;
  int defaultHood = 0;
  bool customizeTone = false;
  GlassTone toner;
  float defaultTone = 0.5f;
  bool customizeClirrens = false;
  ClirrensConfig frontClirrens, rearClirrens;
  float defaultClirrens = 0.5f;
  bool customizeColor = false;
  std::vector<ColorState> colors;
  int defaultColor = 0;
  bool customizeWheelColor = false;
  td::Ref<CarPainterV2> wheelsPainter;
  std::vector<ColorState> wheelColors;
  int defaultWheelColor = 0;
  bool customizeNumber = false;
  std::string defaultNumber = "PLAYER";
  bool customizeDecals = false;
  std::vector<std::string> decalTextureNames{"_MainTex"};
  DecalState decalState;
  // The largest decal side read from a string (stored or another player's).
  int maxDecalSide = DEFAULT_MAX_DECAL_SIDE;
  // The longest stored string read, in characters (TuningStateLength); a longer one takes
  // the failure path and stays stored as it is. The recipe gives every car the bound the
  // network holds other players' states to.
  size_t maxTuningStateLength = DEFAULT_MAX_TUNING_STATE_LENGTH;
  // How a string's decal field becomes textures; null decodes it here
  // (DecalState::TryDeserialize). An opponent's car reads through the decals its owner's
  // other cars share.
  using DecalReader = std::function<bool(std::string_view field, int maxSide, size_t maxTextures, DecalState& out,
                                         std::string& error)>;
  DecalReader decalReader;

  // ---- the last applied look (what Reset returns to) --------------------------------
  int lastWheelIndex = 0, lastWheelColor = 0;
  float lastClirrensValue = 0, lastToneValue = 0;
  int lastColorIndex = 0;
  std::string lastNumber;
  int lastSpoilerIndex = 0, lastHoodIndex = 0;

  td::Ref<td::vehicle::CarController> carController;

  // ---- current values ---------------------------------------------------------------
  int WheelIndex() const { return wheelIndex_; }
  int WheelColor() const { return wheelColor_; }
  float ClirrensValue() const { return clirrensValue_; }
  float ToneValue() const { return toneValue_; }
  int ColorIndex() const { return colorIndex_; }
  const std::string& Number() const { return number_; }
  int SpoilerIndex() const { return spoilerIndex_; }
  int HoodIndex() const { return hoodIndex_; }

  // ---- the stored string ------------------------------------------------------------
  std::string PrefsTag() const { return TuningPrefsTagOf(carStateId); }
  std::string TuningState() const;
  bool SetTuningState(std::string_view state) const;
  static std::string TuningStateOf(const ContentSettings::CarState& carState);
  static std::string TuningPrefsTagOf(const ContentSettings::CarState& carState);
  static std::string TuningPrefsTagOf(std::string_view carId);

  // ---- operations -------------------------------------------------------------------
  // Applies a string; false when it took the failure path. Never throws.
  bool ApplyTuningState(const std::string& input);
  // Applies the stored string (what OnEnable does with saveInPrefs); one longer than
  // maxTuningStateLength takes the failure path unread.
  bool ApplyStoredTuningState();
  std::string CreateTuningState() const;
  void Apply();
  void Reset();
  void Randomize();

  void SetCarColor(int index);
  void SetWheelColor(int index);
  void SetTone(float value);
  // "|" is dropped from the text: it would split the stored string.
  void SetNumber(const std::string& number);
  void SetWheelIndex(int index);
  void SetSpoiler(int index);
  void SetHood(int index);
  void SetWheelsClirrens(float value);

  void ReadDecalState();
  void ApplyDecalState();
  void ClearDecals();

  std::vector<TuningOptions> GetChanges() const;

  void OnEnable() override;

 private:
  std::string ObjectName() const;
  // The failing forms of the two operations that need scene data; error says why.
  bool TrySetWheelColor(int index, std::string& error);
  bool TrySetTone(float value, std::string& error);
  bool ApplyFields(const std::string& input, std::string& error);

  int wheelIndex_ = 0, wheelColor_ = 0;
  float clirrensValue_ = 0, toneValue_ = 0;
  int colorIndex_ = 0;
  std::string number_;
  int spoilerIndex_ = 0, hoodIndex_ = 0;
  bool enabledBefore_ = false;
};

}  // namespace game
