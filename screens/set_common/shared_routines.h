// The routines both screen sets run: the eleven-word table of the list
// slots' names and the steps both sets' scenes take, from the presented
// actor's set-up to the end-display state both run as their state 11.
#pragma once

#include <cstdint>

class SceneModelView;

// Entry i of the list slots' name text ids; 0 outside 0..10.
int32_t GetListSlotNameText(int32_t i);
// The scene's state 11: counts frames; on the fourth a state-module step,
// the count back to 0, the display-state object's enable word cleared, the
// overlay display effect run, the device service's renderer parameter
// taken over, and the state 12.
void SceneEndDisplay(int32_t* frameCount, int32_t* state);

// A scene's step that counts frames acts on its fourth call: the count
// raised, answers whether it is past three.
bool CountSceneFrame(int32_t* frameCount);
// The presented actor set up (no resource), its block presenting the state's
// fighter, and the game-state singleton made, on the scene's heap.
void SetUpSceneActor(int32_t heap);
// Whether the game state and the presented actor are both ready for the
// scene's own objects.
bool SceneGameStateReady();
// The model view's links read from the current state and the view told to
// take its actor from the state's slot (nothing without a view).
void LinkSceneModelView(SceneModelView* view);
// Whether the state director exists; when it does, the cue service started
// (its second call when the first answers 0).
bool SceneDirectorReady();
// The model comes into view: the presented camera rig at its first preset,
// the model view's three armed words set, the paired handlers told.
void PresentSceneModel(SceneModelView* view);
// The display set for the screens: the device service's request words and
// view parameters, the overlay's parameters at the display's frame rate,
// the display-state block enabled and cleared.
void ApplySceneDisplay();
// Whether the scene's closing overlay has ended (none: at once); when it
// has, the HMCl back to its idle state and its targets reset.
bool SceneOverlayClosed();
// Whether the state module lets the scene's fighter go: when it does, the
// frame count back to 0, the director's actor word cleared and the player
// records' pair called.
bool ReleaseSceneFighter(int32_t* frameCount);
// The objects the scene shares with the match's state: the presented actor
// block and the game-state singleton deleted, their globals cleared.
void DeleteSceneStateObjects();
