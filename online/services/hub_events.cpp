/*
 * Clears the events' data fields for reuse and manages the one payload an event owns, that of
 * VoiceMessage. PeerMessageEvent merely drops its borrowed pointer.
 */
#include "online/services/hub_events.h"

#include <cstring>

#include "online/root/online_alloc.h"

void AcceptedRecordEvent::Reset() {
  id.Clear();
  std::memset(record, 0, sizeof record);
}

void MemberEvent::Reset() {
  idA.Clear();
  idB.Clear();
  detail = 0;
}

void ConnectionEvent::Reset() {
  subcode = 0;
  state = 0;
}

void StatusEvent::Reset() {
  kind = 0;
  replyCode = 0;
}

void PeerMessageEvent::Reset() {
  sender.Clear();
  data = nullptr;
  length = 0;
}

namespace {

void FreeVoicePayload(VoiceMessage* message) {
  if (message->data != nullptr) OnlineFreeAlt(const_cast<uint8_t*>(message->data));
  // Emptied after the free so that Reset followed by the destructor does not free twice.
  message->data = nullptr;
  message->length = 0;
}

}  // namespace

VoiceMessage::~VoiceMessage() { FreeVoicePayload(this); }

void VoiceMessage::Reset() {
  sender.Clear();
  // The base Reset is not called: it would drop the pointer without freeing it.
  FreeVoicePayload(this);
  code = 0;
  word = 0;
}

uint32_t VoiceMessageSetPayload(VoiceMessage* message, const uint8_t* data, uint32_t length) {
  // The old bytes go first, so data must not point into this message's own payload.
  FreeVoicePayload(message);
  if (data == nullptr || length == 0) return 1;
  SetOnlineAllocTag(2);
  auto* copy = static_cast<uint8_t*>(OnlineAllocFlags(length, 16));
  SetOnlineAllocTag(0);
  if (copy == nullptr) return 0;
  std::memcpy(copy, data, length);
  message->data = copy;
  message->length = length;
  return 1;
}
