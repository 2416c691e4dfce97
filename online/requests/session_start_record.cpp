#include "online/requests/session_start_record.h"

#include "online/root/online_alloc.h"
#include "online/root/online_object.h"

void TaskMessage34::Reset() {
  memberFlags = 0;
  preStartValue = 0;
  waitForMembers = 0;
  expectedMembers = 0;
}

TaskMessage* TaskMessage34::Clone() const {
  auto* copy = OnlineNew<TaskMessage34>(kOnlineTagRequests);
  if (copy == nullptr) return nullptr;
  copy->typeCode = typeCode;
  copy->memberFlags = memberFlags;
  copy->preStartValue = preStartValue;
  copy->waitForMembers = waitForMembers;
  copy->expectedMembers = expectedMembers;
  return copy;
}
