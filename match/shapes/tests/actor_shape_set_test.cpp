// The actor shape set: its spheres from the templates and the character's
// slot items, the per-frame placement and sizing, and a contact between two
// fighters' sets.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "base/blob.h"
#include "engine/math/matrix.h"
#include "engine/records/actor_records.h"
#include "engine/records/record_layouts.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_entry_lookup.h"
#include "engine/slots/slot_pack.h"
#include "engine/slots/tests/slot_test_support.h"
#include "match/actors/actor.h"
#include "match/collision/shape_set.h"
#include "match/condition/task_chp.h"
#include "match/shapes/actor_shape_set_base.h"
#include "tools/fixtures/slot_writer.h"
#include "tools/sample_data/sample_data.h"

namespace {

// The sphere entry k of the item in slot s: joint, radius, x, y, z, spare.
std::array<int16_t, 6> SphereOf(int32_t s, int32_t k) {
  return {int16_t((s + k) % 25), int16_t(100 * s + k), int16_t(-10 * s), int16_t(k), int16_t(7),
          int16_t(999)};
}

class ShapeSetTest : public ::testing::Test {
 protected:
  ShapeSetTest() {
    std::vector<fixtures::SlotCellSpec> cells;
    for (int32_t s = 1; s <= 7; ++s) {
      fixtures::SlotItemSpec item;
      item.hasSpheres = true;
      for (int32_t k = 0; k < 8; ++k) item.spheres[size_t(k)] = SphereOf(s, k);
      cells.push_back({0, s, {item}});
    }
    pack_ = fixtures::WriteSlotPack(cells, kSlotPackKeyStride);
    AppendSlotTablePack(&tables_.itemTable, pack_.data(), uint32_t(pack_.size()));
    // The actor's record in the actor record table names its items.
    savedHolder_ = gActorRecordTableHolder;
    CreateEntryTable(&recordTable_);
    gActorRecordTableHolder = &recordTable_;
    for (int32_t s = 1; s <= 7; ++s) NameItem(0, s - 1, s, slot_test::ItemId(0, s, 0));
    gSlotDataTables = &tables_;
    for (int32_t j = 0; j < 25; ++j) {
      MatrixIdentity(&joints_[j]);
      joints_[j].at(3, 0) = 1000.0f * float(j);
      actor_.bonePointersB[j] = &joints_[j];
    }
    // Built, not yet promoted: the build index names the record.
    actor_.tableIndex = 0;
  }
  ~ShapeSetTest() override {
    gSlotDataTables = nullptr;
    FreeAndClearPointer(&recordTable_);
    gActorRecordTableHolder = savedHolder_;
  }
  // Slot entry k of actor record entry i: the item id in the slot.
  static void NameItem(int32_t i, int32_t k, int32_t slot, int32_t item) {
    uint8_t* e = GetEntryC(gActorRecordTableHolder, i) + PlayerRecordLayout::kSlotEntries +
                 size_t(k) * PlayerRecordLayout::kSlotEntrySize;
    StoreBE16(e, 0);
    StoreBE16(e + 2, uint16_t(slot));
    StoreBE16(e + 4, uint16_t(item));
  }

  ActorShapeSetBase* Make(Actor* actor) {
    void* memory = AllocHeapBlock(sizeof(ActorShapeSetBase), kAllocObject);
    std::memset(memory, 0xFF, sizeof(ActorShapeSetBase));
    return new (memory) ActorShapeSetBase(actor);
  }

