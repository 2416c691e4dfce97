// The frame every front-end panel, prompt and menu of the game manager
// shares: a state object part with the six states (idle, opening, active,
// closing confirmed, closing dismissed, closed), their enter operations and
// per-frame handlers, the finished / confirmed queries its owner polls, and
// the draw of one entry of the current front-end scene at the object's
// opacity. A class adds its input block part (a NamedParamBlock), usually a
// drawing part (a job handler) and a fade parameter, and tells the frame
// where they are.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/float_param.h"
#include "ui/input/named_param_block.h"

class Object2D;

enum HmclObjectState : int32_t {
  kStateIdle = 0,
  kStateOpening = 1,
  kStateActive = 2,
  kStateClosingConfirmed = 3,
  kStateClosingDismissed = 4,
  kStateClosed = 5,
};

class HmclStateClass : public StateObject {
 public:
  explicit HmclStateClass(HandlerGroup group) : StateObject(group) {}
  ~HmclStateClass() override = default;

  // Operations 3..8: enter state 0..5 as the frame does it (the drawing
  // switch, the input block, the fade restarted from template A or B).
  virtual void EnterIdle();
  virtual void EnterOpening();
  virtual void EnterActive();
  virtual void EnterClosingConfirmed();
  virtual void EnterClosingDismissed();
  virtual void EnterClosed();
  // Operation 9: non-zero once the object is closed and may be deleted.
  virtual uint32_t IsFinished();
  // Operation 12: non-zero when it ended confirmed (the result word).
  virtual uint32_t IsConfirmed();
  // Operation 13: its owner's notice that it ended unconfirmed.
  virtual void NotConfirmed() {}
  // Operations 14..19: the per-frame handlers of states 0..5.
  virtual void OnIdle() {}
  virtual void OnOpening();
  virtual void OnActive() {}
  virtual void OnClosingConfirmed();
  virtual void OnClosingDismissed();
  virtual void OnClosed() {}
  // Operation 21: the draw.
  virtual void DrawState() {}

  void OnIdleState() final { OnIdle(); }
  void OnOpeningState() final { OnOpening(); }
  void OnActiveState() final { OnActive(); }
  void OnClosingConfirmedState() final { OnClosingConfirmed(); }
  void OnClosingDismissedState() final { OnClosingDismissed(); }
  void OnClosedState() final { OnClosed(); }

  // The parts the frame acts on, set by the class's constructor (the input
  // block may come before or after this part in the object).
  NamedParamBlock* inputPart = nullptr;
  JobHandler* drawPart = nullptr;
  FloatParam* fadePart = nullptr;
};

// The drawing switch (the drawing part's enabled word); no drawing part: nothing.
void SetHmclDrawSwitch(HmclStateClass* object, uint32_t value);
uint32_t GetHmclDrawSwitch(const HmclStateClass* object);
// The input block's pad switch (operations 5 and 4 of the block).
inline void EnablePadInput(NamedParamBlock* block) {
  if (block != nullptr) block->InputOn();
}
inline void DisablePadInput(NamedParamBlock* block) {
  if (block != nullptr) block->InputOff();
}
// The block's first cursor axis {cursor, item count, wrap, enabled}.
void SetCursorRecord(NamedParamBlock* block, int32_t cursor, int32_t count, int32_t wrap, int32_t enabled);
int32_t CursorOf(const NamedParamBlock* block);

// How a class tests its opacity before drawing.
enum class OpacityTest { kGreater, kNotEqual };
// The opacity of a fade value (the fade's value times the opacity scale).
float HmclOpacity(float fadeValue);
// A draw entry of a scene is the layer node that Draw2DObject draws for
// it; its opacity is that node's alpha factor, which every element under
// the node is drawn with. An entry outside the node table is skipped.
void SetDrawEntryOpacity(Object2D* scene, int32_t entry, float opacity);
// Draws entry `entry` of the scene object at the fade's opacity: nothing
// when the opacity fails the test or there is no scene (a scene may not be
// loaded yet); otherwise the two render-context words are saved and cleared
// (when the renderer is there), the opacity becomes the entry's and the
// entry is drawn, and the words restored. Answers 1 when it drew.
uint32_t DrawHmclStateEntry(Object2D* scene, int32_t entry, float fadeValue, OpacityTest test);
// The current front-end scene: the 2D object of display slot 0, or null.
Object2D* CurrentFrontEndScene();
