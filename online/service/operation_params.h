// The parameter records of the session bodies' requests that are not
// session payloads: request kinds 4 and 5, the join of request kind 13 and
// the operation kind carried by request kind 53.
#pragma once

#include <cstdint>

#include "online/byte_block.h"
#include "online/request_payload.h"
#include "online/session_info.h"
#include "online/session_payloads.h"
#include "online/values/id_values.h"
#include "online/values/property_list.h"

class RequestCountObject;

// The parameters of request kind 14 (voice chat on or off): the word the
// request sends. No body of the game builds one; the request does not test
// its type code.
class VoiceLocalFlagParams : public RequestPayload {
 public:
  VoiceLocalFlagParams() : RequestPayload(0) {}
  uint32_t sendWord = 0;
};

// The type code the session search request checks.
inline constexpr uint32_t kSessionSearchParamsType = 3;

// The query of request kinds 4 and 5: a list whose own class names no
// fields, so that it holds exactly the caller's fields (the search task
// refuses a field without a value).
class SessionSearchQuery : public PropertyList {
 public:
  const PropertyFieldDescriptor* Schema() const override { return nullptr; }
};

// The parameters of request kinds 4 and 5 (the session search): the body's
// user, word, result object and count (the most results: the record's
// control word), the query whose two own words, member entries and
// properties the request sends, and the 84-byte block kind 5 sends. The
// query and the block are copies of the caller's, which may go as soon as
// the body returns.
class SessionSearchParams : public RequestPayload {
 public:
  SessionSearchParams() : RequestPayload(kSessionSearchParamsType) {}
  Id32 idMember;
  Id64 userId;
  RequestCountObject* object = nullptr;  // the member-properties object and result list
  uint32_t count = 0;
  SessionSearchQuery query;
  OpaqueBlock block;
};
inline uint32_t SessionSearchParamsCount(const SessionSearchParams* p) { return p->count; }
inline void SetSessionSearchParamsCount(SessionSearchParams* p, uint32_t count) { p->count = count; }
inline PropertyList* SessionSearchParamsQuery(SessionSearchParams* p) { return &p->query; }
inline OpaqueBlock* SessionSearchParamsBlock(SessionSearchParams* p) { return &p->block; }
// The query becomes a copy of the caller's list: its three words, its
// items, and every field of it (its class's and those added) with the
// values set; a null list leaves the query empty. 0 when storage failed
// (the query is then empty).
uint32_t SessionSearchParamsSetQuery(SessionSearchParams* p, const PropertyList* source);

// JoinParams: the parameters of request kind 13.
inline constexpr uint32_t kJoinParamsType = 7;
class JoinParams : public RequestPayload {
 public:
  JoinParams() : RequestPayload(kJoinParamsType), name(1), data(1) {}
  uint8_t byte = 0;
  uint32_t word = 0;
  OnlineString name;
  SessionInfo session;
  uint32_t localPeer = 0;
  uint32_t peer = 0;
  ByteBlock data;
  NameAndId record;  // the target peer's published record
};

// The parameters of request kind 53 (an operation of kind 18): the
// operation kinds the request waits for, every kind from 3 to 103 but the
// body's own (`operationKind`).
class PendingDrainParams : public BytePoolPayload {
 public:
  uint32_t operationKind = 0;
};
// The list prepared for the body's own kind; 0 when no storage.
uint32_t PendingDrainParamsPrepare(PendingDrainParams* params, uint32_t operationKind);
// Kind i of the list into *out (1), or 0 beyond the list.
