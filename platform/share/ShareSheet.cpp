// SPDX-License-Identifier: MIT
#include "platform/share/ShareSheet.h"

#include "engine/core/Application.h"

namespace td::share {
namespace {

// One log line per share: control characters written as escapes, long texts cut.
std::string Printable(const std::string& text) {
  std::string out;
  // The cut counts bytes of the input, before escaping, so the result can be longer: 300 newlines
  // come out as 600 characters.
  for (unsigned char c : text.substr(0, 300)) {
    if (c == '\n') out += "\\n";
    else if (c < 0x20 || c == 0x7F) out += '?';
    else out += static_cast<char>(c);
  }
  if (text.size() > 300) out += "...";
  return out;
}

// True for a file strictly below `root` (both already made canonical).
bool Inside(const std::filesystem::path& root, const std::filesystem::path& file) {
  // With root /d, the file /d/a/b.png gives "a/b.png" and passes, /d itself gives "." and /x/b
  // gives "../x/b", which both fail. Comparing whole path components keeps a sibling such as /d2
  // from passing as a child of /d, which a plain text prefix test would allow.
  std::filesystem::path rel = file.lexically_relative(root);
  return !rel.empty() && rel != "." && *rel.begin() != "..";
}

}  // namespace

ShareSheet::ShareSheet(Application& app) : app_(app) {}

ShareSheet& ShareSheet::Instance() { return Application::Current().GetService<ShareSheet>(); }

std::string ShareSheet::Authority() const { return app_.ProductName() + ".files"; }

std::optional<Uri> ShareSheet::ContentLinkFor(const std::filesystem::path& file, std::string& error) const {
  // Both paths are resolved the same way, links and ".." included, because Inside compares only
  // their text. The weak form also accepts a file that does not exist yet.
  std::filesystem::path root = std::filesystem::weakly_canonical(app_.PersistentDataPath());
  std::filesystem::path target = std::filesystem::weakly_canonical(file);
  if (!Inside(root, target)) {
    error = "the file is not inside the persistent data folder";
    return std::nullopt;
  }
  // The relative path goes in unescaped, with forward slashes, and FileFor reads it back the same
  // way; a change to one side needs the same change in the other.
  return Uri{"content://" + Authority() + "/" + target.lexically_relative(root).generic_string()};
}

std::filesystem::path ShareSheet::FileFor(const Uri& link) const {
  std::string prefix = "content://" + Authority() + "/";
  if (link.text.rfind(prefix, 0) != 0) return {};
  std::filesystem::path relative = link.text.substr(prefix.size());
  std::filesystem::path root = std::filesystem::weakly_canonical(app_.PersistentDataPath());
  // The link text may hold ".." or start with a slash, and joining an absolute path replaces root
  // altogether. So the joined path is resolved first and tested afterwards; an empty remainder
  // resolves to root itself and is refused too.
  std::filesystem::path file = std::filesystem::weakly_canonical(root / relative);
  return Inside(root, file) ? file : std::filesystem::path();
}

bool ShareSheet::StartActivity(const Intent& chooser) {
  // Each refusal returns before the push_back below, so Shared() lists accepted shares only.
  auto refuse = [&](const char* why) {
    app_.GetLog().Warning(std::string("ShareSheet: not sharing: ") + why);
    return false;
  };
  const Intent* target = chooser.Target();
  if (chooser.Action() != Intent::ACTION_CHOOSER || !target) return refuse("the intent is not a chooser");
  if (target->Action() != Intent::ACTION_SEND) return refuse("the chooser does not offer a send action");
  SharedItem item;
  item.action = target->Action();
  item.type = target->Type();
  item.text = target->TextExtra(Intent::EXTRA_TEXT);
  item.subject = target->TextExtra(Intent::EXTRA_SUBJECT);
  item.chooserTitle = chooser.TextExtra(Intent::EXTRA_TITLE);
  item.stream = target->LinkExtra(Intent::EXTRA_STREAM);
  item.readGrant = (target->Flags() & Intent::FLAG_GRANT_READ_URI_PERMISSION) != 0;
  // A share without a stream skips the link and grant checks and keeps imageFile empty.
  if (!item.stream.text.empty()) {
    item.imageFile = FileFor(item.stream);
    if (item.imageFile.empty()) return refuse("the stream is not a content link of this application");
    if (!item.readGrant) return refuse("the stream is offered without a read grant");
    // A missing image does not refuse the share; the error_code overload turns a failed lookup
    // into false instead of an exception.
    std::error_code ec;
    item.imageExisted = std::filesystem::is_regular_file(item.imageFile, ec);
  }
  app_.GetLog().Info("ShareSheet: shared \"" + Printable(item.text) + "\" as " + item.type +
                     (item.stream.text.empty() ? std::string() : " with " + item.stream.text) + " (chooser \"" +
                     Printable(item.chooserTitle) + "\")");
  // Comes after the log line, which still reads the item that is moved away here.
  shared_.push_back(std::move(item));
  return true;
}

}  // namespace td::share
