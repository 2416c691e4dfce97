#include "online/frontend/layer_event_listener.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "online/front_end_state.h"
#include "online/frontend/frontend_data.h"
#include "online/frontend/library_wrappers.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/online_match_session.h"
#include "online/root/online_root.h"
#include "online/values/id_values.h"
#include "online/values/online_string.h"

LayerEventListener* gLayerEventListener = nullptr;

uint32_t LayerEventListener::OnPeerReady(uint32_t peer) {
  OnlineLobby* lobbyObject = GetOnlineLobby();
  if (lobbyObject == nullptr) return 1;
  lobbyObject->AddConnectedPeer();
  OnlineRoot* root = RootServiceGet();
  if (root == nullptr || peer == GetLibraryIndexA(gFrontEndState)) return 1;
  NameAndId found;
  if (root->ApiUserRecordLookup(peer, &found) == 0 || found.name.data == nullptr) return 1;
  const OnlineString* local = root->ApiGetActiveUserName();
  if (local != nullptr && local->data != nullptr && local->data[0] != 0 &&
      std::strcmp(local->data, found.name.data) != 0) {
    lobbyObject->AppendRingMessage(found.name.data, 1);
  }
  return 1;
}

uint32_t LayerEventListener::OnGameMessage(uint32_t sender, uint32_t type, const uint8_t* data,
                                           uint32_t length) {
  if (type >= lobby_wire::kFirstLobbyId && type <= lobby_wire::kLastLobbyId) {
    RouteLobbyMessage(sender, type, data, length);
  } else if (type >= match_data::kFirstMatchId && type <= match_data::kLastMatchId) {
    RouteMatchMessage(sender, type, data, length);
  }
  return 0;
}

uint32_t CreateLayerEventListener() {
  if (gLayerEventListener != nullptr) return 0;
  ScopedThreadHeap heap(frontend_data::kOnlineHeapCategory);
  gLayerEventListener = NewHeapObject<LayerEventListener>();
  return gLayerEventListener != nullptr ? 1 : 0;
}

uint32_t DeleteLayerEventListener() {
  if (gLayerEventListener == nullptr) return 0;
  DeleteHeapObject(gLayerEventListener, 1);
  gLayerEventListener = nullptr;
  return 1;
}
