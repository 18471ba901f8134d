// SPDX-License-Identifier: MIT
#include "engine/render/Lighting.h"

#include "engine/core/Application.h"
#include "engine/render/RenderList.h"

namespace td {

// Publishes the lighting components' values by name and keeps the render list in step with the
// lights. A light adds itself when enabled and removes itself when disabled, so the two calls must
// stay paired. The other components here only publish values.
void Light::Register(TypeBuilder<Light>& t) {
  t.Field("type", &Light::type);
  // The colour is published as text computed on each read, while the Field entries bind the member
  // itself.
  t.Property("color", [](const Light& l) { return l.color.ToString(); });
  t.Field("intensity", &Light::intensity);
  t.Field("shadows", &Light::shadows);
  t.Field("shadowStrength", &Light::shadowStrength);
  t.Field("range", &Light::range);
  t.Field("spotAngle", &Light::spotAngle);
  t.Field("cullingMask", &Light::cullingMask);
}

void Light::OnEnable() { GetApplication().GetService<RenderList>().Add(*this); }

void Light::OnDisable() {
  // FindService: no list is created while the application is being torn down.
  if (RenderList* list = GetApplication().FindService<RenderList>()) list->Remove(*this);
}

void LensFlare::Register(TypeBuilder<LensFlare>& t) {
  t.Property("color", [](const LensFlare& f) { return f.color.ToString(); });
  t.Field("brightness", &LensFlare::brightness);
}

// The material is not among the published values.
void Projector::Register(TypeBuilder<Projector>& t) {
  t.Field("orthographic", &Projector::orthographic);
  t.Field("orthographicSize", &Projector::orthographicSize);
  t.Field("fieldOfView", &Projector::fieldOfView);
  t.Field("aspectRatio", &Projector::aspectRatio);
  t.Field("nearClipPlane", &Projector::nearClipPlane);
  t.Field("farClipPlane", &Projector::farClipPlane);
  t.Field("ignoreLayers", &Projector::ignoreLayers);
}

// The box's size and center are left out, so code working from the published names sees only these
// two.
void ReflectionProbe::Register(TypeBuilder<ReflectionProbe>& t) {
  t.Field("intensity", &ReflectionProbe::intensity);
  t.Field("importance", &ReflectionProbe::importance);
}

}  // namespace td
