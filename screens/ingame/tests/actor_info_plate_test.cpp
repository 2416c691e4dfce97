// The actor info plate: its page table, the banner states of its requests,
// its texts from the profile and the player slot, its fade and its handlers.
#include "screens/ingame/actor_info_plate.h"

#include <cstring>
#include <vector>

#include "engine/records/record_layouts.h"
#include "match/condition/task_cpro.h"
#include "screens/ingame/tests/flow_test_support.h"
#include "screens/ingame/winner_screen.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "screens/ingame_screens/tests/render_pass_log.h"
#include "ui/text/font_asset.h"

namespace {

TEST(ActorInfoPlatePages, LayoutRecordsByIndexPageAndObject) {
  struct Case {
    int32_t index, page, object, record;
  };
  const Case cases[] = {{0, 0, 0, 0},  {0, 0, 3, 3},   {1, 0, 2, 6},  {2, 0, 0, 8},  {0, 1, 0, 8},
                        {0, 1, 8, 16}, {1, 1, 0, 17},  {8, 1, 8, 88}, {0, 0, 4, -1}, {0, 1, 9, -1},
                        {0, 2, 0, -1}, {0, -1, 0, -1}, {9, 1, 0, -1}, {-1, 1, 0, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(PlateLayoutRecord(c.index, c.page, c.object), c.record)
        << c.index << " " << c.page << " " << c.object;
}

class ActorInfoPlateTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    record_.assign(PlayerRecordLayout::kSize, 0);
    std::strcpy(reinterpret_cast<char*>(record_.data() + IdRecordLayout::kName), "Kestrel");
    std::strcpy(reinterpret_cast<char*>(record_.data() + IdRecordLayout::kSecondText), "The Hawk");
    // The fighter's profile task, found before the gauge test's plain one.
    TaskInsertAfter(fighters_[0].auxTaskList,
                    NewHeapObject<TaskCPRO>(&fighters_[0], record_.data(), nullptr));
    SetSlotName(0, kDefaultSlotName);
    SetSlotName(1, kDefaultSlotName);
  }
  void TearDown() override {
    for (ActorInfoPlate*& plate : plates_) DeleteHeapObject(plate, 1);
    FlowTest::TearDown();
  }
  void SetSlotName(int32_t k, const char* name) {
    uint8_t* field = GetRootSlot(k)->data() + SlotDataLayout::kName;
    std::memset(field, 0, SlotDataLayout::kTextSize);
    std::memcpy(field, name, std::strlen(name));
  }
  ActorInfoPlate* Plate(Actor* actor, int32_t index) {
    const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
    plates_.push_back(CreateActorInfoPlate(actor, index));
    return plates_.back();
  }
  std::vector<uint8_t> record_;
  std::vector<ActorInfoPlate*> plates_;
};

TEST_F(ActorInfoPlateTest, BuiltHiddenAndDisabled) {
  ActorInfoPlate* plate = Plate(&fighters_[0], 0);
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->page, -1);
  EXPECT_EQ(plate->UpdateEnabled(), 0u);
  EXPECT_EQ(plate->DrawEnabled(), 0u);
  EXPECT_NE(plate->profile, nullptr);
  for (int32_t o = 0; o < kPlateFirstPageCount; ++o) {
    ASSERT_NE(plate->firstPage[o], nullptr);
    EXPECT_EQ(plate->firstPage[o]->textLayoutModeWord, kPlateFirstPageStyles[o]);
  }
  for (int32_t o = 0; o < kPlateSecondPageCount; ++o)
    EXPECT_EQ(plate->secondPage[o]->textLayoutModeWord, kPlateSecondPageStyles[o]);
  plate->Update();
  plate->Draw();
  EXPECT_STREQ(Text(plate->firstPage[2]), "");  // nothing laid out before the first show
  // A fighter without a profile task has none.
  EXPECT_EQ(Plate(&fighters_[1], 1)->profile, nullptr);
}

TEST_F(ActorInfoPlateTest, RequestsPlayTheBannerStatesOfTheIndex) {
  struct Case {
    int32_t index;
    uint16_t show[2];
    uint16_t hide[2];
  };
  const Case cases[] = {{0, {0, 1}, {4, 5}}, {1, {2, 3}, {6, 7}}, {5, {0, 1}, {0, 1}}};
  UseFlowLayouts(10);
  for (const Case& c : cases) {
    ActorInfoPlate* plate = Plate(&fighters_[0], c.index);
    ASSERT_NE(plate->banner, nullptr);
    for (int p = 0; p < 2; ++p) {
      ShowNextPlatePage(plate);
      EXPECT_EQ(plate->page, p);
      EXPECT_EQ(plate->banner->layoutId, c.show[p]) << c.index;
      HidePlate(plate);
      EXPECT_EQ(plate->banner->layoutId, c.hide[p]) << c.index;
      EXPECT_EQ(plate->page, p);
      EXPECT_EQ(plate->UpdateEnabled(), 1u);
    }
  }
}

// Each text object draws in the font of its display-set entry (style k of
// the holder's text style table k); without the tables it has none.
TEST_F(ActorInfoPlateTest, TextsTakeTheFontsOfTheirDisplaySetEntries) {
  FontAsset styles[3];
  TextStyleTable tables[3] = {TextStyleTable{{&styles[0], &styles[1], &styles[2]}},
                              TextStyleTable{{&styles[0], &styles[1], &styles[2]}},
                              TextStyleTable{{&styles[0], &styles[1], &styles[2]}}};
  ActorInfoPlate* bare = Plate(&fighters_[0], 0);
  for (int32_t k = 0; k < 3; ++k) holder_.displaySets[k] = &tables[k];
  ActorInfoPlate* plate = Plate(&fighters_[0], 0);
  for (int32_t o = 0; o < kPlateFirstPageCount; ++o) {
    EXPECT_EQ(plate->firstPage[o]->font, &styles[kPlateFirstPageEntries[o]].font) << o;
    EXPECT_EQ(bare->firstPage[o]->font, nullptr) << o;
  }
  for (int32_t o = 0; o < kPlateSecondPageCount; ++o)
    EXPECT_EQ(plate->secondPage[o]->font, &styles[kPlateSecondPageEntries[o]].font) << o;
  for (TextStyleTable*& table : holder_.displaySets) table = nullptr;
}

