#include "online/requests/title_task_records.h"

#include "online/requests/detail/task_record_clone.h"

using task_record_detail::CloneFilledRecord;

namespace {

struct EnumEntryDestroyOps {
  static void Destroy(EnumEntryRecord* e) { e->~EnumEntryRecord(); }
};

}  // namespace

TaskParams47::~TaskParams47() { TextVectorFree(&texts); }

void TaskParams47::Reset() {
  userIndex = 0;
  TextVectorFree(&texts);
  text.Clear();
}

uint32_t TaskParams47Assign(TaskParams47* record, const TaskParams47* source) {
  if (record == source) return 1;
  record->userIndex = source->userIndex;
  const uint32_t texts = TextVectorAssign(&record->texts, &source->texts);
  const uint32_t text = OnlineStringCopy(&record->text, &source->text);
  record->typeCode = source->typeCode;
  return texts && text ? 1 : 0;
}

TaskMessage* TaskParams47::Clone() const {
  return CloneFilledRecord(this, [this](TaskParams47* c) { return TaskParams47Assign(c, this); });
}

void TaskParams48Assign(TaskParams48* record, const TaskParams48* source) {
  record->userIndex = source->userIndex;
  record->typeCode = source->typeCode;
}

TaskMessage* TaskParams48::Clone() const {
  return CloneFilledRecord(this, [this](TaskParams48* c) {
    c->userIndex = userIndex;
    return uint32_t(1);
  });
}

void TaskParams50::Reset() {
  value.Clear();
  userIndex = 255;
  text.Clear();
}

TaskMessage* TaskParams50::Clone() const {
  return CloneFilledRecord(this, [this](TaskParams50* c) {
    c->userIndex = userIndex;
    c->value.value = value.value;
    return OnlineStringCopy(&c->text, &text);
  });
}

TaskResult47::~TaskResult47() { PtrVectorFree(&words); }

void TaskResult47::Reset() {
  PtrVectorFree(&words);
  typeCode = 0;
}

TaskMessage* TaskResult47::Clone() const {
  return CloneFilledRecord(this, [this](TaskResult47* c) { return WordArrayAssign(&c->words, &words); });
}

void DestroyBlockEntries(EnumEntryArray* v) {
  ClassVectorDestroyAll<EnumEntryRecord, EnumEntryDestroyOps>(v);
}

TaskResult50::~TaskResult50() {
  DestroyBlockEntries(&entries);
  PtrVectorFree(&entries);
}

void TaskResult50::Reset() {
  typeCode = 0;
  DestroyBlockEntries(&entries);
  PtrVectorFree(&entries);
}

TaskMessage* TaskResult50::Clone() const {
  return CloneFilledRecord(this, [this](TaskResult50* c) {
    for (uint32_t i = 0; i < entries.count; ++i) {
      if (!EnumEntryRecordAppend(&c->entries, entries.data[i])) return uint32_t(0);
    }
    return uint32_t(1);
  });
}
