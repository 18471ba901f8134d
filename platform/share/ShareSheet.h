// SPDX-License-Identifier: MIT
#pragma once
// The system share sheet of one application. A started chooser is recorded (what was
// shared: action, type, text, subject, chooser title and the image link with its read
// grant) and written to the log, so tests and the runner's log can read it; nothing
// leaves the process.
//
// Images are offered through content links ("content://<product>.files/<path>") that
// name a file inside the persistent data folder and are readable only with the
// intent's read grant, never through a file link into that folder. ContentLinkFor
// refuses a file outside it; FileFor maps a link back.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "platform/share/ShareIntent.h"

namespace td {
class Application;
}

namespace td::share {

struct SharedItem {
  std::string action, type, text, subject, chooserTitle;
  Uri stream;
  bool readGrant = false;
  std::filesystem::path imageFile;  // the file the stream names; empty when none
  bool imageExisted = false;        // that file was there when the sheet opened
};

class ShareSheet final : public Service {
 public:
  explicit ShareSheet(Application& app);

  static ShareSheet& Instance();

  // The content link of a file in the persistent data folder; nothing (with the reason)
  // for a file elsewhere.
  std::optional<Uri> ContentLinkFor(const std::filesystem::path& file, std::string& error) const;
  // The file a content link of this sheet names; empty for any other link.
  std::filesystem::path FileFor(const Uri& link) const;

  // Starts a chooser made by Intent::CreateChooser. False, with a Warning, for another
  // intent, a target that is no send action, or a stream that is no content link of this
  // sheet or lacks the read grant.
  bool StartActivity(const Intent& chooser);

  const std::vector<SharedItem>& Shared() const { return shared_; }

 private:
  std::string Authority() const;

  Application& app_;
  std::vector<SharedItem> shared_;
};

}  // namespace td::share
