// SPDX-License-Identifier: MIT
#include "game/Garage/CarTuningController.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/text/Format.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "game/Garage/CarNumber.h"
#include "game/Garage/TextureSerializer.h"
#include "game/Profile/HashedKey.h"
#include "game/Profile/PlayerInfo.h"
#include "game/Profile/PlayerPrefs.h"
#include "game/Profile/TuningStateText.h"
#include "game/Profile/UnlockTime.h"

namespace game {
namespace {

using Self = CarTuningController;

// Holds a car's look as previewed values, such as colorIndex_ and toneValue_, beside the last
// applied ones. The setters change the preview and the model; Apply makes the preview the applied
// look and may store it, while Reset runs the applied values back through the setters.
// ApplyTuningState reads a stored string field by field and falls back to Reset on failure, and
// CreateTuningState writes the same fields in the same order. OnEnable loads the defaults as the
// applied values before it reads any stored string, because that fallback relies on them.
template <class List>
bool InRange(const List& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size());
}

td::Log& LogOf() { return td::Application::Current().GetLog(); }

// Decals make a state megabytes long; the log gets its start and its length.
constexpr size_t LOGGED_STATE_CHARS = 256;
// A state of 300 characters is logged as its first 256 followed by "... (300 chars)"; one of
// exactly 256 is logged whole.
std::string Logged(const std::string& state) {
  if (state.size() <= LOGGED_STATE_CHARS) return state;
  return state.substr(0, LOGGED_STATE_CHARS) + "... (" + std::to_string(state.size()) + " chars)";
}

}  // namespace

// ---- nested types ------------------------------------------------------------------------

void Self::CustomWheel::SetActive(bool active) {
  for (const auto& w : wheels)
    if (td::Alive(w)) w->gameObject()->SetActive(active);
}

void Self::CustomSpoiler::SetActive(bool active) {
  if (td::Alive(spoiler)) spoiler->gameObject()->SetActive(active);
}

void Self::CustomHood::SetActive(bool active) {
  if (td::Alive(hood)) hood->gameObject()->SetActive(active);
}

// The entry's position in its list is its colour number. Together with the id of the player's
// current car it selects the reward records, so reordering a list would attach old records to
// other colours.
void Self::ColorState::Init(int number) {
  colorNumber = number;
  std::string carId = PlayerInfo::CurrentCar();
  lastRewardTime = PlayerInfo::GetLastTimedRewardTime(carId, number);
  isRewardRecieved = PlayerInfo::IsRewardRecieved(carId, number);
}

int64_t Self::ColorState::OpensAfterTicks() const {
  // The lock is counted from the first launch: with lockHours 24 the colour opens one day after
  // it.
  return AddTicksSaturating(PlayerInfo::FirstLaunchDate(), TicksFromHours(lockHours));
}

int64_t Self::ColorState::OpenUntilTicks() const {
  return AddTicksSaturating(lastRewardTime, TicksFromMinutes(unlockedMinutes));
}

// Both time limits are strict. A ByTime colour is still locked at the exact opening tick, and a
// Timed colour is already locked at the exact closing tick. A Money colour is never available by
// this test.
bool Self::ColorState::IsAvailableAt(int64_t now) const {
  switch (lockType) {
    case LockType::None: return true;
    case LockType::Money: return false;
    case LockType::ByAd: return isRewardRecieved;
    case LockType::ByTime: return now > OpensAfterTicks();
    case LockType::Timed: return now < OpenUntilTicks();
  }
  // Reached only when lockType holds a value that has no case above.
  return true;
}

bool Self::ColorState::IsAvailable() const {
  return IsAvailableAt(td::Application::Current().GetClock().UtcNowTicks());
}

// Acts on Timed and ByAd colours and leaves other lock types as they are. The field and the stored
// record change together, so IsAvailable answers correctly without another Init.
void Self::ColorState::MakeAvailable() {
  std::string carId = PlayerInfo::CurrentCar();
  if (lockType == LockType::Timed) {
    // The window starts now, so a repeated reward restarts it rather than adding to the time left:
    // with unlockedMinutes 10, a second reward after 4 minutes ends at minute 14.
    lastRewardTime = td::Application::Current().GetClock().UtcNowTicks();
    PlayerInfo::SetLastRewardTime(carId, colorNumber, lastRewardTime);
  } else if (lockType == LockType::ByAd) {
    PlayerInfo::SetRewardRecieved(carId, colorNumber, true);
    isRewardRecieved = true;
  }
}

