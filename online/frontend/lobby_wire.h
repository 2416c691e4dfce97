// The two-player lobby's messages and the record they carry, as they travel
// between machines: ids, payload sizes and the byte offsets of the
// `UserSlotRecord` image and its `MemberInfo`. Every multi-byte value is
// big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/records/record_layouts.h"

namespace lobby_wire {

// Message ids.
inline constexpr uint32_t kHello = 0x100;
inline constexpr uint32_t kHelloReply = 0x101;
inline constexpr uint32_t kRecordSyncFirst = 0x200;
inline constexpr uint32_t kRecordSyncSecond = 0x201;
inline constexpr uint32_t kStateSyncFirst = 0x220;
inline constexpr uint32_t kStateSyncSecond = 0x221;
inline constexpr uint32_t kJoin = 0x300;
inline constexpr uint32_t kJoinReply = 0x301;
inline constexpr uint32_t kChoice = 0x400;
inline constexpr uint32_t kChoiceReply = 0x401;
inline constexpr uint32_t kUnchoose = 0x410;
inline constexpr uint32_t kUnchooseReply = 0x411;
inline constexpr uint32_t kPlayerData = 0x500;
inline constexpr uint32_t kPlayerDataReply = 0x501;
inline constexpr uint32_t kReady = 0x550;
inline constexpr uint32_t kReadyReply = 0x551;
inline constexpr uint32_t kUnready = 0x552;
inline constexpr uint32_t kUnreadyReply = 0x553;
inline constexpr uint32_t kLock = 0x560;
inline constexpr uint32_t kLockReply = 0x561;
inline constexpr uint32_t kUnlock = 0x562;
inline constexpr uint32_t kUnlockReply = 0x563;
inline constexpr uint32_t kCommit = 0x600;
inline constexpr uint32_t kCommitReply = 0x601;
inline constexpr uint32_t kUncommit = 0x610;
inline constexpr uint32_t kUncommitReply = 0x611;
// The listener hands the lobby the ids of this range.
inline constexpr uint32_t kFirstLobbyId = 0x100;
inline constexpr uint32_t kLastLobbyId = 0x999;

// Answers.
inline constexpr uint32_t kAccepted = 1;
inline constexpr uint32_t kRefused = 2;

// Payload sizes.
inline constexpr uint32_t kWordBytes = 4;
inline constexpr uint32_t kMemberInfoBytes = 72;
inline constexpr uint32_t kIdPairBytes = 8;
inline constexpr uint32_t kPlayerImageBytes = uint32_t(PlayerRecordLayout::kSize);
inline constexpr uint32_t kExtraBlockBytes = 1100;
inline constexpr uint32_t kPlayerDataBytes = kPlayerImageBytes + kExtraBlockBytes;
inline constexpr uint32_t kSummaryBytes = 372;

// `UserSlotRecord` image.
inline constexpr size_t kState = 0;
inline constexpr size_t kMember = 4;
inline constexpr size_t kIdPair = 76;
inline constexpr size_t kSummary = 84;
inline constexpr size_t kPlayerImage = 456;
inline constexpr size_t kExtraBlock = 1208;
inline constexpr uint32_t kRecordBytes = 2308;
static_assert(kMember + kMemberInfoBytes == kIdPair);
static_assert(kIdPair + kIdPairBytes == kSummary);
static_assert(kSummary + kSummaryBytes == kPlayerImage);
static_assert(kPlayerImage + kPlayerImageBytes == kExtraBlock);
static_assert(kExtraBlock + kExtraBlockBytes == kRecordBytes);

// `MemberInfo`, from its own start.
inline constexpr size_t kUserKey = 0;
inline constexpr size_t kSlotWord = 4;
inline constexpr size_t kName = 8;
inline constexpr size_t kNameBytes = 16;
inline constexpr size_t kPermitWord = 24;
inline constexpr size_t kFriendsOnly = 28;
inline constexpr size_t kBlockA = 32;
inline constexpr size_t kBlockB = 52;
inline constexpr size_t kBlockBytes = 20;
static_assert(kBlockB + kBlockBytes == kMemberInfoBytes);

// `RecordSummary` (packed, 372 bytes): the head of the player record image
// that the record keeps beside it, each field with its image position.
struct SummaryField {
  size_t summary;
  size_t image;
  size_t width;
};
inline constexpr SummaryField kSummaryFields[] = {
    {0, 0, 8}, {8, 16, 4}, {12, 28, 2}, {14, 30, 67}, {81, 98, 193}, {274, 292, 97}, {371, 391, 1},
};
inline constexpr size_t kSummaryHeadC = 12;
inline constexpr uint16_t kClearedHeadC = 512;
static_assert(371 + 1 == kSummaryBytes);

// What a Join's MemberInfo carries as its key (the host puts the sender's
// key in its place) and the reset values.
inline constexpr uint32_t kJoinUserKey = 1000;
inline constexpr uint32_t kNoUserKey = 0xFFFFFFFFu;
inline constexpr uint32_t kNoSlot = 2;
inline constexpr uint32_t kNoId = 512;
inline constexpr uint32_t kNoIdAux = 2;
inline constexpr uint32_t kRecordCount = 2;

// Record states.
inline constexpr uint32_t kStateFree = 0;
inline constexpr uint32_t kStateJoined = 4;
inline constexpr uint32_t kStateChosen = 7;
inline constexpr uint32_t kStateData = 9;
inline constexpr uint32_t kStateReady = 13;
inline constexpr uint32_t kStateLocked = 16;
inline constexpr uint32_t kStateUncommitted = 17;
inline constexpr uint32_t kStateCommitted = 19;
// The lobby's stage (LobbyStage): the record states share its value space.
inline constexpr uint32_t kStageReset = 0;
inline constexpr uint32_t kStageHelloSent = 1;
inline constexpr uint32_t kStageHelloAnswered = 2;  // also after a refused join
inline constexpr uint32_t kStageJoinSent = 3;
inline constexpr uint32_t kStageJoined = kStateJoined;
inline constexpr uint32_t kStageChoiceSent = 5;
inline constexpr uint32_t kStageUnchooseSent = 6;
inline constexpr uint32_t kStageChosen = kStateChosen;
inline constexpr uint32_t kStagePlayerDataSent = 8;
inline constexpr uint32_t kStageDataStored = kStateData;
inline constexpr uint32_t kStageAllAtDataLevel = 10;  // only raises a lower stage
inline constexpr uint32_t kStageReadySent = 11;
inline constexpr uint32_t kStageUnreadySent = 12;
inline constexpr uint32_t kStageReady = kStateReady;
inline constexpr uint32_t kStageLockSent = 14;
inline constexpr uint32_t kStageUnlockSent = 15;
inline constexpr uint32_t kStageLocked = kStateLocked;
inline constexpr uint32_t kStageCommitSent = kStateUncommitted;
inline constexpr uint32_t kStageUncommitSent = 18;
inline constexpr uint32_t kStageCommitted = kStateCommitted;
inline constexpr uint32_t kStageRequestRunning = 21;  // the lobby's service request runs
inline constexpr uint32_t kStageRequestDone = 22;     // it succeeded
// The states the host ever gives a record: the only ones another machine
// takes from a sync.
inline constexpr uint32_t kHostStates[] = {0, 4, 7, 9, 13, 16, 17, 19};

}  // namespace lobby_wire
