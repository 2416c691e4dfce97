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

class TextVerifyParams : public TaskMessage {
 public:
  TextVerifyParams() : TaskMessage(47) {}  // TextVerifyParamsCtor
  ~TextVerifyParams() override;            // TextVerifyParamsDtor
  void Reset() override;                   // TextVerifyParamsReset
  TaskMessage* Clone() const override;
  uint8_t userIndex = 0;
  TextVector texts{kTaskRecordAllocTag, nullptr, 0, 0, 16};
  OnlineString text{kTaskRecordAllocTag};
};
// User index, texts, text and type code; 0 when a text could not be copied.
uint32_t TextVerifyParamsAssign(TextVerifyParams* record, const TextVerifyParams* source);

// Sent with task kind 48 under type code 47.
class QosServiceLookupParams : public TaskMessage {
 public:
  QosServiceLookupParams() : TaskMessage(47) {}
  void Reset() override { userIndex = 0; }
  TaskMessage* Clone() const override;
  uint8_t userIndex = 0;
};
void QosServiceLookupParamsAssign(QosServiceLookupParams* record, const QosServiceLookupParams* source);

class TextEnumerateParams : public TaskMessage {
 public:
  TextEnumerateParams() : TaskMessage(50) {}  // TextEnumerateParamsCtor
  void Reset() override;                      // user index 255
  TaskMessage* Clone() const override;
  uint8_t userIndex = 255;
  SmallHolder value{0};  // the ValueHolder
  OnlineString text{kTaskRecordAllocTag};
};

class TextVerifyResult : public PlainTaskMessage {
 public:
  TextVerifyResult() : PlainTaskMessage(47) {}
  ~TextVerifyResult() override;
  void Reset() override;  // type code 0 too
  TaskMessage* Clone() const override;
  WordArray words{kTaskRecordAllocTag, nullptr, 0, 0, 16};
};

// The kind-50 results are enumeration entry records
// (online/services/record_arrays.h), appended with EnumEntryRecordAppend.
// Every entry destroyed in place, count 0; the storage stays.
void DestroyBlockEntries(EnumEntryArray* v);

class TextEnumerateResult : public PlainTaskMessage {
 public:
  TextEnumerateResult() : PlainTaskMessage(50) {}
  ~TextEnumerateResult() override;
  void Reset() override;  // type code 0 too
  TaskMessage* Clone() const override;
  EnumEntryArray entries{kTaskRecordAllocTag, nullptr, 0, 0, 16};
};
