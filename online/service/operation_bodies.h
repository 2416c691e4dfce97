// The operation bodies: each turns one call of the game (or of the service
// update) into a pending operation: it checks that the operation may start
// now, registers it, builds an OperationBlock holding the parameters,
// creates the request that carries them out and attaches the block to the
// registry entry. Every body returns the caller's OperationRecord by value;
// refusals are reported in its result code (0x10000001 no storage or a
// parameter failed to build, 0x10000002 too many pending, 0x10000003 not
// allowed now, 0x10000005 bad arguments). Also here: the three user record
// queries.
#pragma once

#include <cstdint>

#include "online/byte_block.h"
#include "online/online_operation.h"
#include "online/request_payload.h"
#include "online/service/operation_registry.h"
#include "online/session_info.h"
#include "online/values/id_values.h"

class SessionDescriptor;

// The session parameters of request kinds 3, 53 and 12.
class SessionParams : public RequestPayload {
 public:
  SessionParams() : RequestPayload(3), data(1) {}
  Id32 idMember;  // the user manager's 32-bit id member
  Id64 userId;
  uint32_t word = 0;
  SessionInfo session;
  ByteBlock data;
};

// The parameters of request kinds 4 and 5.
class Kind4Params : public RequestPayload {
 public:
  Kind4Params() : RequestPayload(4) {}
  Id32 idMember;
  Id64 userId;
  uint32_t word = 0;
  void* object = nullptr;
  uint32_t count = 0;
};

// The parameters of request kind 10.
class Kind10Params : public RequestPayload {
 public:
  Kind10Params() : RequestPayload(10) {}
  Id32 idMember;
  Id64 userId;
  SessionInfo session;
};

// The parameters of request kind 12 (the session parameters' class) with
// the host word and the mode word.
class Kind12Params : public SessionParams {
 public:
  uint32_t hostWord = 0;
  uint32_t modeWord = 0;
};

// JoinParams: the parameters of request kind 13.
class JoinParams : public RequestPayload {
 public:
  JoinParams() : RequestPayload(7), name(1), data(1) {}
  uint8_t byte = 0;
  uint32_t word = 0;
  OnlineString name;
  SessionInfo session;
  uint32_t localPeer = 0;
  uint32_t peer = 0;
  ByteBlock data;
  NameAndId record;  // the target peer's published record
};

// The parameters of request kind 53.
class Kind53Params : public RequestPayload {
 public:
  Kind53Params() : RequestPayload(53) {}
  uint32_t operationKind = 0;
};

// The operation object of the bodies: the operation base with one parameter
// record per request kind.
class OperationBlock : public OnlineOperation {
 public:
  OperationBlock() = default;            // OperationBlockCtor
  ~OperationBlock() override = default;  // OperationBlockDtor

  SessionParams sessionParams;
  Kind4Params kind4Params;
  Kind10Params kind10Params;
  Kind12Params kind12Params;
  JoinParams joinParams;
  SessionInfoBuffer sessionBuffer;
  Kind53Params kind53Params;
  uint32_t trailingWords[2] = {0, 0};
};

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
