// Invites between this console and another over a broker in the same
// process: this console's invite goes to the named player's console; the
// other console's invite comes to this one as the console's own question,
// and an accepted one names its session in the platform's accepted record.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "runtime/broker/broker_server.h"
#include "runtime/broker/tests/broker_test_client.h"
#include "runtime/cvar.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xonline.h"
#include "runtime/xapi/xsession_broker.h"
#include "runtime/xapi/xstring_verify.h"
#include "runtime/xapi/xui.h"
#include "runtime/xapi/xvoice.h"

// Named: the unity build puts this file beside the client test's.
namespace broker_invite_test {

constexpr uint64_t kAlice = 0x0009000000000101ull, kBob = 0x0009000000000202ull;

// Waits (bounded, long enough for a loaded machine) until the record is no
// longer pending; its status.
DWORD Wait(const OVERLAPPED& o) {
  for (int i = 0; i < 7500; ++i) {
    const DWORD s = __atomic_load_n(&o.Internal, __ATOMIC_ACQUIRE);
    if (s != ERROR_IO_PENDING) return s;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return ERROR_IO_PENDING;
}

class BrokerInviteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start(0, true));
    FLAGS_broker_storage_() = "127.0.0.1:" + std::to_string(server_.Port());
    zorn::xapi::ResetBrokerClientForTests();
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::ResetSystemUiForTests();
  }
  void TearDown() override {
    zorn::xapi::ResetBrokerClientForTests();
    FLAGS_broker_storage_() = "";
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::ResetSystemUiForTests();
  }
  // This console's create of a session it hosts (handle 7); the identity
  // the service wrote.
  DWORD Host(uint8_t identity[60]) {
    const uint32_t info = zorn::xapi::RegisterMessageBlock(identity, 60);
    uint8_t nonce[8] = {};
    const uint32_t nonceBlock = zorn::xapi::RegisterMessageBlock(nonce, 8);
    uint8_t block[28 + 60] = {};
    StoreBE32(block, 7);
    StoreBE32(block + 4, 1);   // hosted
    StoreBE32(block + 12, 2);  // public slots
    StoreBE32(block + 16, 1);
    StoreBE32(block + 20, info);
    StoreBE32(block + 24, nonceBlock);
    OVERLAPPED o{};
    EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, 0xB0010, &o, block, sizeof block), DWORD(ERROR_IO_PENDING));
    const DWORD status = Wait(o);
    zorn::xapi::ReleaseMessageBlock(info);
    zorn::xapi::ReleaseMessageBlock(nonceBlock);
    return status;
  }
  broker::BrokerServer server_;
};

// Alice's console's hello and its session of two slots with her in one: its id.
broker::Bytes AliceHosts(broker_test::Client* alice) {
  EXPECT_EQ(alice->Hello(kAlice, "Alice", 2), 0u);
  broker::Bytes created;
  EXPECT_EQ(
      alice->Status(broker::kOpCreate, broker_test::Words({broker::kSessionFlagHost, 2, 0, 0}), &created),
      0u);
  created.resize(8);
  return created;
}

// This console's invite through the user service: `players` asked into the
// session it created last, with the text "JOIN".
DWORD Invite(std::initializer_list<uint64_t> players) {
  uint8_t text[8] = {};
  for (int i = 0; i < 4; ++i) StoreBE16(text + 2 * i, uint16_t("JOIN"[i]));
  const uint32_t handle = zorn::xapi::RegisterMessageBlock(text, sizeof text);
  std::vector<uint8_t> block(16 + players.size() * 8);
  StoreBE32(block.data() + 4, uint32_t(players.size()));
  StoreBE32(block.data() + 8, handle);
  StoreBE32(block.data() + 12, 4);
  size_t at = 16;
  for (uint64_t p : players) StoreBE64(block.data() + (at += 8) - 8, p);
  OVERLAPPED o{};
  const DWORD at0 =
      XMsgStartIORequest(kXmsgStringApp, kXmsgInviteSend, &o, block.data(), DWORD(block.size()));
  const DWORD status = at0 == ERROR_IO_PENDING ? Wait(o) : at0;
  zorn::xapi::ReleaseMessageBlock(handle);
  return status;
}

