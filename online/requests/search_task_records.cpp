/*
 * Resets, copies and clones the records that carry a network start, a session creation and a
 * session search to a task and back. Every Clone hands CloneFilledRecord a function that fills the
 * new record and answers 1, or 0 when a copy failed. Plain fields are copied directly, while value
 * lists, arrays and the blob get storage of their own, so a clone does not depend on its source
 * staying alive. Found sessions are objects that own a value list, so their array is grown, filled
 * and emptied through a set of element operations instead of as raw words.
 */
#include "online/requests/search_task_records.h"

#include <cstring>
#include <new>

#include "online/requests/detail/task_record_clone.h"

using task_record_detail::CloneFilledRecord;

namespace {

// The value list goes last and is the one step whose failure is reported. On 0 the plain fields of
// d have already changed, so the caller has to drop the entry.
uint32_t AssignSearchEntry(SessionSearchEntry* d, const SessionSearchEntry* s) {
  PeerAddressCopy(&d->address.address, &s->address.address);
  d->sessionId = s->sessionId;
  d->key = s->key;
  std::memcpy(d->counts, s->counts, sizeof(d->counts));
  return KeyedValueVectorAssign(&d->values, &s->values);
}

// The element operations the class vector templates take as an argument. Construct expects raw
// storage with no live entry in it, whereas Assign and Move expect both entries to be constructed
// already.
struct SearchEntryOps {
  static void Construct(SessionSearchEntry* slot) { new (slot) SessionSearchEntry; }
  static uint32_t Assign(SessionSearchEntry* d, const SessionSearchEntry* s) {
    return AssignSearchEntry(d, s);
  }
  static void Move(SessionSearchEntry* d, SessionSearchEntry* s) {
    PeerAddressCopy(&d->address.address, &s->address.address);
    d->sessionId = s->sessionId;
    d->key = s->key;
    std::memcpy(d->counts, s->counts, sizeof(d->counts));
    // The values' storage changes hands.
    KeyedValueSetClear(d);
    // This copies only the list head, so for a moment both entries point at the same values. The
    // source is nulled next; otherwise destroying it would release storage that d now owns.
    d->values = s->values;
    s->values.data = nullptr;
    s->values.count = 0;
    s->values.capacity = 0;
  }
  static void Destroy(SessionSearchEntry* e) { e->~SessionSearchEntry(); }
};

}  // namespace

// These are the values a newly constructed record has, including 30 in the first word, so a reused
// record starts out like a fresh one.
void OnlineStartMessage::Reset() {
  userByte = 0;
  id.Clear();
  words[0] = 30;
  words[1] = words[2] = words[3] = 0;
}

void OnlineStartMessageCopy(OnlineStartMessage* message, const OnlineStartMessage* source) {
  message->typeCode = source->typeCode;
  message->userByte = source->userByte;
  message->id.value = source->id.value;
  std::memcpy(message->words, source->words, sizeof(message->words));
}

TaskMessage* OnlineStartMessage::Clone() const {
  return CloneFilledRecord(this, [this](OnlineStartMessage* c) {
    OnlineStartMessageCopy(c, this);
    return uint32_t(1);
  });
}

TaskMessage* OnlineStopMessage::Clone() const {
  return CloneFilledRecord(this, [](OnlineStopMessage*) { return uint32_t(1); });
}

void OnlineStartReply::Reset() {
  name.Clear();
  id.Clear();
}

// The name is the only part that can fail to copy, so its result decides the whole clone.
TaskMessage* OnlineStartReply::Clone() const {
  return CloneFilledRecord(this, [this](OnlineStartReply* c) {
    c->id.value = id.value;
    return OnlineStringCopy(&c->name, &name);
  });
}

SessionCreateMessage::~SessionCreateMessage() { SessionCreateMessageSetBlob(this, nullptr, 0); }

void SessionCreateMessage::Reset() {
  KeyedValueSetClear(this);
  byte = 255;
  std::memset(words, 0, sizeof(words));
  address.Clear();
  sessionId.Clear();
  key.Clear();
  SessionCreateMessageSetBlob(this, nullptr, 0);
  flagWord = 1;
  lastWord = 0;
}

// PropertyValueList is the second base, so the cast also moves the pointer back to the start of
// the whole record. The part must therefore belong to a SessionCreateMessage.
void SessionCreateMessageResetThunk(PropertyValueList* part) {
  static_cast<SessionCreateMessage*>(part)->Reset();
}

// The old blob is released before the new bytes are read, so `bytes` must not point into the
// record's own blob. A null pointer or length 0 just removes the blob and counts as success, which
// is how the destructor and Reset use it. On a failed allocation the old blob is gone too.
uint32_t SessionCreateMessageSetBlob(SessionCreateMessage* record, const uint8_t* bytes, uint32_t length) {
  if (record->blob != nullptr) OnlineFree(record->blob);
  record->blob = nullptr;
  record->blobLength = 0;
  if (bytes == nullptr || length == 0) return 1;
  SetOnlineAllocTag(kTaskRecordAllocTag);
  auto* copy = static_cast<uint8_t*>(OnlineAlloc(length));
  // Put back before the null check, so the tag does not stay set on the failure path.
  SetOnlineAllocTag(0);
  if (copy == nullptr) return 0;
  OnlineMemCopy(copy, bytes, length);
  // Pointer and length are set together only after the copy, so a record without a blob has length
  // 0.
  record->blob = copy;
  record->blobLength = length;
  return 1;
}

