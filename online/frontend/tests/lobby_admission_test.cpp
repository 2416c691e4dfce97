// A member's admission as the profile manager and the friend test decide
// it, what the screens read of a member, what a Join tells the host about
// the local player, and the layer's watch over the active user's sign-in.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "online/frontend/lobby_wire.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/profile_checks.h"
#include "online/online_user_records.h"

namespace {

namespace lw = lobby_wire;

// Scripts what a lobby asks about a member and checks what it makes of the answers. The profile
// manager's side is the global gAdmission, read by the installed checks; the library's side is a
// link that knows a friend by key and keeps the last request sent. The fixture resets the answers
// and installs the checks for each test, then removes them. The tests store hand-made member bytes
// and read them back, or send a Join and inspect its bytes; the last one drives the layer's
// sign-in watch through the same checks.
struct AdmissionAnswers {
  uint32_t present = 1;
  uint32_t checkA = 1;
  uint32_t checkB = 1;
  uint32_t permit = 0;
  uint32_t friendsOnly = 0;
};
AdmissionAnswers gAdmission;

// The lambdas capture nothing and read gAdmission when called, so a test can change an answer
// after the checks are installed.
const ProfileChecks kAdmissionChecks{
    [] { return gAdmission.present; },
    [](int32_t) { return gAdmission.checkA; },
    [](int32_t) { return gAdmission.checkB; },
    [](uint32_t) { return gAdmission.permit; },
    [](uint32_t) { return gAdmission.friendsOnly; },
};

class AdmissionLink : public LobbyLink {
 public:
  uint32_t SendSessionMessage(const SessionMessageRecord&) override { return 1; }
  uint32_t SendSessionReply(const SessionMessageRecord&) override { return 1; }
  // A Join goes out through this call. The bytes are copied so that the test can still read them
  // after SendJoin has returned.
  uint32_t SendSessionRequest(const SessionMessageRecord& m) override {
    lastId = m.id;
    lastBytes.assign(m.data, m.data + m.size);
    return 1;
  }
  uint32_t GetPeerKeysAnnouncedKey() override { return 0; }
  uint64_t GetUserIdForKey(uint32_t key) override { return 0x0009000000000000ull + key; }
  uint32_t IsHost() override { return 0; }
  void LocalUserName(char* name) override { std::memcpy(name, "Ilse", 5); }
  uint32_t DepartureNoticeName(uint32_t, char*) override { return 0; }
  uint32_t IsFriendOfLocalUser(uint32_t key) override { return key == friendKey ? 1 : 0; }
  uint32_t IsUserKnownToLibrary(uint32_t key) override { return key == knownKey ? 1 : 0; }
  // The two blocks start at different values: slot 0 runs from 0x10 to 0x23 and slot 1 from 0x20
  // to 0x33, so a first byte tells which slot filled a block.
  uint32_t LocalPlayerBlock(uint32_t slot, uint8_t* block) override {
    for (uint32_t i = 0; i < 20; ++i) block[i] = uint8_t(0x10 * (slot + 1) + i);
    return 1;
  }

