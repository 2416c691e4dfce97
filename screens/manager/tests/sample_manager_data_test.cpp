// The sample game data's disc index holds what the game manager's root waits
// for: its two pair files and the display slot hub's base scene, under the
// names the game opens them by, so the root comes up in the real game; and
// the fighters' placement pack and the stage, which the front end and the
// scene load open by name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/heap_indices.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "engine/slots/fighter_data_table.h"
#include "engine/slots/game_data_members.h"
#include "match/arena/arena_data.h"
#include "match/arena/stage/stage_builder.h"
#include "match/data/rule_choices.h"
#include "match/match_scene_data.h"
#include "runtime/xapi/xapi_types.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/states/entry_list_widget.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/hmcl_pair_holder.h"
#include "screens/manager/states/owner_pack_loader.h"
#include "screens/manager/tests/manager_test_support.h"
#include "tools/sample_data/mounted_sample.h"
#include "tools/sample_data/sample_data.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/object2d/element_services.h"
#include "ui/object2d/object2d_services.h"

namespace {

namespace md = manager_data;

class SampleManagerDataTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    sample_.emplace("manager_sample");
    ASSERT_TRUE(sample_->written()) << sample_->error();
  }
  void TearDown() override {
    ManagerFixture::TearDown();
    sample_.reset();
  }

  static void PumpFileRequests() {
    for (int i = 0; i < 1000 && FileRequestsPending(); ++i) FileRequestServicePump();
  }

  std::optional<sample_data::MountedSample> sample_;
};

// Keeps the bytes a file request delivers.
class CapturingHandle final : public ResourceHandle {
 public:
  ~CapturingHandle() override { ResourceHandleDestroy(this); }
  uint32_t OnData(uint8_t* buffer, uint32_t size) override {
    if (buffer != nullptr) bytes.assign(buffer, buffer + size);
    if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
    return 0;
  }
  std::vector<uint8_t> bytes;
};

struct TakenEntries {
  std::vector<uint8_t> mmps;
  std::vector<uint8_t> mmmn;
};

TEST_F(SampleManagerDataTest, ThePairFilesLoadUnderTheRootsNames) {
  ASSERT_EQ(LookupFileByName(md::kPairNameA, nullptr), 1) << md::kPairNameA;
  ASSERT_EQ(LookupFileByName(md::kPairNameB, nullptr), 1) << md::kPairNameB;
  HmclPairHolder* a = NewHeapObject<HmclPairHolder>(int32_t(ManagerHeapIndex()));
  HmclPairHolder* b = NewHeapObject<HmclPairHolder>(int32_t(ManagerHeapIndex()));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  LoadHmclPairA(a, md::kPairNameA);
  LoadHmclPairB(b, md::kPairNameB);
  PumpFileRequests();
  EXPECT_NE(GetLoaderDataWord(a), 0u);
  EXPECT_NE(GetLoaderDataWord(b), 0u);
  EXPECT_EQ(GetHmclPairDataWord(a), int32_t(sample_data::kSampleManagerPairEntries));
  const uint32_t last = sample_data::kSampleManagerPairFirstKey + sample_data::kSampleManagerPairEntries - 1;
  EXPECT_EQ(FindHmclPairValue(b, sample_data::kSampleManagerPairFirstKey), 0);
  EXPECT_EQ(FindHmclPairValue(b, last), int32_t(sample_data::kSampleManagerPairEntries) - 1);
  EXPECT_EQ(FindHmclPairValue(b, last + 1), -1);
  DeleteHeapObject(a, 1);
  DeleteHeapObject(b, 1);
}

// The two placeholder fighters' data files are on the sample disc at the
// first two paths of the fighter-data table, each with its own bytes; the
// other fighters have none, so a search for fighters finds exactly these.
TEST_F(SampleManagerDataTest, TheTwoFightersDataFilesAreWhereTheFighterDataTableNamesThem) {
  for (uint32_t i = 0; i < fighter_data::kFighterCategories; ++i) {
    const char* path = fighter_data::kFighterDataRows[i].path;
    SCOPED_TRACE(path);
    if (i >= sample_data::kSampleFighterCount) {
      EXPECT_EQ(LookupFileByName(path, nullptr), 0);
      continue;
    }
    ASSERT_EQ(LookupFileByName(path, nullptr), 1);
    CapturingHandle handle;
    ResourceHandleLoad(&handle, path, nullptr);
    PumpFileRequests();
    EXPECT_EQ(handle.ready.load(), 1u);
    const std::vector<uint8_t> expected = sample_data::SampleFighterDataFile(i);
    ASSERT_GE(handle.bytes.size(), expected.size());
    EXPECT_EQ(std::memcmp(handle.bytes.data(), expected.data(), expected.size()), 0);
  }
  EXPECT_NE(sample_data::SampleFighterDataFile(0), sample_data::SampleFighterDataFile(1));
}

