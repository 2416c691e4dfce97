// The online match's scene port as the boot connects it: the game's link
// answers from the match managers' words, the display's refresh rate and
// the actor table; the removal leaves the neutral answers.
#include <gtest/gtest.h>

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
  RemoveOnlineMatchSeams();
  EXPECT_EQ(link->GameModeWord(), 0u);
  EXPECT_EQ(link->RefreshRate(), 0u);
  for (const BootSeam& seam : OnlineMatchSeams()) EXPECT_FALSE(seam.installed()) << seam.name;
  GameModeWord = savedMode;
  ClockHoldWord = savedHold;
  gDisplayTiming.frameRate = savedRate;
}

}  // namespace
