// The operation bodies: each turns one call of the game (or of the service
// update) into a pending operation: it checks that the operation may start
// now, registers it, builds a SessionOperation holding the parameters,
// creates the request that carries them out and attaches the block to the
// registry entry. Every body returns the caller's OperationRecord by value;
// refusals are reported in its result code (0x10000001 no storage or a
// parameter failed to build, 0x10000002 too many pending, 0x10000003 not
// allowed now, 0x10000005 bad arguments). Also here: the three user record
// queries.
#pragma once

#include <cstdint>

#include "online/service/operation_registry.h"
#include "online/session_info.h"
#include "online/session_operation.h"
#include "online/values/property_record.h"

class OpaqueBlock;
class PropertyList;
class SessionDescriptor;

// The operation object of these bodies is the session operation.

OperationRecord BeginNewSession(OperationRecord* out, const SessionDescriptor* session, const void* data,
                                uint32_t length);
OperationRecord BeginPendingDrain(OperationRecord* out, const SessionDescriptor* session);
// o: the kind-4/5 record's object: the caller's list of session
// descriptions that the search fills (fourth: size the list to the count,
// fifth: answer its member count). The search request also asks it for its
// members (each a session description whose schema tells the search which
// properties to fetch), the fields every member's schema gains first, and
// stores the number of results found. The defaults describe a list without
// members or fields that keeps no count.
class RequestCountObject {
 public:
  virtual ~RequestCountObject() = default;
  virtual uint32_t TakeCount(uint32_t count) = 0;
  virtual uint32_t CountValue() = 0;
  // Member (result element) `index`; null beyond the list.
  virtual SessionInfo* ElementAt(uint32_t /*index*/) { return nullptr; }
  // The number of elements the search filled.
  virtual void SetCount(uint32_t /*count*/) {}
  // The fields {type, id} added to every member's schema; null for none.
  virtual const PropertyFieldArray* FieldList() { return nullptr; }
};
// The member-properties operations under the search's names.
inline SessionInfo* RequestCountObjectMemberAt(RequestCountObject* o, uint32_t index) {
  return o->ElementAt(index);
}
// The query (kind 4) and the 84-byte block (kind 5) are copied into the
// request's parameters.
OperationRecord BeginSessionSearch(OperationRecord* out, const PropertyList* query,
                                   RequestCountObject* object, uint32_t count);
OperationRecord BeginSessionSearchWithBlock(OperationRecord* out, const OpaqueBlock* block,
                                            RequestCountObject* object);
OperationRecord BeginPendingDrainB(OperationRecord* out);
OperationRecord BeginMemberChange(OperationRecord* out, const SessionDescriptor* session);
OperationRecord BeginMemberModeChange(OperationRecord* out, uint32_t flag, void* object);
OperationRecord BeginSessionHandover(OperationRecord* out, uint32_t peer, uint32_t word);

uint32_t UserRecordQueryA(uint32_t value, uint32_t key);
uint32_t UserRecordQueryB(uint32_t key);
uint32_t UserRecordQueryC(uint32_t key);
