// Requests that carry one argument record through one task: kind 17 (the
// type-6 record's flag byte to a type-24 task, whose block reply is
// dropped), kind 16 (the type-6 record's word and value list to a type-23
// task, the game-invitation interface), kind 29 (the type-17 record's id and
// two words to a type-44 enumeration, whose entries go into the record's
// result list) and kind 15 (the type-8 record's ids and the current
// session to a type-16 enumeration, whose peer records go into the record's
// result list).
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"
#include "online/requests/task_kinds.h"

inline constexpr uint32_t kVoiceLocalFlagReplyType = 19;

class FlagByteRequest : public TaskRequest {
 public:
  explicit FlagByteRequest(void* argument) : TaskRequest(argument, 17) {}  // FlagByteCtor
  uint32_t RequestStart() override;                                        // FlagByteStart
  uint32_t RequestUpdate() override;
  uint32_t FilterFinalStatus(uint32_t status) override;  // FlagByteMapStatus
};

class GameInviteRequest : public TaskRequest {
 public:
  explicit GameInviteRequest(void* argument) : TaskRequest(argument, 16) {}  // GameInviteCtor
  uint32_t RequestStart() override;
  uint32_t RequestUpdate() override;
};

class FriendListRequest : public TaskRequest {
 public:
  explicit FriendListRequest(void* argument) : TaskRequest(argument, 29) {}  // FriendListCtor
  uint32_t RequestStart() override;                                          // FriendListStart
  uint32_t RequestUpdate() override;
  uint32_t FilterFinalStatus(uint32_t status) override;  // FriendListMapStatus
};

class PeerSessionLookupRequest : public TaskRequest {
 public:
  explicit PeerSessionLookupRequest(void* argument) : TaskRequest(argument, 15) {}  // PeerSessionLookupCtor
  uint32_t RequestStart() override;
  uint32_t RequestUpdate() override;
};

// Kind 14 (voice chat on or off): its own steps; the values stay as they
// are.
enum VoiceLocalFlagStep : int32_t {
  kVoiceLocalFlagNotStarted = 0,  // before the start
  kVoiceLocalFlagSend = 1,        // the task starts
  kVoiceLocalFlagWait = 2,        // the wait for its reply
  kVoiceLocalFlagOver = 3,        // the end
};
class VoiceLocalFlagRequest : public TaskRequest {
 public:
  explicit VoiceLocalFlagRequest(void* argument) : TaskRequest(argument, 14) {}  // VoiceLocalFlagCtor
  uint32_t RequestStart() override;
  uint32_t RequestUpdate() override;
  uint32_t FilterFinalStatus(uint32_t status) override;  // FilterVoiceLocalFlagStatus

  int32_t step = kVoiceLocalFlagNotStarted;
};
void VoiceLocalFlagSendStep(VoiceLocalFlagRequest* request);
void VoiceLocalFlagWait(VoiceLocalFlagRequest* request);
uint32_t FilterVoiceLocalFlagStatus(uint32_t status);

uint32_t FlagByteMapStatus(uint32_t status);
uint32_t FriendListMapStatus(uint32_t status);
