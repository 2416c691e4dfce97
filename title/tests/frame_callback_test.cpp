#include "title/frame_callback.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "engine/foundation/deferred_list.h"
#include "engine/game_root.h"
#include "engine/launch_data.h"
#include "match/actor_system.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/flow_statics.h"
#include "match/match_request_queue.h"
#include "online/frontend/online_match_session.h"
#include "render/effects/effect_data.h"
#include "render/effects/effect_set.h"
#include "render/effects/effect_slot_manager.h"
#include "screens/profile/profile_manager.h"
#include "title/boot_seams.h"
#include "title/game_root_boot.h"
#include "title/notification_pump.h"
#include "title/tests/title_test_support.h"

namespace {

uint32_t gDeferredRuns = 0;
void CountDeferredRun(void*) { ++gDeferredRuns; }

// What the between-frame steps before the profile step had done when the
// profile step ran.
struct Seen {
  uint32_t pumpFrameCount;
  int32_t queuedRequests;
  uint32_t slot0, slot1;
  uint32_t deferredRuns;
  int32_t activeManagerValue;
  uint32_t parity;
};

uint32_t SlotState(uint32_t slot) {
  ActorSlotManager* manager = gActorSlotManager;
  return manager != nullptr && manager->slots != nullptr ? manager->slots[slot].state.load() : 0;
}

class SeeingHandler final : public ProfileHandler {
 public:
  SeeingHandler() = default;
  void PollSystemNotifications() override {
    seen.push_back(Seen{gSystemNotificationPump != nullptr ? gSystemNotificationPump->frameCount : 0,
                        gMatchRequestQueue != nullptr ? gMatchRequestQueue->codeCount : -1, SlotState(0),
                        SlotState(1), gDeferredRuns, ActiveManagerValue, FrameParityWord});
  }
  std::vector<Seen> seen;
};

class FrameCallbackSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshDispatcher();
    CreateCoreSingletons();
    ResetLaunchRecord(GetLaunchRecord());
    savedProfile_ = gProfileManager;
    savedSlots_ = gActorSlotManager;
    savedHub_ = MatchServiceHubPtr;
    savedQueue_ = gMatchRequestQueue;
    PendingManagerValue = -1;
    ActiveManagerValue = 0;
  }
  void TearDown() override {
    gMatchRequestQueue = savedQueue_;
    MatchServiceHubPtr = savedHub_;
    gDeferredList = nullptr;
    gActorSlotManager = savedSlots_;
    gProfileManager = savedProfile_;
    DestroyEventDispatcher();  // deletes a pump with the phase handlers
    DestroyGameRoot();
    PendingManagerValue = -1;
    ActiveManagerValue = 0;
  }

  ProfileManager* savedProfile_ = nullptr;
  ActorSlotManager* savedSlots_ = nullptr;
  MatchServiceHub* savedHub_ = nullptr;
  MatchRequestQueue* savedQueue_ = nullptr;
};

TEST_F(FrameCallbackSteps, StepsRunInOrderOnTheObjectsThatExist) {
  SystemNotificationPump* pump = NewHeapObject<SystemNotificationPump>();
  gSystemNotificationPump = pump;
  pump->relaunchRequest = 1;  // counted by the relaunch, far from launching
  // A code the queue does not act on: drained without effect.
  MatchRequestQueue requests;
  PostMatchRequest(&requests, kMatchRequestResync + 1);
  gMatchRequestQueue = &requests;
  MatchServiceHub hub;
  MatchServiceHubPtr = &hub;
  ActorSlotManager slots;
  ConstructActorSlotManager(&slots);
  InitActorSlots(&slots, kActorSlots);
  Actor* built = NewHeapObject<Actor>();
  slots.slots[0].state = kActorSlotRequested;
  slots.slots[1].state = kActorSlotBuilt;
  slots.slots[1].builtActor = built;
  gActorSlotManager = &slots;
  DeferredList deferred;
  DeferredListAdd(&deferred, {&CountDeferredRun, nullptr});
  gDeferredList = &deferred;
  gDeferredRuns = 0;
  SeeingHandler handler;
  ProfileManager profile{0};
  profile.handler = &handler;
  gProfileManager = &profile;
  PendingManagerValue = 4;
  const uint32_t parity = FrameParityWord;

  FrameCallback(0);
  profile.handler = nullptr;  // the test's own handler, not the heap's

  ASSERT_EQ(handler.seen.size(), 1u);
  const Seen& seen = handler.seen[0];
  EXPECT_EQ(seen.pumpFrameCount, 1u);          // relaunch step first
  EXPECT_EQ(seen.queuedRequests, 0);           // the request queue drained
  EXPECT_EQ(seen.slot0, kActorSlotRequested);  // no build job ran
  EXPECT_EQ(seen.slot1, kActorSlotReady);      // the slot step promoted the built slot
  EXPECT_EQ(seen.deferredRuns, 1u);            // the deferred list walked once
  EXPECT_EQ(seen.activeManagerValue, 4);       // latched before the profile step
  EXPECT_EQ(seen.parity, parity);              // the parity flips last
  EXPECT_EQ(FrameParityWord, parity ^ 1u);
  EXPECT_EQ(pump->relaunchRequest, 1u);
  ClearActorTable();
  DeleteActor(built, 1);
  DestroyActorSlots(&slots);
}

