// The fighter's reading of its action records: a requested action gives the
// pair block the power of its attack and the stance it attacks from, the
// stance of the record's third word while the fighter holds its stance
// command; an action without a record attacks with no power from the first
// stance. A new action closes the attack window of the one before, and a
// blow spends its power from the thrower's gauge.
#include "match/actors/attack_words.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/action_banks.h"
#include "match/actors/actor.h"
#include "match/condition/task_chp.h"
#include "match/fighter/action_request.h"
#include "match/fighter/character.h"
#include "match/pad/pad_commands.h"
#include "match/pad/task_gpad.h"
#include "match/pad_data.h"
#include "match/tests/fighter_test_support.h"
#include "tools/fixtures/slot_writer.h"

namespace {

using fighter_test::FighterTest;

constexpr uint16_t kBlow = 2310;
constexpr uint16_t kBlowPower = 18;
constexpr uint16_t kBlowStance = 2;
constexpr uint16_t kBlowStanceFromStance = 0;
constexpr uint16_t kOtherForm = 5;  // a sub-state of the blow with a record of its own

class AttackWordsTest : public FighterTest {
 protected:
  AttackWordsTest() {
    CreateEntryCache16();
    fixtures::ActionBankSpec bank;
    fixtures::ActionRecordSpec blow;
    blow.id = kBlow;
    blow.wordA = kBlowPower;
    blow.wordB = kBlowStance;
    blow.wordC = kBlowStanceFromStance;
    fixtures::ActionRecordSpec other = blow;
    other.keyA = kOtherForm;
    other.wordA = kBlowPower + 10;
    other.wordB = 3;
    bank.records = {blow, other};
    std::vector<uint8_t> pack = fixtures::WriteActionBankPack({bank});
    ReloadActionBanks(pack.data(), uint32_t(pack.size()));
    actor_.taskLinks[kTaskLinkgPAD] = &pad_;
  }
  ~AttackWordsTest() override {
    actor_.taskLinks[kTaskLinkgPAD] = nullptr;
    DestroyEntryCache16Singleton();
  }
  void Request(uint32_t action, int32_t subState = 0) {
    PostMotionRequest(&actor_, action, subState, 0, kFloatZero);
  }
  Actor actor_;
  TaskgPAD pad_{&actor_};
};

TEST_F(AttackWordsTest, ARequestedActionTakesItsRecordsPowerAndStance) {
  Request(kBlow);
  EXPECT_EQ(actor_.pairBlock.attackPower, kBlowPower);
  EXPECT_EQ(actor_.pairBlock.pairStance, kBlowStance);
  // Its other form has a record of its own.
  Request(kBlow, kOtherForm);
  EXPECT_EQ(actor_.pairBlock.attackPower, kBlowPower + 10);
  EXPECT_EQ(actor_.pairBlock.pairStance, 3);
  // An action without a record has no attack: its power and stance are 0.
  Request(2100);
  EXPECT_EQ(actor_.pairBlock.attackPower, 0);
  EXPECT_EQ(actor_.pairBlock.pairStance, 0);
}

// An attack cut short by another action (a reaction) closes its window: the
// struck fighter's fists land nothing while it reels.
TEST_F(AttackWordsTest, ANewActionClosesTheAttackWindowOfTheOneBefore) {
  Request(kBlow);
  actor_.stateRecord.windowFlags = 0x408;  // the punching arm's spheres open
  Request(2110);
  EXPECT_EQ(actor_.stateRecord.windowFlags, 0u);
}

TEST_F(AttackWordsTest, TheStanceCommandHeldAsTheActionStartsTakesTheRecordsOtherStance) {
  // Pad bit 7 is the stance command's button (command 51).
  pad_.padWord = 0x80;
  ASSERT_NE(TestPadCommand(&pad_, pad_data::kPadCommandStance, kPadHeld), 0);
  Request(kBlow);
  EXPECT_EQ(actor_.pairBlock.attackPower, kBlowPower);
  EXPECT_EQ(actor_.pairBlock.pairStance, kBlowStanceFromStance);
  // Let go, the same blow comes from its own stance again; without a pad
  // task the stance command is not held.
  pad_.padWord = 0;
  Request(kBlow);
  EXPECT_EQ(actor_.pairBlock.pairStance, kBlowStance);
  actor_.taskLinks[kTaskLinkgPAD] = nullptr;
  Request(kBlow);
  EXPECT_EQ(actor_.pairBlock.pairStance, kBlowStance);
}

// A blow's power comes out of the thrower's wind as it starts; an action
// without an attack takes none. Blow after blow, the fighter is winded.
TEST_F(AttackWordsTest, ABlowSpendsItsPowerFromTheThrowersGaugeUntilItIsWinded) {
  TaskCHP chp(&actor_, 0);
  actor_.taskLinks[kTaskLinkCHP] = &chp;
  const float full = chp.gauge;
  ASSERT_GT(full, float(kBlowPower));
  Request(kBlow);
  EXPECT_FLOAT_EQ(chp.gauge, full - float(kBlowPower));
  Request(2100);
  EXPECT_FLOAT_EQ(chp.gauge, full - float(kBlowPower));
  EXPECT_EQ(chp.exhausted, 0u);
  for (int blow = 0; blow < 100 && chp.gauge > 0.0f; ++blow) Request(kBlow);
  EXPECT_EQ(chp.gauge, 0.0f);
  EXPECT_EQ(chp.exhausted, 1u);
  EXPECT_EQ(actor_.exhaustedWord, 1u);
  actor_.taskLinks[kTaskLinkCHP] = nullptr;
}

TEST(AttackWordsOf, ReadsTheRecordsWords) {
  ActionRecord record{};
  record.wordA = 7;
  record.wordB = 1;
  record.wordC = 3;
  EXPECT_EQ(AttackWordsOf(&record, false).power, 7);
  EXPECT_EQ(AttackWordsOf(&record, false).stance, 1);
  EXPECT_EQ(AttackWordsOf(&record, true).stance, 3);
  EXPECT_EQ(AttackWordsOf(nullptr, true).power, 0);
  EXPECT_EQ(AttackWordsOf(nullptr, true).stance, 0);
}

}  // namespace
