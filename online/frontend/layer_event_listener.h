// The front end's one listener of the online library's events. Each handler
// is bound to the dispatcher operation whose arguments it takes: a peer that
// joined is counted by the lobby (with a join notice), a departed peer ends
// the session or leaves the lobby, the session's entry and exit and the
// listed sessions' replies go into the user record table, and received
// session messages of the lobby's ids reach the lobby.
#pragma once

#include <cstdint>

#include "online/managers/event_dispatcher.h"

class LayerEventListener : public OnlineEventListener {
 public:
  // `AnswerSessionQuery`: while in a session the raiser is answered 0 and
  // the key property id; otherwise 1.
  uint32_t OnJoinRequestEvent(const uint8_t* data, uint32_t count, uint32_t* answer,
                              uint32_t* property) override;
  // `OnPeerJoined`.
  uint32_t OnPeerReady(uint32_t peer) override;
  // `OnPeerDeparted`: the library's departure event with its code.
  uint32_t OnPeerLeftEvent(uint32_t peer, uint32_t code) override;
  // `OnHandoffBlock`.
  uint32_t OnIdBlock(NameAndId* id, OpaqueBlock* block) override;
  // `OnSessionLeft` (the end-of-session notice without a value).
  uint32_t OnJoinInterrupt() override;
  // `OnIndexBEvent`.
  uint32_t OnGameEndCode(uint32_t peer) override;
  // `AnswerYes`.
  uint32_t OnJoinApproval(uint32_t* answer) override;
  // `OnSessionEntered` (raised with the session's word once joined).
  uint32_t OnSessionJoined(uint32_t value) override;
  // `ClearSessionFlagsMark` (no peers remain).
  uint32_t OnNoPeers() override;
  // `OnSessionReply` / `OnSessionNoReply`: answer 0, so later listeners
  // see the reply too.
  uint32_t OnSessionAddressB(SessionAddressRecord* reply) override;
  uint32_t OnSessionAddressA(SessionAddressRecord* reply) override;
  // `RouteLobbyMessage`: ids 0x100..0x999 go to the lobby; the result is 0.
  uint32_t OnGameMessage(uint32_t sender, uint32_t type, const uint8_t* data, uint32_t length) override;
};

// Null while absent.
extern LayerEventListener* gLayerEventListener;
// 1 when created now (heap 7).
uint32_t CreateLayerEventListener();
// The listener on the thread's heap into the global (null when the
// allocation failed).
void AllocateLayerEventListener();
// 1 when there was one.
uint32_t DeleteLayerEventListener();

// The game root part's words the listener writes (kept here until the game
// root carries them): no join or leave notices while the first is set; the
// second is set when the peer of library index B departed.
extern uint32_t gLobbyNoticeSuppressWord;
extern uint32_t gIndexBDepartureWord;
// Set when the library reports the session host's key gone (on the host
// itself: its library left the session on its own, for instance after its
// add of a joining member failed): the session is over. A new hello or the
// lobby's reset clears it.
extern uint32_t gHostDepartureWord;
