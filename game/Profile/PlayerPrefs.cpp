// SPDX-License-Identifier: MIT
#include "game/Profile/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/prefs/PrefsStore.h"

namespace game {
namespace {
// Forwards the game's preference calls to the store of whichever application is current. The store
// is looked up again on each call and no reference is kept, so nothing here has to be reset when
// the current application changes.
td::PrefsStore& Store() { return td::Application::Current().GetPrefs(); }
}  // namespace

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t def) { return Store().GetInt(key, def); }
bool PlayerPrefs::SetInt(std::string_view key, int32_t value) { return Store().SetInt(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float def) { return Store().GetFloat(key, def); }
bool PlayerPrefs::SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) { return Store().GetString(key, def); }
bool PlayerPrefs::SetString(std::string_view key, std::string_view value) { return Store().SetString(key, value); }
// Tells an absent key from a stored value that equals the default; the getters return the same
// result for both.
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
bool PlayerPrefs::DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
bool PlayerPrefs::Save() { return Store().Save(); }

}  // namespace game