  slot_test::TestHeaps heaps_;
  slot_test::TestCatalogue catalogue_{1};
  SlotDataTables tables_;
  std::vector<uint8_t> pack_;
  uint8_t* recordTable_ = nullptr;
  uint8_t** savedHolder_ = nullptr;
  Matrix4 joints_[25];
  Actor actor_;
};

TEST_F(ShapeSetTest, SetUpTakesRecordsFourToEighteenFromTheSlotItems) {
  ActorShapeSetBase* set = Make(&actor_);
  ASSERT_NE(set->probeShapes(), nullptr);
  ASSERT_NE(set->targetShapes(), nullptr);
  EXPECT_EQ(set->probeShapes()->elementCount, kProbeSphereCount);
  EXPECT_EQ(set->targetShapes()->elementCount, kTargetSphereCount);
  for (uint64_t key : set->hitList) EXPECT_EQ(key, 0u);
  EXPECT_EQ(set->probeMask, 0u);
  // Templates at 0..3 and 19.
  for (int32_t i : {0, 1, 2, 3, 19}) {
    EXPECT_EQ(set->probeParams[i].radius, kProbeShapeTemplate[size_t(i)].radius) << i;
    EXPECT_EQ(set->targetParams[i].joint, kTargetShapeTemplate[size_t(i)].joint) << i;
  }
  // Probe element 4 is slot 3 entry 0; target element 9 is slot 4 entry 6.
  const auto p4 = SphereOf(3, 0);
  EXPECT_EQ(set->probeParams[4].joint, p4[0]);
  EXPECT_EQ(set->probeParams[4].radius, float(p4[1]) * kShapeUnitScale);
  EXPECT_EQ(set->probeParams[4].offset.x, float(p4[2]) * kShapeUnitScale);  // negative stays negative
  EXPECT_EQ(set->probeParams[4].offset.z, float(p4[4]) * kShapeUnitScale);
  EXPECT_EQ(set->probeParams[4].offset.w, kProbeShapeTemplate[4].offset[3]);
  const auto t9 = SphereOf(4, 6);
  EXPECT_EQ(set->targetParams[9].radius, float(t9[1]) * kShapeUnitScale);
  EXPECT_EQ(set->targetParams[9].offset.y, float(t9[3]) * kShapeUnitScale);
  // Probe element 12 is slot 7 entry 0.
  EXPECT_EQ(set->probeParams[12].joint, SphereOf(7, 0)[0]);
  // Elements carry their record's radius; offsets are private copies.
  for (int32_t i = 0; i < kProbeSphereCount; ++i) {
    EXPECT_EQ(set->probeShapes()->elements[i].size, set->probeParams[i].radius) << i;
    EXPECT_EQ(set->probeOffsets[i], &set->probeOffsetBlock[i]);
    EXPECT_EQ(set->probeJoints[i], &joints_[set->probeParams[i].joint]);
  }
  for (int32_t i = 0; i < kTargetSphereCount; ++i)
    EXPECT_EQ(set->targetShapes()->elements[i].size, set->targetParams[i].radius) << i;
  set->probeParams[4].offset.x = 12345.0f;
  EXPECT_EQ(set->probeOffsetBlock[4].x, float(p4[2]) * kShapeUnitScale);
  // Running the core again gives the same tables.
  ShapeParam before[kProbeSphereCount];
  set->probeParams[4].offset.x = float(p4[2]) * kShapeUnitScale;
  std::memcpy(before, set->probeParams, sizeof before);
  ActorShapeSetCore(set);
  EXPECT_EQ(std::memcmp(before, set->probeParams, sizeof before), 0);
  DeleteActorShapeSetBase(set, 1);
}

// The spheres are set while the actor is built, before it has a slot: its
// build index names its record. An index past the record table, or a table
// not made, gives the templates.
TEST_F(ShapeSetTest, TheBuiltActorsRecordGivesItsSpheresAndAMissingRecordTheTemplates) {
  Actor built;
  built.tableIndex = 0;
  built.slotIndex = -1;
  ActorShapeSetBase* set = Make(&built);
  EXPECT_EQ(set->probeParams[4].radius, float(SphereOf(3, 0)[1]) * kShapeUnitScale);
  EXPECT_EQ(set->targetParams[9].radius, float(SphereOf(4, 6)[1]) * kShapeUnitScale);
  DeleteActorShapeSetBase(set, 1);
  for (int32_t index : {-1, kActorRecordEntries}) {
    built.tableIndex = index;
    set = Make(&built);
    for (int32_t i = 4; i < 19; ++i) {
      EXPECT_EQ(set->probeParams[i].radius, kProbeShapeTemplate[size_t(i)].radius) << index << " " << i;
      EXPECT_EQ(set->targetParams[i].radius, kTargetShapeTemplate[size_t(i)].radius) << index << " " << i;
    }
    DeleteActorShapeSetBase(set, 1);
  }
  built.tableIndex = 0;
  uint8_t** holder = gActorRecordTableHolder;
  gActorRecordTableHolder = nullptr;
  set = Make(&built);
  EXPECT_EQ(set->probeParams[4].radius, kProbeShapeTemplate[4].radius);
  DeleteActorShapeSetBase(set, 1);
  gActorRecordTableHolder = holder;
}

// The sample's slot items: a fighter wearing every slot's default item hits
// and is hit with the template's spheres, but for the kick's sphere, which
// rides the kicking foot.
TEST_F(ShapeSetTest, TheSamplesDefaultItemsGiveTheTemplateSpheres) {
  const std::vector<uint8_t> items = sample_data::SampleSlotItemsBlob();
  LoadSlotTablePacks(&tables_.itemTable, items.data(), uint32_t(items.size()));
  // The record names no item: each slot's default.
  for (int32_t k = 0; k < 11; ++k)
    StoreBE16(GetEntryC(gActorRecordTableHolder, 0) + PlayerRecordLayout::kSlotEntries +
                  size_t(k) * PlayerRecordLayout::kSlotEntrySize,
              0xFFFF);
  ActorShapeSetBase* set = Make(&actor_);
  ASSERT_NE(set, nullptr);
  // Every place's default item gives its rows the template spheres.
  constexpr int32_t kKickSphere = sample_data::kSampleKickSphere;
  for (int32_t i = kFirstItemSphere; i < kTargetSphereCount; ++i) {
    EXPECT_NEAR(set->targetParams[i].radius, kTargetShapeTemplate[size_t(i)].radius, 0.01f) << i;
    EXPECT_EQ(set->targetParams[i].joint, kTargetShapeTemplate[size_t(i)].joint) << i;
    if (i == kKickSphere) continue;
    EXPECT_NEAR(set->probeParams[i].radius, kProbeShapeTemplate[size_t(i)].radius, 0.01f) << i;
    EXPECT_EQ(set->probeParams[i].joint, kProbeShapeTemplate[size_t(i)].joint) << i;
  }
  EXPECT_EQ(set->probeParams[kKickSphere].joint, sample_data::kSampleKickSphereJoint);
  EXPECT_NEAR(set->probeParams[kKickSphere].radius, sample_data::kSampleKickSphereRadius, 0.01f);
  DeleteActorShapeSetBase(set, 1);
}

TEST_F(ShapeSetTest, WithoutItemsOrJointsTheTemplatesAndNoSphereStay) {
  gSlotDataTables = nullptr;
  Actor lone;
  ActorShapeSetBase* set = Make(&lone);
  for (int32_t i = 0; i < kProbeSphereCount; ++i) {
    EXPECT_EQ(set->probeParams[i].radius, kProbeShapeTemplate[size_t(i)].radius);
    EXPECT_EQ(set->probeJoints[i], nullptr);  // the actor has no joint matrices
  }
  // A joint without a matrix leaves its sphere unused.
  lone.stateRecord.windowFlags = 0xFFFFFFFFu;
  UpdateActorShapeSet(set);
  EXPECT_EQ(set->probeShapes()->elements[5].centre.w, 0.0f);
  DeleteActorShapeSetBase(set, 1);
}

class ShapeUpdateTest : public ShapeSetTest {
 protected:
  ShapeUpdateTest() {
    set_ = Make(&actor_);
    chp_ = std::make_unique<TaskCHP>(&actor_, 0);
    actor_.taskLinks[kTaskLinkCHP] = chp_.get();
  }
  ~ShapeUpdateTest() override {
    chp_.reset();
    DeleteActorShapeSetBase(set_, 1);
  }
  float TargetRadius(int32_t i) const { return set_->targetShapes()->elements[i].size; }
  ActorShapeSetBase* set_;
  std::unique_ptr<TaskCHP> chp_;
};

TEST_F(ShapeUpdateTest, ProbesFollowTheElementFlagsAndTheirJoints) {
  ShapeSet* probe = set_->probeShapes();
  set_->hitList[0] = 77;
  UpdateActorShapeSet(set_);
  EXPECT_EQ(set_->probeMask, 0u);
  EXPECT_EQ(probe->boundRadius, 0.0f);
  EXPECT_EQ(set_->hitList[0], 0u);

  // Part-mask words of elements 4 and 9 share bits with the flag word (their
  // own bits; code 9's word also names the guard's part, which no window
  // flag holds).
  actor_.stateRecord.windowFlags = (1u << 4) | (1u << 9);
  ASSERT_NE(kPartMaskTableA[9] & (1u << 9), 0u);
  actor_.sizeValues[0] = 200;  // factor 2 for element 9
  UpdateActorShapeSet(set_);
  EXPECT_EQ(set_->probeMask, (1u << 4) | (1u << 9));
  EXPECT_EQ(probe->elements[9].size, set_->probeParams[9].radius * (200.0f * kShapeUnitScale));
  const ShapeParam& p4 = set_->probeParams[4];
  EXPECT_FLOAT_EQ(probe->elements[4].centre.x, p4.offset.x + 1000.0f * float(p4.joint));
  EXPECT_EQ(probe->elements[4].centre.w, 1.0f);
  EXPECT_EQ(probe->elements[5].centre.w, 0.0f);
  EXPECT_GT(probe->boundRadius, 0.0f);
  // A size value below the minimum factor leaves the table radius.
  actor_.sizeValues[0] = 0;
  UpdateActorShapeSet(set_);
  EXPECT_EQ(probe->elements[9].size, set_->probeParams[9].radius);
}

TEST_F(ShapeUpdateTest, ClearContactsEmptiesTheWholeList) {
  for (uint64_t& key : set_->hitList) key = 5;
  EXPECT_EQ(ActorShapeSetClearContacts(set_), 1);
  for (uint64_t key : set_->hitList) EXPECT_EQ(key, 0u);
  EXPECT_EQ(ClearCataContacts(nullptr), 0);
}

TEST_F(ShapeUpdateTest, SideStatesSwitchSidesOff) {
  actor_.stateRecord.windowFlags =
      kPartMaskTableA[2] | kPartMaskTableA[3] | kPartMaskTableA[7] | kPartMaskTableA[10];
  actor_.sideStateWordA = 3;
  actor_.sideStateWordB = 3;
  UpdateActorShapeSet(set_);
  EXPECT_EQ(set_->probeMask, 0u);
  EXPECT_EQ(set_->probeShapes()->boundRadius, 0.0f);
  EXPECT_EQ(TargetRadius(8), 0.0f);
  // Elements 7 and 10 keep their zero radius afterwards; 2 and 3 come back.
  actor_.sideStateWordA = 0;
  actor_.sideStateWordB = 0;
  UpdateActorShapeSet(set_);
  EXPECT_EQ(set_->probeShapes()->elements[7].size, 0.0f);
  EXPECT_EQ(set_->probeShapes()->elements[10].size, 0.0f);
  EXPECT_EQ(set_->probeShapes()->elements[2].size, set_->probeParams[2].radius);
  EXPECT_EQ(TargetRadius(8), set_->targetParams[8].radius);
}

TEST_F(ShapeUpdateTest, TargetsShrinkByLevelCountdownFactorAndPattern) {
  actor_.shrinkStateWord = 1;
  struct Case {
    uint32_t level;
    int32_t zeroed;
  };
  for (const Case& c : {Case{7, 4}, Case{5, 2}, Case{3, 0}}) {
    chp_->dataWordA = c.level;
    actor_.shrinkFactor = 1.0f;
    actor_.shrinkPatternIndex = 0;
    UpdateActorShapeSet(set_);
    int32_t zeroed = 0;
    for (int32_t i : {8, 9, 11, 12}) zeroed += TargetRadius(i) == 0.0f ? 1 : 0;
    EXPECT_EQ(zeroed, c.zeroed) << c.level;
  }
  chp_->dataWordA = 0;
  actor_.shrinkCountdown = 2;
  for (int frame = 0; frame < 2; ++frame) {
    UpdateActorShapeSet(set_);
    EXPECT_EQ(TargetRadius(0), 0.0f);
    EXPECT_EQ(TargetRadius(12), 0.0f);
    EXPECT_EQ(TargetRadius(13), set_->targetParams[13].radius);
  }
  EXPECT_EQ(actor_.shrinkCountdown, 0u);
  // Factor 0: table A skipped, elements 5 and 6 zero, the pattern applies.
  actor_.shrinkFactor = 0.0f;
  actor_.shrinkPatternIndex = 1;
  UpdateActorShapeSet(set_);
  EXPECT_EQ(TargetRadius(4), set_->targetParams[4].radius);
  EXPECT_EQ(TargetRadius(5), 0.0f);
  EXPECT_EQ(TargetRadius(0), set_->targetParams[0].radius * kPatternShrinkFactor);
  // A pattern index past the table scales nothing more.
  actor_.shrinkPatternIndex = 1000;
  UpdateActorShapeSet(set_);
  EXPECT_EQ(TargetRadius(0), set_->targetParams[0].radius);
}

TEST_F(ShapeUpdateTest, TargetsOffKeepAndTags) {
  actor_.targetOffWord = 1;
  UpdateActorShapeSet(set_);
  EXPECT_EQ(set_->targetShapes()->boundRadius, 0.0f);
  actor_.targetKeepWord = 1;
  actor_.tagRefreshByte = 1;
  actor_.tagBitByte = 0x02;  // bit 1: elements 2 and 3
  UpdateActorShapeSet(set_);
  EXPECT_GT(set_->targetShapes()->boundRadius, 0.0f);
  EXPECT_EQ(actor_.tagRefreshByte, 1);
  for (int32_t i = 0; i < kTargetSphereCount; ++i)
    EXPECT_EQ((set_->targetShapes()->elements[i].flags & 8u) != 0, i == 2 || i == 3) << i;
}

TEST_F(ShapeUpdateTest, ProbesOfOneFighterTouchTheTargetsOfAnother) {
  Actor other;
  other.tableIndex = 0;
  Matrix4 joints[25];
  for (int32_t j = 0; j < 25; ++j) {
    MatrixIdentity(&joints[j]);
    joints[j].at(3, 0) = 1000.0f * float(j);
    other.bonePointersB[j] = &joints[j];
  }
  ActorShapeSetBase* target = Make(&other);
  actor_.stateRecord.windowFlags = kPartMaskTableA[4];
  UpdateActorShapeSet(set_);
  UpdateActorShapeSet(target);
  ShapeContact contact;
  TestShapeSetContact(&contact, set_->probeShapes(), target->targetShapes());
  EXPECT_EQ(ContactInputByte(contact.inputWord, kContactTouchedByte), 1u);
  EXPECT_EQ(set_->probeShapes()->strength, 1.0f);
  // Far away: no contact.
  for (Matrix4& m : joints) m.at(3, 2) = 1.0e6f;
  UpdateActorShapeSet(target);
  TestShapeSetContact(&contact, set_->probeShapes(), target->targetShapes());
  EXPECT_EQ(ContactInputByte(contact.inputWord, kContactTouchedByte), 0u);
  DeleteActorShapeSetBase(target, 1);
}

}  // namespace
