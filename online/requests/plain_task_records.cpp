#include "online/requests/plain_task_records.h"

#include <cstring>

#include "online/requests/detail/task_record_clone.h"
#include "online/values/id_lists.h"

using task_record_detail::CloneFilledRecord;

void TaskMessage42::Reset() {
  word = 2;
  flag = 0;
  extraA = 0;
  extraB = 0;
  text.Clear();
}

uint32_t TaskMessage42Copy(TaskMessage42* record, const TaskMessage42* source) {
  record->word = source->word;
  record->flag = source->flag;
  record->extraA = source->extraA;
  record->extraB = source->extraB;
  const uint32_t ok = OnlineStringAssign(&record->text, source->text.data);
  record->typeCode = source->typeCode;
  return ok;
}

TaskMessage* TaskMessage42::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage42* c) { return TaskMessage42Copy(c, this); });
}

void TaskMessage41::Reset() {
  word = 2;
  flag = 0;
  descriptor = 0;
  parameterA = 0;
  parameterB = 0;
  text.Clear();
  userId.Clear();
}

uint32_t TaskMessage41Copy(TaskMessage41* record, const TaskMessage41* source) {
  record->word = source->word;
  record->flag = source->flag;
  record->descriptor = source->descriptor;
  const uint32_t ok = OnlineStringAssign(&record->text, source->text.data);
  record->userId.value = source->userId.value;
  record->parameterB = source->parameterB;
  record->parameterA = source->parameterA;
  record->typeCode = source->typeCode;
  return ok;
}

TaskMessage* TaskMessage41::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage41* c) { return TaskMessage41Copy(c, this); });
}

void TaskMessage40Text::Reset() {
  word = 2;
  flag = 0;
  text.Clear();
}

TaskMessage* TaskMessage40Text::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage40Text* c) {
    c->word = word;
    c->flag = flag;
    return OnlineStringAssign(&c->text, text.data);
  });
}

void TaskMessage40::Reset() {
  word = 2;
  flag = 0;
  extraA = 0;
  extraB = 0;
  text.Clear();
  descriptor = 0;
  value = 0;
}

uint32_t TaskMessage40Copy(TaskMessage40* record, const TaskMessage40* source) {
  record->word = source->word;
  record->flag = source->flag;
  const uint32_t ok = OnlineStringAssign(&record->text, source->text.data);
  record->extraB = source->extraB;
  record->extraA = source->extraA;
  record->descriptor = source->descriptor;
  record->value = source->value;
  record->typeCode = source->typeCode;
  return ok;
}

TaskMessage* TaskMessage40::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage40* c) { return TaskMessage40Copy(c, this); });
}

template <uint32_t kType, bool kReply>
void TaskWordRecord<kType, kReply>::Reset() {
  if (kReply) {
    typeCode = 0;
    word = 0;
  } else if (kType == 38) {
    typeCode = 0;  // its reset clears the type code word and keeps the word
  } else {
    word = 0;
  }
}

template <uint32_t kType, bool kReply>
TaskMessage* TaskWordRecord<kType, kReply>::Clone() const {
  return CloneFilledRecord(this, [this](TaskWordRecord* c) {
    c->word = word;
    return uint32_t(1);
  });
}

template class TaskWordRecord<38, false>;
template class TaskWordRecord<41, true>;
template class TaskWordRecord<17, false>;

void TaskMessage44::Reset() {
  flag = 0;
  wordA = 0;
  wordB = 0;
  value.Clear();
}

TaskMessage* TaskMessage44::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage44* c) {
    c->flag = flag;
    c->wordA = wordA;
    c->wordB = wordB;
    c->value.value = value.value;
    return uint32_t(1);
  });
}

TaskReply44::TaskReply44() : PlainTaskMessage(44) { entries.entries.allocationTag = kTaskRecordAllocTag; }

void TaskReply44::Reset() {
  DestroyTableEntries48(&entries.entries);
  typeCode = 0;
}

TaskMessage* TaskReply44::Clone() const {
  return CloneFilledRecord(this, [this](TaskReply44* c) {
    for (uint32_t i = 0; i < entries.entries.count; ++i) {
      if (!IdTextListAppend(&c->entries, &entries.entries.data[i])) return uint32_t(0);
    }
    return uint32_t(1);
  });
}

TaskMessage* TaskMessage24::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage24* c) {
    c->flag = flag;
    return uint32_t(1);
  });
}

void TaskReply24::Reset() {
  typeCode = 0;
  std::memset(block, 0, sizeof(block));
}

TaskMessage* TaskReply24::Clone() const {
  return CloneFilledRecord(this, [this](TaskReply24* c) {
    std::memcpy(c->block, block, sizeof(block));
    return uint32_t(1);
  });
}

TaskMessage23::~TaskMessage23() { RefVectorRelease(&ids); }

void TaskMessage23::Reset() {
  flag = 0;
  wordA = 0;
  wordB = 0;
  RefVectorRelease(&ids);
  firstText.Clear();
  secondText.Clear();
}

uint32_t TaskMessage23Copy(TaskMessage23* record, const TaskMessage23* source) {
  if (record == source) return 1;
  record->flag = source->flag;
  const uint32_t ids = Id64ArrayAssign(&record->ids, &source->ids);
  record->wordA = source->wordA;
  record->wordB = source->wordB;
  const uint32_t first = OnlineStringAssign(&record->firstText, source->firstText.data);
  const uint32_t second = OnlineStringAssign(&record->secondText, source->secondText.data);
  record->typeCode = source->typeCode;
  return ids && first && second ? 1u : 0u;
}

TaskMessage* TaskMessage23::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage23* c) { return TaskMessage23Copy(c, this); });
}

TaskMessage16::~TaskMessage16() { RefVectorRelease(&ids); }

void TaskMessage16::Reset() {
  TaskMessage16ClearIds(this);
  address.Clear();
  value8.Clear();
  value16.Clear();
  flag = 0xFF;
}

void TaskMessage16ClearIds(TaskMessage16* record) { RefVectorRelease(&record->ids); }

uint32_t TaskMessage16Assign(TaskMessage16* record, const TaskMessage16* source) {
  if (record == source) return 1;
  const uint32_t ok = Id64ArrayAssign(&record->ids, &source->ids);
  PeerAddressCopy(&record->address.address, &source->address.address);
  record->value8 = source->value8;
  record->value16 = source->value16;
  record->flag = source->flag;
  record->typeCode = source->typeCode;
  return ok;
}

TaskMessage* TaskMessage16::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage16* c) { return TaskMessage16Assign(c, this); });
}

void TaskProgressQuery::Reset() {
  command = 0;
  word = 0;
  result = 0;
}

TaskMessage* TaskProgressQuery::Clone() const {
  return CloneFilledRecord(this, [this](TaskProgressQuery* c) {
    c->command = command;
    c->word = word;
    c->result = result;
    return uint32_t(1);
  });
}
