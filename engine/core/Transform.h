// SPDX-License-Identifier: MIT
#pragma once
// Position, rotation and scale in a parent-child hierarchy. Local values are the truth;
// world values are composed up the parent chain on request.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace td {

enum class Space { WORLD, SELF };

class Transform final : public Component {
  TD_TYPE(Transform, Component)

 public:
  static void Register(TypeBuilder<Transform>& t);
  Transform() = default;
  ~Transform() override;

  Vector3 GetLocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) { localPosition_ = p; Touch(); }
  Quaternion GetLocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) { localRotation_ = q.Normalized(); Touch(); }
  Vector3 GetLocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) { localScale_ = s; Touch(); }
  Vector3 GetLocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 GetPosition() const;
  void SetPosition(const Vector3& p);
  Quaternion GetRotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 GetLossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 GetForward() const { return GetRotation() * Vector3::Forward(); }
  Vector3 GetRight() const { return GetRotation() * Vector3::Right(); }
  Vector3 GetUp() const { return GetRotation() * Vector3::Up(); }
  void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return GetRotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(GetRotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, Space space = Space::SELF);
  void Rotate(const Vector3& eulers, Space space = Space::SELF);
  void Rotate(const Vector3& axis, float angle, Space space = Space::SELF);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::Up());
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up()) {
    LookAt(target.GetPosition(), worldUp);
  }

  // Hierarchy. Reparenting may change the object's activity in the hierarchy, with the
  // OnEnable/OnDisable that follow. A parent cycle is refused with an Error log line.
  Transform* GetParent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* GetRoot() const;
  int GetChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  // A direct child by name, or a path of names separated by "/" ("Body/Wheel_FL").
  Transform* Find(std::string_view path) const;
  // Depth-first search of all descendants by name.
  Transform* FindDeep(std::string_view name) const;
  bool IsChildOf(const Transform* parent) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  // Set whenever the local values change; game code may clear it. Version() counts the
  // changes and is what engine services (the physics sync) compare.
  bool hasChanged = true;
  uint64_t Version() const { return version_; }

 private:
  friend class GameObject;
  friend class Application;
  void Touch();
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t version_ = 0;
};

}  // namespace td
