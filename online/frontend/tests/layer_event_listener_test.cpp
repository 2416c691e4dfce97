// The layer's listener as the library's dispatcher calls it: what each event
// leaves in the user record table, the listed sessions and the lobby, and
// what the raiser is answered.
#include "online/frontend/layer_event_listener.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/tests/test_heaps.h"
#include "online/front_end_state.h"
#include "online/frontend/frontend_session_requests.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/record_classes.h"
#include "online/frontend/tests/layer_online.h"
#include "online/frontend/user_record_table.h"
#include "online/root/online_root.h"
#include "online/values/session_address_record.h"
#include "runtime/xapi/xconfig.h"

namespace {

namespace fd = frontend_data;

// Gives each test a fresh layer on its own heap and a listener called directly, in place of the
// library's dispatcher. Unless a test calls GoOnline, the library isn't running and the lookups
// that need it answer their defaults.
class ListenerEventsTest : public ::testing::Test {
 protected:
  ListenerEventsTest() : heaps_(size_t(8) << 20, fd::kOnlineHeapCategory, 256) {
    OnlineLayerCreate();
    // These words are globals that outlive a layer, so they are cleared before and after each test
    // to keep one test's events from showing up in the next.
    gLobbyNoticeSuppressWord = 0;
    gIndexBDepartureWord = 0;
    gLobbyAuthorityWord = 0;
  }
  ~ListenerEventsTest() override {
    OnlineLayerDestroy(1);
    gLobbyNoticeSuppressWord = 0;
    gIndexBDepartureWord = 0;
    gLobbyAuthorityWord = 0;
  }

  // Needed by tests whose event takes a different path once the library runs; the helper waits up
  // to 30 seconds for that state.
  void GoOnline() { online_test::RunLayerUntilOnline(); }

  // Two listed sessions; entry i carries session id byte i + 1.
  static SessionDescriptorList* TwoListedSessions() {
    SessionDescriptorList* list = GetSessionDescriptorList();
    // EXPECT is used because a fatal assertion can't return from a function that yields a value.
    // The list is resized before the count is set, so both elements exist when they are filled.
    EXPECT_EQ(list->Resize(2), 1u);
    list->SetCount(2);
    for (uint32_t i = 0; i < 2; ++i) {
      list->ElementAt(i)->sessionId.bytes[0] = uint8_t(i + 1);
      list->ElementAt(i)->sessionKey.bytes[15] = uint8_t(0x40 + i);
    }
    return list;
  }

  // Writes the same id and key bytes as TwoListedSessions, so reply i matches entry i: for i = 1
  // the id byte is 2 and the key byte 0x41.
  static void NameEntry(SessionAddressRecord* reply, uint32_t i) {
    reply->sessionId.bytes[0] = uint8_t(i + 1);
    reply->sessionKey.bytes[15] = uint8_t(0x40 + i);
  }

