// The computer-control thread asks the action-id predicates about actors
// while the game thread changes their actions and the actor table: the
// words involved are atomics, so these runs are clean under ThreadSanitizer
// and the reader only ever sees values that were written.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/action_request.h"
#include "match/fighter/control_record.h"

namespace {

TEST(ActorThreads, PredicatesReadWhileRequestsChangeTheAction) {
  Actor fighter;
  Actor other;
  std::atomic<bool> done{false};
  std::atomic<int> oddSightings{0};
  std::thread reader([&] {
    while (!done.load()) {
      for (int32_t k = 0; k < kActorTableSize; ++k) {
        const Actor* a = GetActorTableEntry(k);
        if (a == nullptr) continue;
        const int32_t id = a->actionId;
        if (id != 0 && id != 2100 && id != 2300) oddSightings.fetch_add(1);
        // Each answer reads words the writer changes (two answers may see
        // two different actions).
        (void)IsActionInRanges(a);
        (void)IsInGuardBlockOrSubState(a);
        (void)GetActorWordA(a);
        (void)TestActorWordA(a);
        (void)IsActionMarkedOrInSpecialSet(a);
      }
    }
  });
  for (int i = 0; i < 20000; ++i) {
    SetActorTableEntry(kFirstFighter, &fighter);
    PostMotionRequest(&fighter, (i & 1) != 0 ? 2100 : 2300, i & 31, 0, 0.0f);
    fighter.controlRecord[kWordA] = i;
    fighter.frameBlock.wordC = i & 3;
    fighter.pairBlock.markHalf = int16_t(i & 1);
    SetActorTableEntry(kSecondFighter, (i & 2) != 0 ? &other : nullptr);
  }
  done.store(true);
  reader.join();
  ClearActorTable();
  EXPECT_EQ(oddSightings.load(), 0);
}

}  // namespace
