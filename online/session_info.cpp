#include "online/session_info.h"

#include <new>

#include "online/online_data.h"
#include "online/root/online_alloc.h"
#include "online/root/online_object.h"

const PropertyFieldDescriptor* SessionInfo::Schema() const { return kSessionInfoSchema; }

void SessionInfo::Reset() { OnlineArrayFree(this); }

SessionInfo* SessionInfoCtor(void* memory) { return new (memory) SessionInfo(); }

SessionInfo* SessionInfoCopyCtor(void* memory, const SessionDescriptor* source, uint32_t* ok) {
  auto* info = new (memory) SessionInfo();
  const uint32_t result = SessionInfoAssign(info, source);
  if (ok != nullptr) *ok = result;
  return info;
}

void SessionInfoDtor(SessionInfo* info) { info->~SessionInfo(); }

void SessionInfoDeletingDtor(SessionInfo* info, uint32_t flags) { OnlineDelete(info, flags); }

uint32_t SessionInfoAssign(SessionInfo* info, const SessionDescriptor* source) {
  if (info == source) return 1;
  info->Reset();
  auto* src = const_cast<SessionDescriptor*>(source);
  const uint32_t fields = PropertyRecordFieldCount(src);
  bool ok = true;
  for (uint32_t i = 0; i < fields && ok; ++i) {
    const uint32_t id = PropertyFieldWord(src, i);
    const uint8_t type = PropertyFieldType(src, i);
    if (type == 0) continue;
    if (!PropertyRecordHasField(info, id, type)) {
      const PropertyFieldDescriptor descriptor{type, id};
      if (!PropertyFieldAppend(&info->addedFields, &descriptor)) {
        ok = false;
        break;
      }
    }
    const Variant* value = PropertyRecordAt(src, i);
    VariantValue empty;
    empty.type = type;
    if (!PropertyRecordSet(info, id, value != nullptr ? &value->value : &empty)) ok = false;
  }
  if (!ok) {
    info->Reset();
    return 0;
  }
  PeerAddressCopy(&info->address.address, &source->address.address);
  info->sessionId = source->sessionId;
  info->sessionKey = source->sessionKey;
  info->auxValue64 = source->auxValue64;
  info->poolASlots = source->poolASlots;
  info->poolBSlots = source->poolBSlots;
  info->poolAFilled = source->poolAFilled;
  info->poolBFilled = source->poolBFilled;
  info->preferPoolB = source->preferPoolB;
  info->allowedStateBits = source->allowedStateBits;
  info->probeSetting = source->probeSetting;
  info->descriptionFlag = source->descriptionFlag;
  info->userFillsFlag = source->userFillsFlag;
  info->linkValue = source->linkValue;
  info->sessionValueFlag = source->sessionValueFlag;
  return 1;
}

SessionInfoBuffer::SessionInfoBuffer() : RequestPayload(kSessionInfoBufferType) {
  OnlineMemZero(data, kSessionInfoBufferBytes);
}

SessionInfoBuffer::~SessionInfoBuffer() = default;

uint32_t SessionInfoBufferSetSession(SessionInfoBuffer* buffer, const SessionDescriptor* session) {
  alignas(SessionInfo) unsigned char storage[sizeof(SessionInfo)];
  uint32_t copied = 0;
  SessionInfo* copy = SessionInfoCopyCtor(storage, session, &copied);
  const uint32_t assigned = SessionDescriptorAssign(&buffer->session, copy);
  SessionInfoDtor(copy);
  return copied != 0 && assigned != 0 ? 1 : 0;
}

uint32_t SessionInfoBufferSetData(SessionInfoBuffer* buffer, const void* bytes, uint32_t length) {
  if (bytes == nullptr || length == 0) return 1;
  if (length > kSessionInfoBufferBytes) return 0;
  OnlineMemCopy(buffer->data, bytes, length);
  buffer->dataLength = length;
  return 1;
}

void SessionInfoBufferAssign(SessionInfoBuffer* buffer, const SessionInfoBuffer* other) {
  if (buffer == other) return;
  buffer->typeCode = other->typeCode;
  buffer->userIndex = other->userIndex;
  SessionInfoBufferSetSession(buffer, &other->session);
  buffer->wordA = other->wordA;
  buffer->wordB = other->wordB;
  buffer->wordC = other->wordC;
  buffer->wordD = other->wordD;
  buffer->wordE = other->wordE;
  buffer->wordF = other->wordF;
  for (int i = 0; i < 4; ++i) buffer->wordsGJ[i] = other->wordsGJ[i];
  buffer->wordK = other->wordK;
  buffer->wordL = other->wordL;
  buffer->wordM = other->wordM;
  SessionInfoBufferSetData(buffer, other->dataLength != 0 ? other->data : nullptr, other->dataLength);
  buffer->wordN = other->wordN;
}
