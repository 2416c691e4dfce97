#include "match/actor_system.h"

#include <gtest/gtest.h>

#include "match/scene_request.h"

namespace {

// Nothing builds actors yet: the step moves no slot, so a requested build
// stays requested instead of claiming to be under way.
TEST(ActorSlotStep, LeavesEverySlotAsItIsWhileNoBuildRuns) {
  ActorSlotManager manager{};
  const uint32_t before[kActorSlotCount] = {0, 1, 2, 3, 4, 1, 7, 1, 0};
  for (uint32_t i = 0; i < kActorSlotCount; ++i) manager.slotStates[i] = before[i];
  for (int frame = 0; frame < 3; ++frame) {
    ActorSlotStep(&manager);
    for (uint32_t i = 0; i < kActorSlotCount; ++i)
      EXPECT_EQ(manager.slotStates[i], before[i]) << "slot " << i;
  }
  ActorSlotStep(nullptr);
}

// Nothing serves a scene request yet: a raised flag stays raised.
TEST(SceneRequestStep, LeavesEveryRequestPendingWhileNothingServesIt) {
  struct Case {
    uint32_t a, b;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{5, 1}}) {
    SceneRequestObject requests{c.a, c.b};
    SceneRequestStep(&requests);
    SceneRequestStep(&requests);
    EXPECT_EQ(requests.pendingA, c.a);
    EXPECT_EQ(requests.pendingB, c.b);
  }
  SceneRequestStep(nullptr);
}

}  // namespace
