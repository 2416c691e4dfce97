// The winner screen of state 2: the decided winner shown through the 2D
// object of the display slot hub's entry 11. It turns on the side variant
// of the winner, puts the winner's names into two text elements, colours
// one, replays its intro on request, fades out through its parameter and
// answers done once its step passed 3. The flow code 1 of the winner's
// victory camera event moves the step from 0 (MoveWinnerScreenOn); a screen
// that no event moves on leaves step 0 itself after its shown time
// (kWinnerShownSeconds), scene or no scene.
#pragma once

#include <cstdint>

#include "screens/float_param.h"

class Object2D;

class WinnerScreen {
 public:
  // The winner byte names the side (0 or 1); any other value shows the
  // second side's variant and no names.
  WinnerScreen(uint32_t heapCategory, uint32_t winner);
  virtual ~WinnerScreen() = default;
  virtual void Update();
  virtual void Draw();

  // Shown, fading out, then one more for each frame after the fade; past
  // kStepDoneAfter the screen is done.
  enum : int32_t { kStepShown = 0, kStepFadingOut = 1, kStepDoneAfter = 3 };
  uint32_t heapCategory;
  int32_t step = kStepShown;
  Object2D* sceneObject = nullptr;  // borrowed: entry 11 of the display slot hub
  FloatParam fade{0};
  uint32_t winner;
  uint32_t drawFlag = 1;
  uint32_t lastWord = 65535;
  float drawLevel = 0.0f;  // the fade level the last draw handed the object
  uint32_t introRestarts = 0;
  uint32_t updates = 0;
  int32_t shownFrames = 0;  // frames spent at step 0
  uint32_t draws = 0;
  uint32_t named = 0;  // the side shown named in the log
};

// What the construction shows: the winner's elements, elements 213 on, 214
// and 215 off, and element 213's animation from its beginning.
void StartWinnerIntro(WinnerScreen* screen);
// Elements 216..219: the side variant, the profile's first name, and the
// second text or the slot's own name, with the name colour.
void FillWinnerElements(WinnerScreen* screen);
// The side variant the scene shows and the name it shows, named once in the
// log.
void NameShownWinner(WinnerScreen* screen);
// Step 0 ends: the step becomes 1 and the fade out starts, after which the
// screen counts to its end. A screen past step 0 is left as it is.
void MoveWinnerScreenOn(WinnerScreen* screen);
inline uint32_t IsWinnerScreenDone(const WinnerScreen* screen) {
  return screen->step > WinnerScreen::kStepDoneAfter ? 1 : 0;
}
// Elements 213 off, 214 off, 215 on, and element 214's animation from its
// beginning.
void RestartWinnerIntro(WinnerScreen* screen);
// The fade level as the draw reads it: truncated toward zero, NaN the most
// negative value, values at or above 2^31 - 1 that value.
int32_t WinnerFadeLevel(float value);
// A faded scene's draw: nothing at fade level 0; else, with the render
// context's two draw words cleared for it, the built scene's alpha set to
// the level times `scale` (kept in `drawLevel`) and the scene drawn from
// `node`.
void DrawFadedScene(Object2D* scene, float fade, float scale, int32_t node, float* drawLevel);
