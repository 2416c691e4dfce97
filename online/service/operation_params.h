// The parameter records of the session bodies' requests that are not
// session payloads: request kinds 4 and 5, the join of request kind 13 and
// the operation kind carried by request kind 53.
#pragma once

#include <cstdint>

#include "online/byte_block.h"
#include "online/request_payload.h"
#include "online/session_info.h"
#include "online/values/id_values.h"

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
