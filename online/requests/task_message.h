// The records a request hands the task service and takes back: every record
// starts with its 32-bit type code (the kind of the task it starts, or of the
// reply). In-memory objects only; they never travel.
#pragma once

#include <cstdint>

class TaskMessage {
 public:
  explicit TaskMessage(uint32_t type = 0) : typeCode(type) {}
  TaskMessage(const TaskMessage&) = delete;
  TaskMessage& operator=(const TaskMessage&) = delete;
  virtual ~TaskMessage() = default;
  // Back to the cleared values.
  virtual void Reset() {}
  // A copy owned by the caller (allocated under tag 2), or null.
  virtual TaskMessage* Clone() const = 0;

  uint32_t typeCode;
};
void TaskMessageDelete(TaskMessage* message, uint32_t flags);
// A task's result object as its reply class when it is of the task's kind;
// null for none, another kind or another class.
template <class Reply>
Reply* ReplyOfKind(void* results, uint32_t kind) {
  auto* message = static_cast<TaskMessage*>(results);
  return message != nullptr && message->typeCode == kind ? dynamic_cast<Reply*>(message) : nullptr;
}

// The reply of a task that answers with its result alone; the base of the
// reply records. Its reset clears the type code.
class PlainTaskMessage : public TaskMessage {
 public:
  explicit PlainTaskMessage(uint32_t type = 0);
  void Reset() override { typeCode = 0; }
  TaskMessage* Clone() const override;
};

// A payload-less reply with a class of its own.
class EmptyTaskReply : public PlainTaskMessage {
 public:
  explicit EmptyTaskReply(uint32_t type) : PlainTaskMessage(type) {}
  TaskMessage* Clone() const override;
};

// Type 1: asks a running task to stop.
inline constexpr uint32_t kTaskSignalType = 1;
class TaskSignalMessage : public TaskMessage {
 public:
  explicit TaskSignalMessage(uint32_t v = 0) : TaskMessage(kTaskSignalType), value(v) {}
  void Reset() override { value = 0; }
  TaskMessage* Clone() const override;
  uint32_t value;
};

// Names a started task; all four words 0 until a task was started.
struct TaskHandle {
  uint32_t words[4] = {};
};
inline bool TaskHandleIsSet(const TaskHandle& h) { return h.words[0] != 0; }
