/*
 * Exercises the profile manager, its handler and the handler's parts against the scripted console
 * layer in xapi. The fixture builds heaps, a game root and the record root; a test then usually
 * boots the manager, scripts sign-ins, errors or completions, and runs frames with
 * UpdateProfileManager, which is where notifications are taken and queued work moves on. Results
 * are read from the handler's fields and from the messages the console layer recorded. That layer
 * and the game root are global state, so SetUp and TearDown both reset them to keep tests
 * independent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/keyed_record_root.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xtime.h"
#include "runtime/xapi/xui.h"
#include "screens/profile/privilege_cache.h"
#include "screens/profile/profile_data.h"
#include "screens/profile/profile_manager.h"
#include "screens/profile/profile_services.h"

namespace {

namespace pd = profile_data;
namespace xapi = zorn::xapi;

// Clock that stands still until a test writes `ticks`. The fixture shares ownership with the clock
// source, so a new value is seen by the next TickCount call; the other readings are constants.
class FakeTicks : public xapi::ClockSource {
 public:
  uint64_t PerformanceCounter() override { return 0; }
  uint64_t PerformanceFrequency() override { return 1000; }
  uint32_t TickCount() override { return ticks; }
  SYSTEMTIME SystemTime() override { return {}; }
  SYSTEMTIME LocalTime() override { return {}; }
  uint32_t ticks = 5000;
};

struct Presence {
  uint32_t user;
  uint32_t context;
  uint32_t value;
};

// The presence blocks the user service received, decoded from their bytes.
std::vector<Presence> SentPresence() {
  std::vector<Presence> out;
  for (const auto& m : xapi::RecordedMessages()) {
    if (m.component != pd::kUserServiceApp || m.message != pd::kMessageUserContext) continue;
    EXPECT_EQ(m.buffer.size(), pd::kPresenceBlockBytes);
    // EXPECT_EQ records a mismatch but carries on, so this skip is what keeps the loads below from
    // reading past a short buffer.
    if (m.buffer.size() != pd::kPresenceBlockBytes) continue;
    EXPECT_EQ(LoadBE64(m.buffer.data() + pd::kPresenceZeroOffset), 0u);
    out.push_back({LoadBE32(m.buffer.data()), LoadBE32(m.buffer.data() + pd::kPresenceContextOffset),
                   LoadBE32(m.buffer.data() + pd::kPresenceValueOffset)});
  }
  return out;
}

// The achievement writes, each as its (user, id) pairs.
std::vector<std::vector<std::pair<uint32_t, uint32_t>>> SentWrites() {
  std::vector<std::vector<std::pair<uint32_t, uint32_t>>> out;
  for (const auto& m : xapi::RecordedMessages()) {
    // Presence blocks and achievement writes go to the same component and are told apart by the
    // message number alone.
    if (m.component != pd::kUserServiceApp || m.message != pd::kMessageAchievementWrite) continue;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    const uint32_t count = LoadBE32(m.buffer.data());
    // Only requests the service accepted are collected, so a batch refused twice and then taken
    // appears once in the result.
    if (m.status != pd::kWriteUnderWay) continue;  // refused
    for (uint32_t i = 0; i < count; ++i) {
      // The message buffer holds the count; the pairs lie in the referenced block, eight bytes
      // each and big-endian. Pair 1, for example, has its user at byte 8 and its id at byte 12.
      pairs.emplace_back(LoadBE32(m.referenced.data() + i * 8), LoadBE32(m.referenced.data() + i * 8 + 4));
    }
    // A batch with a count of 0 is kept as an empty entry, which lets a test tell an empty write
    // from no write.
    out.push_back(pairs);
  }
  return out;
}

// Fixture with one arena split into four heaps, active user 0 and no loaded user. It doesn't boot
// the manager, so that a test can inject errors or script the console before creation.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arena_.resize(8 << 20);
    const auto start = reinterpret_cast<uintptr_t>(arena_.data());
    static const uint32_t sizes[] = {1024, 1024, 1024, 1024, kHeapSizeListEnd};
    HeapRegion regions[] = {{start, start + arena_.size(), sizes}, kHeapRegionEnd};
    CreateHeaps(regions, 4);
    // Heap 0 is the selection that booting must put back, as the boot test checks.
    SetThreadHeap(0);
    xapi::ResetConfigForTests();
    xapi::ResetSystemUiForTests();
    xapi::ResetMiscForTests();
    xapi::ClearInjectedErrors();
    xapi::SetClockSource(ticks_);
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    GetGameRoot()->head.words[RootHeadWord::kActiveUser] = 0;
    // All ones stands for no user in this word; read as signed it is -1.
    GetGameRoot()->head.words[RootHeadWord::kLoadedUser] = 0xFFFFFFFFu;
    CreateKeyedRecordRoot();
    // With this flag at 0 the writer takes no submissions, so the achievement tests need it
    // raised.
    SetKeyedRecordStoreFlag(1);
  }
  void TearDown() override {
    // The manager goes first, while the game root, record root and heaps it was created with still
    // exist. The arena itself is a member and is released only after this body has run.
    DestroyProfileManager();
    DestroyKeyedRecordRootSingleton();
    gGameRoot = nullptr;
    xapi::SetClockSource(nullptr);
    xapi::ClearInjectedErrors();
    xapi::ResetSystemUiForTests();
    xapi::ResetMiscForTests();
    xapi::ResetConfigForTests();
  }
  // ASSERT macros return void and can't be used in a function with a result, so a failed creation
  // is reported here and answered with null for the caller to assert on.
  ProfileHandler* Boot() {
    CreateProfileManager(pd::kManagerGroup, pd::kAchievementCount, pd::kPresenceCount,
                         pd::kProfileHeapCategory);
    EXPECT_NE(gProfileManager, nullptr);
    return gProfileManager != nullptr ? gProfileManager->handler : nullptr;
  }
  // Boots and takes the sign-in notification a new listener starts with.
  ProfileHandler* BootAndSettle() {
    ProfileHandler* h = Boot();
    Frames(1);
    return h;
  }
  // One call stands for one game frame. Tests with several queued notifications run several frames
  // so that each gets its turn.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) UpdateProfileManager(gProfileManager);
  }
  // Returns a reference so that tests can clear the flag as well as read it.
  uint32_t& SignInFlag() { return GetGameRootPart()->words[GameRootPart::kSignInChangeFlag]; }

  std::vector<uint8_t> arena_;
  std::unique_ptr<GameRoot> root_;
  std::shared_ptr<FakeTicks> ticks_ = std::make_shared<FakeTicks>();
};

TEST_F(ProfileTest, TheFirstFrameLearnsWhoIsSignedIn) {
  ProfileHandler* h = Boot();
  ASSERT_NE(h, nullptr);
  // Creation alone reads no sign-in state: user 0 is signed in on the console, yet counts as
  // signed out until a frame has run.
  EXPECT_EQ(IsProfileUserSignedIn(gProfileManager, 0), 0u);
  Frames(1);  // the sign-in notification a new listener starts with
  EXPECT_EQ(IsProfileUserSignedIn(gProfileManager, 0), 1u);
  EXPECT_EQ(h->userIds[0], 0x0009000000000001ull);
}

TEST_F(ProfileTest, BootCreatesTheFamilyOnItsHeapAndSendsFourIdlePresenceBlocks) {
  ProfileHandler* handler = Boot();
  ASSERT_NE(handler, nullptr);
  EXPECT_NE(handler->privileges, nullptr);
  EXPECT_NE(handler->presence, nullptr);
  EXPECT_NE(handler->achievements, nullptr);
  EXPECT_NE(handler->listener, nullptr);
  EXPECT_EQ(GetThreadHeap(), 0u);  // switched back after creation
  const auto sent = SentPresence();
  // One block for each of the four controllers, sent during creation whether or not anybody is
  // signed in there.
  ASSERT_EQ(sent.size(), 4u);
  for (uint32_t u = 0; u < 4; ++u) {
    EXPECT_EQ(sent[u].user, u);
    EXPECT_EQ(sent[u].context, pd::kPresenceContextId);
    EXPECT_EQ(sent[u].value, pd::kPresenceIdle);
  }
  // The block's bytes as the service reads them.
  const auto messages = xapi::RecordedMessages();
  const std::vector<uint8_t> expected = {0, 0, 0, 1, 0, 0, 0,    0, 0, 0, 0, 0,
                                         0, 0, 0, 0, 0, 0, 0x80, 1, 0, 0, 0, 4};
  // Index 1 picks user 1's block, whose leading word is not zero, so a mistake in byte order would
  // show in the comparison.
  std::vector<uint8_t> got = messages[1].buffer;
  std::memset(got.data() + 4, 0, 4);  // not set by the game
  EXPECT_EQ(got, expected);

  ProfileManager* first = gProfileManager;
  // The different arguments are ignored: the pointer is unchanged and no further presence blocks
  // go out, so the count stays at 4.
  CreateProfileManager(0, 12, 5, 3);  // a second call keeps the first
  EXPECT_EQ(gProfileManager, first);
  EXPECT_EQ(SentPresence().size(), 4u);
  DestroyProfileManager();
  EXPECT_EQ(gProfileManager, nullptr);
  // A second destroy finds the global pointer already null and must do nothing.
  DestroyProfileManager();
}

TEST_F(ProfileTest, ForwardingOperationsAnswerTheirDefaultsWithoutAHandler) {
  EXPECT_EQ(IsProfileSystemUIShowing(nullptr), 0);
  EXPECT_EQ(IsProfileUserSignedIn(nullptr, 0), 0u);
  EXPECT_EQ(ShowProfileSignInUI(nullptr, 1, 0), 0u);
  EXPECT_EQ(ProfileUserIdRequest(nullptr, 0, 1), 0u);
  EXPECT_EQ(ProfileCanCommunicate(nullptr), 0u);
  ForEachProfileHandlerEntry(nullptr, 2);
  SubmitProfileAchievements(nullptr, 0, nullptr, 0);
  // A manager without a handler has to give the same default answers as a null manager, so both
  // levels are tried.
  ProfileManager bare{0};
  EXPECT_EQ(IsProfileUserOnLive(&bare, 0), 0u);
  EXPECT_EQ(ProfileUserRequestA(&bare, 0), 0u);
  EXPECT_EQ(GetSignInChangeUser(&bare), 0);
  UpdateProfileManager(&bare);
  // None of the calls above may reach the user service when there is no handler to carry them out.
  EXPECT_TRUE(xapi::RecordedMessages().empty());
}

TEST_F(ProfileTest, SignInNotificationRefreshesMasksIdsAndLiveCount) {
  ProfileHandler* h = Boot();
  ASSERT_NE(h, nullptr);
  xapi::SetUserXuid(2, 0x0009000000000222ull);
  xapi::SetSigninState(2, eXUserSigninState_SignedInToLive);  // queues 10
  Frames(1);
  // Bit n stands for user n: users 0 and 2 are signed in, giving 0b101, and only user 2 is on
  // Live, giving 0b100. One frame is enough because a refresh reads the current state of all
  // users.
  EXPECT_EQ(h->signedInMask, 0b101u);
  EXPECT_EQ(h->liveMask, 0b100u);
  EXPECT_EQ(h->signedInCount, 2);
  EXPECT_EQ(GetLiveCount(h), 1);
  EXPECT_EQ(h->userIds[2], 0x0009000000000222ull);
  EXPECT_EQ(h->userIds[0], 0x0009000000000001ull);
  EXPECT_EQ(IsProfileUserSignedIn(gProfileManager, 2), 1u);
  EXPECT_EQ(IsProfileUserOnLive(gProfileManager, 2), 1u);
  EXPECT_EQ(IsProfileUserOnLive(gProfileManager, 0), 0u);
  // Indices on either side of 0 to 3 answer 0 instead of being used as a shift.
  EXPECT_EQ(IsProfileUserSignedIn(gProfileManager, -1), 0u);
  EXPECT_EQ(IsProfileUserSignedIn(gProfileManager, 4), 0u);
  // User 2 is not the active user: its Live sign-in sets value 4.
  const auto sent = SentPresence();
  // Four blocks from the boot and one for user 2. User 0, the active user, gets none from the
  // refresh.
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[4].user, 2u);
  EXPECT_EQ(sent[4].value, pd::kPresenceIdle);
  // The lowest user whose bit changed.
  EXPECT_EQ(GetSignInChangeUser(gProfileManager), 0);  // user 0 appeared at the first refresh
  // A storage notification changes nothing.
  xapi::PostNotification(pd::kNotifyStorageDevices, 0);
  Frames(1);
  EXPECT_EQ(h->signedInMask, 0b101u);
}

// The mask bit and the id come from different reads. When only the id read fails, the user still
// counts as signed in, but with the id 0.
TEST_F(ProfileTest, IdReadFailureStoresZero) {
  ProfileHandler* h = Boot();
  ASSERT_NE(h, nullptr);
  xapi::InjectError("XamUserGetSigninInfo", ERROR_NOT_LOGGED_ON);
  xapi::PostNotification(pd::kNotifySignInChanged, 0);
  Frames(1);
  EXPECT_EQ(h->signedInMask, 1u);
  EXPECT_EQ(h->userIds[0], 0u);
}

// A refresh that would find nobody signed in is held back for 1000 ticks, and the old mask stays
// in force meanwhile. Deferred at tick 10000, it is still waiting at 10999 and runs at 11000.
TEST_F(ProfileTest, EverybodySignedOutDefersTheRefreshBySecondByTick) {
  ProfileHandler* h = Boot();
  ASSERT_NE(h, nullptr);
  xapi::PostNotification(pd::kNotifySignInChanged, 0);
  xapi::SetSigninState(1, eXUserSigninState_SignedInLocally);
  Frames(2);
  ASSERT_EQ(h->signedInMask, 0b11u);
  // Cleared after the setup frames, so that the 1 expected at the end can only come from the
  // deferred refresh.
  SignInFlag() = 0;
  xapi::SetSigninState(0, eXUserSigninState_NotSignedIn);
  xapi::SetSigninState(1, eXUserSigninState_NotSignedIn);
  // The clock is set before the frames that take the notifications, which makes 10000 the start of
  // the wait.
  ticks_->ticks = 10000;
  Frames(3);  // every notification waiting: deferred
  EXPECT_EQ(h->deferredRefreshPending, 1);
  EXPECT_EQ(h->signedInMask, 0b11u);
  ticks_->ticks = 10999;
  Frames(1);
  EXPECT_EQ(h->signedInMask, 0b11u);
  ticks_->ticks = 11000;
  Frames(1);
  EXPECT_EQ(h->deferredRefreshPending, 0);
  EXPECT_EQ(h->signedInMask, 0u);
  // Users 0 and 1 both disappeared; the lower index is reported.
  EXPECT_EQ(GetSignInChangeUser(gProfileManager), 0);
  // The active user signed out: the flag is raised.
  EXPECT_EQ(SignInFlag(), 1u);
}

// Comparing masks alone would miss a swap, since the controller's bit stays set. The changed id is
// what marks user 1 as changed and raises the flag.
TEST_F(ProfileTest, ProfileSwapOnTheActiveControllerRaisesTheSignInChangeFlag) {
  ProfileHandler* h = Boot();
  ASSERT_NE(h, nullptr);
  GetGameRoot()->head.words[RootHeadWord::kActiveUser] = 1;
  xapi::SetSigninState(1, eXUserSigninState_SignedInLocally);
  Frames(1);
  SignInFlag() = 0;  // the screens cleared it
  // Another profile at controller 1: the same bit, a different id.
  xapi::SetUserXuid(1, 0x0009000000000999ull);
  xapi::PostNotification(pd::kNotifySignInChanged, 0);
  Frames(1);
  EXPECT_EQ(h->signedInMask, 0b11u);
  EXPECT_EQ(GetSignInChangeUser(gProfileManager), 1);
  EXPECT_EQ(SignInFlag(), 1u);
  // While the flag is up, nothing more is raised (the value stays).
  xapi::SetSigninState(1, eXUserSigninState_NotSignedIn);
  Frames(1);
  EXPECT_EQ(SignInFlag(), 1u);
}

// Only user 0 is signed in here, so a refresh finds the loaded user 2 absent and sets the word
// back to no user.
TEST_F(ProfileTest, SignedOutSecondUserIsForgotten) {
  Boot();
  GetGameRoot()->head.words[RootHeadWord::kLoadedUser] = 2;
  xapi::PostNotification(pd::kNotifySignInChanged, 0);
  Frames(1);
  EXPECT_EQ(int32_t(GetGameRoot()->head.words[RootHeadWord::kLoadedUser]), -1);
}

TEST_F(ProfileTest, SystemInterfaceNotificationsAndRequests) {
  BootAndSettle();
  xapi::PostNotification(pd::kNotifySystemUi, 1);
  Frames(1);
  EXPECT_EQ(IsProfileSystemUIShowing(gProfileManager), 1);
  xapi::PostNotification(pd::kNotifySystemUi, 0);
  Frames(1);
  EXPECT_EQ(IsProfileSystemUIShowing(gProfileManager), 0);

  // A refused sign-in screen leaves the flag; the forwarding still answers 1.
  xapi::InjectError("XShowSigninUI", ERROR_SYSTEM_UI_BUSY);
  EXPECT_EQ(ShowProfileSignInUI(gProfileManager, 1, 0), 1u);
  EXPECT_EQ(IsProfileSystemUIShowing(gProfileManager), 0);
  // An unknown mode is refused by the handler itself, and the showing flag must stay down as no
  // screen will ever send a closing notice.
  EXPECT_EQ(gProfileManager->handler->ShowSignInUI(1, 7), 0u);  // no such mode
  EXPECT_EQ(IsProfileSystemUIShowing(gProfileManager), 0);

  // Mode 1 offers Live profiles: the scripted user signs in to Live.
  xapi::SetSigninScript({2, 3});
  EXPECT_EQ(gProfileManager->handler->ShowSignInUI(1, 1), 1u);
  // The call raises the flag at once, without a frame, so there is no gap in which the game
  // believes the screen is closed.
  EXPECT_EQ(IsProfileSystemUIShowing(gProfileManager), 1);  // before the system's notice
  // Enough frames to take the notices of the scripted screen and the sign-in that results from it.
  Frames(4);
  EXPECT_EQ(IsProfileSystemUIShowing(gProfileManager), 0);
  EXPECT_EQ(IsProfileUserOnLive(gProfileManager, 3), 1u);

  EXPECT_EQ(gProfileManager->handler->ShowGamerCardUI(0, 0x42), 1u);
  EXPECT_EQ(gProfileManager->handler->ShowFriendsUI(0), 1u);
  EXPECT_EQ(gProfileManager->handler->ShowPlayerReviewUI(0, 0x43), 1u);
  EXPECT_EQ(gProfileManager->handler->ShowAchievementsUI(0), 1u);
  const auto screens = xapi::RecordedSystemScreens();
  // The sign-in screens are not in this record: the four entries are the four calls just above, in
  // order.
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(screens[0].call, "XamShowGamerCardUIForXUID");
  EXPECT_EQ(screens[0].xuid, 0x42u);
  EXPECT_EQ(screens[1].call, "XamShowFriendsUI");
  EXPECT_EQ(screens[2].xuid, 0x43u);
  // Without the party functions the party requests are refused.
  EXPECT_EQ(gProfileManager->handler->PartyRequestOnSignIn(0), 0u);
  EXPECT_EQ(gProfileManager->handler->PartyRequestForMissingMembers(0), 0u);
  // An empty party list is enough: what the request needs is that the functions are present.
  xapi::InstallPartyFunctions({}, 0);
  EXPECT_EQ(gProfileManager->handler->PartyRequestFromSession(0), 1u);
}

TEST_F(ProfileTest, XuidKindTestsAndFirstSignedInUser) {
  ProfileHandler* h = Boot();
  ASSERT_NE(h, nullptr);
  // The two ids differ in bit 54 alone (0x0049 against 0x0009 in the top word), and only the one
  // carrying it passes.
  EXPECT_EQ(h->IsOnlineXuidWithGuestBits(0x0049000000000001ull), 1u);
  EXPECT_EQ(h->IsOnlineXuidWithGuestBits(0x0009000000000001ull), 0u);
  EXPECT_EQ(h->FirstSignedInUser(), -1);  // no refresh yet
  xapi::SetSigninState(0, eXUserSigninState_NotSignedIn);
  xapi::SetSigninState(3, eXUserSigninState_SignedInLocally);
  // Two sign-in changes were queued, on top of the notice a new listener starts with.
  Frames(2);
  EXPECT_EQ(h->FirstSignedInUser(), 3);
  EXPECT_EQ(h->GetUserXuid(3), 0x0009000000000004ull);
  EXPECT_EQ(h->GetUserXuid(0), 0u);
  xapi::SetUserXuid(3, 0x0049000000000004ull);
  // No frame has run since the id was changed, so this answer can't come from the ids stored at
  // the last refresh.
  EXPECT_EQ(h->TestUserXuid(3), 1u);
  EXPECT_EQ(h->TestUserXuid(4), 0u);
}

// The friends question is asked only when the general one is refused. With the general privilege
// granted, the friends answer stays 0, so a caller has to look at both before deciding that
// communication is forbidden.
TEST_F(ProfileTest, PrivilegesArePairsAskedOnlyForLiveUsers) {
  ProfileHandler* h = Boot();
  ASSERT_NE(h, nullptr);
  xapi::PostNotification(pd::kNotifySignInChanged, 0);
  Frames(1);
  EXPECT_EQ(ProfileCanCommunicate(gProfileManager), 0u);  // locally signed in only
  xapi::SetUserPrivilege(0, pd::kPrivilegeCommunications, false);
  xapi::SetSigninState(0, eXUserSigninState_SignedInToLive);
  Frames(1);
  EXPECT_EQ(ProfileCanCommunicate(gProfileManager), 0u);
  EXPECT_EQ(ProfileCanCommunicateWithFriends(gProfileManager), 1u);
  EXPECT_EQ(h->privileges->HasMultiplayerPrivilege(), 1u);
  xapi::SetUserPrivilege(0, pd::kPrivilegeCommunications, true);
  // Answers are cached: a changed privilege shows only after a notification has caused a refresh.
  xapi::PostNotification(pd::kNotifySignInChanged, 0);
  Frames(1);
  EXPECT_EQ(ProfileCanCommunicate(gProfileManager), 1u);
  EXPECT_EQ(ProfileCanCommunicateWithFriends(gProfileManager), 0u);  // not asked
}

// Uses a cache on its own, without a manager. Failing calls count as refusals, and the cache still
// becomes valid, so nothing keeps waiting for an answer.
TEST_F(ProfileTest, PrivilegeRefreshWithFailingCallsEndsValidWithNothingGranted) {
  // The player's profile has an online account: its privileges answer.
  xapi::SetSigninState(0, eXUserSigninState_SignedInToLive);
  PrivilegeCache cache;
  xapi::InjectError("XamUserCheckPrivilege", ERROR_FUNCTION_FAILED, 5);  // the five first questions
  cache.RefreshPrivileges();
  EXPECT_EQ(cache.valid, 1);
  EXPECT_EQ(cache.HasCommunicationPrivilege(), 0u);
  EXPECT_EQ(cache.HasFriendsCommunicationPrivilege(), 0u);
  EXPECT_EQ(cache.HasPresencePrivilege(), 0u);
  // Without an active user the multiplayer question is not asked.
  GetGameRoot()->head.words[RootHeadWord::kActiveUser] = 0xFFFFFFFFu;
  // The five injected failures are used up, so this refresh gets real answers. Presence is granted
  // even without an active user, while multiplayer depends on one.
  cache.RefreshPrivileges();
  EXPECT_EQ(cache.HasMultiplayerPrivilege(), 0u);
  EXPECT_EQ(cache.HasPresencePrivilege(), 1u);
}

TEST_F(ProfileTest, PresenceForEachEntryAndReset) {
  Boot();
  xapi::SetSigninState(2, eXUserSigninState_SignedInLocally);
  Frames(1);
  // Drops the blocks recorded so far, so that the counts below cover only the call being tested.
  xapi::ResetMiscForTests();
  ForEachProfileHandlerEntry(gProfileManager, 2);
  auto sent = SentPresence();
  // The active user 0 gets the value passed in and the other signed-in user 2 gets the idle value;
  // users 1 and 3 are signed out and get nothing.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].user, 0u);
  EXPECT_EQ(sent[0].value, 2u);
  EXPECT_EQ(sent[1].user, 2u);
  EXPECT_EQ(sent[1].value, pd::kPresenceIdle);
  xapi::ResetMiscForTests();
  ResetInactiveUserPresence(gProfileManager);
  sent = SentPresence();
  // Users 1, 2 and 3: unlike the call above, the reset doesn't ask whether a user is signed in.
  ASSERT_EQ(sent.size(), 3u);  // the active user is left alone
  EXPECT_EQ(sent[0].user, 1u);
  xapi::ResetMiscForTests();
  xapi::InjectError("XMsgStartIORequest", ERROR_FUNCTION_FAILED);
  EXPECT_EQ(ProfileHandlerQuery(gProfileManager, 2, 3), pd::kWriteRefused);
  EXPECT_EQ(ProfileHandlerQuery(gProfileManager, 1, 3), 0u);  // not signed in: nothing sent
}

TEST_F(ProfileTest, PartyCountsFromTheBigEndianList) {
  ProfileHandler* h = Boot();
  ASSERT_NE(h, nullptr);
  xapi::SetSigninState(0, eXUserSigninState_SignedInToLive);
  xapi::SetSigninState(1, eXUserSigninState_SignedInToLive);
  Frames(3);
  ASSERT_EQ(h->liveCount, 2);
  const uint64_t own = 0x0009000000000001ull;
  xapi::InstallPartyFunctions({{own, 7, 8, 0x55}, {0x77, 7, 8, 0x55}, {0x78, 7, 0, 0x55}}, 3);
  xapi::PostNotification(pd::kNotifyPartyMembers, 0);
  Frames(1);
  // The party count is the system's count less the Live users here, plus one: 3 - 2 + 1 = 2.
  EXPECT_EQ(GetProfilePartyMemberCount(gProfileManager), 2);
  EXPECT_EQ(GetProfilePartySessionMemberCount(gProfileManager), 1);  // 2 in session - 2 + 1

  // The own record without the in-session flag: both counts 1.
  xapi::InstallPartyFunctions({{own, 7, 0, 0}, {0x77, 7, 8, 0x55}}, 2);
  xapi::PostNotification(pd::kNotifyPartyMembers, 0);
  Frames(1);
  EXPECT_EQ(GetProfilePartyMemberCount(gProfileManager), 1);
  // Once the own record is found outside a session, the answer is a flat 1. Counting the other
  // member would have given 1 - 2 + 1 = 0.
  EXPECT_EQ(GetProfilePartySessionMemberCount(gProfileManager), 1);

  // No party: the list is cleared.
  xapi::InstallPartyFunctions({}, 0, pd::kPartyListNoParty);
  // The system interface notice makes the handler read the party again too, not just the party
  // notice. The cleared list then counts as 0 - 2 + 1 = -1.
  xapi::PostNotification(pd::kNotifySystemUi, 0);
  Frames(1);
  EXPECT_EQ(GetProfilePartyMemberCount(gProfileManager), -1);
}

TEST_F(ProfileTest, PartyCountOverThirtyTwoMembersStaysInsideTheList) {
  ProfileHandler* h = BootAndSettle();
  ASSERT_NE(h, nullptr);
  std::vector<xapi::PartyMember> members;
  for (uint64_t i = 0; i < 40; ++i) members.push_back({0x1000 + i, 7, 8, 0x55});
  xapi::InstallPartyFunctions(members, 40);
  xapi::PostNotification(pd::kNotifyPartyMembers, 0);
  Frames(1);
  // This count comes from the system's count word, not from the records held, so it may pass 32:
  // nobody here is on Live, and 40 - 0 + 1 = 41.
  EXPECT_EQ(GetProfilePartyMemberCount(gProfileManager), 41);
  // No own record among them: no session to count.
  EXPECT_EQ(GetProfilePartySessionMemberCount(gProfileManager), 1);
  // Index 31 is the last record the list can hold. The eight members after it are not counted,
  // though they are in the session as well.
  members[31].xuid = 0x0009000000000001ull;
  xapi::InstallPartyFunctions(members, 40);
  xapi::PostNotification(pd::kNotifyPartyMembers, 0);
  Frames(1);
  EXPECT_EQ(GetProfilePartySessionMemberCount(gProfileManager), 33);  // 32 records + 1
}

// The system's count word at either end of its range: the party count keeps
// the nearest value it can hold instead of wrapping, and no record is read
// past the list.
TEST_F(ProfileTest, PartyCountAtTheEndsOfTheCountWordSaturates) {
  ProfileHandler* h = BootAndSettle();
  ASSERT_NE(h, nullptr);
  struct Case {
    int liveUsers;
    uint32_t countWord;
    int32_t members;
  };
  // The last row shows the plain sum without a limit: the word reads as -1, and -1 - 2 + 1 = -2.
  const Case cases[] = {
      {0, 0x7FFFFFFFu, INT32_MAX},      // + 1 would pass the top
      {0, 0x80000000u, INT32_MIN + 1},  // the word read as signed
      {2, 0x80000000u, INT32_MIN},      // - 2 + 1 would pass the bottom
      {2, 0xFFFFFFFFu, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.countWord);
    // The manager stays up across the rows, so both users are set every time to undo what the
    // previous row left.
    for (DWORD u = 0; u < 2; ++u)
      xapi::SetSigninState(
          u, int(u) < c.liveUsers ? eXUserSigninState_SignedInToLive : eXUserSigninState_SignedInLocally);
    Frames(3);
    ASSERT_EQ(h->liveCount, c.liveUsers);
    xapi::InstallPartyFunctions({{0x77, 7, 8, 0x55}}, c.countWord);
    xapi::PostNotification(pd::kNotifyPartyMembers, 0);
    Frames(1);
    EXPECT_EQ(GetProfilePartyMemberCount(gProfileManager), c.members);
    // No own record: no session members, less the Live users, plus one.
    EXPECT_EQ(GetProfilePartySessionMemberCount(gProfileManager), 1 - c.liveUsers);
  }
}

// The first list is taken up at once and the others queue behind it. Ids on the wire are the index
// plus one, so index 11 goes out as id 12.
TEST_F(ProfileTest, ThreeSubmissionsInOneFrameAreWrittenInOrder) {
  Boot();
  const int32_t a[] = {0, 1};
  const int32_t b[] = {11};
  const int32_t c[] = {5, 6, 7};
  xapi::QueueMessageCompletion({2, ERROR_SUCCESS});
  xapi::QueueMessageCompletion({1, ERROR_FUNCTION_FAILED});  // an error does not block
  xapi::QueueMessageCompletion({1, ERROR_SUCCESS});
  SubmitProfileAchievements(gProfileManager, 0, a, 2);
  SubmitProfileAchievements(gProfileManager, 1, b, 1);
  SubmitProfileAchievements(gProfileManager, 0, c, 3);
  Frames(30);
  const auto writes = SentWrites();
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0], (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}, {0, 2}}));
  EXPECT_EQ(writes[1], (std::vector<std::pair<uint32_t, uint32_t>>{{1, 12}}));
  EXPECT_EQ(writes[2], (std::vector<std::pair<uint32_t, uint32_t>>{{0, 6}, {0, 7}, {0, 8}}));
  EXPECT_EQ(gProfileManager->handler->achievements->state, AchievementWriter::kIdle);
}

// A refusal leaves the writer in kSend, which tries again on the next frame; only an accepted
// request moves it to kSending. An empty list is still sent, with a count of 0.
TEST_F(ProfileTest, RefusedWriteIsRetriedAndEmptyBatchStillWrites) {
  Boot();
  SubmitProfileAchievements(gProfileManager, 0, nullptr, 0);
  xapi::InjectError("XMsgStartIORequest", ERROR_FUNCTION_FAILED, 2);
  Frames(1);  // state 1 -> 3
  Frames(2);  // two refusals
  EXPECT_EQ(gProfileManager->handler->achievements->state, AchievementWriter::kSend);
  Frames(1);
  EXPECT_EQ(gProfileManager->handler->achievements->state, AchievementWriter::kSending);
  Frames(5);
  const auto writes = SentWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_TRUE(writes[0].empty());
}

// While the flag is 0 a submission leaves the writer idle with an empty queue, and ten frames
// later there is still no write.
TEST_F(ProfileTest, SubmissionsWaitForTheRecordStoreFlag) {
  Boot();
  SetKeyedRecordStoreFlag(0);
  const int32_t a[] = {3};
  SubmitProfileAchievements(gProfileManager, 0, a, 1);
  Frames(10);
  EXPECT_TRUE(SentWrites().empty());
  EXPECT_EQ(gProfileManager->handler->achievements->state, AchievementWriter::kIdle);
  EXPECT_EQ(gProfileManager->handler->achievements->queued, 0);
}

// Of 120 entries, 12 and -1 are outside the valid range 0 to 11 and are skipped. The other 118
// split into batches of 50, 50 and 18; repeated indices are kept, not merged.
TEST_F(ProfileTest, OverlongListsSplitBadIndicesSkipAndFullQueueDrops) {
  Boot();
  AchievementWriter* w = gProfileManager->handler->achievements;
  std::vector<int32_t> many(120, 4);
  many[3] = 12;  // no such achievement
  many[4] = -1;
  SubmitProfileAchievements(gProfileManager, 0, many.data(), int32_t(many.size()));
  // An idle writer takes the first batch into `active` during the submission itself, before any
  // frame.
  EXPECT_EQ(w->active.Count(), 50u);
  EXPECT_EQ(w->queued, 2);
  EXPECT_EQ(w->queue[0].Count(), 50u);
  EXPECT_EQ(w->queue[1].Count(), 18u);
  const int32_t one[] = {0};
  for (int i = 0; i < 40; ++i) SubmitProfileAchievements(gProfileManager, 0, one, 1);
  // Two places were already taken, so the queue fills up before the 40 submissions are through,
  // and the rest are dropped without an error.
  EXPECT_EQ(w->queued, int32_t(pd::kBatchQueue));
  Frames(400);
  // The active batch plus a full queue.
  EXPECT_EQ(SentWrites().size(), 1u + pd::kBatchQueue);
}

TEST_F(ProfileTest, DestroyWhileWritingCancelsTheWrite) {
  Boot();
  // A completion this far off keeps the request pending for the whole test.
  xapi::QueueMessageCompletion({100, ERROR_SUCCESS});
  const int32_t a[] = {1};
  SubmitProfileAchievements(gProfileManager, 0, a, 1);
  Frames(3);
  ASSERT_EQ(xapi::PendingMessageRequestCount(), 1u);
  DestroyProfileManager();
  EXPECT_EQ(xapi::PendingMessageRequestCount(), 0u);
  // Polls well past the 100 scripted above: a request that had not been withdrawn would complete
  // here, into a writer that has been freed.
  for (int i = 0; i < 200; ++i) xapi::PollMessageRequests();  // nothing left to write into
}

// Needs no manager. The active user word goes to the system as it stands, so with no active user
// the system's own error comes back.
TEST_F(ProfileTest, ActiveProfileNamePassesTheIndexUnchecked) {
  char name[16] = {};
  EXPECT_EQ(GetActiveProfileName(name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Player1");
  GetGameRoot()->head.words[RootHeadWord::kActiveUser] = 0xFFFFFFFFu;
  EXPECT_EQ(GetActiveProfileName(name), ERROR_NO_SUCH_USER);
}

// Without a listener no sign-in is ever learned, yet frames still drive the achievement writer: a
// write doesn't wait for the sign-in masks.
TEST_F(ProfileTest, ListenerCreationFailureLeavesTheRestRunning) {
  xapi::InjectError("XamNotifyCreateListener", ERROR_NOT_ENOUGH_MEMORY);
  ProfileHandler* h = Boot();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->listener, nullptr);
  const int32_t a[] = {1};
  SubmitProfileAchievements(gProfileManager, 0, a, 1);
  Frames(6);
  EXPECT_EQ(SentWrites().size(), 1u);
}

}  // namespace
