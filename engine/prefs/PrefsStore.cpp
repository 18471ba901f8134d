// SPDX-License-Identifier: MIT
#include "engine/prefs/PrefsStore.h"

#include <algorithm>
#include <bit>

#include "engine/log/Log.h"
#include "engine/prefs/PrefsBackend.h"
#include "engine/prefs/SqlitePrefsBackend.h"

namespace td {

namespace {

// The memory store: the cache is the whole store, so there is nothing to write.
class MemoryPrefsBackend final : public PrefsBackend {
 public:
  // Reporting success is what makes the store's setters go on to update the cache, which here is
  // the only copy.
  bool PutInt(std::string_view, std::int32_t, std::string&) override { return true; }
  bool PutFloat(std::string_view, float, std::string&) override { return true; }
  bool PutString(std::string_view, std::string_view, std::string&) override { return true; }
  bool PutInts(const std::vector<std::pair<std::string_view, std::int32_t>>&, std::string&) override { return true; }
  bool Erase(std::string_view, std::string&) override { return true; }
  bool EraseAll(std::string&) override { return true; }
  void Flush() override {}
  bool IsPersistent() const override { return false; }
  std::filesystem::path Path() const override { return {}; }
  bool SetReadOnlyForTesting(bool) override { return false; }
};

// Same kind and same bits: -0 differs from 0, and a NaN equals an identical NaN.
bool SameStored(const PrefValue& a, const PrefValue& b) {
  // Also guards the next line: std::get<float>(b) would throw if b held another kind.
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

}  // namespace

const char* PrefKindName(PrefKind kind) {
  switch (kind) {
    case PrefKind::INT: return "int";
    case PrefKind::FLOAT: return "float";
    case PrefKind::STRING: return "string";
  }
  // Reached only by a value cast from outside the enum.
  return "?";
}

// The limit counts input bytes, not output: 120 control bytes can grow to 480 characters between
// the quotes.
std::string QuoteForLog(std::string_view text, size_t maxBytes) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out = "\"";
  const size_t shown = std::min(text.size(), maxBytes);
  for (size_t i = 0; i < shown; ++i) {
    // Unsigned, because where char is signed the bytes from 0x80 up would be negative and be taken
    // for control characters below.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      // High digit, then low: byte 0x1b becomes \x1b.
      out += HEX[c >> 4];
      out += HEX[c & 0xf];
    } else {
      out += static_cast<char>(c);  // UTF-8 sequences pass unchanged
    }
  }
  // The dots stand outside the closing quote, so they can't be mistaken for part of the text. A
  // text of exactly maxBytes gets none.
  out += shown < text.size() ? "\"..." : "\"";
  return out;
}

PrefsStore::PrefsStore(Log& log, std::unique_ptr<PrefsBackend> backend) : log_(log), backend_(std::move(backend)) {}

// Defined here, where PrefsBackend is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::OpenMemory(Log& log) {
  // Plain new, since make_unique cannot reach the private constructor.
  return std::unique_ptr<PrefsStore>(new PrefsStore(log, std::make_unique<MemoryPrefsBackend>()));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenProfile(const std::filesystem::path& profileDir, Log& log) {
  return OpenProfile(profileDir, log, PrefsProfileOptions{});
}

std::unique_ptr<PrefsStore> PrefsStore::OpenProfile(const std::filesystem::path& profileDir, Log& log,
                                                    const PrefsProfileOptions& options) {
  LoadedPrefs loaded = OpenSqlitePrefs(profileDir, log, options);
  // Without a backend the player still gets a working store, but nothing in it outlives the
  // object.
  if (!loaded.backend) return OpenMemory(log);
  std::unique_ptr<PrefsStore> store(new PrefsStore(log, std::move(loaded.backend)));
  store->cache_.reserve(loaded.values.size());
  // Fills the cache directly rather than through the setters, which would write every loaded value
  // back to the database.
  for (auto& [key, value] : loaded.values) store->cache_.emplace(std::move(key), std::move(value));
  for (auto& key : loaded.unreadableKeys) store->unreadable_.insert(std::move(key));
  return store;
}

// Looks the key up as a view, without building a string. The pointer refers into the cache, so it
// must not be used after its entry is erased.
const PrefValue* PrefsStore::Find(std::string_view key) const {
  const auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : &it->second;
}

// Call only after the backend has accepted the write; this is what keeps the cache from running
// ahead of the file. Assigning the variant also replaces a value of another kind.
void PrefsStore::Remember(std::string_view key, PrefValue value) {
  const auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second = std::move(value);
  } else {
    cache_.emplace(std::string(key), std::move(value));
  }
  // The write has replaced the unreadable row, so the key no longer belongs in that set. The set
  // is usually empty, and testing that first saves a hash.
  if (!unreadable_.empty()) {
    if (const auto bad = unreadable_.find(key); bad != unreadable_.end()) unreadable_.erase(bad);
  }
}

