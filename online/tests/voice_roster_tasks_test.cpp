// The voice roster tasks: the local flag set (switching voice off tells
// every remote member first) and read back, the game's mute of members set
// until an unknown member, and the three per-member queries in the members'
// order (unknown members muted, without voice, not talking; all sources or
// only the local user's and the game's mutes); records and results of
// another kind refused; no manager, the general code.
#include "online/tasks/voice_roster_tasks.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "online/requests/plain_task_records.h"
#include "online/requests/qos_voice_records.h"
#include "online/services/task_table.h"
#include "online/services/voice_chat_manager.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xvoice.h"

namespace {

// Takes the place of the game's handler and records what would go to peers, so a test can check
// the target, kind and first byte of each message in sending order.
class CountingPeers : public HubGameHandler {
 public:
  uint32_t AskGame(uint32_t, uint32_t, const uint8_t*, uint32_t, uint32_t, uint32_t, uint32_t) override {
    return 1;
  }
  uint32_t SendToPeer(uint32_t, const Id64* target, uint32_t kind, const uint8_t* bytes, uint32_t length,
                      uint32_t, uint32_t, uint32_t) override {
    // An empty message is recorded as 0xFF without reading bytes, so it cannot pass for a message
    // whose first byte is 0.
    sent.push_back({target->value, kind, length != 0 ? bytes[0] : uint8_t(0xFF)});
    return 1;
  }
  struct Sent {
    uint64_t to;
    uint32_t kind;
    uint8_t byte;
  };
  std::vector<Sent> sent;
};

constexpr uint64_t kA = 0xA1, kB = 0xB2, kUnknown = 0xC3;

class VoiceRosterTasksTest : public ::testing::Test {
 protected:
  // The table and manager pointers are fetched only after the services are created. kA is added
  // before kB, and the tests rely on that order when they look at the first message sent.
  VoiceRosterTasksTest() {
    zorn::xapi::ResetVoiceForTests();
    CreateSessionServices();
    table_ = GetTaskTable();
    voice_ = GetVoiceChatManager();
    task_test::SwapGameHandler(&peers_);
    voice_->AddMember(0, 0, Id64(kA));
    voice_->AddMember(0, 0, Id64(kB));
  }
  // The services go first, while the handler, the records and the heap they may still use are
  // alive, since members are destroyed only after this body.
  ~VoiceRosterTasksTest() override {
    DestroySessionServices();
    zorn::xapi::ResetVoiceForTests();
  }
  // Runs one task to its end and answers its result code, 0 for success. The record is passed by
  // address and must live until this returns; a temporary in the call does.
  uint32_t Run(const TaskMessage& record, uint32_t kind, TaskMessage* result = nullptr) {
    TaskHandle t = table_->StartTask(kind, &record, 30.0f);
    // The limit of ten updates turns a task that never completes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 10 && !table_->IsTaskComplete(t); ++i) table_->UpdateAll();
    EXPECT_TRUE(table_->IsTaskComplete(t));
    table_->TakeResults(&t, result);
    return t.words[kTicketValue];
  }
  // A members record of the kind, made in the fixture's list (records are
  // not copied).
  VoiceMembersRecord& Members(uint32_t kind, std::initializer_list<uint64_t> ids,
                              std::initializer_list<uint32_t> values = {}) {
    // Adding at the end of a deque leaves references to its earlier elements valid, so a record
    // handed out before stays usable after further calls.
    records_.emplace_back(kind);
    VoiceMembersRecord& r = records_.back();
    auto v = values.begin();
    // Missing values are filled with 0, so the record gets one value for each id: ids {kA} with no
    // values gives the single value 0.
    for (uint64_t id : ids) VoiceMembersRecordAdd(&r, Id64(id), v != values.end() ? *v++ : 0);
    return r;
  }

