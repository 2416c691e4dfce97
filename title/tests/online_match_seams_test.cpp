// The online match's scene port as the boot connects it: the game's link
// answers from the match managers' words, the display's refresh rate and
// the actor table; the removal leaves the neutral answers.
#include <gtest/gtest.h>

#include <memory>

#include "engine/game_root.h"
#include "engine/records/record_layouts.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/flow_statics.h"
#include "online/frontend/online_match_link.h"
#include "render/display_timing.h"
#include "render/renderer.h"
#include "title/boot_seams.h"

namespace {

TEST(OnlineMatchSeams, TheGamesLinkAnswersFromTheMatch) {
  const uint32_t savedMode = GameModeWord.load();
  const uint32_t savedHold = ClockHoldWord;
  const uint32_t savedRate = gDisplayTiming.frameRate;
  InstallOnlineMatchSeams();
  for (const BootSeam& seam : OnlineMatchSeams()) {
    SCOPED_TRACE(seam.name);
    EXPECT_EQ(seam.installed(), seam.waitsFor == nullptr);
  }
  OnlineMatchLink* link = GetGameOnlineMatchLink();
  GameModeWord = 1;
  ClockHoldWord = 1;
  gDisplayTiming.frameRate = 50;
  EXPECT_EQ(link->GameModeWord(), 1u);
  EXPECT_EQ(link->SecondModeFlag(), 1u);
  EXPECT_EQ(link->RefreshRate(), 50u);
  Renderer* savedRenderer = gRenderer.exchange(nullptr);
  EXPECT_EQ(link->IsSlowFrame(), 0u);  // no graphics device
  gRenderer = savedRenderer;
  // No actor in the table: none to read or feed.
  EXPECT_EQ(link->HasActor(0), 0u);
  EXPECT_EQ(link->IsActorExcluded(0), 1u);
  EXPECT_EQ(link->HasCopeObject(1), 0u);
  EXPECT_EQ(link->ActorControllerIndex(1), -1);
  EXPECT_EQ(link->SampleActorInput(0), 0u);
  RemoveOnlineMatchSeams();
  EXPECT_EQ(link->GameModeWord(), 0u);
  EXPECT_EQ(link->RefreshRate(), 0u);
  for (const BootSeam& seam : OnlineMatchSeams()) EXPECT_FALSE(seam.installed()) << seam.name;
  GameModeWord = savedMode;
  ClockHoldWord = savedHold;
  gDisplayTiming.frameRate = savedRate;
}

// Player slot k holds the record its number in the root's slot table names;
// slots past the two players, and a game without a root, hold none.
TEST(OnlineMatchSeams, EachPlayerSlotNamesTheRecordItsRootSlotNumberHolds) {
  InstallOnlineMatchSeams();
  OnlineMatchLink* link = GetGameOnlineMatchLink();
  GameRoot* saved = gGameRoot;
  gGameRoot = nullptr;
  EXPECT_EQ(link->PlayerSlotRecordIndex(0), -1);
  auto root = std::make_unique<GameRoot>();
  gGameRoot = root.get();
  GetRootSlot(0)->data()[SlotDataLayout::kSlotNumber] = 1;
  GetRootSlot(1)->data()[SlotDataLayout::kSlotNumber] = 0;
  GetRootSlot(2)->data()[SlotDataLayout::kSlotNumber] = 2;
  EXPECT_EQ(link->PlayerSlotRecordIndex(0), 1);
  EXPECT_EQ(link->PlayerSlotRecordIndex(1), 0);
  EXPECT_EQ(link->PlayerSlotRecordIndex(2), -1);
  // A cleared slot's byte reads as none.
  GetRootSlot(1)->data()[SlotDataLayout::kSlotNumber] = 0xFF;
  EXPECT_EQ(link->PlayerSlotRecordIndex(1), -1);
  gGameRoot = saved;
  RemoveOnlineMatchSeams();
  EXPECT_EQ(link->PlayerSlotRecordIndex(0), -1);
}

// In the online match a fighter is driven by the console of the record its
// root slot holds, whatever local pad samples it; the computer's fighter
// and an empty table entry by none.
TEST(OnlineMatchSeams, AFightersControllerIsTheRecordItsRootSlotHolds) {
  InstallOnlineMatchSeams();
  OnlineMatchLink* link = GetGameOnlineMatchLink();
  GameRoot* saved = gGameRoot;
  auto root = std::make_unique<GameRoot>();
  gGameRoot = root.get();
  auto a = std::make_unique<Actor>();
  auto b = std::make_unique<Actor>();
  a->rootSlot = 0;
  b->rootSlot = 1;
  a->controllerWord = b->controllerWord = 0;  // both sampled from pad 0
  GetRootSlot(0)->data()[SlotDataLayout::kSlotNumber] = 0;
  GetRootSlot(1)->data()[SlotDataLayout::kSlotNumber] = 1;
  SetActorTableEntry(0, a.get());
  SetActorTableEntry(1, b.get());
  EXPECT_EQ(link->ActorControllerIndex(0), 0);
  EXPECT_EQ(link->ActorControllerIndex(1), 1);
  b->computerControlled = 1;
  EXPECT_EQ(link->ActorControllerIndex(1), -1);
  EXPECT_EQ(link->ActorControllerIndex(2), -1);
  SetActorTableEntry(0, nullptr);
  SetActorTableEntry(1, nullptr);
  gGameRoot = saved;
  RemoveOnlineMatchSeams();
}

}  // namespace
