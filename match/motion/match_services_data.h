// Values of the match services (the scene start and re-synchronisation,
// the set-up job's objects, the presented actor) that live in the title's
// read-only data or in words the Parts leave unplaced. Each is chosen here
// once, with the reason for the choice; tests read them from this header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game_root.h"

// The statics' `skipTaskBuild` byte: the byte the match set-up clears and no
// other owner names, so a scene start builds the actors' tasks unless a
// caller asked otherwise after the set-up.
inline constexpr size_t kSkipTaskBuildByte = GameStaticsLayout::kSkipTaskBuild;

// The actor whose 'CMIF' task a re-synchronisation resets (the slot of the
// computer control's own actor), and the list word it gives every actor.
inline constexpr int32_t kResyncCmifActorSlot = 6;
inline constexpr uint32_t kResyncListWordC = 5;
