// The match scene's post-effect stage: the motion code's match set-up asks
// for it beside the scene's two rendering services, and the set-up's
// release lets it go. The stage is built on the render thread
// (RequestPostEffectStage); its job draws the screen-space effects over
// the scene's frame, among them the composite that lays the fighters'
// glare and afterimage over it.
//
// The render thread replays a frame's records while the game thread
// records the next, and those records name the stage (its quads' vertex
// declaration); so the release stops the stage's runs at once (and again
// at the render thread's next boundary, for a stage built there), and the
// stage itself goes only after the replay of the frame recorded before
// that boundary, the last whose records may name it.
#pragma once

#include <cstdint>

class PostEffectStage;

// Game thread. Asks the render thread for the stage (on the general heap,
// which outlives the match's). Nothing while a stage is asked for or held.
void RequestScenePostEffects();
// Game thread. The stage's job and frame runs stop; the render thread
// releases the stage and its effects. Nothing when none is asked for.
void ReleaseScenePostEffects();
// The scene's stage once the render thread has built it, else null.
PostEffectStage* ScenePostEffectStage();