bool PrefsStore::SetInt(std::string_view key, std::int32_t value) {
  const PrefValue* held = Find(key);
  // A key whose stored row was unreadable is not in the cache, so it never takes this shortcut and
  // its row does get replaced.
  if (held && SameStored(*held, PrefValue(value))) return true;
  std::string error;
  if (!backend_->PutInt(key, value, error)) {
    log_.Error("PrefsStore: could not store " + QuoteForLog(key) + ": " + error);
    return false;
  }
  Remember(key, value);
  return true;
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
  const PrefValue* held = Find(key);
  // Compares bits, so writing -0 over 0 reaches the backend, while writing the same NaN again does
  // not, although NaN == NaN is false.
  if (held && SameStored(*held, PrefValue(value))) return true;
  std::string error;
  if (!backend_->PutFloat(key, value, error)) {
    log_.Error("PrefsStore: could not store " + QuoteForLog(key) + ": " + error);
    return false;
  }
  Remember(key, value);
  return true;
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
  const PrefValue* held = Find(key);
  if (held) {
    // Compares in place instead of through SameStored, which would need a copy of the text. A key
    // holding the integer 5 gives null here, so storing "5" is a real write.
    const std::string* text = std::get_if<std::string>(held);
    if (text && *text == value) return true;
  }
  std::string error;
  if (!backend_->PutString(key, value, error)) {
    log_.Error("PrefsStore: could not store " + QuoteForLog(key) + ": " + error);
    return false;
  }
  Remember(key, std::string(value));
  return true;
}

bool PrefsStore::SetIntsTogether(const std::vector<std::pair<std::string_view, std::int32_t>>& values) {
  std::vector<std::pair<std::string_view, std::int32_t>> changed;
  for (const auto& [key, value] : values) {
    const PrefValue* held = Find(key);
    // Passes on only what differs from the cache: with a = 1 and b = 2 held, a request for a = 1
    // and b = 3 sends just b.
    if (!held || !SameStored(*held, PrefValue(value))) changed.emplace_back(key, value);
  }
  if (changed.empty()) return true;
  std::string error;
  if (!backend_->PutInts(changed, error)) {
    std::string keys;
    // Names every key in the batch, since the transaction fails as a whole and any one of them may
    // be the cause.
    for (const auto& entry : changed) keys += (keys.empty() ? "" : ", ") + QuoteForLog(entry.first);
    log_.Error("PrefsStore: could not store " + keys + " together: " + error);
    return false;
  }
  // Runs only after the whole transaction succeeded, so the cache never shows part of a batch.
  for (const auto& [key, value] : changed) Remember(key, value);
  return true;
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t def) const {
  const PrefValue* held = Find(key);
  // Kinds are not converted: a key stored as the float 3 yields def here, not 3.
  const std::int32_t* v = held ? std::get_if<std::int32_t>(held) : nullptr;
  return v ? *v : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
  const PrefValue* held = Find(key);
  const float* v = held ? std::get_if<float>(held) : nullptr;
  return v ? *v : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
  const PrefValue* held = Find(key);
  const std::string* v = held ? std::get_if<std::string>(held) : nullptr;
  // Returns a copy, so the caller's text survives later writes to the same key.
  return v ? *v : std::string(def);
}

bool PrefsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

bool PrefsStore::DeleteKey(std::string_view key) {
  const auto it = cache_.find(key);
  // Unreadable keys are looked up too; HasKey says false for them, yet their rows are still in the
  // file.
  const auto bad = unreadable_.find(key);
  if (it == cache_.end() && bad == unreadable_.end()) return true;  // nothing stored under it
  std::string error;
  if (!backend_->Erase(key, error)) {
    log_.Error("PrefsStore: could not delete " + QuoteForLog(key) + ": " + error);
    return false;
  }
  // Both entries go only after the backend has erased the row, so a failed delete leaves the key
  // as it was. The iterators are still valid because nothing has changed either container since
  // the lookups.
  if (it != cache_.end()) cache_.erase(it);
  if (bad != unreadable_.end()) unreadable_.erase(bad);
  return true;
}

bool PrefsStore::DeleteAll() {
  std::string error;
  // Called even when the cache is empty, since unreadable rows may remain in the file.
  if (!backend_->EraseAll(error)) {
    log_.Error("PrefsStore: could not delete all preferences: " + error);
    return false;
  }
  cache_.clear();
  unreadable_.clear();
  return true;
}

bool PrefsStore::Save() {
  backend_->Flush();
  return true;
}

std::vector<PrefEntry> PrefsStore::Entries() const {
  std::vector<PrefEntry> entries;
  entries.reserve(cache_.size());
  for (const auto& [key, value] : cache_) entries.push_back({key, KindOf(value), value});
  // The hash map has no useful order. Keys are unique, so sorting by key alone gives the same list
  // every time.
  std::sort(entries.begin(), entries.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return entries;
}

bool PrefsStore::IsPersistent() const { return backend_->IsPersistent(); }

std::filesystem::path PrefsStore::DatabasePath() const { return backend_->Path(); }

bool PrefsStore::SetReadOnlyForTesting(bool readOnly) { return backend_->SetReadOnlyForTesting(readOnly); }

}  // namespace td