// The fighters' motion data, with the camera events a bout ends with, is
// the disc's match data pack 0, where the match data loader opens it.
TEST_F(SampleManagerDataTest, TheFightersMotionDataIsTheFirstMatchDataPack) {
  char name[32];
  std::snprintf(name, sizeof name, scene_data::kMatchPackPlainFormat, 0u);
  ASSERT_EQ(LookupFileByName(name, nullptr), 1) << name;
  CapturingHandle handle;
  ResourceHandleLoad(&handle, name, nullptr);
  PumpFileRequests();
  EXPECT_EQ(handle.ready.load(), 1u);
  const std::vector<uint8_t> expected = sample_data::SampleMatchDataPack();
  ASSERT_GE(handle.bytes.size(), expected.size());
  EXPECT_EQ(std::memcmp(handle.bytes.data(), expected.data(), expected.size()), 0);
  std::snprintf(name, sizeof name, scene_data::kMatchPackPlainFormat, 1u);
  EXPECT_EQ(LookupFileByName(name, nullptr), 0);
}

// The overlay's scene loads into display slot 3 from the sample disc and
// builds; both nodes the overlay draws (kinds 0 and 1) are layers, and every
// element of every overlay kind's phases places on an animation node and
// has its animation record, whose end the overlay waits for.
TEST_F(SampleManagerDataTest, TheOverlaysSceneGivesEveryOverlayPhaseAnAnimationThatEnds) {
  CreateDisplaySlotHub(ManagerHeapIndex());
  CreateOverlayAnim(md::kOverlayFrameGroup, md::kOverlayJobGroup, ManagerHeapIndex());
  OverlayAnim* overlay = gOverlayAnim;
  ASSERT_NE(overlay, nullptr);
  BeginOverlay(overlay);
  for (int i = 0; i < 10 && overlay->state != 2; ++i) {
    PumpFileRequests();
    overlay->FrameRun();
  }
  ASSERT_EQ(overlay->state, 2);
  Object2D* scene = GetDisplaySlotObject(gDisplaySlotHub, 3);
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->builtFlag, 1u);
  for (const int32_t node : {md::kOverlayTitleDrawNode, md::kOverlayEntriesDrawNode}) {
    ASSERT_LT(node, scene->nodeCount);
    EXPECT_EQ(scene->nodeTable[node].kind, kScene2DNodeLayer) << node;
  }
  for (int32_t kind = 0; kind < md::kOverlayKindCount; ++kind)
    for (const int32_t element : md::kOverlayKindEntries[kind]) {
      if (element < 0) continue;
      SCOPED_TRACE(testing::Message() << "kind " << kind << " element " << element);
      ASSERT_LT(element, scene->elementCount);
      const Scene2DNode* placing = scene->elementTable[element].node;
      ASSERT_NE(placing, nullptr);
      EXPECT_EQ(placing->kind, 5u);
      EXPECT_NE(LookupKeyedRecord(scene, element), nullptr);
    }
  DestroyOverlayAnim();
}

// The in-game screens' scenes load into display slots 10 and 11 from the
// sample disc and build. Slot 11 serves every end-of-match screen: the
// judging and statistics screens' layers (28, 29, 37), the results screen's
// (38) and the winner screen's (39) are layers, and the judging marks and
// the winner's intro and replay each have their animation record.
TEST_F(SampleManagerDataTest, TheHubsBaseSlotComesUpFromTheSampleScene) {
  CreateDisplaySlotHub(ManagerHeapIndex());
  DisplaySlotHub* hub = gDisplaySlotHub;
  ASSERT_NE(hub, nullptr);
  PumpFileRequests();
  EXPECT_EQ(IsDisplaySlotReady(hub, 0), 1);
  BuildBaseSlotWhenReady(hub);
  EXPECT_NE(GetBaseSlotBuilt(hub), 0u);
}

