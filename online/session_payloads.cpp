/*
 * Fills, copies and frees the payloads that session requests carry: property values, a pool of
 * byte values, an owned data block and two member lists. The filling functions answer 1, or 0 on
 * failure, and what a failure leaves differs: a property list is reset, a pool keeps what it has,
 * a data block is gone. The payloads own their storage and release it in their destructors.
 */
#include "online/session_payloads.h"

#include "online/root/online_alloc.h"
#include "online/variant.h"

uint32_t PayloadPropertyListAssign(PayloadPropertyList* list, const PropertyList* source) {
  // Without this, assigning a list to itself would destroy its items below before they are copied.
  if (list == source) return 1;
  auto* src = const_cast<PropertyList*>(source);
  bool ok = true;
  const uint32_t fields = PropertyRecordFieldCount(src);
  for (uint32_t i = 0; i < fields && ok; ++i) {
    const Variant* value = PropertyRecordAt(src, i);
    // Skipped by the value's own type: an unset value stays unset here.
    if (value == nullptr || value->value.type == 0) continue;
    const uint32_t id = PropertyFieldWord(src, i);
    const uint8_t type = value->value.type;
    // A field the list lacks has to be added with its type and id before its value can be set.
    if (!PropertyRecordHasField(list, id, type)) {
      const PropertyFieldDescriptor descriptor{type, id};
      if (!PropertyFieldAppend(&list->addedFields, &descriptor)) ok = false;
    }
    if (ok && !PropertyRecordSet(list, id, &value->value)) ok = false;
  }
  if (ok) {
    list->firstWord = source->firstWord;
    // Values are merged into what the list holds, but items are replaced, so the old ones go
    // first.
    PropertyListDestroyItems(list);
    SetPropertyListSecondWord(list, PropertyListSecondWord(source));
    const uint32_t items = PropertyListItemCount(source);
    for (uint32_t i = 0; i < items && ok; ++i) {
      const PropertyListItem* item = PropertyListItemAt(src, i);
      if (item == nullptr || !PropertyListAppendItem(list, item)) ok = false;
    }
  }
  if (!ok) {
    list->Reset();
    return 0;
  }
  return 1;
}

BytePoolPayload::~BytePoolPayload() { PtrVectorRelease(&values); }

uint32_t BytePoolPayloadFill(BytePoolPayload* p) {
  PtrVectorRelease(&p->values);
  // Both ends are included, which gives 103 - 3 + 1 = 101 values. The counter is wider than a byte
  // and is narrowed for storing.
  for (uint32_t v = kBytePoolFirstValue; v <= kBytePoolLastValue; ++v) {
    const uint8_t byte = uint8_t(v);
    if (!PtrVectorPushBack(&p->values, &byte)) return 0;
  }
  return 1;
}

uint32_t BytePoolPayloadRemove(BytePoolPayload* p, uint8_t value) {
  for (uint32_t i = 0; i < p->values.count; ++i) {
    if (p->values.data[i] == value) {
      PtrVectorRemoveAt(&p->values, i);
      // A filled pool holds each value once, so the first match is enough; stopping also avoids
      // walking on over shifted indexes.
      break;
    }
  }
  return 1;
}

// On a 0 answer the destination is not written.
uint32_t BytePoolPayloadAt(const BytePoolPayload* p, uint32_t i, uint32_t* destination) {
  if (i >= p->values.count || destination == nullptr) return 0;
  *destination = p->values.data[i];
  return 1;
}

IdSessionRecord::~IdSessionRecord() {
  if (data != nullptr) OnlineFree(data);
  data = nullptr;
}

// The old block is freed before the new data is read, so the source must not point into this
// payload's own block. If the allocation then fails, the payload is left without a block.
uint32_t ByteCopyAssign(IdSessionRecord* p, const void* data, uint32_t length) {
  if (p->data != nullptr) OnlineFree(p->data);
  p->data = nullptr;
  if (data == nullptr || length == 0) return 1;
  // The tag is set around this one allocation and put back to 0 at once, also ahead of the failure
  // return, so it does not carry over to later allocations.
  SetOnlineAllocTag(1);
  void* block = OnlineAlloc(length);
  SetOnlineAllocTag(0);
  if (block == nullptr) return 0;
  OnlineMemCopy(block, data, length);
  p->data = static_cast<uint8_t*>(block);
  p->dataLength = length;
  return 1;
}

IdSessionRecordB::~IdSessionRecordB() {
  SessionMemberListFree(&secondList);
  SessionMemberListFree(&firstList);
}

void IdSessionRecordB::Reset() {
  userIndex = 0;
  word = 0;
  id32.Clear();
  session.Clear();
  id64.Clear();
  SessionMemberListFree(&firstList);
  SessionMemberListFree(&secondList);
  lastWord = 0;
}

namespace {

uint32_t AddSessionMember(SessionMemberList* list, uint32_t slot, const NameAndId* identity,
                          const PeerAddressValue* address) {
  // The record is built and its name checked before the list is touched, so a name that could not
  // be stored never reaches the list.
  const SessionMemberRecord member(&slot, identity, address);
  if (!SessionMemberRecordHoldsName(&member, identity)) return 0;
  return SessionMemberListPushBack(list, &member);
}

}  // namespace

uint32_t IdSessionRecordBAddFirstMember(IdSessionRecordB* p, uint32_t slot, const NameAndId* identity,
                                        const PeerAddressValue* address) {
  return AddSessionMember(&p->firstList, slot, identity, address);
}

uint32_t IdSessionRecordBAddSecondMember(IdSessionRecordB* p, uint32_t slot, const NameAndId* identity,
                                         const PeerAddressValue* address) {
  return AddSessionMember(&p->secondList, slot, identity, address);
}
