// Values of the online front end that the layer chooses itself, one place
// for all; tests read them from here.
#pragma once

#include <cstdint>

namespace frontend_data {

// Every object of the online front end lives on this engine heap; the user
// block list's blocks on the next one.
inline constexpr uint32_t kOnlineHeapCategory = 7;
inline constexpr uint32_t kUserBlockHeapCategory = 8;
// The one block the online library allocates from: 1 MiB.
inline constexpr uint32_t kOnlineHeapBytes = 0x100000;
// The game's online heaps 0..2 map to these library allocation tags; only
// heap 0 is created.
inline constexpr uint32_t kOnlineHeapTagTable[3] = {0, 1, 6};
// The user manager's value in place of its default 4096 (room for the
// lobby's records in session messages).
inline constexpr uint32_t kUserManagerValue = 15360;
// The start-up settings' second word (the library's default is 30).
inline constexpr uint32_t kConfigSecondWord = 2;
// The processor the library's worker runs on: the fourth engine thread's.
inline constexpr uint32_t kConfigProcessor = 3;
// The record host's start-up value: non-zero, else the library refuses the
// start with its bad-arguments code.
inline constexpr uint32_t kRecordHostStartupValue = 1;
// The Ethernet link status call's argument.
inline constexpr uint32_t kLinkStatusArgument = 1;
// The user whose request slot carries the start, stop, session and record
// requests.
inline constexpr uint32_t kLibraryUser = 0;
// The users with a request slot and an outcome entry.
inline constexpr uint32_t kRequestSlotUsers = 5;

}  // namespace frontend_data

// The online match.
namespace match_data {
// The match messages: the two ready messages (a u32 value 1 each) and the
// two departure reports (a u32 slot).
inline constexpr uint32_t kFirstMatchId = 0x2000;
inline constexpr uint32_t kLastMatchId = 0x2999;
inline constexpr uint32_t kSlotDepartedId = 0x2000;
inline constexpr uint32_t kParticipantFlagId = 0x2050;
inline constexpr uint32_t kReadyAId = 0x2100;
inline constexpr uint32_t kReadyBId = 0x2200;
inline constexpr uint32_t kMatchMessageBytes = 4;
inline constexpr uint32_t kSendFlag = 1;
// The per-participant session values.
inline constexpr uint32_t kInputValueId = 16;
inline constexpr uint32_t kResultFlagValueId = 128;
inline constexpr uint32_t kResultMaskValueId = 129;
inline constexpr uint32_t kEndFlagValueId = 136;
inline constexpr uint32_t kSessionValueBytes = 4;
// The departure notice texts.
inline constexpr uint32_t kDepartureTextId = 6200;
inline constexpr uint32_t kDepartureTextVariantId = 6201;
// The notice when the game data has no text for the id: one placeholder
// for the departed member's name, as the game's own texts have.
inline constexpr const char* kDepartureTextFallback = "%s has left the match.";
// The time-out after a departure: three seconds of frames.
inline constexpr uint32_t kDepartureTimeoutSeconds = 3;
// The end request waits this many times the network core's value B.
inline constexpr uint32_t kEndWaitFactor = 6;
// The match result codes the online match writes.
inline constexpr int32_t kResultCodeOnlineEnd = 7;
inline constexpr int32_t kResultCodeWonByDeparture = 8;
// The slow-frame test of the frame-timing report: a frame counts as slow
// from one and a half reference frame times on.
inline constexpr float kSlowFrameFactor = 1.5f;
// The query codes with fixed answers.
inline constexpr uint32_t kQueryFrameWork = 0;
inline constexpr uint32_t kQueryApplyInput = 8;
inline constexpr uint32_t kQueryAlwaysOne = 22;
inline constexpr uint32_t kQueryAlwaysZero = 28;
inline constexpr uint32_t kQueryPausedArgument = 3;
}  // namespace match_data

// The front-end online state word.
enum FrontEndOnlineState : int32_t {
  kOnlineOffline = 0,
  kOnlineWaitingForLink = 1,
  kOnlineLinkUp = 2,
  kOnlineStarting = 3,
  kOnlineRunning = 4,
  kOnlineStopRequested = 5,
  kOnlineStopping = 6,
};

// The layer's own state word.
enum OnlineLayerState : uint32_t {
  kLayerFinished = 0,
  kLayerCreated = 1,
  kLayerActive = 2,
  kLayerStopping = 3,
};

// A user request slot's state.
enum UserSlotState : uint32_t {
  kUserSlotIdle = 0,
  kUserSlotPending = 1,
  kUserSlotSucceeded = 2,
  kUserSlotFailed = 3,
};
