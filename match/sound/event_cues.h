// Event cue selection: an event key (a task's byte code, or a fixed key of
// an actor kind) and the actor concerned select a cue id from the event cue
// table's three alternatives, by the actor's evaluated score when the slot
// evaluation is available, raised by one when the actor's cue bonus
// applies. 222 means no cue.
#pragma once

#include <cstdint>

class SoundBankSet;
class Actor;

inline constexpr uint32_t kEventKeyCrowdCall = 1800;
inline constexpr int32_t kNoEventCue = 222;

// The bank set is not used.
int32_t SelectCue(SoundBankSet* set, uint32_t key, Actor* actor);
// -1, 0 or 1: the two words compared as unsigned numbers.
int CompareKeyWords(const void* a, const void* b);