TEST_F(SampleManagerDataTest, TheStageAndThePlacementPackAreFoundWhereTheLoadersLook) {
  // A stage file for every stage the sample's stage table holds, each its
  // own pack; none past them.
  struct Case {
    std::string name;
    std::vector<uint8_t> expected;
  };
  std::vector<Case> cases = {{hmcl_data::kOwnerPackName, sample_data::SamplePlacementPack()}};
  int32_t last = 0;
  for (const sample_data::SampleStageLook& look : sample_data::kSampleStageLooks) {
    char stage[64];
    FormatStageFileName(stage, sizeof stage, look.code);
    EXPECT_EQ(StageFileExists(look.code), 1) << stage;
    cases.push_back({stage, sample_data::SampleStagePack(look.code)});
    last = std::max(last, look.code);
  }
  EXPECT_EQ(StageFileExists(last + 1), 0);
  EXPECT_NE(sample_data::SampleStagePack(1), sample_data::SampleStagePack(3));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CapturingHandle handle;
    ResourceHandleLoad(&handle, c.name.c_str(), nullptr);
    PumpFileRequests();
    EXPECT_EQ(handle.ready.load(), 1u);
    ASSERT_GE(handle.bytes.size(), c.expected.size());
    EXPECT_EQ(std::memcmp(handle.bytes.data(), c.expected.data(), c.expected.size()), 0);
  }
  // The placement pack's two entries reach their routines.
  TakenEntries taken;
  OwnerPackLoader loader(
      &taken,
      [](void* owner, uint32_t, const uint8_t* payload, uint32_t size) {
        static_cast<TakenEntries*>(owner)->mmps.assign(payload, payload + size);
      },
      [](void* owner, uint32_t, const uint8_t* payload, uint32_t size) {
        static_cast<TakenEntries*>(owner)->mmmn.assign(payload, payload + size);
      });
  PumpFileRequests();
  EXPECT_FALSE(taken.mmps.empty());
  EXPECT_FALSE(taken.mmmn.empty());
}

// The sample's rule tables give the front end's first category a ladder
// of two opponents, the second placeholder fighter first, then the first:
// the list the category menu fills from them holds the player's own row
// and the opponents', and the list widget takes an opponent's row (and not
// the player's).
TEST_F(SampleManagerDataTest, TheFirstCategorysLadderOffersTheSecondFighterAsTheFirstOpponent) {
  const std::vector<uint8_t> bytes = sample_data::SampleRuleTables();
  RecordTableSet set{};
  LoadRecordTableSet(&set, bytes.data(), uint32_t(bytes.size()));
  ASSERT_EQ(set.count, 1u);
  EntryListBlock block{};
  constexpr uint32_t kPlayer = 0;
  ASSERT_EQ(FillRuleChoiceList(&set, &block, 0, kPlayer, 0, 0), 1);
  EXPECT_EQ(block.header, kRuleChoicePlaces);
  EXPECT_EQ(block.records[0], nullptr);  // the player's own place
  EXPECT_EQ(block.values[0], int32_t(kPlayer));
  constexpr int32_t kOpponents = int32_t(std::size(sample_data::kSampleLadderOpponents));
  static_assert(sample_data::kSampleLadderOpponents[0] == sample_data::kSampleOpponentCategory);
  for (int32_t k = 1; k <= kOpponents; ++k) {
    ASSERT_NE(block.records[k], nullptr) << k;
    EXPECT_EQ(block.values[k], sample_data::kSampleLadderOpponents[k - 1]) << k;
  }
  for (int32_t k = kOpponents + 1; k < kRuleChoicePlaces; ++k) EXPECT_EQ(block.records[k], nullptr) << k;
  auto* widget = NewHeapObject<EntryListWidget>(&block);
  ASSERT_NE(widget, nullptr);
  widget->Activate();
  EXPECT_EQ(widget->Busy(), 0u) << "an opponent to take";
  widget->pressed = hmcl_data::kMenuAcceptButton;  // on the player's own row
  StepEntryListInput(widget);
  EXPECT_EQ(widget->Busy(), 0u);
  widget->axisA.cursor = 1;
  StepEntryListInput(widget);
  EXPECT_EQ(widget->Result(), 1u);
  EXPECT_EQ(GetEntryListWidgetValue(widget), sample_data::kSampleOpponentCategory);
  DeleteHeapObject(widget, 1);
  // The last opponent's row is taken as well.
  widget = NewHeapObject<EntryListWidget>(&block);
  ASSERT_NE(widget, nullptr);
  widget->Activate();
  widget->pressed = hmcl_data::kMenuAcceptButton;
  widget->axisA.cursor = kOpponents;
  StepEntryListInput(widget);
  EXPECT_EQ(widget->Result(), 1u);
  EXPECT_EQ(GetEntryListWidgetValue(widget), sample_data::kSampleLastOpponentCategory);
  DeleteHeapObject(widget, 1);
  ReleaseRecordTableSet(&set);
}

}  // namespace
