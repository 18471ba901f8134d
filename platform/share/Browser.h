// SPDX-License-Identifier: MIT
#pragma once
// The system browser of one application: checks an address and hands it to the opener.
// The opener is the desktop's by default; the headless runner sets the logging one.

#include <memory>
#include <string_view>

#include "engine/core/Service.h"
#include "platform/share/UrlOpener.h"

namespace td {
class Application;
}

namespace td::share {

class Browser final : public Service {
 public:
  explicit Browser(Application& app);

  // The current application's browser.
  static Browser& Instance();
  // Opens an address with the current application's browser.
  static bool OpenURL(std::string_view url) { return Instance().Open(url); }

  // True when the address was handed on. A refused address (not http/https, malformed)
  // or an opener failure is a Warning line naming the reason; nothing is opened.
  bool Open(std::string_view url);
  // Null keeps the current opener.
  void SetOpener(std::unique_ptr<UrlOpener> opener);
  UrlOpener& GetOpener() { return *opener_; }

 private:
  Application& app_;
  std::unique_ptr<UrlOpener> opener_;
};

}  // namespace td::share
