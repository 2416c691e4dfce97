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

// --- Record classes and requests -------------------------------------------

// Property ids the game code names: the player row's key descriptor, the
// session settings' 64-bit value and a descriptor's host name text.
inline constexpr uint32_t kRecordKeyPropertyId = 0x20000001;
inline constexpr uint32_t kSetupValuePropertyId = 0x20000007;
inline constexpr uint32_t kHostNamePropertyId = 0x40008109;
// Type codes of the typed values (the library's typed-value encoding):
// signed 32-bit integer, signed 64-bit integer, text. (The field ids' top
// nibble is the platform's data type, 1 for 32-bit; the value's type is the
// encoding's, 6.)
inline constexpr uint8_t kInt32Type = 6;
inline constexpr uint8_t kInt64Type = 8;
inline constexpr uint8_t kTextType = 12;
// Field counts of the schemas.
inline constexpr uint32_t kDescriptorFieldCount = 18;
inline constexpr uint32_t kPlayerRowFieldCount = 5;
inline constexpr uint32_t kSearchListFieldCount = 6;
// The schemas' field ids: one run of 32-bit properties per class (the id's
// top nibble is the library's 32-bit type class; the low byte the field).
// The session's are the title's own properties (bit 15 clear): the session
// tasks publish only those for the host's user, and a search matches them.
inline constexpr uint32_t kDescriptorFieldIdBase = 0x10000100;
// Field 0 and field 1 of the session descriptor and of the search's list are
// the platform's game type and game mode contexts (a session is created and
// searched for by them; field 0's mapping, 1 to 0 and 2 or 3 to 1, is the
// game type's ranked 0 and standard 1).
inline constexpr uint32_t kGameTypeContextId = 0x800A;
inline constexpr uint32_t kGameModeContextId = 0x800B;
inline constexpr uint32_t kPlayerRowFieldIdBase = 0x10008200;
// The search's fields are the descriptor's first six (as fields 0 and 1 are
// both classes' contexts): a search finds the sessions whose properties
// hold its values.
inline constexpr uint32_t kSearchListFieldIdBase = kDescriptorFieldIdBase;
// The descriptor's property slot each search field is matched against. The
// search holds the selection's options A, B and C in its fields 0, 2 and 3
// and 0 in fields 1, 4 and 5; a created session holds A in slot 0, 0 in
// slot 1, B in slot 2, the category in slot 3, C in slot 4 and D in slot 5,
// and no setting reaches slots 7 and 8, which stay 0. Field 3 is matched
// against slot 4, and the zero fields 4 and 5 against slots 7 and 8: a
// search finds the host's session whatever category and option D the host
// chose, as it carries neither.
inline constexpr uint32_t kSearchListFieldSlots[kSearchListFieldCount] = {0, 1, 2, 4, 7, 8};
// The name a fresh player row carries: empty (a row names its player only
// once filled).
inline constexpr char kFreshRowName[] = "";
// A fresh descriptor's reply value and rates, and the no-reply value: no
// measurement yet.
inline constexpr float kFreshReplyValue = 0.0f;
inline constexpr float kDefaultReplyRate = 0.0f;
inline constexpr float kNoReplyValue = -1.0f;
// The session requests' two float parameters: by the player count (2, 3, 4,
// anything else); the second is always the third value. Seconds the library
// waits on a peer: longer for more players.
inline constexpr float kSessionFloatA = 10.0f;
inline constexpr float kSessionFloatB = 15.0f;
inline constexpr float kSessionFloatC = 20.0f;
inline constexpr float kSessionFloatD = 20.0f;
// The target word of each slot's requests (the two statistics views).
inline constexpr uint32_t kPerUserWordTable[2] = {1, 2};
// The id-record request's target word.
inline constexpr uint32_t kIdRecordTarget = 0xFFFF0000u;
// Entries the search sizes the descriptor list to; ids the stored-id request
// asks for.
inline constexpr uint32_t kSearchResultCount = 20;
inline constexpr uint32_t kStoredIdLimit = 100;
// The settings length the create request hands over with the descriptor.
inline constexpr uint32_t kSetupRecordLength = 128;
// The create request's descriptor flags word.
inline constexpr uint32_t kCreateDescriptorFlags = 6;
// The operation kind the library registers the plain session create under;
// its success makes this console the host (the authority word).
inline constexpr uint32_t kCreateOperationKind = 13;
// Records a record request carries at most (the table's two single records).
inline constexpr uint32_t kMaxRequestRecords = 2;
// The pointer array of a record request grows by this many entries.
inline constexpr uint32_t kRecordPointerStep = 16;

// The failure notice of a request while the session service refuses this
// console's identity for its player (the player is registered there from
// another console, or this console's identity was lost or replaced): in
// place of the failure's own notice, which would only say to try again.
inline constexpr uint32_t kNoticeIdentityRefused = 30610;
// The joining console's notice once the session's host left it (the
// library's "the host left", or "peer gone" for the host): the player is
// told the host went, not that the session could not be joined.
inline constexpr int32_t kNoticeHostLeft = 30611;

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
