/*
 * Copies, resets and tears down the messages that carry arguments to the title tasks and bring
 * their replies back. Each Clone hands CloneFilledRecord a callback that copies the payload and
 * answers 1 or 0, so a failed copy means no clone. Argument messages keep their type code across
 * Reset, whereas reply messages set it to 0.
 */
#include "online/requests/title_task_records.h"

#include "online/requests/detail/task_record_clone.h"

using task_record_detail::CloneFilledRecord;

namespace {

struct EnumEntryDestroyOps {
  static void Destroy(EnumEntryRecord* e) { e->~EnumEntryRecord(); }
};

}  // namespace

TextVerifyParams::~TextVerifyParams() { TextVectorFree(&texts); }

void TextVerifyParams::Reset() {
  userIndex = 0;
  TextVectorFree(&texts);
  text.Clear();
}

uint32_t TextVerifyParamsAssign(TextVerifyParams* record, const TextVerifyParams* source) {
  if (record == source) return 1;
  record->userIndex = source->userIndex;
  const uint32_t texts = TextVectorAssign(&record->texts, &source->texts);
  // Both copies run even when the first fails, and nothing is rolled back: after a 0 the record
  // has the new user index and type code beside an incomplete payload.
  const uint32_t text = OnlineStringCopy(&record->text, &source->text);
  record->typeCode = source->typeCode;
  return texts && text ? 1 : 0;
}

TaskMessage* TextVerifyParams::Clone() const {
  return CloneFilledRecord(this, [this](TextVerifyParams* c) { return TextVerifyParamsAssign(c, this); });
}

void QosServiceLookupParamsAssign(QosServiceLookupParams* record, const QosServiceLookupParams* source) {
  record->userIndex = source->userIndex;
  record->typeCode = source->typeCode;
}

TaskMessage* QosServiceLookupParams::Clone() const {
  return CloneFilledRecord(this, [this](QosServiceLookupParams* c) {
    c->userIndex = userIndex;
    return uint32_t(1);
  });
}

void TextEnumerateParams::Reset() {
  value.Clear();
  userIndex = 255;
  text.Clear();
}

TaskMessage* TextEnumerateParams::Clone() const {
  return CloneFilledRecord(this, [this](TextEnumerateParams* c) {
    c->userIndex = userIndex;
    c->value.value = value.value;
    return OnlineStringCopy(&c->text, &text);
  });
}

TextVerifyResult::~TextVerifyResult() { PtrVectorFree(&words); }

void TextVerifyResult::Reset() {
  PtrVectorFree(&words);
  typeCode = 0;
}

TaskMessage* TextVerifyResult::Clone() const {
  return CloneFilledRecord(this, [this](TextVerifyResult* c) { return WordArrayAssign(&c->words, &words); });
}

void DestroyBlockEntries(EnumEntryArray* v) {
  ClassVectorDestroyAll<EnumEntryRecord, EnumEntryDestroyOps>(v);
}

TextEnumerateResult::~TextEnumerateResult() {
  // The entries must be destroyed before their storage is freed, because DestroyBlockEntries needs
  // the array still in place and leaves the storage to PtrVectorFree.
  DestroyBlockEntries(&entries);
  PtrVectorFree(&entries);
}

void TextEnumerateResult::Reset() {
  typeCode = 0;
  DestroyBlockEntries(&entries);
  PtrVectorFree(&entries);
}

TaskMessage* TextEnumerateResult::Clone() const {
  return CloneFilledRecord(this, [this](TextEnumerateResult* c) {
    // The first failed append ends the copy: if the second of three entries fails, the third is
    // not tried and the 0 rejects the clone.
    for (uint32_t i = 0; i < entries.count; ++i) {
      if (!EnumEntryRecordAppend(&c->entries, entries.data[i])) return uint32_t(0);
    }
    return uint32_t(1);
  });
}
