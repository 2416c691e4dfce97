#include "online/frontend/game_handler_standin.h"

#include "online/online_data.h"
#include "online/services/hub_events.h"
#include "online/values/id_values.h"

uint32_t GameHandlerStandin::AskGame(uint32_t, uint32_t kind, const uint8_t* bytes, uint32_t length,
                                     uint32_t flagA, uint32_t flagB, uint32_t last) {
  ++askedCount;
  NotificationManager* nm = GetNotificationManager();
  if (kind == kGameConsentKindA || kind == kGameConsentKindB) {
    // The session start's notices go to every member too, whose hubs
    // record them (9: the sender is ready for the final member wait); the
    // answer here stays yes, with or without a session to tell.
    if (nm != nullptr) SendPeerDataAll(nm, kGameHandlerDataWord, kind, bytes, length, flagA, flagB, last);
    return 1;
  }
  if (nm == nullptr) return 0;
  return SendPeerDataAll(nm, kGameHandlerDataWord, kind, bytes, length, flagA, flagB, last);
}

uint32_t GameHandlerStandin::SendToPeer(uint32_t, const Id64* target, uint32_t kind, const uint8_t* bytes,
                                        uint32_t length, uint32_t flagA, uint32_t flagB, uint32_t last) {
  ++askedCount;
  NotificationManager* nm = GetNotificationManager();
  if (nm == nullptr || target == nullptr) return 0;
  return SendPeerDataTo(nm, kGameHandlerDataWord, target, kind, bytes, length, flagA, flagB, last);
}

uint32_t GameHandlerStandin::OnPeerData(uint32_t a, const Id64* senderId, uint32_t b, const uint8_t* block,
                                        uint32_t length) {
  if (a != kGameHandlerDataWord || senderId == nullptr) return 0;
  ++receivedCount;
  const Id64 sender = *senderId;
  if (NotificationHub* hub = GetNotificationHub()) {
    // The hub records what the notice asks for; kind 1 is answered here
    // (with kind 2, to that peer), so the hub does not owe a broadcast too.
    if (b != kGameHandlerAskKind)
      NotificationHubOnNotice(hub, &sender, b, block, block != nullptr ? length : 0);
    PostVoiceMessage(hub, &sender, b, block, block != nullptr ? length : 0);
  }
  if (b == kGameHandlerAskKind) {
    if (NotificationManager* nm = GetNotificationManager())
      SendPeerDataTo(nm, kGameHandlerDataWord, &sender, kGameHandlerAnswerKind, nullptr, 0, 1, 1, 0);
  }
  return 1;
}