// The banner reaches the screen with the page: nothing before the first
// show, its show state's quads once shown, its hide state's as it hides.
TEST_F(ActorInfoPlateTest, TheBannerDrawsWithThePage) {
  UseFlowLayouts(10);
  ActorInfoPlate* plate = Plate(&fighters_[0], 0);
  ASSERT_NE(plate->banner, nullptr);
  EXPECT_EQ(PlateBannerState(plate), -1);
  ClearRenderPassCalls();
  static_cast<JobHandler*>(plate)->Run();
  EXPECT_EQ(LayoutDraws(plate->banner), 0u);
  ShowNextPlatePage(plate);
  EXPECT_EQ(PlateBannerState(plate), 0);
  static_cast<FrameHandler*>(plate)->Run();
  ClearRenderPassCalls();
  static_cast<JobHandler*>(plate)->Run();
  EXPECT_GT(LayoutDraws(plate->banner), 0u);
  HidePlate(plate);
  EXPECT_EQ(PlateBannerState(plate), 4);
  static_cast<FrameHandler*>(plate)->Run();
  ClearRenderPassCalls();
  static_cast<JobHandler*>(plate)->Run();
  EXPECT_GT(LayoutDraws(plate->banner), 0u);
  // A state the scene has no layout for leaves nothing to show.
  ReleaseTestScene();
  ActorInfoPlate* none = Plate(&fighters_[0], 0);
  ShowNextPlatePage(none);
  EXPECT_EQ(PlateBannerState(none), -1);
}

TEST_F(ActorInfoPlateTest, TextsComeFromTheProfileAndTheSlot) {
  ActorInfoPlate* plate = Plate(&fighters_[0], 0);
  ShowNextPlatePage(plate);
  plate->Update();
  EXPECT_STREQ(Text(plate->firstPage[2]), "Kestrel");
  EXPECT_STREQ(Text(plate->firstPage[3]), "The Hawk");  // the slot keeps the default name
  EXPECT_STREQ(Text(plate->firstPage[0]), "");
  ShowNextPlatePage(plate);
  uint8_t* shorts = GetRootSlot(0)->data() + SlotDataLayout::kShortTexts;
  std::memcpy(shorts, "ABCDEFGH", 8);  // a full field without a terminator
  std::memcpy(shorts + 8, "12", 3);
  plate->Update();
  EXPECT_STREQ(Text(plate->secondPage[1]), "Kestrel");
  EXPECT_STREQ(Text(plate->secondPage[2]), "The Hawk");
  EXPECT_STREQ(Text(plate->secondPage[6]), "ABCDEFGH");
  EXPECT_STREQ(Text(plate->secondPage[7]), "12");

  SetSlotName(0, "Marlow");
  ActorInfoPlate* named = Plate(&fighters_[0], 0);
  EXPECT_EQ(named->namesDiffer, 1u);
  ShowNextPlatePage(named);
  named->Update();
  EXPECT_STREQ(Text(named->firstPage[3]), "Marlow");
}

TEST_F(ActorInfoPlateTest, TheFadeGivesTheAlphaAndPagesDrawTheirObjects) {
  ActorInfoPlate* plate = Plate(&fighters_[0], 0);
  ShowNextPlatePage(plate);
  plate->Update();
  EXPECT_EQ(plate->firstPage[1]->colour[3], WinnerFadeLevel(kPlateHiddenLevel));
  plate->fade.current = 99.9f;
  plate->Update();
  EXPECT_EQ(plate->firstPage[1]->colour[3], 99);
  // Only the page's own objects are laid out and drawn.
  EXPECT_EQ(plate->secondPage[0]->utf8Text, nullptr);
  plate->Draw();
  ShowNextPlatePage(plate);
  ShowNextPlatePage(plate);  // page 2: only the banner
  plate->Update();
  plate->Draw();
  EXPECT_EQ(plate->secondPage[0]->utf8Text, nullptr);
  plate->secondPage[0]->utf8Text = "kept";
  plate->Update();
  EXPECT_STREQ(Text(plate->secondPage[0]), "kept");
}

// The plate takes part in the frame as a frame handler of group 4 (its
// update) and a job of group 46 (its draw), both registered switched off.
TEST_F(ActorInfoPlateTest, ItsFrameHandlerUpdatesAndItsJobDraws) {
  ActorInfoPlate* plate = Plate(&fighters_[0], 0);
  FrameHandler* update = plate;
  JobHandler* draw = plate;
  EXPECT_EQ(update->group, HandlerGroup(kPlateFrameGroup));
  EXPECT_EQ(draw->group, HandlerGroup(kPlateJobGroup));
  EXPECT_EQ(update->enabled.load(), 0u);
  EXPECT_EQ(draw->enabled.load(), 0u);
  ShowNextPlatePage(plate);
  EXPECT_EQ(update->enabled.load(), 1u);
  EXPECT_EQ(draw->enabled.load(), 1u);
  update->Run();
  EXPECT_STREQ(Text(plate->firstPage[2]), "Kestrel");
  draw->Run();
  // Deleting through the job part deletes the whole plate.
  plates_.pop_back();
  DeleteJobHandler(draw, 1);
}

}  // namespace