  // Members are destroyed in reverse order of declaration, so the heap, declared first, outlives
  // the records and the handler.
  online_test::OnlineHeapFixture fixture_{1u << 20};
  TaskTable* table_ = nullptr;
  VoiceChatManager* voice_ = nullptr;
  CountingPeers peers_;
  std::deque<VoiceMembersRecord> records_;  // freed before the heap goes
};

TEST_F(VoiceRosterTasksTest, TheLocalFlagIsSetAndReadBack) {
  VoiceLocalFlagSetMessage off;
  off.word = 0;
  EXPECT_EQ(Run(off, kVoiceLocalFlagSetTaskKind), 0u);
  // One message for each of the two members, kA first, with the new flag value 0 as its first
  // byte.
  ASSERT_EQ(peers_.sent.size(), 2u);
  EXPECT_EQ(peers_.sent[0].to, kA);
  EXPECT_EQ(peers_.sent[0].kind, kVoiceKindState);
  EXPECT_EQ(peers_.sent[0].byte, 0u);
  VoiceWordResult flag(kVoiceLocalFlagQueryTaskKind);
  // Preset to a value the flag does not take here, so the 0 read below must have been written by
  // the query.
  flag.word = 7;
  EXPECT_EQ(Run(TaskKindRecord(kVoiceLocalFlagQueryTaskKind), kVoiceLocalFlagQueryTaskKind, &flag), 0u);
  EXPECT_EQ(flag.word, 0u);
  VoiceLocalFlagSetMessage on;
  on.word = 1;
  // Forgets the two messages from switching off, so the check below sees only what switching on
  // sends, which is nothing.
  peers_.sent.clear();
  EXPECT_EQ(Run(on, kVoiceLocalFlagSetTaskKind), 0u);
  EXPECT_TRUE(peers_.sent.empty());
  EXPECT_EQ(Run(TaskKindRecord(kVoiceLocalFlagQueryTaskKind), kVoiceLocalFlagQueryTaskKind, &flag), 0u);
  EXPECT_EQ(flag.word, 1u);
}

TEST_F(VoiceRosterTasksTest, TheGamesMuteIsSetUntilAnUnknownMember) {
  // The members are handled in list order and the walk stops at kUnknown: kA before it keeps its
  // mute, kB after it is never reached.
  EXPECT_EQ(Run(Members(kVoiceGameMuteSetTaskKind, {kA, kUnknown, kB}, {1, 1, 1}), kVoiceGameMuteSetTaskKind),
            kTaskResultBadParams);
  EXPECT_EQ(voice_->FindMember(Id64(kA))->mutedByGame, 1u);
  EXPECT_EQ(voice_->FindMember(Id64(kB))->mutedByGame, 0u);
  EXPECT_EQ(Run(Members(kVoiceGameMuteSetTaskKind, {}), kVoiceGameMuteSetTaskKind), 0u);
  // Fewer values than members is refused before any is set.
  VoiceMembersRecord& shortValues = Members(kVoiceGameMuteSetTaskKind, {kB}, {});
  // Members always pads the values, so the count is cut by hand to get one member with no value.
  shortValues.values.count = 0;
  EXPECT_EQ(Run(shortValues, kVoiceGameMuteSetTaskKind), kTaskResultBadParams);
  EXPECT_EQ(voice_->FindMember(Id64(kB))->mutedByGame, 0u);
}

TEST_F(VoiceRosterTasksTest, TheQueriesAnswerPerMemberInOrder) {
  voice_->FindMember(Id64(kA))->mutedByLocalUser = 0;
  voice_->FindMember(Id64(kA))->mutedByPeer = 1;  // only its peer mutes us
  voice_->FindMember(Id64(kB))->mutedByLocalUser = 0;
  voice_->FindMember(Id64(kB))->mutedByPeer = 0;
  voice_->SetHasVoice(Id64(kB), 1);
  // The expected words stand in the order kA, kB, kUnknown. For the mute query, kA's peer mute is
  // left out with allSources 0, giving 0, 0, 1, and counted with allSources 1, giving 1, 0, 1.
  const struct {
    uint32_t kind, allSources;
    std::vector<uint32_t> expected;
  } cases[] = {
      {kVoiceMuteQueryTaskKind, 0, {0, 0, 1}},
      {kVoiceMuteQueryTaskKind, 1, {1, 0, 1}},
      {kVoiceHasVoiceQueryTaskKind, 0, {0, 1, 0}},
      {kVoiceTalkingQueryTaskKind, 0, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    // The last digit of the trace number is allSources and the digits before it are the kind, so a
    // failure names its case.
    SCOPED_TRACE(c.kind * 10 + c.allSources);
    VoiceMembersRecord& record = Members(c.kind, {kA, kB, kUnknown});
    record.allSources = c.allSources;
    VoiceWordsResult result(c.kind);
    EXPECT_EQ(Run(record, c.kind, &result), 0u);
    EXPECT_EQ(std::vector<uint32_t>(result.words.data, result.words.data + result.words.count), c.expected);
  }
  VoiceWordsResult none(kVoiceMuteQueryTaskKind);
  EXPECT_EQ(Run(Members(kVoiceMuteQueryTaskKind, {}), kVoiceMuteQueryTaskKind, &none), 0u);
  EXPECT_EQ(none.words.count, 0u);
}

TEST_F(VoiceRosterTasksTest, RecordsAndResultsOfAnotherKindAreRefused) {
  // The tasks are started under their proper kinds while the record itself says 5, so the refusal
  // comes from the record.
  task_test::KindRecord wrong(5);
  EXPECT_EQ(Run(wrong, kVoiceLocalFlagSetTaskKind), kTaskResultBadParams);
  EXPECT_EQ(Run(wrong, kVoiceGameMuteSetTaskKind), kTaskResultBadParams);
  VoiceWordsResult result(kVoiceMuteQueryTaskKind);
  EXPECT_EQ(Run(wrong, kVoiceMuteQueryTaskKind, &result), kTaskResultBadParams);
  // Here the record fits the task and only the result's kind differs.
  VoiceWordsResult otherResult(kVoiceHasVoiceQueryTaskKind);
  EXPECT_EQ(Run(Members(kVoiceMuteQueryTaskKind, {kA}), kVoiceMuteQueryTaskKind, &otherResult),
            kTaskResultBadParams);
  // A query needs somewhere to put its answer, so a null result is refused, while the setting
  // tasks above succeed without one.
  EXPECT_EQ(Run(TaskKindRecord(kVoiceLocalFlagQueryTaskKind), kVoiceLocalFlagQueryTaskKind, nullptr),
            kTaskResultBadParams);
}

}  // namespace
