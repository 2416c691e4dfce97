// The fade sequences the match-flow steps share, on the scene's 'FADE' task
// (found in the scene-wide task list). Every sequence does nothing when the scene has
// no fade task. Game thread.
#pragma once

#include <cstdint>

class TaskFADE;

// The 'FADE' task of the scene-wide task list, or null.
TaskFADE* SceneFadeTask();
// `FadeFinished`: the elapsed frames exceed the duration plus 1 and the
// duration is not 0 (unsigned). No fade task: 1, so a wait on it ends.
uint32_t FadeFinished(TaskFADE* fade);
// Enable; black at once; fade to transparent over the shared fade length.
void FadeInFromBlack(TaskFADE* fade);
// Enable; transparent at once; fade to black over the shared fade length.
void FadeOutToBlack(TaskFADE* fade);
// Enable; fade to transparent over one frame; then transparent at once.
void ClearFade(TaskFADE* fade);
// Enable; black at once, and black it stays (a fade to black over one
// frame).
void HoldBlack(TaskFADE* fade);
// Raises FlowActiveWord to 1 when it is 0 or below.
void RaiseFlowActiveWord();
