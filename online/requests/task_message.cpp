/*
 * Clones task records by constructing a new one of the same class in tagged storage, and destroys
 * records with or without freeing that storage.
 */
#include "online/requests/task_message.h"

#include <new>

#include "online/root/online_alloc.h"

namespace {

// Every clone is allocated under tag 2 and built in its cleared state, then
// takes the source's payload.
template <typename T, typename... Args>
T* CloneTaskRecord(Args&&... args) {
  SetOnlineAllocTag(2);
  void* place = OnlineAlloc(sizeof(T));
  SetOnlineAllocTag(0);
  if (place == nullptr) return nullptr;
  return new (place) T(static_cast<Args&&>(args)...);
}

}  // namespace

// Bit 0 of flags also frees the storage: pass 1 for a clone, 0 for a record that lives inside
// something else.
void TaskMessageDelete(TaskMessage* message, uint32_t flags) {
  if (message == nullptr) return;
  message->~TaskMessage();
  if (flags & 1) OnlineFree(message);
}

PlainTaskMessage::PlainTaskMessage(uint32_t type) : TaskMessage(type) {}

TaskMessage* PlainTaskMessage::Clone() const { return CloneTaskRecord<PlainTaskMessage>(typeCode); }

// Overridden so that a clone keeps this class, which ReplyOfKind tests with dynamic_cast.
TaskMessage* EmptyTaskReply::Clone() const { return CloneTaskRecord<EmptyTaskReply>(typeCode); }

TaskMessage* TaskSignalMessage::Clone() const { return CloneTaskRecord<TaskSignalMessage>(value); }
