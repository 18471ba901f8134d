// SPDX-License-Identifier: MIT
#include "game/Ads/NativeShare.h"

#include "engine/core/Application.h"
#include "engine/render/ScreenCapture.h"
#include "engine/text/Format.h"
#include "game/Ads/AdsSettings.h"
#include "platform/share/Browser.h"
#include "platform/share/ShareSheet.h"

namespace game::Tarn {

// Shares in two stages: a routine captures the screen and waits for the file, then the
// five-argument Share builds the intent and starts the chooser. The short overloads only prepare
// the text and start that routine. The stages also communicate through addMarketLink, which the
// routine sets and the last stage reads to decide whether the link is added. Share is overloaded,
// so each registration below casts to the signature it means.
void NativeShare::Register(td::TypeBuilder<NativeShare>& t) {
  t.Method("Share", static_cast<void (NativeShare::*)()>(&NativeShare::Share));
  t.Method("ShareText", static_cast<void (NativeShare::*)(const std::string&)>(&NativeShare::Share));
  t.Field("ScreenshotName", &NativeShare::ScreenshotName);
  t.Field("messageFormat", &NativeShare::messageFormat);
  t.Field("addMarketLink", &NativeShare::addMarketLink);
  t.Field("url", &NativeShare::url);
  t.Field("chooserTitle", &NativeShare::chooserTitle);
}

void NativeShare::Share() { Share(td::Format(messageFormat, GetApplication().ProductName())); }

void NativeShare::Share(const std::string& shareText) { StartRoutine(ShareAfterCapture(shareText)); }

// Takes the text by value: the routine outlives the call that starts it, and a reference could
// dangle after the first wait.
td::Routine NativeShare::ShareAfterCapture(std::string shareText) {
  td::Application& app = GetApplication();
  std::string imagePath = (app.PersistentDataPath() / ScreenshotName).string();
  auto capture = app.GetService<td::ScreenCaptureService>().CaptureScreenshot(ScreenshotName);
  auto settings = AdsSettingsV2::Instance();
  // Worked out anew for each capture, so a value set beforehand matters only to direct calls of
  // the five-argument Share. Without settings no link is added.
  addMarketLink = settings && settings->market == Market::GooglePlay;
  if (addMarketLink) url = settings->AppMarketURL();
  // The capture writes its file just before the end-of-frame routines run.
  if (!capture->IsDone()) co_await td::EndOfFrame();
  // Covers a capture that is still unfinished at the end of the frame; its result may be read only
  // after this.
  if (!capture->IsDone()) co_await td::Await(capture);
  if (!capture->Succeeded()) {
    app.GetLog().Warning("NativeShare: nothing shared, the screenshot failed: " + capture->Error());
    co_return;
  }
  // The empty subject makes Share leave EXTRA_SUBJECT out.
  Share(shareText, capture->Path().string(), url, "", chooserTitle);
}

bool NativeShare::Share(const std::string& shareText, const std::string& imagePath, const std::string& link,
                        const std::string& subject, const std::string& title) {
  td::share::ShareSheet& sheet = GetApplication().GetService<td::share::ShareSheet>();
  std::string error;
  // No link means the image cannot be handed over, so the share stops here, before any intent is
  // built, and `error` gives the reason for the log.
  auto stream = sheet.ContentLinkFor(imagePath, error);
  if (!stream) {
    GetApplication().GetLog().Warning("NativeShare: nothing shared, " + error);
    return false;
  }
  using td::share::Intent;
  Intent intent;
  intent.SetAction(Intent::ACTION_SEND);
  intent.PutExtra(Intent::EXTRA_STREAM, *stream);
  intent.AddFlags(Intent::FLAG_GRANT_READ_URI_PERMISSION);
  intent.SetType("image/png");
  std::string text = shareText;
  // The text "Hi" becomes "Hi", a line break and the link. When addMarketLink is false, `link` is
  // ignored even if the caller gave one.
  if (addMarketLink) text += "\n" + link;
  intent.PutExtra(Intent::EXTRA_TEXT, text);
  if (!subject.empty()) intent.PutExtra(Intent::EXTRA_SUBJECT, subject);
  return sheet.StartActivity(Intent::CreateChooser(intent, title));
}

td::Routine NativeShare::MakeScreenShot(std::string fileName, ScreenShotCaptureDelegate onScreenShotCaptured) {
  auto capture = GetApplication().GetService<td::ScreenCaptureService>().CaptureScreenshot(fileName);
  co_await td::EndOfFrame();
  if (!capture->IsDone()) co_await td::Await(capture);
  // An empty std::function throws when called, so the optional callback is tested first.
  if (onScreenShotCaptured) onScreenShotCaptured();
}

void URLLinker::Register(td::TypeBuilder<URLLinker>& t) { t.Method("OpenLink", &URLLinker::OpenLink); }

bool URLLinker::OpenLink(const std::string& link) { return td::share::Browser::OpenURL(link); }

}  // namespace game::Tarn
