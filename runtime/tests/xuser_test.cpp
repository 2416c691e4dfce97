/*
 * Checks that the XUser and XamUser calls answer from one table of users, and covers the
 * privileges, friends, screens, party calls and message requests that go with it. Tests change the
 * table through setters or flags, then compare return codes, outputs and the notices queued on the
 * fixture's listener. Reading that listener also polls the system screens, so draining it can
 * close one. The table and the flags belong to the whole process: the fixture resets the table,
 * and a test that sets a flag puts it back itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/cvar.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xui.h"

namespace {

namespace xapi = zorn::xapi;

class XUserTable : public ::testing::Test {
 protected:
  void SetUp() override {
    xapi::ResetConfigForTests();
    xapi::ResetSystemUiForTests();
    xapi::ResetMiscForTests();
    xapi::ClearInjectedErrors();
    listener_ = XamNotifyCreateListener(XNOTIFY_SYSTEM | XNOTIFY_PARTY);
    DWORD id = 0;
    uintptr_t param = 0;
    // A new listener already holds a sign-in notice. It is taken out here because the tests count
    // what Drain returns and would find one too many.
    XNotifyGetNext(listener_, XN_SYS_SIGNINCHANGED, &id, &param);  // the start notice
  }
  void TearDown() override {
    CloseHandle(listener_);
    xapi::ClearInjectedErrors();
    xapi::ResetMiscForTests();
    xapi::ResetSystemUiForTests();
    xapi::ResetConfigForTests();
  }
  // Every notification waiting, in order.
  std::vector<std::pair<DWORD, uintptr_t>> Drain() {
    // Id 0 asks for the next notice of whatever kind. The read that finds nothing and ends the
    // loop is a poll too, so draining n notices polls the screens n + 1 times.
    std::vector<std::pair<DWORD, uintptr_t>> out;
    DWORD id = 0;
    uintptr_t param = 0;
    while (XNotifyGetNext(listener_, 0, &id, &param)) out.emplace_back(id, param);
    return out;
  }
  HANDLE listener_ = nullptr;
};

TEST_F(XUserTable, SignInChangesQueueTheSignInNotificationOnce) {
  // User 1 starts signed out, so the first call is a change and queues a notice; the second sets
  // the same state and must queue none.
  xapi::SetSigninState(1, eXUserSigninState_SignedInToLive);
  xapi::SetSigninState(1, eXUserSigninState_SignedInToLive);  // no change
  const auto got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, XN_SYS_SIGNINCHANGED);
}

TEST_F(XUserTable, BothCallSetsReadOneTable) {
  xapi::SetUserXuid(1, 0x0009000000000777ull);
  xapi::SetUserName(1, "Second");
  xapi::SetSigninState(1, eXUserSigninState_SignedInLocally);
  uint64_t a = 0, b = 0;
  EXPECT_EQ(XUserGetXUID(1, &a), ERROR_SUCCESS);
  EXPECT_EQ(XamUserGetXUID(1, 7, &b), ERROR_SUCCESS);
  EXPECT_EQ(a, b);
  XUSER_SIGNIN_INFO info;
  EXPECT_EQ(XamUserGetSigninInfo(1, 2, &info), ERROR_SUCCESS);
  EXPECT_EQ(info.xuid, 0x0009000000000777ull);
  EXPECT_STREQ(info.szUserName, "Second");
  char name[16];
  EXPECT_EQ(XamUserGetName(1, name, sizeof(name)), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Second");
  // An index past the table, such as 4 or 0xFFFFFFFF, is no user at all. Index 2 below is a user,
  // but not signed in, and gets a different error.
  EXPECT_EQ(XamUserGetName(4, name, sizeof(name)), ERROR_NO_SUCH_USER);
  EXPECT_EQ(XamUserGetName(0xFFFFFFFFu, name, sizeof(name)), ERROR_NO_SUCH_USER);
  EXPECT_EQ(XamUserGetSigninInfo(2, 2, &info), ERROR_NOT_LOGGED_ON);
  // An error armed under either name fails the call of both sets once.
  xapi::InjectError("XamUserGetXUID", ERROR_FUNCTION_FAILED);
  // The error was armed under the other set's name; this call uses it up, so the next one
  // succeeds.
  EXPECT_EQ(XUserGetXUID(1, &a), ERROR_FUNCTION_FAILED);
  EXPECT_EQ(XUserGetXUID(1, &a), ERROR_SUCCESS);
}

TEST_F(XUserTable, PrivilegesForOneUserOrEverySignedInUser) {
  // -1 is neither TRUE nor FALSE, so the first check fails if the call leaves the answer
  // unwritten.
  BOOL answer = -1;
  // A profile signed in locally only holds none of the online account's
  // privileges, alone or among every signed-in user.
  xapi::SetSigninState(2, eXUserSigninState_SignedInToLive);
  EXPECT_EQ(XUserCheckPrivilege(0, XPRIVILEGE_MULTIPLAYER_SESSIONS, &answer), ERROR_SUCCESS);
  EXPECT_EQ(answer, FALSE);
  // 255 asks about every signed-in user together. User 2 holds the privilege, but user 0 is signed
  // in locally only, so the answer is FALSE.
  EXPECT_EQ(XUserCheckPrivilege(255, XPRIVILEGE_COMMUNICATIONS, &answer), ERROR_SUCCESS);
  EXPECT_EQ(answer, FALSE);
  xapi::SetSigninState(0, eXUserSigninState_SignedInToLive);
  EXPECT_EQ(XamUserCheckPrivilege(255, XPRIVILEGE_COMMUNICATIONS, &answer), ERROR_SUCCESS);
  EXPECT_EQ(answer, TRUE);
  // Denying user 2 turns the joint answer to FALSE, while user 0 asked alone still holds the
  // privilege.
  xapi::SetUserPrivilege(2, XPRIVILEGE_COMMUNICATIONS, false);
  EXPECT_EQ(XUserCheckPrivilege(255, XPRIVILEGE_COMMUNICATIONS, &answer), ERROR_SUCCESS);
  EXPECT_EQ(answer, FALSE);
  EXPECT_EQ(XUserCheckPrivilege(0, XPRIVILEGE_COMMUNICATIONS, &answer), ERROR_SUCCESS);
  EXPECT_EQ(answer, TRUE);
  EXPECT_EQ(XUserCheckPrivilege(3, XPRIVILEGE_COMMUNICATIONS, &answer), ERROR_NOT_LOGGED_ON);
  xapi::SetSigninState(0, eXUserSigninState_NotSignedIn);
  xapi::SetSigninState(2, eXUserSigninState_NotSignedIn);
  // With nobody signed in the joint question is an error, not a TRUE for want of anyone who lacks
  // the privilege.
  EXPECT_EQ(XUserCheckPrivilege(255, XPRIVILEGE_COMMUNICATIONS, &answer), ERROR_NOT_LOGGED_ON);
}

// The flag's privileges are denied to user 0's online account alone; the
// others stay held. A list that is not privilege numbers (an entry that is
// none, an empty one, one past 255) is refused and the list before stays.
TEST_F(XUserTable, TheDeniedPrivilegesFlagDeniesThemToUserZero) {
  struct Case {
    const char* list;
    BOOL multiplayer;
    BOOL content;
  };
  // 254 takes away the multiplayer privilege and 247 the user content one. The empty list is valid
  // and denies nothing.
  const Case cases[] = {
      {"", TRUE, TRUE},
      {"254", FALSE, TRUE},
      {"247,254", FALSE, FALSE},
  };
  xapi::SetSigninState(0, eXUserSigninState_SignedInToLive);
  xapi::SetSigninState(1, eXUserSigninState_SignedInToLive);
  // A valid list goes in first, so that each refused one has a value it must leave in place.
  ASSERT_TRUE(zorn::cvar::SetFlagByName("online_denied_privileges", "254"));
  // One bad entry refuses the whole list: "x,254," does contain 254, and "254," fails for the
  // empty entry after its comma.
  for (const char* refused : {"x,254,", "2540", "254,", ",", "abc,,-1", "256"}) {
    EXPECT_FALSE(zorn::cvar::SetFlagByName("online_denied_privileges", refused)) << refused;
    EXPECT_EQ(zorn::cvar::GetFlagValue("online_denied_privileges"), "254") << refused;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("list \"") + c.list + "\"");
    ASSERT_TRUE(zorn::cvar::SetFlagByName("online_denied_privileges", c.list));
    BOOL answer = -1;
    ASSERT_EQ(XamUserCheckPrivilege(0, XPRIVILEGE_MULTIPLAYER_SESSIONS, &answer), ERROR_SUCCESS);
    EXPECT_EQ(answer, c.multiplayer);
    ASSERT_EQ(XamUserCheckPrivilege(0, XPRIVILEGE_USER_CREATED_CONTENT, &answer), ERROR_SUCCESS);
    EXPECT_EQ(answer, c.content);
    // User 1 is online as well and keeps the privilege in each case, so the list reaches user 0
    // alone.
    ASSERT_EQ(XamUserCheckPrivilege(1, XPRIVILEGE_MULTIPLAYER_SESSIONS, &answer), ERROR_SUCCESS);
    EXPECT_EQ(answer, TRUE);
    // Every signed-in user together holds what user 0 is denied only when
    // nobody is denied it.
    ASSERT_EQ(XamUserCheckPrivilege(255, XPRIVILEGE_MULTIPLAYER_SESSIONS, &answer), ERROR_SUCCESS);
    EXPECT_EQ(answer, c.multiplayer);
  }
  // The fixture's reset goes back to what the flags say and does not clear them, so the list has
  // to be emptied here.
  ASSERT_TRUE(zorn::cvar::SetFlagByName("online_denied_privileges", ""));
}

TEST_F(XUserTable, FriendsAreAskedOfTheUsersList) {
  xapi::SetUserFriends(0, {0x10, 0x11});
  const uint64_t both[] = {0x10, 0x11};
  // 0x10 is a friend and 0x99 is not. One stranger is enough to make the answer FALSE.
  const uint64_t stranger[] = {0x10, 0x99};
  BOOL answer = 0;
  OVERLAPPED done{};
  // Unlike a profile read, this call returns ERROR_SUCCESS even with an overlapped, which is
  // complete by then.
  EXPECT_EQ(XamUserAreUsersFriends(0, both, 2, &answer, &done), ERROR_SUCCESS);
  EXPECT_EQ(answer, TRUE);
  EXPECT_EQ(done.Internal, ERROR_SUCCESS);
  EXPECT_EQ(XUserAreUsersFriends(0, stranger, 2, &answer, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(answer, FALSE);
}

TEST_F(XUserTable, SystemScreensRecordAndAnnounceThemselves) {
  // The first Drain spends two of the three polls: one read returns the opening notice and one
  // finds nothing. The first read of the second Drain is the third poll, which closes the screen
  // and returns the 0.
  xapi::SetSystemScreenPolls(3);  // each XNotifyGetNext is one poll
  EXPECT_EQ(XamShowGamerCardUIForXUID(0, 0x55, 0), ERROR_SUCCESS);
  xapi::InjectError("XamShowFriendsUI", ERROR_SYSTEM_UI_BUSY);
  EXPECT_EQ(XamShowFriendsUI(0), ERROR_SYSTEM_UI_BUSY);
  auto got = Drain();  // one poll
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], std::make_pair(XN_SYS_UI, uintptr_t{1}));
  got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], std::make_pair(XN_SYS_UI, uintptr_t{0}));
  const auto screens = xapi::RecordedSystemScreens();
  // The refused friends screen leaves neither a record nor a notice; the one record is the gamer
  // card's.
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0].xuid, 0x55u);
}

TEST_F(XUserTable, LiveSignInScreenSignsTheScriptedUserInToLive) {
  // One poll, then user 2 signs in. Drain's first read is that poll, so the opening, the closing
  // and the sign-in change arrive in one drain, in that order.
  xapi::SetSigninScript({1, 2});
  EXPECT_EQ(XamShowSigninUI(1, XSSUI_FLAGS_SHOWONLYONLINEENABLED), ERROR_SUCCESS);
  const auto got = Drain();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1], std::make_pair(XN_SYS_UI, uintptr_t{0}));
  EXPECT_EQ(got[2].first, XN_SYS_SIGNINCHANGED);
  // The flag passed to the screen decides the state: here the scripted user ends up signed in to
  // the online service, not just locally.
  EXPECT_EQ(XamUserGetSigninState(2), eXUserSigninState_SignedInToLive);
}

// User 0 is signed in to the online service when the identity flags give it
// an online id or name, and signed in locally only without them; the other
// users keep their own states. A state the shell or a test sets wins over
// the flags, and the table's reset goes back to the flags' answer.
TEST_F(XUserTable, TheIdentityFlagsSignUserZeroInToTheOnlineService) {
  struct Case {
    const char* xuid;
    const char* name;
    DWORD state;
  };
  // An id of "0" and an empty name count as not given. Either one alone is enough to sign user 0
  // in online.
  const Case cases[] = {
      {"0", "", eXUserSigninState_SignedInLocally},
      {"0x0009000000000101", "", eXUserSigninState_SignedInToLive},
      {"0", "Alice", eXUserSigninState_SignedInToLive},
      {"0x0009000000000101", "Alice", eXUserSigninState_SignedInToLive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("xuid ") + c.xuid + ", name \"" + c.name + "\"");
    ASSERT_TRUE(zorn::cvar::SetFlagByName("online_xuid", c.xuid));
    ASSERT_TRUE(zorn::cvar::SetFlagByName("online_name", c.name));
    xapi::ResetConfigForTests();
    EXPECT_EQ(XUserGetSigninState(0), c.state);
    EXPECT_EQ(XamUserGetSigninState(0), c.state);
    EXPECT_EQ(XUserGetSigninState(1), eXUserSigninState_NotSignedIn);
    XUSER_SIGNIN_INFO info;
    ASSERT_EQ(XUserGetSigninInfo(0, 0, &info), ERROR_SUCCESS);
    EXPECT_EQ(info.UserSigninState, c.state);
    // The state set by hand is kept, flags or not.
    xapi::SetSigninStateSilently(0, eXUserSigninState_SignedInLocally);
    // The silent setter and the one that queues a notice both win over the flags. The reset then
    // drops the set state, and the flags answer again.
    EXPECT_EQ(XUserGetSigninState(0), eXUserSigninState_SignedInLocally);
    xapi::SetSigninState(0, eXUserSigninState_NotSignedIn);
    EXPECT_EQ(XUserGetSigninState(0), eXUserSigninState_NotSignedIn);
    xapi::ResetConfigForTests();
    EXPECT_EQ(XUserGetSigninState(0), c.state);
  }
  ASSERT_TRUE(zorn::cvar::SetFlagByName("online_xuid", "0"));
  ASSERT_TRUE(zorn::cvar::SetFlagByName("online_name", ""));
}

// Setting user 0's state to the one the flags already give queues nothing;
// a real change queues the notice.
TEST_F(XUserTable, SettingTheStateTheFlagsGiveQueuesNoSignInNotice) {
  ASSERT_TRUE(zorn::cvar::SetFlagByName("online_name", "Alice"));
  // The flag already gives this state without a reset in between, so setting it is no change,
  // although nobody had set it by hand.
  xapi::SetSigninState(0, eXUserSigninState_SignedInToLive);
  EXPECT_TRUE(Drain().empty());
  xapi::SetSigninState(0, eXUserSigninState_SignedInLocally);
  const auto got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, XN_SYS_SIGNINCHANGED);
  ASSERT_TRUE(zorn::cvar::SetFlagByName("online_name", ""));
}

TEST_F(XUserTable, PartyFunctionsAbsentUntilInstalledAndTheListIsBigEndian) {
  uint8_t list[xapi::kPartyListBytes];
  // Until the functions are installed, each call answers with its own value for a missing entry.
  EXPECT_EQ(XamPartyGetUserList(1, list), xapi::kPartyListMissing);
  EXPECT_EQ(XamPartyCall773(0), xapi::kPartyEntryMissing);
  std::vector<xapi::PartyMember> members(33, xapi::PartyMember{0x0102030405060708ull, 0xA1B2C3D4, 8, 0x11});
  xapi::InstallPartyFunctions(members, 33);
  // Filling the list with 0xEE keeps leftover zeros or old bytes from passing for written ones.
  std::memset(list, 0xEE, sizeof(list));
  EXPECT_EQ(XamPartyGetUserList(1, list), ERROR_SUCCESS);
  EXPECT_EQ(list[3], 33);  // the count as reported, records only as room allows
  const uint8_t* r = list + xapi::kPartyListHeaderBytes;
  // The id 0x0102030405060708 must lie with its highest byte first, so byte 0 is 01 and byte 7 is
  // 08. For the same reason the small flags value 8 is found in the last of its four bytes.
  EXPECT_EQ(r[0], 0x01);
  EXPECT_EQ(r[7], 0x08);
  EXPECT_EQ(r[xapi::kPartyMemberTitleId], 0xA1);
  EXPECT_EQ(r[xapi::kPartyMemberFlags + 3], 8);
  // The second argument, 3, is the one recorded as the user index.
  EXPECT_EQ(XamPartyCall2816(1, 3, 0, 0), ERROR_SUCCESS);
  ASSERT_EQ(xapi::RecordedPartyCalls().size(), 1u);
  EXPECT_EQ(xapi::RecordedPartyCalls()[0].userIndex, 3u);
}

TEST_F(XUserTable, AchievementWritesCompleteAfterPollsAndCancelWritesNothing) {
  // Two pairs of 32-bit numbers, high byte first, eight bytes a pair: 1 with 5, and 1 with 6.
  uint8_t pairs[16] = {0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 6};
  const uint32_t handle = xapi::RegisterMessageBlock(pairs, sizeof(pairs));
  // The request holds the number of pairs, then the handle of the block with the pairs, both high
  // byte first. The pairs themselves are reached only through the handle.
  uint8_t block[8] = {
      0, 0, 0, 2, uint8_t(handle >> 24), uint8_t(handle >> 16), uint8_t(handle >> 8), uint8_t(handle)};
  OVERLAPPED ov{};
  // The next request completes on its second poll, and with a failure, so both the delay and the
  // passing on of the error are checked.
  xapi::QueueMessageCompletion({2, ERROR_FUNCTION_FAILED});
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgAchievementWrite, &ov, block, 8), ERROR_IO_PENDING);
  DWORD n = 0;
  EXPECT_EQ(XGetOverlappedResult(&ov, &n, FALSE), ERROR_IO_INCOMPLETE);
  xapi::PollMessageRequests();
  EXPECT_EQ(XGetOverlappedResult(&ov, &n, FALSE), ERROR_IO_INCOMPLETE);
  xapi::PollMessageRequests();
  EXPECT_EQ(XGetOverlappedResult(&ov, &n, FALSE), ERROR_FUNCTION_FAILED);
  const auto messages = xapi::RecordedMessages();
  ASSERT_EQ(messages.size(), 1u);
  // The record holds the 16 bytes the handle refers to, not just the 8 bytes of the request.
  EXPECT_EQ(messages[0].referenced, std::vector<uint8_t>(pairs, pairs + 16));

  // More pairs than the handle covers, or an unknown handle: refused.
  block[3] = 3;
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgAchievementWrite, &ov, block, 8), ERROR_FUNCTION_FAILED);
  // The count is valid again, so the refusal below can come only from the released handle.
  block[3] = 2;
  xapi::ReleaseMessageBlock(handle);
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgAchievementWrite, &ov, block, 8), ERROR_FUNCTION_FAILED);

  const uint32_t again = xapi::RegisterMessageBlock(pairs, sizeof(pairs));
  // The new registration has its own handle, so the request's last four bytes are written again
  // before it is sent.
  block[4] = uint8_t(again >> 24);
  block[5] = uint8_t(again >> 16);
  block[6] = uint8_t(again >> 8);
  block[7] = uint8_t(again);
  OVERLAPPED cancelled{};
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgAchievementWrite, &cancelled, block, 8), ERROR_IO_PENDING);
  EXPECT_EQ(XMsgCancelIORequest(&cancelled, TRUE), ERROR_SUCCESS);
  // After a cancel the overlapped is the caller's again. The marker would be overwritten if the
  // poll still completed the request.
  cancelled.Internal = 0x1234;  // whatever the caller leaves there stays
  xapi::PollMessageRequests();
  EXPECT_EQ(cancelled.Internal, 0x1234u);
  EXPECT_EQ(xapi::PendingMessageRequestCount(), 0u);
  xapi::ReleaseMessageBlock(again);
}

TEST_F(XUserTable, UserContextIsSynchronousAndCanBeRefused) {
  uint8_t block[24] = {};
  // This message needs no overlapped: its result is the return value, and so is the armed error
  // below.
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgUserContext, nullptr, block, 24), ERROR_SUCCESS);
  xapi::InjectError("XMsgStartIORequest", ERROR_FUNCTION_FAILED);
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgUserContext, nullptr, block, 24), ERROR_FUNCTION_FAILED);
}

}  // namespace
