#include <gtest/gtest.h>

#include "match/actor_system.h"
#include "match/scene_request.h"

namespace {

TEST(ActorSlotStep, TakesUpOnlyRequestedSlots) {
  ActorSlotManager manager{};
  const uint32_t before[kActorSlotCount] = {0, 1, 2, 3, 4, 1, 7, 1, 0};
  for (uint32_t i = 0; i < kActorSlotCount; ++i) manager.slotStates[i] = before[i];
  ActorSlotStep(&manager);
  for (uint32_t i = 0; i < kActorSlotCount; ++i) {
    const uint32_t expected = before[i] == kActorSlotRequested ? kActorSlotBuilding : before[i];
    EXPECT_EQ(manager.slotStates[i], expected) << "slot " << i;
  }
  // A slot already taken up is not taken up again.
  ActorSlotStep(&manager);
  EXPECT_EQ(manager.slotStates[1], kActorSlotBuilding);
  ActorSlotStep(nullptr);
}

TEST(SceneRequestStep, ServesEachPendingFlag) {
  struct Case {
    uint32_t a, b;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{5, 1}}) {
    SceneRequestObject requests{c.a, c.b};
    SceneRequestStep(&requests);
    EXPECT_EQ(requests.pendingA, 0u);
    EXPECT_EQ(requests.pendingB, 0u);
  }
  SceneRequestStep(nullptr);
}

}  // namespace
