// SPDX-License-Identifier: MIT
#include "platform/network/NetworkView.h"

#include "engine/core/Application.h"
#include "engine/core/TypeInfo.h"
#include "platform/network/NetworkService.h"

namespace td::net {

// ---- NetworkBehaviour ----------------------------------------------------------------

void NetworkBehaviour::Register(td::TypeBuilder<NetworkBehaviour>& t) {
  t.Property("IsMine", [](const NetworkBehaviour& b) { return b.IsMine(); });
}

// The walk starts at this object's own transform, so a view on the same object wins over one on a
// parent. It is repeated on each call and nothing is cached.
NetworkView* NetworkBehaviour::GetNetworkView() const {
  for (const td::Transform* t = transform(); t; t = t->GetParent()) {
    if (auto* view = t->gameObject()->GetComponent<NetworkView>()) return view;
  }
  return nullptr;
}

bool NetworkBehaviour::IsMine() const {
  NetworkView* view = GetNetworkView();
  return view && view->IsMine();
}

// ---- NetworkView -----------------------------------------------------------------------

void NetworkView::Register(td::TypeBuilder<NetworkView>& t) {
  t.Property("viewId", [](const NetworkView& v) { return v.ViewId(); });
  t.Property("ownerActor", [](const NetworkView& v) { return v.OwnerActor(); });
  t.Property("IsMine", [](const NetworkView& v) { return v.IsMine(); });
  t.Property("IsNetworked", [](const NetworkView& v) { return v.IsNetworked(); });
  t.Field("sceneViewId", &NetworkView::sceneViewId);
}

const std::vector<NetValue>& NetworkView::InstantiationData() const {
  // The function returns a reference, so the empty case needs a vector that outlives the call.
  static const std::vector<NetValue> none;
  return instantiation_ ? instantiation_->data : none;
}

void NetworkView::Bind(int32_t viewId, std::shared_ptr<const InstantiationInfo> info) {
  viewId_ = viewId;
  instantiation_ = std::move(info);
  // Read from the member because info has just been moved from. With a null info the owner is 0
  // and the view is not the local player's, whatever viewId says.
  ownerActor_ = instantiation_ ? instantiation_->sender.actorNumber : 0;
  mine_ = instantiation_ && instantiation_->senderIsLocal;
}

void NetworkView::Start() {
  // A view already bound to a network id skips this, which is why its sceneViewId has no effect.
  if (!IsNetworked() && sceneViewId != 0) GetApplication().GetService<NetworkService>().AddSceneView(*this);
}

void NetworkView::OnDestroy() {
  if (viewId_ == 0) {
    // Start uses GetService, but here the service is looked up with FindService and may be absent,
    // in which case there is nothing to unregister from.
    if (auto* service = GetApplication().FindService<NetworkService>(); service && sceneViewId != 0) {
      service->RemoveSceneView(*this);
    }
    return;
  }
  if (auto* service = GetApplication().FindService<NetworkService>()) service->ForgetView(viewId_);
}

void NetworkView::Serialize(Stream& stream, const StreamInfo& info) {
  NetworkMessageInfo message;
  message.viewId = info.viewId;
  message.senderActor = info.senderActor;
  message.senderIsLocal = info.senderIsLocal;
  // References are collected before the first callback runs, because a callback may destroy a
  // sibling component and a raw pointer to it would dangle.
  std::vector<td::Ref<NetworkBehaviour>> observed;
  for (NetworkBehaviour* b : gameObject()->GetComponents<NetworkBehaviour>()) observed.emplace_back(b);
  for (auto& ref : observed) {
    // One that another destroyed meanwhile is skipped; the record's reader will notice.
    if (NetworkBehaviour* b = td::Alive(ref)) b->OnSerializeNetworkView(stream, message);
  }
}

void RegisterNetworkTypes() {
  td::RegisterType<NetworkBehaviour>();
  td::RegisterType<NetworkView>();
}

}  // namespace td::net
