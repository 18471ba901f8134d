// SPDX-License-Identifier: MIT
#include "game/Flow/ScreenFader.h"

#include "engine/core/Application.h"
#include "engine/math/Mathf.h"

namespace game {

// Blends an image's colour towards one of two targets on each frame and requests the next scene
// once the image is nearly transparent. Awake sets the starting colour and schedules ShowLogo,
// which clears `up`; that switches the target from colorBlack to colorWhite and lets the scene
// request through.
void ScreenFader::Register(td::TypeBuilder<ScreenFader>& t) {
  t.Method("ShowLogo", &ScreenFader::ShowLogo);
  t.Field("fadeSpeed", &ScreenFader::fadeSpeed);
  t.Field("showLogoDelay", &ScreenFader::showLogoDelay);
  t.Field("nextLevelName", &ScreenFader::nextLevelName);
  t.Field("up", &ScreenFader::up);
  t.Property("alpha", [](const ScreenFader& f) { return f.ImageColor().a / 255.0f; });
}

// The image's own colour wins while there is one; imageColor_ carries the fade on when there is
// none.
td::Color32 ScreenFader::ImageColor() const {
  if (const td::Image* i = image.Get()) return td::ToColor32(i->color);
  return imageColor_;
}

void ScreenFader::SetImageColor(td::Color32 c) {
  imageColor_ = c;
  if (td::Image* i = image.Get()) i->color = td::ToColor(c);
}

void ScreenFader::Awake() {
  image = GetComponent<td::Image>();
  SetImageColor(WakeColor());
  Invoke("ShowLogo", showLogoDelay);
}

void ScreenFader::ShowLogo() { up = false; }

void ScreenFader::Update() {
  // With fadeSpeed 0.5, t is 0.5 at time 1 and stays at 1 from time 2 on, where the colour goes
  // straight to the target.
  float t = td::Mathf::Clamp01(fadeSpeed * td::Time::GetTime());
  td::Color32 c = td::Color32::Lerp(ImageColor(), up ? colorBlack : colorWhite, t);
  SetImageColor(c);
  // An alpha of 2 gives 0.0078 and passes the limit; 3 gives 0.0118 and waits for a later frame.
  if (up || nextLevelName.empty() || c.a / 255.0f > 0.01f || loadRefused_) return;
  // An unknown name is logged by the scene table once, not on every frame after.
  if (!GetApplication().LoadScene(nextLevelName)) loadRefused_ = true;
}

}  // namespace game