  engine_test::ArenaHeaps heaps_;
  LayerEventListener listener_;
};

TEST_F(ListenerEventsTest, TheSessionQueryIsRefusedWhileInASession) {
  // The start values 7 and 9 differ from what the listener writes, so an output left alone can be
  // told from one that was set.
  uint32_t answer = 7, property = 9;
  EXPECT_EQ(listener_.OnJoinRequestEvent(nullptr, 0, &answer, &property), 1u);
  EXPECT_EQ(answer, 1u);
  EXPECT_EQ(property, 9u);  // untouched
  SetUserRecordStatusWord(kInSessionFlag, 1);
  EXPECT_EQ(listener_.OnJoinRequestEvent(nullptr, 0, &answer, &property), 1u);
  EXPECT_EQ(answer, 0u);
  EXPECT_EQ(property, fd::kRecordKeyPropertyId);
  // The in-session flag is still set here, so the approval is shown not to depend on it.
  uint32_t yes = 0;
  EXPECT_EQ(listener_.OnJoinApproval(&yes), 1u);
  EXPECT_EQ(yes, 1u);
}

TEST_F(ListenerEventsTest, SessionEntryAndExitMoveTheStatusWords) {
  EXPECT_EQ(listener_.OnSessionJoined(33), 1u);
  EXPECT_EQ(GetInSessionFlag(), 1u);
  EXPECT_EQ(GetUserRecordStatusWord(kSessionArgument), 33u);
  // The mark is set by hand to show that the two exits clear different words: the interrupt drops
  // the flag and the argument but keeps the mark, and the no-peers event then clears the mark.
  SetUserRecordStatusWord(kSessionFlagsMark, 1);
  EXPECT_EQ(listener_.OnJoinInterrupt(), 1u);
  EXPECT_EQ(GetInSessionFlag(), 0u);
  EXPECT_EQ(GetUserRecordStatusWord(kSessionArgument), 0u);
  EXPECT_EQ(GetUserRecordStatusWord(kSessionFlagsMark), 1u);
  EXPECT_EQ(listener_.OnNoPeers(), 1u);
  EXPECT_EQ(GetUserRecordStatusWord(kSessionFlagsMark), 0u);
  // With the table gone the event is still answered 1, and the flag reads 0 instead of failing.
  DeleteUserRecordTable();
  EXPECT_EQ(listener_.OnSessionJoined(5), 1u);  // nothing to write
  EXPECT_EQ(GetInSessionFlag(), 0u);
}

// Without the library the host's index and index B are both 0.
TEST_F(ListenerEventsTest, TheLocalDepartureEndsTheSessionUnlessMarked) {
  ASSERT_EQ(CreateOnlineLobby(), 1u);
  OnlineLobby* lobby = GetGlobalContextEntry();
  lobby->AddConnectedPeer();
  // The mark holds back the session-end flag on the first departure. The second departure, with
  // the mark at 0, sets it.
  SetUserRecordStatusWord(kSessionFlagsMark, 1);
  EXPECT_EQ(gHostDepartureWord, 0u);
  EXPECT_EQ(listener_.OnPeerLeftEvent(0, 0x2000000B), 1u);
  EXPECT_EQ(GetUserRecordStatusWord(kSessionEndFlag), 0u);
  // The host's key gone is kept for the lobby's screens, marked or not.
  EXPECT_EQ(gHostDepartureWord, 1u);
  // Reset clears the host word, so the second half starts from a clean lobby; the one peer added
  // next is the count checked at the end.
  lobby->Reset();
  EXPECT_EQ(gHostDepartureWord, 0u);
  lobby->AddConnectedPeer();
  SetUserRecordStatusWord(kSessionFlagsMark, 0);
  EXPECT_EQ(listener_.OnPeerLeftEvent(0, 0x2000000B), 1u);
  EXPECT_EQ(GetUserRecordStatusWord(kSessionEndFlag), 1u);
  EXPECT_EQ(lobby->connectedPeers, 1u);                     // never the lobby's departure
  EXPECT_EQ(listener_.OnPeerLeftEvent(5, 0x20000002), 1u);  // no library: nothing more
  EXPECT_EQ(lobby->connectedPeers, 1u);
  ReleaseOnlineLobby();
}

TEST_F(ListenerEventsTest, AnotherPeersDepartureReachesTheLobby) {
  // The library must be running for this: the test before this one shows a departure of index 5
  // leaving the peer count alone without it. Here index 7 takes the count from 1 to 0, and neither
  // the end flag nor the host word is set.
  GoOnline();
  ASSERT_EQ(CreateOnlineLobby(), 1u);
  OnlineLobby* lobby = GetGlobalContextEntry();
  lobby->AddConnectedPeer();
  EXPECT_EQ(listener_.OnPeerLeftEvent(7, 0x20000002), 1u);
  EXPECT_EQ(lobby->connectedPeers, 0u);
  EXPECT_EQ(GetUserRecordStatusWord(kSessionEndFlag), 0u);
  EXPECT_EQ(gHostDepartureWord, 0u);
  ReleaseOnlineLobby();
}

TEST_F(ListenerEventsTest, IndexBsEventMakesThisMachineTheHost) {
  // Index 3 doesn't match index B, so the event is answered but the authority word stays 0.
  EXPECT_EQ(listener_.OnGameEndCode(3), 1u);
  EXPECT_EQ(gLobbyAuthorityWord, 0u);
  EXPECT_EQ(listener_.OnGameEndCode(0), 1u);  // index B is 0 without the library
  EXPECT_EQ(gLobbyAuthorityWord, 1u);
}

TEST_F(ListenerEventsTest, AHandoffBlockNamesTheLocalUserWithItsId) {
  uint64_t xuid = 0;
  ASSERT_EQ(XUserGetXUID(0, &xuid), 0u);
  OpaqueBlock block;
  // The user's id goes into the first eight bytes with its highest byte first: i = 0 shifts by 56,
  // i = 7 by 0.
  for (int i = 0; i < 8; ++i) block.bytes[i] = uint8_t(xuid >> (56 - 8 * i));
  // A marker well past the id, which shows that the block's later bytes are stored too and not
  // just the id.
  block.bytes[40] = 0x5A;
  EXPECT_EQ(listener_.OnIdBlock(nullptr, &block), 1u);
  EXPECT_EQ(GetHandoffUser(), 0);
  EXPECT_EQ(GetHandoffObject()->bytes[40], 0x5A);
  EXPECT_EQ(gFrontEndState->handoffPending, 1u);
  EXPECT_EQ(gLobbyNoticeSuppressWord, 1u);
  // Flipping the id's lowest byte makes it match no local user. The event is still answered 1, but
  // the handoff user becomes -1.
  block.bytes[7] ^= 0xFF;
  EXPECT_EQ(listener_.OnIdBlock(nullptr, &block), 1u);
  EXPECT_EQ(GetHandoffUser(), -1);
}

TEST_F(ListenerEventsTest, AReplyWithSettingsFillsItsListedSession) {
  SessionDescriptorList* list = TwoListedSessions();
  OnlineUserRecord settings;
  ResetRecordFromDefaults(&settings);
  // Distinct values in separate words let the checks below tell which word fed which field: the 2
  // in word 3 comes back through OnlineGetFieldB.
  settings.entries[0] = 1;
  settings.entries[3] = 2;
  settings.entries[8] = 88;
  uint8_t image[fd::kSetupRecordLength];
  WriteSettingsImage(&settings, image);
  SessionAddressRecord reply;
  NameEntry(&reply, 1);
  reply.value = 3.5f;
  // The two whole-number words reach the listed session as float rates, 4 to 4.0 and 9 to 9.0.
  reply.firstWord = 4;
  reply.secondWord = 9;
  SessionAddressRecordSetData(&reply, image, sizeof(image));
  EXPECT_EQ(listener_.OnSessionAddressB(&reply), 0u);  // later listeners see it too
  GameSessionDescriptor* entry = list->ElementAt(1);
  EXPECT_EQ(entry->ReplyState, 1u);
  EXPECT_EQ(entry->ReplyHasData, 1u);
  EXPECT_EQ(entry->ReplyValue, 3.5f);
  EXPECT_EQ(entry->ReplyRateA, 4.0f);
  EXPECT_EQ(entry->ReplyRateB, 9.0f);
  EXPECT_EQ(GetRecordField(entry, 6), 88u);  // word 8 is property slot 6
  EXPECT_EQ(OnlineGetFieldB(entry), 2u);
  // The reply named entry 1, so entry 0 must still be waiting for its own.
  EXPECT_EQ(list->ElementAt(0)->ReplyState, 0u);
}

TEST_F(ListenerEventsTest, AReplyWithoutWholeSettingsCountsAsNoReply) {
  SessionDescriptorList* list = TwoListedSessions();
  // One byte short of a full record, which is enough for the settings to be refused.
  uint8_t shortImage[fd::kSetupRecordLength - 1] = {};
  SessionAddressRecord reply;
  NameEntry(&reply, 0);
  reply.value = 3.5f;
  SessionAddressRecordSetData(&reply, shortImage, sizeof(shortImage));
  EXPECT_EQ(listener_.OnSessionAddressB(&reply), 0u);
  // The session is marked as answered even so, but without data, and the reply's 3.5 is replaced
  // by the no-reply value.
  EXPECT_EQ(list->ElementAt(0)->ReplyState, 1u);
  EXPECT_EQ(list->ElementAt(0)->ReplyHasData, 0u);
  EXPECT_EQ(list->ElementAt(0)->ReplyValue, fd::kNoReplyValue);
  SessionAddressRecord other;
  other.sessionId.bytes[0] = 9;  // names no listed session
  EXPECT_EQ(listener_.OnSessionAddressA(&other), 0u);
  EXPECT_EQ(list->ElementAt(1)->ReplyState, 0u);
  // Reuses the record: its id byte changes from 9 to 2, so it now names entry 1. It carries no
  // settings, and the rate falls back to the default.
  NameEntry(&other, 1);
  EXPECT_EQ(listener_.OnSessionAddressA(&other), 0u);
  EXPECT_EQ(list->ElementAt(1)->ReplyState, 1u);
  EXPECT_EQ(list->ElementAt(1)->ReplyRateA, fd::kDefaultReplyRate);
}

TEST_F(ListenerEventsTest, TheSettingsImageIsReadOnlyWhole) {
  OnlineUserRecord settings;
  ResetRecordFromDefaults(&settings);
  settings.id = 3;
  settings.entries[17] = -5;
  std::memcpy(settings.name, "0123456789abcdef", 16);  // unterminated
  settings.xuid = 0x0102030405060708ull;
  settings.floatC = 1.25f;
  uint8_t image[fd::kSetupRecordLength];
  WriteSettingsImage(&settings, image);
  // Written big-endian at the offsets.
  EXPECT_EQ(image[3], 3);
  // The entries start at byte 4 with four bytes each, so entry 17 fills bytes 72 to 75. As -5 is
  // 0xFFFFFFFB, its last byte is 0xFB.
  EXPECT_EQ(image[4 + 17 * 4 + 3], 0xFB);
  EXPECT_EQ(image[92], 0x01);
  EXPECT_EQ(image[99], 0x08);
  OnlineUserRecord read;
  ResetRecordFromDefaults(&read);
  EXPECT_EQ(ReadSettingsImage(image, sizeof(image) + 0, &read), 1u);
  EXPECT_EQ(read.id, 3);
  EXPECT_EQ(read.entries[17], -5);
  // The sixteen characters leave no room for a terminator, so reading gives up the last one, 'f',
  // to end the string.
  EXPECT_EQ(read.name[15], '\0');
  EXPECT_EQ(read.xuid, settings.xuid);
  EXPECT_EQ(read.floatC, 1.25f);
  // A refused image must leave the target alone, so the id keeps its default of -1 after both the
  // short and the null read.
  OnlineUserRecord untouched;
  ResetRecordFromDefaults(&untouched);
  EXPECT_EQ(ReadSettingsImage(image, sizeof(image) - 1, &untouched), 0u);
  EXPECT_EQ(ReadSettingsImage(nullptr, sizeof(image), &untouched), 0u);
  EXPECT_EQ(untouched.id, -1);
}

}  // namespace

