#include "online/services/hub_events.h"

#include <cstring>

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