std::string Self::DecalState::serialize() const {
  std::string joined;
  for (size_t i = 0; i < textures.size(); ++i) {
    if (i) joined += '_';
    // A null texture still gets its separator, so the ones after it keep their positions: A, null,
    // C is joined as "A__C".
    if (textures[i]) joined += TextureSerializer::Texture2DToBase64(*textures[i]);
  }
  return td::Format(DECAL_STATE_FORMAT, hasDecals, joined);
}

bool Self::DecalState::TryDeserialize(std::string_view input, DecalState& out, std::string& error, int maxSide,
                                      size_t maxTextures) {
  // The output is cleared first and filled as textures decode, so after a false return it may be
  // partly filled.
  out = DecalState();
  std::string text;
  text.reserve(input.size());
  // Brackets are dropped wherever they stand. Base64 text contains none, so the texture data is
  // not altered.
  for (char c : input)
    if (c != '[' && c != ']') text += c;
  const std::vector<std::string_view> pieces = FirstPieces(text, SEPARATOR, 2);
  std::string_view flag = td::TrimView(pieces[0]);
  // The flag is read without regard to case. Anything other than "true", even an empty flag, means
  // no decals and is a successful read.
  out.hasDecals = td::ToLowerAscii(flag) == "true";
  if (!out.hasDecals) return true;
  // "[True]" carries no texture text at all; it is written back as "[True-]", which names one
  // texture that does not decode, so it is refused here as that one is.
  if (pieces.size() < 2) {
    error = "decal state has decals but no texture";
    return false;
  }
  // Counted before anything is split: the text is outside input.
  const size_t count = static_cast<size_t>(std::ranges::count(pieces[1], '_')) + 1;
  // "A_B_C" has two separators and counts as 3; a text with no separator counts as 1, even when it
  // is empty.
  if (count > maxTextures) {
    error = "decal state has " + std::to_string(count) + " textures, more than the " + std::to_string(maxTextures) +
            " decal properties";
    return false;
  }
  const std::vector<std::string_view> encoded = FirstPieces(pieces[1], '_', count);
  out.textures.resize(encoded.size());
  for (size_t i = 0; i < encoded.size(); ++i) {
    // maxSide goes to the decoder for each texture, and the first texture that fails ends the
    // whole read.
    TextureDecodeResult decoded = TextureSerializer::Base64ToTexture2D(encoded[i], maxSide);
    if (!decoded) {
      error = "decal texture " + std::to_string(i) + ": " + decoded.error;
      return false;
    }
    out.textures[i] = std::move(decoded.texture);
  }
  return true;
}

// For callers that need no error: a failed read is not reported, and the state holds whatever was
// filled in before the failure, with null for the textures not reached.
Self::DecalState Self::DecalState::deserialize(std::string_view input, int maxSide) {
  DecalState state;
  std::string error;
  TryDeserialize(input, state, error, maxSide);
  return state;
}

// ---- the stored string -------------------------------------------------------------------

std::string Self::TuningPrefsTagOf(std::string_view carId) {
  return StoredTuningState::PrefsTagOf(carId);
}

std::string Self::TuningPrefsTagOf(const ContentSettings::CarState& carState) {
  return TuningPrefsTagOf(carState.id);
}

std::string Self::TuningStateOf(const ContentSettings::CarState& carState) {
  return StoredTuningState::Of(carState.id);
}

// Reads the store on each call; a car with nothing stored gives an empty string.
std::string Self::TuningState() const { return PlayerPrefs::GetString(PrefsTag(), ""); }

bool Self::SetTuningState(std::string_view state) const { return PlayerPrefs::SetString(PrefsTag(), state); }

// Log lines are built from this name, so it gives an empty string rather than failing when there
// is no game object.
std::string Self::ObjectName() const { return gameObject() ? gameObject()->GetName() : std::string(); }

// ---- applying and writing ------------------------------------------------------------------

