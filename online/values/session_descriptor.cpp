/*
 * Resets, copies and serializes the description of one session. Construction, Reset and assignment
 * go through SessionDescriptorInit, so they start from the same defaults. Write and Read handle
 * the property values and then the members in one shared order, so a change to one must be made in
 * the other. The free functions wrap construction, destruction and the virtual calls, with the
 * caller supplying the memory for a new object.
 */
#include "online/values/session_descriptor.h"

#include <new>

#include "online/online_data.h"
#include "online/tagged_buffer.h"

// The base and the members are already constructed here, so the init can clear them and release
// the base's storage.
SessionDescriptor::SessionDescriptor() { SessionDescriptorInit(this); }

SessionDescriptor::~SessionDescriptor() = default;

const PropertyFieldDescriptor* SessionDescriptor::Schema() const { return kSessionDescriptorSchema; }

void SessionDescriptor::Reset() { SessionDescriptorInit(this); }

void SessionDescriptor::Clear() {
  Reset();
  PropertyRecordResetValues(this);
}

uint32_t SessionDescriptor::Write(TaggedBuffer* buffer) {
  // The first failure ends the write; what earlier calls put into the buffer is not taken back
  // here.
  if (!PropertyRecordWrite(this, buffer)) return 0;
  if (!PeerAddressWrite(&address.address, buffer)) return 0;
  if (!TaggedBufferWriteBlob(buffer, sessionId.bytes, kSessionIdBytes)) return 0;
  if (!TaggedBufferWriteBlob(buffer, sessionKey.bytes, kSessionKeyBytes)) return 0;
  if (!TaggedBufferWriteUInt64(buffer, auxValue64)) return 0;
  const uint32_t unsignedWords[] = {poolASlots, poolBSlots, poolAFilled, poolBFilled};
  for (uint32_t w : unsignedWords) {
    if (!TaggedBufferWriteUInt(buffer, w)) return 0;
  }
  if (!TaggedBufferWriteBool(buffer, preferPoolB)) return 0;
  if (!TaggedBufferWriteUInt(buffer, allowedStateBits)) return 0;
  if (!TaggedBufferWriteUInt(buffer, probeSetting)) return 0;
  if (!TaggedBufferWriteBool(buffer, descriptionFlag)) return 0;
  if (!TaggedBufferWriteBool(buffer, userFillsFlag)) return 0;
  if (!TaggedBufferWriteUInt(buffer, linkValue)) return 0;
  return TaggedBufferWriteBool(buffer, sessionValueFlag);
}

uint32_t SessionDescriptor::Read(TaggedBuffer* buffer) {
  if (!PropertyRecordRead(this, buffer)) return 0;
  if (!PeerAddressRead(&address.address, buffer)) return 0;
  if (!sessionId.Read(buffer)) return 0;
  if (!sessionKey.Read(buffer)) return 0;
  if (!TaggedBufferReadUInt64(buffer, &auxValue64)) return 0;
  // Same order as the array in Write. Nothing is reset beforehand: if the third value fails,
  // poolASlots and poolBSlots are already new, while preferPoolB and the members after it keep
  // their old values.
  uint32_t* unsignedWords[] = {&poolASlots, &poolBSlots, &poolAFilled, &poolBFilled};
  for (uint32_t* w : unsignedWords) {
    if (!TaggedBufferReadUInt(buffer, w)) return 0;
  }
  if (!TaggedBufferReadBool(buffer, &preferPoolB)) return 0;
  if (!TaggedBufferReadUInt(buffer, &allowedStateBits)) return 0;
  if (!TaggedBufferReadUInt(buffer, &probeSetting)) return 0;
  if (!TaggedBufferReadBool(buffer, &descriptionFlag)) return 0;
  if (!TaggedBufferReadBool(buffer, &userFillsFlag)) return 0;
  if (!TaggedBufferReadUInt(buffer, &linkValue)) return 0;
  return TaggedBufferReadBool(buffer, &sessionValueFlag);
}

SessionDescriptor* SessionDescriptorCtor(void* memory) { return new (memory) SessionDescriptor(); }

SessionDescriptor* SessionDescriptorCopyCtor(void* memory, const SessionDescriptor* other, uint32_t* ok) {
  auto* descriptor = new (memory) SessionDescriptor();
  // The object exists even when this answers 0, so it must still be destroyed; a caller that
  // passes no ok is not told of the failure.
  const uint32_t result = SessionDescriptorAssign(descriptor, other);
  if (ok != nullptr) *ok = result;
  return descriptor;
}

// Ends the object's life but leaves its memory to whoever supplied it.
void SessionDescriptorDtor(SessionDescriptor* descriptor) { descriptor->~SessionDescriptor(); }

void SessionDescriptorInit(SessionDescriptor* d) {
  d->address.Clear();
  d->sessionId.Clear();
  d->sessionKey.Clear();
  d->auxValue64 = 0;
  d->poolASlots = d->poolBSlots = d->poolAFilled = d->poolBFilled = 0;
  d->preferPoolB = 0;
  d->allowedStateBits = d->probeSetting = 0;
  // The one default here that is not zero; it matches the member initializer in the class.
  d->descriptionFlag = 1;
  d->userFillsFlag = 0;
  d->linkValue = 0;
  d->sessionValueFlag = 0;
  OnlineArrayFree(d);
}

uint32_t SessionDescriptorAssign(SessionDescriptor* d, const SessionDescriptor* other) {
  // Assignment resets the target first: a descriptor assigned to itself
  // would lose its content, so that is a no-op.
  if (d == other) return 1;
  d->Reset();
  // Comes before the members: a 0 here returns with all of those below still at their reset
  // defaults.
  if (!PropertyRecordAssign(d, other)) return 0;
  PeerAddressCopy(&d->address.address, &other->address.address);
  d->sessionId = other->sessionId;
  d->sessionKey = other->sessionKey;
  d->auxValue64 = other->auxValue64;
  d->poolASlots = other->poolASlots;
  d->poolBSlots = other->poolBSlots;
  d->poolAFilled = other->poolAFilled;
  d->poolBFilled = other->poolBFilled;
  d->preferPoolB = other->preferPoolB;
  d->allowedStateBits = other->allowedStateBits;
  d->probeSetting = other->probeSetting;
  d->descriptionFlag = other->descriptionFlag;
  d->userFillsFlag = other->userFillsFlag;
  d->linkValue = other->linkValue;
  d->sessionValueFlag = other->sessionValueFlag;
  return 1;
}

uint32_t SessionDescriptorWrite(SessionDescriptor* descriptor, TaggedBuffer* buffer) {
  // Dispatches virtually, so a derived class's override is the one that runs.
  return descriptor->Write(buffer);
}

uint32_t SessionDescriptorRead(SessionDescriptor* descriptor, TaggedBuffer* buffer) {
  return descriptor->Read(buffer);
}