namespace {

// The handoff block a launch carries: stored for a local user, answered
// while pending, copied for the next launch, cleared with the pending word.
TEST_F(ListenerEventsTest, TheHandoffBlockIsStoredQueriedCopiedAndCleared) {
  uint8_t source[kOpaqueBlockBytes];
  // Each byte depends on its position, so a shifted or partial copy would show: byte 5 is 0x85 and
  // byte 83 is 0xD3.
  for (uint32_t i = 0; i < kOpaqueBlockBytes; ++i) source[i] = uint8_t(0x80 + i);
  EXPECT_EQ(StoreHandoffBlock(source, 4), 0u);  // not a local user
  EXPECT_EQ(StoreHandoffBlock(source, -1), 0u);
  EXPECT_EQ(StoreHandoffBlock(nullptr, 1), 0u);
  // Storing the block and announcing it are separate steps: user 2 is remembered here, but the
  // query answers -1 until the pending word is set.
  ASSERT_EQ(StoreHandoffBlock(source, 2), 1u);
  EXPECT_EQ(QueryFrontEndStateEntry(), -1);  // not pending yet
  SetFrontEndStateWordA(1);
  EXPECT_EQ(QueryFrontEndStateEntry(), 2);
  uint8_t copy[kOpaqueBlockBytes] = {};
  ASSERT_EQ(CopyHandoffBlock(copy), 1u);
  EXPECT_EQ(copy[0], 0x80);
  EXPECT_EQ(copy[83], uint8_t(0x80 + 83));
  // Another pending value keeps the block; 0 clears it.
  SetFrontEndStateWordA(2);
  EXPECT_EQ(GetHandoffObject()->bytes[5], 0x85);
  SetFrontEndStateWordA(0);
  EXPECT_EQ(QueryFrontEndStateEntry(), -1);
  EXPECT_EQ(GetHandoffObject()->bytes[5], 0);
  // The start-up flow's store refuses a user past the local ones.
  EXPECT_EQ(StoreUserLaunchBlock(7, source), 0u);
  EXPECT_EQ(StoreUserLaunchBlock(1, source), 1u);
  // The pointer is put back before the test ends because the fixture's destructor still has to
  // take down the layer.
  FrontEndState* saved = gFrontEndState;
  gFrontEndState = nullptr;
  EXPECT_EQ(CopyHandoffBlock(copy), 0u);
  EXPECT_EQ(StoreHandoffBlock(source, 1), 0u);
  gFrontEndState = saved;
}

// The notification pump's leave request: nothing outside the online state,
// and while another user's request runs the pump waits without beginning.
TEST_F(ListenerEventsTest, TheNotificationRequestWaitsForOtherRequests) {
  FrontEndState* state = gFrontEndState;
  state->stateWord = 3;
  EXPECT_EQ(PumpNotificationRequest(), 0u);
  // The state word is set by hand, so the pump sees the online state while the library itself
  // isn't running.
  state->stateWord = kOnlineRunning;
  OperationRecord running;
  running.kind = 13;
  // User 2's slot is now busy, so the leave check answers 1, meaning wait, and leaves the active
  // word at 0.
  ASSERT_EQ(BeginUserSlot(2, running), 1u);
  EXPECT_EQ(OnlineLeaveCheck(), 1u);
  EXPECT_EQ(state->notificationRequestActive, 0u);
  EXPECT_EQ(IsUserSlotBusy(0), 0u);  // nothing begun in user 0's slot
  // Ends the running request, so the next pump is no longer held back by a busy slot.
  MarkUserSlotSucceeded(2);
  // No slot pending and no user manager session without the library.
  EXPECT_EQ(PumpNotificationRequest(), 0u);
  EXPECT_EQ(IsUserSlotBusy(0), 0u);
}

}  // namespace
