// SPDX-License-Identifier: MIT
#pragma once
// The share button: a screenshot of the game with a short message (and, in the Google
// Play build, the game's store link) handed to the system share sheet.
//
// Share(text) asks for a screenshot into ScreenshotName in the persistent data folder and
// opens the share sheet once the file is written, at the end of the frame, so the shared
// picture is this frame's. A failed capture shares nothing (a Warning says why). The
// image travels as a content link with a read grant, not as a file link.
//   Text: shareText, then, in the Google Play build, "\n" and the settings' AppMarketURL
//   (also kept in `url`); other stores get the message alone.

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace game::Tarn {

class NativeShare : public td::Behaviour {
  TD_TYPE(NativeShare, td::Behaviour)

 public:
  using ScreenShotCaptureDelegate = std::function<void()>;

  static void Register(td::TypeBuilder<NativeShare>& t);

  std::string ScreenshotName = "screenshot.png";
  std::string messageFormat = "Share message";  // {0}: the product name
  bool addMarketLink = false;
  std::string url;
  std::string chooserTitle = "Share with...";

  // Shares messageFormat with the product name put in.
  void Share();
  void Share(const std::string& shareText);
  // Builds and starts the share at once with an image already written.
  bool Share(const std::string& shareText, const std::string& imagePath, const std::string& link,
             const std::string& subject, const std::string& title);
  // Captures the screen into fileName and calls `onScreenShotCaptured` (when given) once
  // the file is written.
  td::Routine MakeScreenShot(std::string fileName, ScreenShotCaptureDelegate onScreenShotCaptured);

 private:
  td::Routine ShareAfterCapture(std::string shareText);
};

// Opens web and store links from buttons: http and https addresses only, anything else
// is refused with a Warning (see td::share::Browser).
class URLLinker : public td::Behaviour {
  TD_TYPE(URLLinker, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<URLLinker>& t);
  bool OpenLink(const std::string& link);
};

}  // namespace game::Tarn