// While the root part's first word is set, the callback runs the online
// match's frame on the session: without an online user the local side
// counts as gone, so the set-up frame clears the paused flag.
TEST_F(FrameCallbackSteps, TheOnlineMatchFrameRunsOnTheSharedFrame) {
  InstallOnlineMatchSeams();
  const uint32_t savedMode = GameModeWord.load();
  GameModeWord = 1;
  GetGameRootPart()->onlineSessionWord = 1;
  OnlineMatchSession session;
  session.participantCount = 2;
  session.state = 3;
  session.paused = 7;
  gOnlineMatchSession = &session;
  GetGameRootPart()->sharedFrameMode = 0;
  FrameCallback(0);
  EXPECT_EQ(session.paused, 7u);  // not a shared frame: the match frame does not run
  GetGameRootPart()->sharedFrameMode = 1;
  FrameCallback(0);
  EXPECT_EQ(session.paused, 0u);
  gOnlineMatchSession = nullptr;
  GetGameRootPart()->sharedFrameMode = 0;
  GetGameRootPart()->onlineSessionWord = 0;
  GameModeWord = savedMode;
  RemoveOnlineMatchSeams();
}

TEST_F(FrameCallbackSteps, AbsentObjectsAreSkipped) {
  gSystemNotificationPump = nullptr;
  gMatchRequestQueue = nullptr;
  MatchServiceHubPtr = nullptr;
  gActorSlotManager = nullptr;
  gProfileManager = nullptr;
  const uint32_t parity = FrameParityWord;
  FrameCallback(0);
  EXPECT_EQ(FrameParityWord, parity ^ 1u);

  // A profile manager without a handler has no frame step to run.
  ProfileManager profile{0};
  gProfileManager = &profile;
  FrameCallback(0);
  EXPECT_EQ(FrameParityWord, parity);
}

// The slot step belongs to the match service hub: without the hub a built
// slot waits; the request queue is drained every frame it has codes.
TEST_F(FrameCallbackSteps, TheSlotsWaitForTheHubAndTheQueueDrainsEachFrame) {
  MatchRequestQueue requests;
  gMatchRequestQueue = &requests;
  MatchServiceHubPtr = nullptr;
  ActorSlotManager slots;
  ConstructActorSlotManager(&slots);
  InitActorSlots(&slots, kActorSlots);
  gActorSlotManager = &slots;
  Actor* built = NewHeapObject<Actor>();
  slots.slots[1].state = kActorSlotBuilt;
  slots.slots[1].builtActor = built;
  slots.slots[8].state = kActorSlotRequested;
  const uint32_t parity = FrameParityWord;
  for (int frame = 0; frame < 2; ++frame) {
    PostMatchRequest(&requests, kMatchRequestResync + 1);
    PostMatchRequest(&requests, kMatchRequestResync + 2);
    FrameCallback(0);
    EXPECT_EQ(requests.codeCount, 0);
    EXPECT_EQ(slots.slots[1].state, kActorSlotBuilt);
  }
  EXPECT_EQ(FrameParityWord, parity);  // both frames ran to the end
  MatchServiceHub hub;
  MatchServiceHubPtr = &hub;
  FrameCallback(0);
  EXPECT_EQ(slots.slots[1].state, kActorSlotReady);
  EXPECT_EQ(slots.slots[8].state, kActorSlotRequested);  // no build job ran
  ClearActorTable();
  DeleteActor(built, 1);
  DestroyActorSlots(&slots);
}

// Each frame the callback asks whether every loaded effect set is in: the
// start-up's wait and the effects' passes read the answer.
TEST_F(FrameCallbackSteps, TheEffectSlotsReadinessFollowsTheLoadedSets) {
  CreateEffectSlotManager();
  EXPECT_EQ(AreEffectSlotsReady(gEffectSlotManager), 0u);
  FrameCallback(0);
  EXPECT_EQ(AreEffectSlotsReady(gEffectSlotManager), 1u);  // no set: nothing to wait for
  EffectSetDescriptor common;
  FillEffectSetDescriptor(&common, kBootEffectKind, kBootEffectNumber, kBootEffectSize, kBootEffectFrameGroup,
                          kBootEffectJobGroup, 0);
  ASSERT_EQ(LoadEffectSetIntoSlot(common, kBootEffectSlot), 1u);
  EffectSet* set = GetEffectSlotSet(kBootEffectSlot);
  ASSERT_NE(set, nullptr);
  set->ready = 0;  // its file still on the way
  FrameCallback(0);
  EXPECT_EQ(AreEffectSlotsReady(gEffectSlotManager), 0u);
  set->ready = 1;
  FrameCallback(0);
  EXPECT_EQ(AreEffectSlotsReady(gEffectSlotManager), 1u);
  ReleaseAllEffectSlotsIfAny();
  DestroyBootEffectObjects();
}

}  // namespace
