// SessionDescriptor: the library's description of one network session: its
// typed properties (the PropertyRecord base), the peer address to reach, an
// 8-byte session id, a 16-byte session key, a 64-bit value and eleven 32-bit
// members with the slot pools and flags. The user manager keeps one (as a
// SessionInfo), requests are built from it and peers exchange it.
//
// Wire form, in order: the property values, the address (a 36-byte block and
// the port), the id block (8), the key block (16), auxValue64 (unsigned
// 64-bit), poolASlots, poolBSlots, poolAFilled, poolBFilled (unsigned),
// preferPoolB (bool), allowedStateBits, probeSetting (unsigned), descriptionFlag, userFillsFlag
// (bool), linkValue (unsigned), sessionValueFlag (bool). A read writes each member as
// it goes and stops at the first value that is missing or of another type or
// length.
#pragma once

#include <cstdint>

#include "online/values/id_values.h"
#include "online/values/property_record.h"

class SessionDescriptor : public PropertyRecord {
 public:
  SessionDescriptor();            // SessionDescriptorCtor
  ~SessionDescriptor() override;  // SessionDescriptorDtor
  const PropertyFieldDescriptor* Schema() const override;
  // SessionDescriptorInit: address, id and key cleared, auxValue64 and the
  // words 0 but descriptionFlag 1, then the base's property storage released.
  void Reset() override;
  // Reset, then every property value reset.
  virtual void Clear();
  virtual uint32_t Write(TaggedBuffer* buffer);  // SessionDescriptorWrite
  virtual uint32_t Read(TaggedBuffer* buffer);   // SessionDescriptorRead

  PeerAddressValue address;
  SessionIdValue sessionId;
  SessionKeyValue sessionKey;
  uint64_t auxValue64 = 0;
  uint32_t poolASlots = 0;
  uint32_t poolBSlots = 0;
  uint32_t poolAFilled = 0;
  uint32_t poolBFilled = 0;
  uint32_t preferPoolB = 0;
  uint32_t allowedStateBits = 0;
  uint32_t probeSetting = 0;
  uint32_t descriptionFlag = 1;
  uint32_t userFillsFlag = 0;
  uint32_t linkValue = 0;
  uint32_t sessionValueFlag = 0;
};

SessionDescriptor* SessionDescriptorCtor(void* memory);
// Constructs in the memory, then assigns the other; answers the object (its
// properties may have failed to copy: *ok says, when given).
SessionDescriptor* SessionDescriptorCopyCtor(void* memory, const SessionDescriptor* other,
                                             uint32_t* ok = nullptr);
void SessionDescriptorDtor(SessionDescriptor* descriptor);
void SessionDescriptorInit(SessionDescriptor* descriptor);
// Reset; the property values from the other (0 when they cannot be copied,
// the descriptor then reset); the address, id, key and scalar members.
// Assigning a descriptor to itself changes nothing.
uint32_t SessionDescriptorAssign(SessionDescriptor* descriptor, const SessionDescriptor* other);
uint32_t SessionDescriptorWrite(SessionDescriptor* descriptor, TaggedBuffer* buffer);
uint32_t SessionDescriptorRead(SessionDescriptor* descriptor, TaggedBuffer* buffer);

// Accessors (the setters store their argument and answer it).
inline PeerAddressValue* SessionDescriptorAddress(SessionDescriptor* d) { return &d->address; }
inline void SetSessionDescriptorAddress(SessionDescriptor* d, const PeerAddressValue* v) {
  PeerAddressCopy(&d->address.address, &v->address);
}
inline SessionIdValue* SessionDescriptorId(SessionDescriptor* d) { return &d->sessionId; }
inline void SessionDescriptorSetId(SessionDescriptor* d, const SessionIdValue* v) { d->sessionId = *v; }
inline SessionKeyValue* SessionDescriptorKey(SessionDescriptor* d) { return &d->sessionKey; }
inline void SetSessionDescriptorKey(SessionDescriptor* d, const SessionKeyValue* v) { d->sessionKey = *v; }
inline uint64_t OnlineGetQwordA(const SessionDescriptor* d) { return d->auxValue64; }
inline uint64_t OnlineSetQwordA(SessionDescriptor* d, uint64_t v) { return d->auxValue64 = v; }
inline uint32_t OnlineGetFieldB(const SessionDescriptor* d) { return d->poolASlots; }
inline uint32_t OnlineSetFieldA(SessionDescriptor* d, uint32_t v) { return d->poolASlots = v; }
inline uint32_t OnlineGetFieldC(const SessionDescriptor* d) { return d->poolBSlots; }
inline uint32_t OnlineSetFieldB(SessionDescriptor* d, uint32_t v) { return d->poolBSlots = v; }
inline uint32_t OnlineGetFieldD(const SessionDescriptor* d) { return d->poolAFilled; }
inline uint32_t OnlineSetFieldC(SessionDescriptor* d, uint32_t v) { return d->poolAFilled = v; }
inline uint32_t OnlineGetFieldE(const SessionDescriptor* d) { return d->poolBFilled; }
inline uint32_t OnlineSetFieldD(SessionDescriptor* d, uint32_t v) { return d->poolBFilled = v; }
inline uint32_t OnlineGetFieldF(const SessionDescriptor* d) { return d->preferPoolB; }
inline uint32_t OnlineSetFieldE(SessionDescriptor* d, uint32_t v) { return d->preferPoolB = v; }
inline uint32_t OnlineGetFieldG(const SessionDescriptor* d) { return d->allowedStateBits; }
inline uint32_t OnlineSetFieldF(SessionDescriptor* d, uint32_t v) { return d->allowedStateBits = v; }
inline uint32_t OnlineGetFieldH(const SessionDescriptor* d) { return d->descriptionFlag; }
inline uint32_t OnlineGetFieldI(const SessionDescriptor* d) { return d->userFillsFlag; }
inline uint32_t OnlineSetFieldG(SessionDescriptor* d, uint32_t v) { return d->userFillsFlag = v; }
inline uint32_t OnlineGetFieldJ(const SessionDescriptor* d) { return d->linkValue; }
inline uint32_t OnlineGetFieldK(const SessionDescriptor* d) { return d->sessionValueFlag; }