bool Self::ApplyFields(const std::string& input, std::string& error) {
  // Pieces after the fifth are ignored, and never split.
  const std::vector<std::string_view> pieces = FirstPieces(input, FIELD_SEPARATOR, 5);
  // Run before each piece is indexed, because a short string yields fewer pieces. The message
  // counts from 1: a missing pieces[2] is reported as "field 3 is missing".
  auto missing = [&](size_t i) {
    if (i < pieces.size()) return false;
    error = "field " + std::to_string(i + 1) + " is missing";
    return true;
  };

  // Fields take effect one by one as they are read, so a bad fourth field is found when colour,
  // number and wheel colour have already changed. The caller must undo that with Reset.
  int32_t color = 0;
  if (missing(0)) return false;
  // The comma expression stores the message and then returns false.
  if (!td::ParseInt(pieces[0], color)) return error = "body colour is not an integer", false;
  // A body colour outside the list is ignored and the read goes on, whereas a wheel colour outside
  // its list fails the whole state.
  SetCarColor(color);

  if (missing(1)) return false;
  SetNumber(std::string(pieces[1]));

  int32_t wheelColor = 0;
  if (missing(2)) return false;
  if (!td::ParseInt(pieces[2], wheelColor)) return error = "wheel colour is not an integer", false;
  if (!TrySetWheelColor(wheelColor, error)) return false;

  float tint = 0;
  if (missing(3)) return false;
  if (!ParseTuningTint(pieces[3], tint)) return error = "tint is not a finite number", false;
  if (!TrySetTone(tint, error)) return false;

  if (missing(4)) return false;
  // Decals are read into a local, so a failed read leaves decalState untouched.
  DecalState decals;
  // A decalReader, when set, replaces the built-in parser and gets the same limits.
  const bool read = decalReader
                        ? decalReader(pieces[4], maxDecalSide, decalTextureNames.size(), decals, error)
                        : DecalState::TryDeserialize(pieces[4], decals, error, maxDecalSide, decalTextureNames.size());
  if (!read) return false;
  decalState = std::move(decals);
  ApplyDecalState();

  // The applied values move only after all five fields have succeeded; until then they still
  // describe the look that Reset returns to. Wheel index, clirrens, spoiler and hood are not in
  // the string, so they are not touched.
  lastColorIndex = colorIndex_;
  lastNumber = number_;
  lastWheelColor = wheelColor_;
  lastToneValue = toneValue_;
  return true;
}