  // No member in these tests has the key 0xFFFFFFFF, so nobody is a friend or known to the library
  // until a test sets a key.
  uint32_t friendKey = 0xFFFFFFFFu;
  uint32_t knownKey = 0xFFFFFFFFu;
  uint32_t lastId = 0;
  std::vector<uint8_t> lastBytes;
};

// The member words are stored high byte first whatever the machine's own order: 77 becomes 0, 0,
// 0, 77.
void PutBE32(uint8_t* at, uint32_t v) {
  at[0] = uint8_t(v >> 24);
  at[1] = uint8_t(v >> 16);
  at[2] = uint8_t(v >> 8);
  at[3] = uint8_t(v);
}

// A member descriptor by hand: key, slot word, name, permission words and
// the two blocks.
std::vector<uint8_t> MemberBytes(uint32_t key, uint32_t slot, uint32_t permit, uint32_t friendsOnly) {
  std::vector<uint8_t> m(lw::kMemberInfoBytes, 0);
  PutBE32(&m[0], key);
  PutBE32(&m[4], slot);
  // Eight bytes take in the terminator; the rest of the name field, up to byte 23, stays zero from
  // the vector's fill.
  std::memcpy(&m[8], "Piroska", 8);
  PutBE32(&m[24], permit);
  PutBE32(&m[28], friendsOnly);
  // The first block fills bytes 32 to 51 with 0xA0 to 0xB3, the second bytes 52 to 71 with 0xC0 to
  // 0xD3. The ranges do not overlap, so a reader that takes the wrong block shows up.
  for (uint32_t i = 0; i < 20; ++i) {
    m[32 + i] = uint8_t(0xA0 + i);
    m[52 + i] = uint8_t(0xC0 + i);
  }
  return m;
}

class LobbyAdmissionTest : public ::testing::Test {
 protected:
  LobbyAdmissionTest() : lobby_(&link_) {
    gAdmission = AdmissionAnswers{};
    InstallProfileChecks(&kAdmissionChecks);
  }
  ~LobbyAdmissionTest() override { InstallProfileChecks(nullptr); }
  // Declared before the lobby, which holds its address, so the link is built first and destroyed
  // last.
  AdmissionLink link_;
  OnlineLobby lobby_;
};

TEST_F(LobbyAdmissionTest, AdmissionTable) {
  struct Case {
    const char* name;
    uint32_t present, permitQuery, friendsQuery, permitWord, friendsWord;
    bool isFriend;
    uint32_t expected;
  };
  // A positive answer comes from the member's words, not from the query: permit word 5 gives 5.
  // With permit word 0 and friends word 1, a friend gets 1 and a stranger 0.
  const Case cases[] = {
      {"no profile manager", 0, 1, 1, 5, 1, true, 0},
      {"permitted: its word, not 1", 1, 1, 0, 5, 0, false, 5},
      {"permitted, friends-only friend", 1, 1, 0, 0, 1, true, 1},
      {"permitted, friends-only stranger", 1, 1, 0, 0, 1, false, 0},
      {"not permitted, not friends-only", 1, 0, 0, 5, 1, true, 0},
      {"friends-only query, stranger", 1, 0, 1, 5, 1, false, 0},
      {"friends-only query, friend", 1, 0, 1, 7, 0, true, 7},
      {"friends-only query, friend, no words", 1, 0, 1, 0, 0, true, 0},
  };
  for (const Case& c : cases) {
    gAdmission.present = c.present;
    gAdmission.permit = c.permitQuery;
    gAdmission.friendsOnly = c.friendsQuery;
    // 77 is the key stored in the member below, so the link calls that member a friend; the other
    // value matches nobody.
    link_.friendKey = c.isFriend ? 77 : 0xFFFFFFFFu;
    lobby_.StoreMemberInfo(1, MemberBytes(77, 1, c.permitWord, c.friendsWord).data());
    EXPECT_EQ(lobby_.IsUserPermitted(1), c.expected) << c.name;
    // Being present online needs the library to know the key as well: the same member gives the
    // admission answer while known and 0 once the key is cleared.
    link_.knownKey = 77;
    EXPECT_EQ(lobby_.IsUserPresentOnline(1), c.expected) << c.name;
    link_.knownKey = 0xFFFFFFFFu;
    EXPECT_EQ(lobby_.IsUserPresentOnline(1), 0u) << c.name;
  }
  EXPECT_EQ(lobby_.IsUserPermitted(0), 0u);  // below state 4
}

TEST_F(LobbyAdmissionTest, MemberInfoReachesTheScreensRecord) {
  OnlineRecord record;
  OnlineRecordCtor(&record);
  std::strcpy(record.name, "kept");
  EXPECT_EQ(lobby_.FillUserInfoFromTable(0, &record), 0u);  // no member yet
  EXPECT_STREQ(record.name, "kept");
  EXPECT_EQ(lobby_.FillUserInfoFromTable(0, nullptr), 0u);
  lobby_.StoreMemberInfo(0, MemberBytes(9, 0, 0, 0).data());
  // This differs from the 0x0009000000000009 the link would make from key 9, so the id check below
  // proves that the record takes memberIds.
  lobby_.memberIds[0] = 0x0009000000000042ull;
  ASSERT_EQ(lobby_.FillUserInfoFromTable(0, &record), 1u);
  uint8_t block[20];
  CopyBlockFromOnlineRecord(&record, block);
  EXPECT_EQ(block[0], 0xA0);
  EXPECT_EQ(block[19], 0xB3);
  EXPECT_STREQ(record.name, "Piroska");
  EXPECT_EQ(record.id, 0x0009000000000042ull);
  // The second reader puts the other block into the same record, so the first byte changes from
  // 0xA0 to 0xC0.
  ASSERT_EQ(lobby_.FillUserInfoFromTableB(0, &record), 1u);
  CopyBlockFromOnlineRecord(&record, block);
  EXPECT_EQ(block[0], 0xC0);
}

TEST_F(LobbyAdmissionTest, AJoinCarriesThePermissionWordsAndWithTheGateOpenTheBlocks) {
  gAdmission.permit = 3;
  gAdmission.friendsOnly = 1;
  ASSERT_EQ(lobby_.SendJoin(1), 1u);
  ASSERT_EQ(link_.lastId, lw::kJoin);
  ASSERT_EQ(link_.lastBytes.size(), lw::kMemberInfoBytes);
  EXPECT_EQ(std::vector<uint8_t>(link_.lastBytes.begin() + 24, link_.lastBytes.begin() + 32),
            (std::vector<uint8_t>{0, 0, 0, 3, 0, 0, 0, 1}));
  EXPECT_EQ(link_.lastBytes[32], 0);  // the gate (4) is closed: no blocks
  lobby_.identityGate = 1;
  ASSERT_EQ(lobby_.SendJoin(0), 1u);
  EXPECT_EQ(link_.lastBytes[32], 0x10);
  EXPECT_EQ(link_.lastBytes[51], 0x10 + 19);
  EXPECT_EQ(link_.lastBytes[52], 0x20);
  InstallProfileChecks(nullptr);  // no profile manager: the words stay 0
  // gAdmission still holds 3 and 1, so eight zero bytes show that the words come through the
  // installed checks.
  ASSERT_EQ(lobby_.SendJoin(0), 1u);
  EXPECT_EQ(std::vector<uint8_t>(link_.lastBytes.begin() + 24, link_.lastBytes.begin() + 32),
            std::vector<uint8_t>(8, 0));
}

TEST_F(LobbyAdmissionTest, TheSigninWatchFollowsTheProfileManager) {
  // The globals are put back at the end of the body, so the checks in between are EXPECTs: a
  // failing ASSERT would return early and leave gGameRoot pointing at a freed root.
  GameRoot* saved = gGameRoot;
  std::unique_ptr<GameRoot> owned(new GameRoot{});
  gGameRoot = owned.get();
  GameRoot* root = GetGameRoot();
  struct Step {
    uint32_t checkA, checkB, watch;
  };
  // Seen online, then lost: 0 -> 1 -> 2; a failed check A gives 2 at once.
  const Step steps[] = {{1, 0, 0}, {1, 1, 1}, {1, 1, 1}, {1, 0, 2}, {1, 1, 2}};
  OnlineLayer layer;
  root->head.words[RootHeadWord::kActiveUser] = 0xFFFFFFFFu;
  WatchActiveUserSignin(&layer);
  EXPECT_EQ(layer.userSeen, 0u);
  EXPECT_EQ(layer.signinWatch, 0u);
  root->head.words[RootHeadWord::kActiveUser] = 0;
  // One layer goes through all the steps, since each result depends on the one before: in the last
  // step both checks pass again, yet the watch stays at 2.
  for (const Step& s : steps) {
    gAdmission.checkA = s.checkA;
    gAdmission.checkB = s.checkB;
    WatchActiveUserSignin(&layer);
    EXPECT_EQ(layer.userSeen, 1u);
    EXPECT_EQ(layer.signinWatch, s.watch);
  }
  LatchSigninLost(&layer);
  EXPECT_EQ(layer.error, 1u);
  OnlineLayer fresh;
  gAdmission.checkA = 0;
  WatchActiveUserSignin(&fresh);
  EXPECT_EQ(fresh.signinWatch, 2u);  // never seen online, still lost
  // The indexed registry's entry count bounds the user indices taken.
  IndexedRegistry registry(nullptr);
  IndexedRegistry* savedRegistry = gIndexedRegistry;
  gIndexedRegistry = &registry;
  gAdmission.checkA = 1;
  OnlineLayer bounded;
  // Index 1 is not below the count of 1, so the user is not taken; index 0 is, and userSeen
  // becomes 1.
  root->head.words[RootHeadWord::kActiveUser] = 1;  // the count is 1 after construction
  WatchActiveUserSignin(&bounded);
  EXPECT_EQ(bounded.userSeen, 0u);
  root->head.words[RootHeadWord::kActiveUser] = 0;
  WatchActiveUserSignin(&bounded);
  EXPECT_EQ(bounded.userSeen, 1u);
  gIndexedRegistry = savedRegistry;
  gGameRoot = saved;
}

}  // namespace
