// SPDX-License-Identifier: MIT
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace td {

// Derives world values by walking the parent chain on each call; nothing is cached, so cost grows
// with depth. World setters convert through the parent into local values and end in the local
// setters, which call Touch. Touch marks only this transform: moving a parent shifts its children
// in the world without raising their versions. Hierarchy edits must change parent_ and the
// parent's children_ together, because walks go both ways.
void Transform::Register(TypeBuilder<Transform>& t) {
  t.Property("position.x", [](const Transform& tr) { return tr.GetPosition().x; });
  t.Property("position.y", [](const Transform& tr) { return tr.GetPosition().y; });
  t.Property("position.z", [](const Transform& tr) { return tr.GetPosition().z; });
  t.Property("eulerAngles.y", [](const Transform& tr) { return tr.GetEulerAngles().y; });
  t.Property("childCount", [](const Transform& tr) { return tr.GetChildCount(); });
}

void Transform::Touch() {
  hasChanged = true;
  ++version_;
  if (GameObject* go = gameObject()) go->GetApplication().NoteTransformChange();
}

Transform::~Transform() {
  // Children are destroyed before their parent; a parent going first detaches them.
  if (parent_) std::erase(parent_->children_, this);
  // Otherwise the children's next world query would follow a dangling pointer; their local values
  // now count as world values.
  for (Transform* c : children_) c->parent_ = nullptr;
}

Vector3 Transform::GetPosition() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::GetRotation() const {
  Quaternion q = localRotation_;
  // Ancestors multiply from the left, so the result is root * ... * parent * local.
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->GetRotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::GetLossyScale() const {
  Vector3 s = localScale_;
  // A product per axis that ignores rotation, so a rotated child under a non-uniformly scaled
  // parent gets only an approximation.
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(t->localScale_, s);
  return s;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  for (const Transform* t = parent_; t; t = t->parent_)
    m = Matrix4x4::TRS(t->localPosition_, t->localRotation_, t->localScale_) * m;
  return m;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
  Vector3 r = p;
  // Scale, then rotate, then move, at each level: with scale 2, no rotation and position (10, 0,
  // 0), a root maps (1, 0, 0) to (12, 0, 0).
  for (const Transform* t = this; t; t = t->parent_)
    r = t->localRotation_ * Vector3::Scale(t->localScale_, r) + t->localPosition_;
  return r;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 r = Quaternion::Inverse(localRotation_) * (local - localPosition_);
  // An axis scaled to 0 has no inverse; it yields 0 rather than infinity or NaN.
  auto safeDiv = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
  return Vector3(safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z));
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  Vector3 r = v;
  for (const Transform* t = this; t; t = t->parent_) r = t->localRotation_ * Vector3::Scale(t->localScale_, r);
  return r;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  // Shifting v by this transform's own position makes the translation cancel out, leaving the
  // inverse rotation and scale.
  return InverseTransformPoint(v + GetPosition()) ;
}

void Transform::Translate(const Vector3& delta, Space space) {
  if (space == Space::SELF) SetPosition(GetPosition() + TransformDirection(delta));
  else SetPosition(GetPosition() + delta);
}

void Transform::Rotate(const Vector3& eulers, Space space) {
  Quaternion r = Quaternion::Euler(eulers);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::SELF) SetLocalRotation(localRotation_ * r);
  else SetRotation(r * GetRotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
  if (space == Space::SELF) SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
  else SetRotation(Quaternion::AngleAxis(angle, axis) * GetRotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  SetPosition(point + q * (GetPosition() - point));
  SetRotation(q * GetRotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 dir = worldPosition - GetPosition();
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Starting at the new parent itself also catches an object set as its own parent; a cycle would
  // make the upward walks endless.
  for (Transform* p = parent; p; p = p->parent_) {
    if (p == this) {
      GetApplication().GetLog().Error("Transform.SetParent: " + GetName() + " cannot become a child of its own descendant");
      return;
    }
  }
  // Read before relinking, as the getters would then go through the new parent.
  Vector3 worldPos = GetPosition();
  Quaternion worldRot = GetRotation();
  Vector3 worldScale = GetLossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent_ ? parent_->GetLossyScale() : Vector3::One();
    // World scale 6 under a parent scale of 2 becomes local 3; under 0 the world value is kept as
    // it is.
    auto safeDiv = [](float a, float b) { return b == 0.f ? a : a / b; };
    SetLocalScale(Vector3(safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)));
  }
  // Needed when worldPositionStays is false: no setter ran, yet the world values may have changed.
  Touch();
  gameObject()->UpdateActiveInHierarchy();
}

Transform* Transform::GetRoot() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (!c->gameObject()->IsPendingDestroy() && c->GetName() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // An empty path matches nothing, while a trailing slash after a found name is ignored.
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::FindDeep(std::string_view name) const {
  // A child's whole subtree is searched before its next sibling, so a deep match can win over a
  // later direct child.
  for (Transform* c : children_) {
    if (c->GetName() == name) return c;
    if (Transform* d = c->FindDeep(name)) return d;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* parent) const {
  // Starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == parent) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Removing first makes the index count the other siblings: in A, B, C, moving A to 1 gives B, A,
  // C, and to 9 gives B, C, A.
  std::erase(siblings, this);
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
  // A copy, since SetParent erases from children_ during the loop.
  auto children = children_;
  for (Transform* c : children) c->SetParent(nullptr, true);
}

}  // namespace td
