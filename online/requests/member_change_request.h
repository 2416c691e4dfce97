// The member change (kinds 10 and 12) on the type-4 argument record: its
// start rewrites the record's two member lists from what the session peer
// manager and the user manager know (the members not yet in the user
// manager's table join; the departed keys still in it leave), then the
// request settles a private or public slot for every joiner, adjusts the
// record's session fills and hands the change to a type-9 task. With flags
// bit 0 it first waits until the session is idle and, after the reply, may
// tell the session's members that the mode changed (codes 22/23) and
// publish the mode flag locally.
//
// The modes run, in update order: 0 wait idle, 2 apply the change, 3 wait
// for the reply, 4 check the stage, 5 send the notice then publish the flag.
// Modes 1 and 6 are the restarted forms of 0 and 5 (their entry operations
// restart the mode timer).
#pragma once

#include <cstdint>

#include "online/online_timer.h"
#include "online/requests/request_base.h"
#include "online/requests/task_kinds.h"

class IdSessionRecordB;

// The end of a change whose members no longer match the session's.
inline constexpr uint32_t kMemberChangeCheckFailed = 0x10000001;
// The service messages that tell the members the mode changed: 22 with
// flags bit 1 (the flag on), 23 without.
inline constexpr uint32_t kModeNoticeOn = 22;
inline constexpr uint32_t kModeNoticeOff = 23;
// The argument's flags word (IdSessionRecordB::lastWord).
inline constexpr uint32_t kMemberChangeMoreWork = 1u << 0;  // after the reply: modes 4 and 5
inline constexpr uint32_t kMemberChangeTakeUserFills = 1u << 1;
inline constexpr uint32_t kMemberChangeNotify = 1u << 2;

inline constexpr int32_t kMemberChangeWaitIdle = 0;
inline constexpr int32_t kMemberChangeRestartedWait = 1;
inline constexpr int32_t kMemberChangeApply = 2;
inline constexpr int32_t kMemberChangeWaitReply = 3;
inline constexpr int32_t kMemberChangeCheckStage = 4;
inline constexpr int32_t kMemberChangeNotice = 5;
inline constexpr int32_t kMemberChangeRestartedNotice = 6;

class MemberChangeRequest : public TaskRequest {
 public:
  // MemberChangeCtor; the kind (10 or 12) is only the request's name.
  explicit MemberChangeRequest(void* argument, uint32_t kind = 10) : TaskRequest(argument, kind) {}
  uint32_t RequestStart() override;                      // the class's start
  uint32_t RequestUpdate() override;                     // MemberChangeUpdate
  uint32_t RequestCancelHook(uint32_t reason) override;  // AbortTask
  // The readiness operation: non-zero when the notice (mode 5) is to be
  // taken, which is while the session peer manager runs and can send.
  virtual uint32_t ReadyForNotice();

  OnlineTimer stepTimer;
  int32_t stage = kMemberChangeWaitIdle;
};

// The shared cancel hook of the task requests: 1 when the request is not
// working or its task no longer runs; else the task is asked to stop (its
// answer); 0 without a task service.
uint32_t AbortTask(TaskRequest* request);

// The argument record when it is present and of type 4, else null.
IdSessionRecordB* MemberChangeArgument(RequestBase* request);
// The argument's flags word.
uint32_t MemberChangeFlags(const IdSessionRecordB* record);

// Rewrites the record's lists: joiners (second list) are the session peer
// manager's records whose id the user manager's member table lacks, each
// with its peer index; leavers (first list) are the departed keys, last
// first, whose member-table entry is still there (a key without one is
// dropped from the key list). 1, or 0 when an append failed (the lists as
// far as built).
uint32_t RebuildMemberLists(RequestBase* request, IdSessionRecordB* record);
// The argument's member check: every joiner is the session peer manager's
// record at its index, with the same id, and not already a member; every
// leaver is still in the user manager's member table. 1 when it holds.
uint32_t MemberChangeCheckMembers(const IdSessionRecordB* record);

uint32_t MemberChangeSelectStage(MemberChangeRequest* request);
uint32_t MemberChangeWaitIdle(MemberChangeRequest* request);
uint32_t MemberChangeApplyChange(MemberChangeRequest* request);
uint32_t MemberChangeWaitReply(MemberChangeRequest* request);
uint32_t MemberChangeCheckStage(MemberChangeRequest* request);
uint32_t MemberChangeSendNotice(MemberChangeRequest* request);
uint32_t MemberChangePublishFlag(MemberChangeRequest* request);
uint32_t MemberChangeRestartWait(MemberChangeRequest* request);
uint32_t MemberChangeRestartNotice(MemberChangeRequest* request);
// Mode 5 (and 6): the notice, then, once it is queued, the flag.
uint32_t MemberChangeNoticeMode(MemberChangeRequest* request);
