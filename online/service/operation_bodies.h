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
#include "online/session_operation.h"

class SessionDescriptor;

// The operation object of these bodies is the session operation.
using OperationBlock = SessionOperation;

OperationRecord BeginRequestKind3(OperationRecord* out, const SessionDescriptor* session, const void* data,
                                  uint32_t length);
OperationRecord BeginRequestKind53(OperationRecord* out, const SessionDescriptor* session);
// o: an object with the count operations of the kind-4/5 record (fourth:
// take the count, fifth: answer it).
class RequestCountObject {
 public:
  virtual ~RequestCountObject() = default;
  virtual uint32_t TakeCount(uint32_t count) = 0;
  virtual uint32_t CountValue() = 0;
};
OperationRecord BeginRequestKind4(OperationRecord* out, uint32_t word, RequestCountObject* object,
                                  uint32_t count);
OperationRecord BeginRequestKind5(OperationRecord* out, uint32_t word, RequestCountObject* object);
OperationRecord BeginRequestKind53B(OperationRecord* out);
OperationRecord BeginRequestKind10(OperationRecord* out, const SessionDescriptor* session);
OperationRecord BeginRequestKind12(OperationRecord* out, uint32_t flag, void* object);
OperationRecord BeginRequestKind13(OperationRecord* out, uint32_t peer, uint32_t word);

uint32_t UserRecordQueryA(uint32_t value, uint32_t key);
uint32_t UserRecordQueryB(uint32_t key);
uint32_t UserRecordQueryC(uint32_t key);