// Invites between this console and another: this console, once it hosts a
// session, invites a player the broker knows, whose console takes the
// invite with the session's id and the text (one never registered is
// refused; without a session nothing is sent). The other console's invite
// to this console's player comes to it as the console's own question:
// accepted, the accepted record of user 0 names this user and the session,
// and the online listeners hear of it; declined, nothing follows.
TEST_F(BrokerInviteTest, InvitesGoToTheNamedPlayersConsoleAndAnAcceptedOneNamesTheSession) {
  broker_test::Client bob(server_.Port());
  ASSERT_EQ(bob.Hello(kBob, "Bob", 3), 0u);
  EXPECT_EQ(Invite({kBob}), 0x80155206u);  // no session yet
  uint8_t identity[60] = {};
  ASSERT_EQ(Host(identity), 0u);
  EXPECT_EQ(Invite({0x0009000000000099ull}), broker::kBrokerUnknownPlayer);
  ASSERT_EQ(Invite({kBob}), 0u);
  broker::Bytes invites;
  ASSERT_EQ(bob.Status(broker::kOpInvites, {}, &invites), 0u);
  ASSERT_EQ(LoadBE32(invites.data()), 1u);
  const size_t name = invites[4 + 8];
  EXPECT_EQ(std::memcmp(invites.data() + 4 + 8 + 1 + name, identity, 8), 0);
  EXPECT_EQ(std::string(invites.begin() + 4 + 8 + 1 + name + 8 + 1, invites.end()), "JOIN");

  uint64_t own = 0;
  ASSERT_EQ(XUserGetXUID(0, &own), 0u);
  HANDLE listener = XNotifyCreateListener(XNOTIFY_LIVE);
  broker_test::Client alice(server_.Port());
  const broker::Bytes session = AliceHosts(&alice);
  for (const int button : {1, 0}) {
    SCOPED_TRACE(button == 0 ? "accepted" : "declined");
    broker::Bytes body = session;
    broker::PutU32(&body, 1);
    broker::PutU64(&body, own);
    broker::PutU8(&body, 0);
    ASSERT_EQ(alice.Status(broker::kOpInviteSend, body), 0u);
    // The console asks the broker by the system interface's clock.
    std::optional<zorn::xapi::MessageBoxView> box;
    for (int i = 0; i < 1500 && !box; ++i) {
      XNotifyGetNext(listener, 0, nullptr, nullptr);
      box = zorn::xapi::PlayersMessageBox();
      if (!box) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "GAME INVITE");
    EXPECT_EQ(box->text, "Alice INVITES YOU TO A GAME.");
    ASSERT_TRUE(zorn::xapi::ChooseMessageBoxButton(box->serial, button));
    DWORD id = 0;
    uintptr_t param = 7;
    bool heard = false;
    for (int i = 0; i < 5 && !heard; ++i)
      heard = XNotifyGetNext(listener, XN_LIVE_INVITE_ACCEPTED, &id, &param);
    DWORD user = 0;
    std::vector<uint8_t> record(kAcceptedRecordBytes);
    const DWORD taken = XMsgInProcessCall(kXmsgAcceptedRecordApp, kXmsgAcceptedRecord, &user, record.data());
    if (button != 0) {
      EXPECT_FALSE(heard);
      EXPECT_EQ(taken, DWORD(ERROR_NOT_FOUND));
      continue;
    }
    ASSERT_TRUE(heard);
    EXPECT_EQ(param, 0u);
    ASSERT_EQ(taken, 0u);
    EXPECT_EQ(LoadBE64(record.data()), own);
    EXPECT_EQ(std::memcmp(record.data() + kAcceptedRecordSessionAt, session.data(), 8), 0);
  }
  CloseHandle(listener);
}

// The console's friends page while it hosts a session invites: a friend
// of the console's own list (the online_friends flag) picked there is
// invited to this console's session, and that friend's console takes the
// invite; without a session the page invites nobody.
TEST_F(BrokerInviteTest, AFriendPickedOnTheFriendsPageIsInvitedToTheHostedSession) {
  FLAGS_online_friends_storage_() = "0x0009000000000202:Bob,junk,0x0009000000000303";
  zorn::xapi::SetFriendEntries(0, {});
  broker_test::Client bob(server_.Port());
  ASSERT_EQ(bob.Hello(kBob, "Bob", 3), 0u);
  const std::vector<zorn::xapi::FriendEntry> friends = zorn::xapi::FriendEntries(0);
  ASSERT_EQ(friends.size(), 2u);
  EXPECT_EQ(friends[0].id, kBob);
  EXPECT_EQ(friends[0].name, "Bob");
  EXPECT_EQ(friends[1].id, 0x0009000000000303ull);
  // No session yet: the plain page, no question.
  ASSERT_EQ(XamShowFriendsUI(0), 0u);
  EXPECT_FALSE(zorn::xapi::PlayersMessageBox());
  zorn::xapi::ResetSystemUiForTests();
  uint8_t identity[60] = {};
  ASSERT_EQ(Host(identity), 0u);
  ASSERT_EQ(XamShowFriendsUI(0), 0u);
  const std::optional<zorn::xapi::MessageBoxView> box = zorn::xapi::PlayersMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->title, "FRIENDS");
  ASSERT_EQ(box->buttons.size(), 2u);
  EXPECT_EQ(box->buttons[0], "Bob");
  EXPECT_EQ(box->buttons[1], "0009000000000303");  // a friend without a name
  ASSERT_TRUE(zorn::xapi::ChooseMessageBoxButton(box->serial, 0));
  zorn::xapi::PollSystemUi();
  broker::Bytes invites;
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(bob.Status(broker::kOpInvites, {}, &invites), 0u);
    if (LoadBE32(invites.data()) != 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(LoadBE32(invites.data()), 1u);
  uint64_t own = 0;
  ASSERT_EQ(XUserGetXUID(0, &own), 0u);
  EXPECT_EQ(LoadBE64(invites.data() + 4), own);  // from this console's player
  const size_t name = invites[4 + 8];
  EXPECT_EQ(std::memcmp(invites.data() + 4 + 8 + 1 + name, identity, 8), 0);
  FLAGS_online_friends_storage_() = "";
  zorn::xapi::SetFriendEntries(0, {});
}

// The friends flag takes ID:NAME pairs only; any other value is refused
// and the flag keeps what it had.
TEST(BrokerInviteFlagTest, TheFriendsFlagTakesIdAndNamePairsOnly) {
  ASSERT_TRUE(zorn::cvar::SetFlagByName("online_friends", "0x0009000000000202:Bob,3:Carol"));
  for (const char* refused : {"0x0009000000000202", "0:Zero", ":Bob", "5:", "x5:Bob", "0x1:Bob,",
                              "7:SIXTEEN_BYTES_XX", "99999999999999999999:Big", "0x10000000000000000:Big"}) {
    EXPECT_FALSE(zorn::cvar::SetFlagByName("online_friends", refused)) << refused;
    EXPECT_EQ(zorn::cvar::GetFlagValue("online_friends"), "0x0009000000000202:Bob,3:Carol") << refused;
  }
  ASSERT_TRUE(zorn::cvar::SetFlagByName("online_friends", ""));
}

}  // namespace broker_invite_test
