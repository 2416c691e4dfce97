// The task records of the requests of kinds 49, 50 and 51: texts for task 47,
// a user index for task 48 (which carries type code 47), a value and a text
// for task 50, and the replies of tasks 47 (words) and 50 (block entries).
// Clones are whole or null.
#pragma once

#include <cstdint>

#include "online/element_lists.h"
#include "online/requests/keyed_values.h"
#include "online/requests/task_message.h"
#include "online/services/record_arrays.h"
#include "online/text_vector.h"

class TaskParams47 : public TaskMessage {
 public:
  TaskParams47() : TaskMessage(47) {}  // TaskParams47Ctor
  ~TaskParams47() override;            // TaskParams47Dtor
  void Reset() override;               // TaskParams47Reset
  TaskMessage* Clone() const override;
  uint8_t userIndex = 0;
  TextVector texts{kTaskRecordAllocTag, nullptr, 0, 0, 16};
  OnlineString text{kTaskRecordAllocTag};
};
// User index, texts, text and type code; 0 when a text could not be copied.
uint32_t TaskParams47Assign(TaskParams47* record, const TaskParams47* source);

// Sent with task kind 48 under type code 47.
class TaskParams48 : public TaskMessage {
 public:
  TaskParams48() : TaskMessage(47) {}
  void Reset() override { userIndex = 0; }
  TaskMessage* Clone() const override;
  uint8_t userIndex = 0;
};
void TaskParams48Assign(TaskParams48* record, const TaskParams48* source);

class TaskParams50 : public TaskMessage {
 public:
  TaskParams50() : TaskMessage(50) {}  // TaskParams50Ctor
  void Reset() override;               // user index 255
  TaskMessage* Clone() const override;
  uint8_t userIndex = 255;
  SmallHolder value{0};  // the ValueHolder
  OnlineString text{kTaskRecordAllocTag};
};

class TaskResult47 : public PlainTaskMessage {
 public:
  TaskResult47() : PlainTaskMessage(47) {}
  ~TaskResult47() override;
  void Reset() override;  // type code 0 too
  TaskMessage* Clone() const override;
  WordArray words{kTaskRecordAllocTag, nullptr, 0, 0, 16};
};

// The kind-50 results are enumeration entry records
// (online/services/record_arrays.h), appended with EnumEntryRecordAppend.
// Every entry destroyed in place, count 0; the storage stays.
void DestroyBlockEntries(EnumEntryArray* v);

class TaskResult50 : public PlainTaskMessage {
 public:
  TaskResult50() : PlainTaskMessage(50) {}
  ~TaskResult50() override;
  void Reset() override;  // type code 0 too
  TaskMessage* Clone() const override;
  EnumEntryArray entries{kTaskRecordAllocTag, nullptr, 0, 0, 16};
};
