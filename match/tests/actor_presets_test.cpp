// The actor parameter codes and the data-block mailbox.
#include "match/actor_presets.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "match/actor_presets_data.h"
#include "match/actors/actor.h"
#include "match/data/data_block_mailbox.h"

namespace {

namespace ad = actor_presets_data;

class ActorPresetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    actor_ = std::make_unique<Actor>();
    opponent_ = std::make_unique<Actor>();
    actor_->opponent = opponent_.get();
    Reset();
  }
  // Puts -7 in the three fields a code may write and 42 in the opponent's value, so a field left
  // alone can be told from one set to 0 or copied from the opponent.
  void Reset() {
    actor_->tuningValue = actor_->tuningPresetFirst = actor_->tuningPresetSecond = -7.0f;
    opponent_->tuningValue = 42.0f;
  }
  std::unique_ptr<Actor> actor_;
  std::unique_ptr<Actor> opponent_;
};

TEST_F(ActorPresetsTest, CodesPickTheirTables) {
  actor_->presetIndex = 3;
  ApplyActorParamCode(actor_.get(), 5);
  EXPECT_EQ(actor_->tuningValue, ad::kPresetTableA[3].p1);
  EXPECT_EQ(actor_->tuningPresetFirst, ad::kPresetTableA[3].p2);
  EXPECT_EQ(actor_->tuningPresetSecond, ad::kPresetTableA[3].p3);
  ApplyActorParamCode(actor_.get(), 15);
  EXPECT_EQ(actor_->tuningValue, ad::kPresetTableB[3].p1);
  // Row 3 has to differ between the two tables, or the check above would also pass on the value
  // code 5 left behind.
  EXPECT_NE(ad::kPresetTableA[3].p1, ad::kPresetTableB[3].p1);
  actor_->valueIndex = 2;
  actor_->linkMode = 1;
  ApplyActorParamCode(actor_.get(), 10);
  EXPECT_EQ(actor_->tuningValue, 42.0f);  // the opponent's, whatever the value index
  EXPECT_EQ(actor_->tuningPresetFirst, 0.0f);
  EXPECT_EQ(actor_->tuningPresetSecond, 0.0f);
  // The value index stays 2, so the link mode alone moves code 10 from the opponent's 42 to the
  // value table.
  actor_->linkMode = 0;
  ApplyActorParamCode(actor_.get(), 10);
  EXPECT_EQ(actor_->tuningValue, ad::kValueTable[2]);
  for (int32_t code : {0, 6, 255}) {
    Reset();
    ApplyActorParamCode(actor_.get(), code);
    EXPECT_EQ(actor_->tuningValue, -7.0f) << code;
    EXPECT_EQ(actor_->tuningPresetFirst, -7.0f) << code;
  }
  // An index past the tables leaves the actor as it is.
  Reset();
  actor_->presetIndex = 4;
  ApplyActorParamCode(actor_.get(), 5);
  EXPECT_EQ(actor_->tuningValue, -7.0f);
  // A null actor has no result to compare; the call only has to return.
  ApplyActorParamCode(nullptr, 5);
}

TEST(DataBlockMailbox, PostsOnlyWhileNothingIsPending) {
  DataBlockMailbox mailbox;
  // The global points at a local, so it is set back to null before the mailbox goes out of scope.
  gDataBlockMailbox = &mailbox;
  std::vector<uint8_t> data(5000, 7);
  PostLoadedBlock(data.data(), uint32_t(data.size()));
  EXPECT_EQ(mailbox.pending, 1);
  EXPECT_EQ(mailbox.buffer[kDataBlockBytes - 1], 7);
  std::vector<uint8_t> other(10, 9);
  PostLoadedBlock(other.data(), uint32_t(other.size()));
  EXPECT_EQ(mailbox.buffer[0], 7);  // pending: nothing copied
  // Clearing the flag by hand stands for the reader taking the block, which lets the next post
  // through.
  mailbox.pending = 0;
  PostLoadedBlock(other.data(), uint32_t(other.size()));
  EXPECT_EQ(mailbox.buffer[9], 9);
  // Byte 10 held 7 from the first post, so 0 here shows that the rest of the buffer is cleared,
  // not kept.
  EXPECT_EQ(mailbox.buffer[10], 0);  // a short block is not read past its end
  gDataBlockMailbox = nullptr;
  PostLoadedBlock(other.data(), 10);
}

}  // namespace
