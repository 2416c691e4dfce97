// Walkers over the actor table (slots 0..8 in order, empty ones skipped)
// that put the actors into their starting state for a bout and switch their
// parts: placement and opponents, the 'COPE' value, the 'REFL' restart, the
// arena manager's step and the ring list element. Game thread.
#pragma once

#include <cstdint>

class Actor;

// Marks the actors that take part; parks those whose slot entry carries
// the park code.
void SetupActorPlacement();
// Sides, switches and passive flags, two opponent searches, the 'YNav'
// rebuild and the mode-6 reset.
void ActorPlacementRun();
// Clears switch C and the active flag of every actor not in mode 4.
void ClearActorPlacementFlags();
// Re-reads every actor's side from its slot entry.
void RefreshActorSides();
// The first non-passive actor of another side from slot 8 down (or, all
// passive, the lowest one) becomes the actor's opponent; no other side:
// the opponent stays.
void SearchOpponent(Actor* actor);

void SetCopeValueForAllActors(uint32_t value);
// `ClearActorBoutWords`: for each actor whose role is not 4, its two 16-bit
// bout record words and its round-end word cleared.
void ClearActorBoutWords();
void FindActorsRefl();
void CallWithGlobalA();
// The ring-list cue: the match camera that the ring list query finds places
// itself at once (RingCameraPlaceNow); nothing without a camera.
void NotifyRingListElement();
