#include "online/requests/session_start_record.h"

#include "online/root/online_alloc.h"
#include "online/root/online_object.h"

void SessionStartMessage::Reset() {
  memberFlags = 0;
  preStartValue = 0;
  waitForMembers = 0;
  expectedMembers = 0;
}

TaskMessage* SessionStartMessage::Clone() const {
  auto* copy = OnlineNew<SessionStartMessage>(kOnlineTagRequests);
  if (copy == nullptr) return nullptr;
  copy->typeCode = typeCode;
  copy->memberFlags = memberFlags;
  copy->preStartValue = preStartValue;
  copy->waitForMembers = waitForMembers;
  copy->expectedMembers = expectedMembers;
  return copy;
}
