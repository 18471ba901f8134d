// SPDX-License-Identifier: MIT
#pragma once
// The intent-like calls a share is built from: an action, a type, text and link extras,
// permission flags, and the chooser that wraps the intent with a title. Only what a share
// needs; the share sheet (ShareSheet.h) starts and records them.

#include <map>
#include <memory>
#include <string>

namespace td::share {

// A link as the receiving app gets it ("content://...", "file://...").
struct Uri {
  std::string text;
  static Uri Parse(std::string text) { return Uri{std::move(text)}; }
  bool operator==(const Uri&) const = default;
};

class Intent {
 public:
  static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
  static constexpr const char* ACTION_CHOOSER = "android.intent.action.CHOOSER";
  static constexpr const char* EXTRA_STREAM = "android.intent.extra.STREAM";
  static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";
  static constexpr const char* EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
  static constexpr const char* EXTRA_TITLE = "android.intent.extra.TITLE";
  static constexpr int FLAG_GRANT_READ_URI_PERMISSION = 0x1;

  Intent& SetAction(std::string action) {
    action_ = std::move(action);
    return *this;
  }
  Intent& SetType(std::string type) {
    type_ = std::move(type);
    return *this;
  }
  Intent& PutExtra(const std::string& key, std::string value) {
    texts_[key] = std::move(value);
    return *this;
  }
  Intent& PutExtra(const std::string& key, Uri value) {
    links_[key] = std::move(value);
    return *this;
  }
  Intent& AddFlags(int flags) {
    flags_ |= flags;
    return *this;
  }

  const std::string& Action() const { return action_; }
  const std::string& Type() const { return type_; }
  int Flags() const { return flags_; }
  // Empty when the extra is not set.
  std::string TextExtra(const std::string& key) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? std::string() : it->second;
  }
  Uri LinkExtra(const std::string& key) const {
    auto it = links_.find(key);
    return it == links_.end() ? Uri{} : it->second;
  }
  // The intent a chooser offers; null for any other intent.
  const Intent* Target() const { return target_.get(); }

  // A chooser over `target` with `title` (the share sheet).
  static Intent CreateChooser(const Intent& target, std::string title) {
    Intent chooser;
    chooser.SetAction(ACTION_CHOOSER).PutExtra(EXTRA_TITLE, std::move(title));
    chooser.target_ = std::make_shared<Intent>(target);
    return chooser;
  }

 private:
  std::string action_, type_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, Uri> links_;
  int flags_ = 0;
  std::shared_ptr<const Intent> target_;
};

}  // namespace td::share
