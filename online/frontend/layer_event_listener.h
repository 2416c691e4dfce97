// The front end's one listener of the online library's events: a peer that
// joined is counted by the lobby (with a join notice), and received
// session messages of the lobby's ids reach the lobby.
#pragma once

#include <cstdint>

#include "online/managers/event_dispatcher.h"

class LayerEventListener : public OnlineEventListener {
 public:
  // `OnPeerJoined`.
  uint32_t OnPeerReady(uint32_t peer) override;
  // `RouteLobbyMessage`: ids 0x100..0x999 go to the lobby; the result is 0.
  uint32_t OnGameMessage(uint32_t sender, uint32_t type, const uint8_t* data, uint32_t length) override;
};

// Null while absent.
extern LayerEventListener* gLayerEventListener;
// 1 when created now (heap 7).
uint32_t CreateLayerEventListener();
// 1 when there was one.
uint32_t DeleteLayerEventListener();