uint32_t SessionCreateMessageAssign(SessionCreateMessage* record, const SessionCreateMessage* source) {
  // Without this check, assigning a record to itself would free the blob and then copy from it.
  if (record == source) return 1;
  record->byte = source->byte;
  std::memcpy(record->words, source->words, sizeof(record->words));
  PeerAddressCopy(&record->address.address, &source->address.address);
  record->sessionId = source->sessionId;
  record->key = source->key;
  record->flagWord = source->flagWord;
  record->lastWord = source->lastWord;
  record->typeCode = source->typeCode;
  const uint32_t blob = SessionCreateMessageSetBlob(record, source->blob, source->blobLength);
  const uint32_t values = KeyedValueVectorAssign(&record->values, &source->values);
  // Both copies have been tried by now, even if the blob's failed. A 0 leaves a mix of new fields
  // and missing data, not the record's former content.
  return blob && values ? 1 : 0;
}

TaskMessage* SessionCreateMessage::Clone() const {
  return CloneFilledRecord(this,
                           [this](SessionCreateMessage* c) { return SessionCreateMessageAssign(c, this); });
}

void SessionCreateReply::Reset() {
  address.Clear();
  sessionId.Clear();
  key.Clear();
  value = 0;
}

TaskMessage* SessionCreateReply::Clone() const {
  return CloneFilledRecord(this, [this](SessionCreateReply* c) {
    PeerAddressCopy(&c->address.address, &address.address);
    c->sessionId = sessionId;
    c->key = key;
    c->value = value;
    return KeyedValueVectorAssign(&c->values, &values);
  });
}

uint32_t Entry16VectorAssign(SearchMemberEntryVector* vector, const SearchMemberEntryVector* source) {
  return WordArrayAssign(vector, source);
}

SessionSearchMessage::~SessionSearchMessage() {
  PtrVectorFree(&entries16);
  PtrVectorFree(&descriptors);
}

// A reused record still carries the descriptors of its previous use; only the destructor or an
// assignment replaces them.
void SessionSearchMessage::Reset() {
  // The descriptor list keeps its entries.
  KeyedValueSetClear(this);
  PtrVectorFree(&entries16);
  byte = 0;
  std::memset(words, 0, sizeof(words));
  key.Clear();
  sessionId.Clear();
  address.Clear();
  word = 0;
  std::memset(block, 0, sizeof(block));
}

uint32_t SessionSearchMessageAssign(SessionSearchMessage* record, const SessionSearchMessage* source) {
  if (record == source) return 1;
  record->byte = source->byte;
  std::memcpy(record->words, source->words, sizeof(record->words));
  record->key = source->key;
  record->sessionId = source->sessionId;
  PeerAddressCopy(&record->address.address, &source->address.address);
  record->word = source->word;
  std::memcpy(record->block, source->block, sizeof(record->block));
  record->typeCode = source->typeCode;
  const uint32_t values = KeyedValueVectorAssign(&record->values, &source->values);
  const uint32_t entries = Entry16VectorAssign(&record->entries16, &source->entries16);
  const uint32_t descriptors = WordArrayAssign(&record->descriptors, &source->descriptors);
  // As with the creation record, one failed list does not stop the others, and the plain fields
  // are already overwritten when 0 is answered.
  return values && entries && descriptors ? 1 : 0;
}

TaskMessage* SessionSearchMessage::Clone() const {
  return CloneFilledRecord(this,
                           [this](SessionSearchMessage* c) { return SessionSearchMessageAssign(c, this); });
}

uint32_t SessionSearchVectorAppend(SessionSearchVector* v, const SessionSearchEntry* entry) {
  if (!ClassVectorReserve<SessionSearchEntry, SearchEntryOps>(v, 1) || v->data == nullptr) return 0;
  // Taken after the reserve, which may have changed the data pointer. With count 3 this is
  // data[3], just past the live entries, so it has to be constructed before it can be assigned.
  SessionSearchEntry* slot = &v->data[v->count];
  SearchEntryOps::Construct(slot);
  if (!SearchEntryOps::Assign(slot, entry)) {
    SearchEntryOps::Destroy(slot);
    std::memset(static_cast<void*>(slot), 0, sizeof(SessionSearchEntry));
    return 0;
  }
  // Counted only once the entry is complete. After a failure the count still covers just the
  // finished entries, and the later destroy pass does not touch the abandoned slot.
  ++v->count;
  return 1;
}

void DestroySessionSearchEntries(SessionSearchVector* v) {
  ClassVectorDestroyAll<SessionSearchEntry, SearchEntryOps>(v);
}

// The destructor is the clear; only the class pointer differs.
SessionSearchReply::~SessionSearchReply() { SessionSearchReplyClear(this); }

// The type code is cleared as well, so after a reset the reply no longer carries the 5 it was
// constructed with.
void SessionSearchReply::Reset() {
  SessionSearchReplyClear(this);
  typeCode = 0;
}

// The order matters: entries own value lists, so they are destroyed while their storage still
// exists, and the array itself is freed afterwards.
void SessionSearchReplyClear(SessionSearchReply* reply) {
  DestroySessionSearchEntries(&reply->results);
  PtrVectorFree(&reply->results);
}

TaskMessage* SessionSearchReply::Clone() const {
  return CloneFilledRecord(this, [this](SessionSearchReply* c) {
    for (uint32_t i = 0; i < results.count; ++i) {
      // Stops at the first entry that cannot be copied, so a shortened result list is never
      // reported as a success. An empty list succeeds.
      if (!SessionSearchVectorAppend(&c->results, &results.data[i])) return uint32_t(0);
    }
    return uint32_t(1);
  });
}
