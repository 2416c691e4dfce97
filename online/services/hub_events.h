// The events the notification hub delivers: to its listeners, then by type
// to the running tasks (type 0 reaches no task, 1 each task's
// HandlePeerEvent, larger types HandleEvent). Built by the poster, borrowed
// by the receivers for the call only: receivers copy what they keep.
#pragma once

#include <cstdint>

#include "online/values/id_values.h"

// Event codes the hub's own events carry.
inline constexpr uint32_t kHubEventAcceptedRecord = 1;
inline constexpr uint32_t kHubEventStatus = 2;
inline constexpr uint32_t kHubEventMember = 5;
inline constexpr uint32_t kHubEventConnection = 6;
// The platform's accepted record is this long.
inline constexpr uint32_t kHubRecordBytes = 84;

class HubEvent {
 public:
  HubEvent(uint32_t t, uint32_t c) : type(t), code(c) {}
  HubEvent(const HubEvent&) = delete;
  HubEvent& operator=(const HubEvent&) = delete;
  virtual ~HubEvent() = default;
  // Clears the class's data fields.
  virtual void Reset() {}

  uint32_t type;
  uint32_t code;
};

// An invitation or join record the platform accepted for a user.
class AcceptedRecordEvent : public HubEvent {
 public:
  AcceptedRecordEvent() : HubEvent(0, kHubEventAcceptedRecord) {}
  void Reset() override;
  Id64 id;
  uint8_t record[kHubRecordBytes] = {};
};

// Two ids and a detail word (a membership notice).
class MemberEvent : public HubEvent {
 public:
  MemberEvent() : HubEvent(0, kHubEventMember) {}
  void Reset() override;
  Id64 idA;
  Id64 idB;
  uint32_t detail = 0;
};

// Connection state: subcode 2 from the connection status (state 1 up, 2
// down), subcode 1 from the link state.
class ConnectionEvent : public HubEvent {
 public:
  ConnectionEvent(uint32_t sub, uint32_t st) : HubEvent(0, kHubEventConnection), subcode(sub), state(st) {}
  void Reset() override;
  uint32_t subcode;
  uint32_t state;
};

// A reported library code (kind 1: the connection, once until it is back).
class StatusEvent : public HubEvent {
 public:
  StatusEvent(uint32_t k, uint32_t c) : HubEvent(0, kHubEventStatus), kind(k), replyCode(c) {}
  void Reset() override;
  uint32_t kind;
  uint32_t replyCode;
};

// A message received from a peer (type 1; code = the message kind). The
// data belongs to the poster.
class PeerMessageEvent : public HubEvent {
 public:
  PeerMessageEvent(uint32_t kind, const Id64& from, const uint8_t* d, uint32_t n)
      : HubEvent(1, kind), sender(from), data(d), length(n) {}
  void Reset() override;
  Id64 sender;
  const uint8_t* data;
  uint32_t length;
};

// A message addressed to this console itself (PostVoiceMessage): a type-1
// message like a peer's, whose payload it owns (a copy, under tag 2).
class VoiceMessage : public PeerMessageEvent {
 public:
  VoiceMessage(uint32_t kind, const Id64& from) : PeerMessageEvent(kind, from, nullptr, 0) {}
  ~VoiceMessage() override;
  // The id cleared, the payload freed, kind and word 0.
  void Reset() override;
  uint32_t word = 0;
};
// Frees the old payload; copies the new one (none for null data or length
// 0). 1, or 0 when the copy could not be allocated (the payload is empty).
uint32_t VoiceMessageSetPayload(VoiceMessage* message, const uint8_t* data, uint32_t length);
