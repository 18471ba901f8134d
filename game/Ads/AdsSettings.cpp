// SPDX-License-Identifier: MIT
#include "game/Ads/AdsSettings.h"

#include <limits>

#include "engine/core/Application.h"
#include "engine/core/JsonFields.h"

namespace game::Tarn {
namespace {

using Json = nlohmann::json;

// Turns the settings document into an AdsSettingsV2 and picks the links of the configured store.
// FromJson looks keys up through a Reader, which reports a problem in the caller's error string,
// while enumerations go through ReadEnum, which accepts a name or an integer. Names are matched by
// position, so both name tables must keep the order of their enums' values. Everything is read
// into a local copy that reaches the caller only when every field has passed, so a failed read
// leaves the caller's object as it was.
template <class E, size_t N>
bool ReadEnum(const Json& v, const char* const (&names)[N], bool anyNumber, E& out) {
  if (v.is_string()) {
    for (size_t i = 0; i < N; ++i)
      if (v.get_ref<const std::string&>() == names[i]) {
        out = static_cast<E>(i);
        return true;
      }
    return false;
  }
  if (!v.is_number_integer()) return false;
  int64_t n = v.get<int64_t>();
  // With anyNumber the whole 32-bit range passes, so a market of 7 is kept; without it only a
  // table position does: of the four ad types, 3 gives USE_ORDER and 4 is refused. The test uses
  // the 64-bit value because the cast below could change a larger one.
  if (anyNumber ? (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
                : (n < 0 || n >= static_cast<int64_t>(N)))
    return false;
  out = static_cast<E>(n);
  return true;
}

constexpr const char* AD_TYPE_NAMES[] = {"UnityAds", "AdColony", "Chartboost", "USE_ORDER"};
constexpr const char* MARKET_NAMES[] = {"GooglePlay", "Amazon", "AppStore"};

struct Reader : td::JsonFields {
  Reader(const Json& doc, std::string& error) : td::JsonFields(doc, "", error, false) {}

  bool Seconds(const char* key, float& out) {
    return Number(key, 0, std::numeric_limits<float>::max(), out, "a number of seconds, 0 or more");
  }
  // A missing key or member keeps what `out` already holds, so a config may give only some of its
  // identifiers. Members with other names are ignored. The error gives the full path, such as
  // "amazonConfig.zone", but not the offending value.
  bool Config(const char* key, AdsSettingsV2::AdColonyConfig& out) {
    const Json* v = Find(key);
    if (!v) return true;
    if (!v->is_object()) return Fail(key, "an object with appId, zone and zoneV4VC");
    const std::pair<const char*, std::string*> fields[] = {
        {"appId", &out.appId}, {"zone", &out.zone}, {"zoneV4VC", &out.zoneV4VC}};
    for (auto [field, target] : fields) {
      auto it = v->find(field);
      if (it == v->end()) continue;
      if (!it->is_string()) {
        Error() = std::string("\"") + key + "." + field + "\" must be a string";
        return false;
      }
      *target = it->get<std::string>();
    }
    return true;
  }
};

}  // namespace

const char* AdShowingTypeName(AdShowingType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < 4 ? AD_TYPE_NAMES[i] : "?";
}

// FromJson lets numbers outside the table through, so the index is checked before use.
const char* MarketName(Market market) {
  int i = static_cast<int>(market);
  return i >= 0 && i < 3 ? MARKET_NAMES[i] : "?";
}

std::string AdsSettingsV2::DeveloperURL() const {
  switch (market) {
    case Market::GooglePlay: return pubLinkGP;
    case Market::AppStore: return pubLinkAppStore;
    case Market::Amazon: return pubLinkAmazon;
  }
  // Reached by a market number that has no case, such as 7.
  return "";
}

std::string AdsSettingsV2::AppMarketURL() const {
  switch (market) {
    case Market::GooglePlay: return appLinkGP;
    case Market::AppStore: return appLinkAppStore;
    case Market::Amazon: return appLinkAmazon;
  }
  return "";
}

bool AdsSettingsV2::FromJson(const Json& j, AdsSettingsV2& out, std::string& error) {
  if (!j.is_object()) {
    error = "the settings are not a JSON object";
    return false;
  }
  Reader r(j, error);
  AdsSettingsV2 s;
  if (const Json* order = r.Find("AdsShowOrder")) {
    if (!order->is_array()) return r.Fail("AdsShowOrder", "a list of network names");
    // Drops the three default networks first, so the list replaces them instead of extending them;
    // [] therefore leaves an empty order.
    s.AdsShowOrder.clear();
    for (const Json& item : *order) {
      AdShowingType t{};
      if (!ReadEnum(item, AD_TYPE_NAMES, false, t))
        return r.Fail("AdsShowOrder", "a list of UnityAds, AdColony, Chartboost or USE_ORDER");
      s.AdsShowOrder.push_back(t);
    }
  }
  if (const Json* m = r.Find("market"); m && !ReadEnum(*m, MARKET_NAMES, true, s.market))
    return r.Fail("market", "GooglePlay, Amazon, AppStore or a 32-bit number");
  // The chain stops at the first field that fails, so `error` describes that field.
  bool ok = r.String("pubLinkGP", s.pubLinkGP) && r.String("pubLinkAmazon", s.pubLinkAmazon) &&
            r.String("pubLinkAppStore", s.pubLinkAppStore) && r.String("appLinkGP", s.appLinkGP) &&
            r.String("appLinkAmazon", s.appLinkAmazon) && r.String("appLinkAppStore", s.appLinkAppStore) &&
            r.Config("googlePlayConfig", s.googlePlayConfig) && r.Config("amazonConfig", s.amazonConfig) &&
            r.Config("appStoreConfig", s.appStoreConfig) && r.String("unityAdsZone", s.unityAdsZone) &&
            r.Bool("adsInMainMenu", s.adsInMainMenu) && r.Bool("adsInGarage", s.adsInGarage) &&
            r.Bool("adsInLoading", s.adsInLoading) && r.Bool("adsAtPause", s.adsAtPause) &&
            r.Bool("adsAtMissionEnd", s.adsAtMissionEnd) && r.Bool("adsInGame", s.adsInGame) &&
            r.Seconds("delayBetweenAds", s.delayBetweenAds) && r.Bool("loggingEnabled", s.loggingEnabled);
  if (!ok) return false;
  out = std::move(s);
  return true;
}

std::shared_ptr<const AdsSettingsV2> AdsSettingsV2::Instance() { return td::Settings<AdsSettingsV2>::Get(); }

}  // namespace game::Tarn
