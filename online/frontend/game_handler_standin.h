// GameHandlerStandin: the game's handler object of the notification hub
// (the game has no other). Messages the hub gives it go to the peers as the
// notification manager's data (to every peer, or to one by its user id);
// the peers' such data comes back as type-1 hub events, delivered to the
// hub's listeners and the running tasks. It answers the consent questions
// yes (and tells every peer, whose hub takes them as notices) and a peer's
// ask with the answer itself. The facade makes it, attaches it to the hub
// and registers it with the data listener host it is given.
#pragma once

#include <cstdint>

#include "online/service/notification_manager.h"
#include "online/services/notification_hub.h"

class GameHandlerStandin : public HubGameHandler, public DataListener {
 public:
  GameHandlerStandin() = default;

  // The consent kinds: 1, and sent to every peer when there is a session.
  // Any other kind: to every peer; 1 when it was sent.
  uint32_t AskGame(uint32_t one, uint32_t kind, const uint8_t* bytes, uint32_t length, uint32_t flagA,
                   uint32_t flagB, uint32_t last) override;
  // To the peer whose user id is `target`; 1 when it was sent.
  uint32_t SendToPeer(uint32_t one, const Id64* target, uint32_t kind, const uint8_t* bytes, uint32_t length,
                      uint32_t flagA, uint32_t flagB, uint32_t last) override;
  // Only the handler's own data word is taken (1): as a hub event of the
  // kind from the sender; a peer's ask is answered to that peer. Other
  // words are left to the game's listeners (0).
  uint32_t OnPeerData(uint32_t a, const Id64* senderId, uint32_t b, const uint8_t* block,
                      uint32_t length) override;

  uint32_t askedCount = 0;     // messages the hub gave it
  uint32_t receivedCount = 0;  // peer messages it turned into events
};
