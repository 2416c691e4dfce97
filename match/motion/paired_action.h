// Paired actions: two actors playing one action together (the initiator and
// its partner), and the decision whether an actor's current action turns
// into one with its opponent.
#pragma once

#include <cstdint>

#include "match/motion/motion_data.h"

class Actor;

// StartPairedAction: binds the two as each other's partner, requests the
// action on both (role 0 for A, 1 for B, time zero), sets both 'lMoG' pair
// timers to the frame step and clears their blends, copies each one's
// `wordA` and motion record into the other and the 'CPRO' pair bytes with
// their halves exchanged, joins their 'SYNC' groups, sets control words 2
// and 9, resets their 'CATA' tasks and orders A's frame handler before B's.
// Missing tasks skip their steps; nothing for a null actor.
void StartPairedAction(Actor* a, Actor* b, uint32_t request, int32_t second);
void StartPairedActionPlain(Actor* a, Actor* b, uint32_t request);

// The relative front sector of B seen from A: the low 12 bits of the
// wrapped relative yaw in angle units (0 straight ahead).
uint32_t PairFrontSector(const Actor* a, const Actor* b);
// Whether a sector counts as in front: below kPairFrontLow or above
// kPairFrontHigh.
inline bool IsPairFrontSector(uint32_t u) { return u < kPairFrontLow || u > kPairFrontHigh; }

// TryStartPairedAction: 1 when A's current action turned into a paired
// action with B (started here), else 0 with nothing written (the choosers
// may have drawn). The choosers are B's condition task ('CHP ', the first
// word of its counter block): ChpRandomReactionCheck allows the pairing of
// an initiator in 2750..2799, FloatKernelK chooses the id of kinds 20 and
// 22; without that task neither answers yes. A non-zero blocking word
// always prevents the start.
int32_t TryStartPairedAction(Actor* a, Actor* b, int32_t blocking);