bool Self::ApplyTuningState(const std::string& input) {
  td::Log& log = LogOf();
  log.Info(td::Format("Applying tuning state to {0}. State {1}", ObjectName(), Logged(input)));
  // Kept because ApplyDecalState could throw after decalState has been replaced.
  DecalState before = decalState;
  std::string error;
  bool ok = false;
  // An exception, for instance from a decalReader, is handled like any other unreadable state.
  try {
    ok = ApplyFields(input, error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (ok) return true;
  // No stored state at all is every new car's first run, not a fault: the same line, as news.
  log.Write(input.empty() ? td::LogLevel::Info : td::LogLevel::Warning,
            ObjectName() + " : Cannot deserrialize tuning state " + Logged(input) + " (" + error + ")");
  // Decals go back first, since Reset shows decalState. This step has its own try so that a
  // failing Reset is logged and the caller still gets false.
  try {
    decalState = std::move(before);
    Reset();
  } catch (const std::exception& e) {
    log.Error(ObjectName() + " : Reset after a bad tuning state failed: " + e.what());
  }
  return false;
}

bool Self::ApplyStoredTuningState() {
  const std::string stored = TuningState();
  const size_t length = TuningStateLength(stored);
  // The length is checked before any parsing, and a state of exactly maxTuningStateLength is
  // accepted. A longer one is not parsed at all, and its text is not logged.
  if (length <= maxTuningStateLength) return ApplyTuningState(stored);
  LogOf().Warning(ObjectName() + " : Cannot deserrialize tuning state of " + std::to_string(length) +
                  " characters, longer than " + std::to_string(maxTuningStateLength));
  Reset();
  return false;
}

// Writes the previewed values in the order ApplyFields reads them: body colour, number, wheel
// colour, tint, decals. The number cannot add a field of its own, because SetNumber strips the
// separator.
std::string Self::CreateTuningState() const {
  std::string out = std::to_string(colorIndex_);
  out += FIELD_SEPARATOR;
  out += number_;
  out += FIELD_SEPARATOR;
  out += std::to_string(wheelColor_);
  out += FIELD_SEPARATOR;
  out += td::FormatFloatGeneral(toneValue_);
  out += FIELD_SEPARATOR;
  out += decalState.serialize();
  LogOf().Info(ObjectName() + " : Serialized tuning state : " + Logged(out));
  return out;
}

// Makes the preview the applied look, after which GetChanges has nothing to report and Reset
// returns here.
void Self::Apply() {
  lastWheelIndex = wheelIndex_;
  lastWheelColor = wheelColor_;
  lastClirrensValue = clirrensValue_;
  lastToneValue = toneValue_;
  lastColorIndex = colorIndex_;
  lastNumber = number_;
  lastSpoilerIndex = spoilerIndex_;
  lastHoodIndex = hoodIndex_;
  ApplyDecalState();
  // The string is built only when it will be stored, which spares other cars the encoding of their
  // decals.
  if (saveInPrefs) SetTuningState(CreateTuningState());
}

// Goes through the setters so that the model follows the values. Options the car does not
// customize are left alone, and nothing is written to the store.
void Self::Reset() {
  // A car without a wheels painter or glass material fails those two setters; here that is no
  // reason to stop or to log.
  std::string ignored;
  if (customizeWheels) SetWheelIndex(lastWheelIndex);
  if (customizeWheelColor) TrySetWheelColor(lastWheelColor, ignored);
  if (customizeTone) TrySetTone(lastToneValue, ignored);
  if (customizeClirrens) SetWheelsClirrens(lastClirrensValue);
  if (customizeColor) SetCarColor(lastColorIndex);
  if (customizeNumber) SetNumber(lastNumber);
  if (customizeSpoiler) SetSpoiler(lastSpoilerIndex);
  if (customizeHood) SetHood(lastHoodIndex);
  if (customizeDecals) ApplyDecalState();
}

// Changes the preview only: the applied values and the store stay as they are until Apply. Wheel
// colour and decals are not varied.
void Self::Randomize() {
  td::Random& random = td::Application::Current().GetRandom();
  if (customizeWheels && !customWheels.empty()) SetWheelIndex(random.Range(0, static_cast<int>(customWheels.size())));
  if (customizeClirrens) SetWheelsClirrens(random.Range(0.0f, 1.0f));
  if (customizeTone) SetTone(random.Range(0.0f, 1.0f));
  if (customizeColor && !colors.empty()) SetCarColor(random.Range(0, static_cast<int>(colors.size())));
  // The number is not random; it goes back to the default.
  if (customizeNumber) SetNumber(defaultNumber);
  if (customizeSpoiler) SetSpoiler(random.Range(0, static_cast<int>(customSpoilers.size())));
  if (customizeHood) SetHood(random.Range(0, static_cast<int>(customHoods.size())));
}

// ---- previews ----------------------------------------------------------------------------

void Self::SetCarColor(int index) {
  // An index outside the list is ignored without a log line, and the previous colour stays.
  if (!InRange(colors, index)) return;
  colorIndex_ = index;
  const ColorState& entry = colors[static_cast<size_t>(index)];
  // These extra painters may use an entry's separate tuning colour, while the car's own painter
  // below takes the entry itself.
  for (const auto& painter : tuningPainters)
    if (td::Alive(painter)) painter->SetColor(entry.customTuningColor ? entry.tuningColor : entry.color);
  // The index is already recorded at this point, so a car without a painter still saves and
  // reports the chosen colour.
  if (CarPainterV2* painter = GetComponent<CarPainterV2>()) {
    painter->SetColor(entry);
  } else {
    LogOf().Warning(ObjectName() + " : " + ObjectName() + " : Cannot find CarPainter!");
  }
}

// Both checks come before any change, so a false return leaves the index and the wheels as they
// were.
bool Self::TrySetWheelColor(int index, std::string& error) {
  if (!InRange(wheelColors, index)) {
    error = "wheel colour " + std::to_string(index) + " is outside the " + std::to_string(wheelColors.size()) +
            " wheel colours";
    return false;
  }
  if (!td::Alive(wheelsPainter)) {
    error = "the car has no wheels painter";
    return false;
  }
  wheelColor_ = index;
  wheelsPainter->SetColor(wheelColors[static_cast<size_t>(index)]);
  return true;
}

void Self::SetWheelColor(int index) {
  std::string error;
  if (!TrySetWheelColor(index, error)) LogOf().Warning(ObjectName() + " : SetWheelColor: " + error);
}

bool Self::TrySetTone(float value, std::string& error) {
  // Checked before the clamp, which would let NaN through: it compares as neither below 0 nor
  // above 1.
  if (!std::isfinite(value)) {
    error = "tint is not a finite number";
    return false;
  }
  if (!toner.material) {
    error = "the car has no glass material";
    return false;
  }
  // A tint of 1.4 is kept as 1 and -0.2 as 0, so the stored string carries the clamped value.
  toneValue_ = std::clamp(value, 0.0f, 1.0f);
  // With useClose the alpha goes into a copy and the toner's material keeps its own; without it,
  // that material itself changes.
  std::shared_ptr<td::Material> glass = toner.useClose ? std::make_shared<td::Material>(*toner.material) : toner.material;
  td::Color main = glass->GetMainColor();
  // Only alpha carries the tint; red, green and blue stay those of the glass.
  main.a = toneValue_;
  glass->SetMainColor(main);
  for (const auto& holder : toner.renderers) {
    if (!td::Alive(holder)) continue;
    td::MeshRenderer* renderer = holder->Renderer();
    if (!renderer) continue;
    // A slot index that gives no material is skipped, and so is a slot that already holds the
    // glass material itself.
    if (std::shared_ptr<td::Material> slot = renderer->GetMaterialAt(holder->materialIndex))
      if (slot.get() != glass.get()) slot->CopyPropertiesFromMaterial(*glass);
  }
  return true;
}

void Self::SetTone(float value) {
  std::string error;
  if (!TrySetTone(value, error)) LogOf().Warning(ObjectName() + " : SetTone: " + error);
}

// Records the value for Apply, Reset and GetChanges; nothing on the model is moved here. A value
// that is not finite leaves the old one in place.
void Self::SetWheelsClirrens(float value) {
  if (!std::isfinite(value)) return;
  clirrensValue_ = std::clamp(value, 0.0f, 1.0f);
}

void Self::SetNumber(const std::string& number) {
  number_.clear();
  // A separator inside the number would shift the fields after it when the stored string is read
  // back, so it is removed here, before the number is kept or shown.
  for (char c : number)
    if (c != FIELD_SEPARATOR) number_ += c;
  // The number is already kept, so it can still be saved when there are no plates to show it on.
  if (!gameObject()) return;
  for (CarNumber* plate : gameObject()->GetComponentsInChildren<CarNumber>(false)) plate->SetText(number_);
}

void Self::SetWheelIndex(int index) {
  // An index outside the list leaves the current wheels on, so the car is not left without any.
  if (!InRange(customWheels, index)) return;
  wheelIndex_ = index;
  for (size_t i = 0; i < customWheels.size(); ++i) customWheels[i].SetActive(static_cast<int>(i) == index);
}

// Unlike SetWheelIndex, this takes any index. One that matches no entry, such as -1, switches
// every listed spoiler off and so stands for no spoiler.
void Self::SetSpoiler(int index) {
  spoilerIndex_ = index;
  for (size_t i = 0; i < customSpoilers.size(); ++i) customSpoilers[i].SetActive(static_cast<int>(i) == index);
}

// Follows the same rule as SetSpoiler: an index with no entry hides all listed hoods.
void Self::SetHood(int index) {
  hoodIndex_ = index;
  for (size_t i = 0; i < customHoods.size(); ++i) customHoods[i].SetActive(static_cast<int>(i) == index);
}

// ---- decals ------------------------------------------------------------------------------

void Self::ReadDecalState() {
  CarPainterV2* painter = GetComponent<CarPainterV2>();
  if (!painter) return;
  decalState.hasDecals = true;
  // One slot per decal property name, in the same order, and null until a texture is found.
  // ApplyDecalState relies on this pairing by position.
  decalState.textures.assign(decalTextureNames.size(), nullptr);
  // When several paint renderers carry a texture under the same name, the last one visited is
  // kept.
  for (CarPainterRenderer* r : painter->renderers()) {
    std::shared_ptr<td::Material> paint = r->paintSharedMaterial();
    if (!paint) continue;
    for (size_t i = 0; i < decalTextureNames.size(); ++i) {
      std::shared_ptr<td::Texture> source = paint->GetTexture(decalTextureNames[i]);
      if (auto target = std::dynamic_pointer_cast<td::RenderTexture>(source)) {
        // ReadPixels takes its pixels from the active render texture, so the target has to be made
        // active first.
        td::RenderTexture::SetActive(target);
        auto copy = std::make_shared<td::Texture2D>(target->Width(), target->Height(), td::TextureFormat::RGBA32, true);
        // The rectangle spans the whole target and the copy was made with the same size, so
        // nothing is scaled or cut.
        copy->ReadPixels(td::Rect(0, 0, static_cast<float>(target->Width()), static_cast<float>(target->Height())), 0, 0);
        copy->Apply(true);
        decalState.textures[i] = std::move(copy);
      } else if (auto still = std::dynamic_pointer_cast<td::Texture2D>(source)) {
        // A decal put back from a stored state is a plain texture until painted again.
        decalState.textures[i] = std::make_shared<td::Texture2D>(*still);
      }
    }
  }
}

void Self::ApplyDecalState() {
  CarPainterV2* painter = GetComponent<CarPainterV2>();
  // With hasDecals false the materials are not touched.
  if (!painter || !decalState.hasDecals) return;
  // A stored state may hold fewer textures than there are properties: with 2 textures and 4 names
  // only the first two are set. Null entries leave their property as it is.
  size_t count = std::min(decalTextureNames.size(), decalState.textures.size());
  for (CarPainterRenderer* r : painter->renderers()) {
    std::shared_ptr<td::Material> paint = r->paintSharedMaterial();
    if (!paint) continue;
    // The material is given the same texture object the state holds, not a copy.
    for (size_t i = 0; i < count; ++i)
      if (decalState.textures[i]) paint->SetTexture(decalTextureNames[i], decalState.textures[i]);
  }
}

void Self::ClearDecals() {
  decalState.hasDecals = false;
  decalState.textures.clear();
  // Apply commits all the other previewed values too, not only the cleared decals.
  Apply();
}

// Lists the options whose preview differs from the applied look, in this fixed order. Wheel colour
// and decals are not compared.
std::vector<Self::TuningOptions> Self::GetChanges() const {
  std::vector<TuningOptions> out;
  if (wheelIndex_ != lastWheelIndex) out.push_back(TuningOptions::WHEEL);
  if (spoilerIndex_ != lastSpoilerIndex) out.push_back(TuningOptions::SPOILER);
  if (hoodIndex_ != lastHoodIndex) out.push_back(TuningOptions::HOOD);
  if (colorIndex_ != lastColorIndex) out.push_back(TuningOptions::PAINT);
  if (number_ != lastNumber) out.push_back(TuningOptions::NUMBER);
  if (clirrensValue_ != lastClirrensValue) out.push_back(TuningOptions::CLIRRENS);
  if (toneValue_ != lastToneValue) out.push_back(TuningOptions::TONE);
  return out;
}

// ---- lifecycle ---------------------------------------------------------------------------

void Self::OnEnable() {
  carController = GetComponent<td::vehicle::CarController>();
  // The defaults become the applied values before any state is read, because a missing, bad or
  // overlong state ends in Reset, which shows these values. This happens on each enable and does
  // not by itself change the model.
  lastWheelIndex = defaultWheel;
  lastWheelColor = defaultWheelColor;
  lastClirrensValue = defaultClirrens;
  lastToneValue = defaultTone;
  lastColorIndex = defaultColor;
  lastNumber = defaultNumber;
  lastSpoilerIndex = defaultSpoiler;
  lastHoodIndex = defaultHood;
  // Reward records are read again on each enable, for the car that is current at that moment.
  if (customizeColor)
    for (size_t i = 0; i < colors.size(); ++i) colors[i].Init(static_cast<int>(i));
  if (customizeWheelColor)
    for (size_t i = 0; i < wheelColors.size(); ++i) wheelColors[i].Init(static_cast<int>(i));
  if (customizeTone) {
    // The list is rebuilt from the active descendants. This has to come before the state is
    // applied, since TrySetTone writes to exactly these renderers.
    toner.renderers.clear();
    for (CustomizableToneRenderer* r : gameObject()->GetComponentsInChildren<CustomizableToneRenderer>(false))
      toner.renderers.emplace_back(r);
  }
  // A car that reads no stored state (another player's, a networked model before it knows
  // its owner) first shows the default look, as a car with nothing stored does; later
  // enables keep whatever was applied to it.
  if (saveInPrefs) ApplyStoredTuningState();
  else if (!enabledBefore_) Reset();
  enabledBefore_ = true;
}

// ---- registration ------------------------------------------------------------------------

void Self::Register(td::TypeBuilder<CarTuningController>& t) {
  // These names are strings that outside callers look up, so renaming a C++ member must not change
  // them.
  t.Method("ApplyTuningState", &Self::ApplyTuningState);
  t.Method("CreateTuningState", &Self::CreateTuningState);
  t.Method("Apply", &Self::Apply);
  t.Method("Reset", &Self::Reset);
  t.Method("Randomize", &Self::Randomize);
  t.Method("SetCarColor", &Self::SetCarColor);
  t.Method("SetWheelColor", &Self::SetWheelColor);
  t.Method("SetTone", &Self::SetTone);
  t.Method("SetNumber", &Self::SetNumber);
  t.Method("SetWheelIndex", &Self::SetWheelIndex);
  t.Method("SetSpoiler", &Self::SetSpoiler);
  t.Method("SetHood", &Self::SetHood);
  t.Method("SetWheelsClirrens", &Self::SetWheelsClirrens);
  t.Method("ReadDecalState", &Self::ReadDecalState);
  t.Method("ApplyDecalState", &Self::ApplyDecalState);
  t.Method("ClearDecals", &Self::ClearDecals);
  t.Field("saveInPrefs", &Self::saveInPrefs);
  t.Field("carStateId", &Self::carStateId);
  t.Field("customizeColor", &Self::customizeColor);
  t.Field("customizeWheelColor", &Self::customizeWheelColor);
  t.Field("customizeTone", &Self::customizeTone);
  t.Field("customizeNumber", &Self::customizeNumber);
  t.Field("customizeDecals", &Self::customizeDecals);
  t.Field("defaultNumber", &Self::defaultNumber);
  t.Field("maxDecalSide", &Self::maxDecalSide);
  t.Method("ApplyStoredTuningState", &Self::ApplyStoredTuningState);
  // Passed as a double because a size_t may not fit an int; whole numbers up to 2^53 stay exact.
  t.Property("maxTuningStateLength", [](const Self& c) { return static_cast<double>(c.maxTuningStateLength); });
  // From here on the values have only a getter, so they change through the setters above and stay
  // in step with the model.
  t.Property("WheelIndex", [](const Self& c) { return c.WheelIndex(); });
  t.Property("WheelColor", [](const Self& c) { return c.WheelColor(); });
  t.Property("ClirrensValue", [](const Self& c) { return c.ClirrensValue(); });
  t.Property("ToneValue", [](const Self& c) { return c.ToneValue(); });
  t.Property("ColorIndex", [](const Self& c) { return c.ColorIndex(); });
  t.Property("Number", [](const Self& c) { return c.Number(); });
  t.Property("SpoilerIndex", [](const Self& c) { return c.SpoilerIndex(); });
  t.Property("HoodIndex", [](const Self& c) { return c.HoodIndex(); });
  t.Property("PrefsTag", [](const Self& c) { return c.PrefsTag(); });
  t.Property("TuningState", [](const Self& c) { return c.TuningState(); });
  t.Property("hasDecals", [](const Self& c) { return c.decalState.hasDecals; });
  t.Property("decalCount", [](const Self& c) { return static_cast<int>(c.decalState.textures.size()); });
  t.Property("colorCount", [](const Self& c) { return static_cast<int>(c.colors.size()); });
}

}  // namespace game
