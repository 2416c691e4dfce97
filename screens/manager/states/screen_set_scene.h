// The scene object of the two screen sets as the record chooser holds it:
// the screen sets' player-data flow (screens/set_common/player_data_flow.h),
// made by set A's or set B's ScreenSetAEnter2 / ScreenSetBEnter2. The
// chooser asks it whether the profile changed and whether it may save
// (GetProfileChanged, IsFlowIdle, StartSaveFlow, IsSaveFlowFinished), starts
// its record selection (StartSelectFlow), hands it the chosen record once it
// waits for one (IsSelectFlowWaiting, ChooseRecord, IsSelectFlowEnded) and
// prepares the record's use before it closes (PrepareRecordUse).
#pragma once

#include <cstdint>

#include "screens/set_a/screen_set_a_sequence.h"
#include "screens/set_b/set_b_shared_routines.h"
#include "screens/set_common/player_data_flow.h"

// The bytes a scene object of either set takes.
inline constexpr uint32_t kScreenSetSceneBytes = uint32_t(sizeof(PlayerDataFlow));
