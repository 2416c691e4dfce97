// Least form of the base of the four-item menu's pages (the two text pages,
// the third page and the settings page): a state object with a cursor block
// bound to one controller, the 2D object of display slot 0, a visible word,
// the fade and a table of one pulse key. Pages leave construction opening
// (fade in from the last heap), become active when the fade is done, and
// after a close fade out and end closed; the menu polls Finished, Accepted
// and NotAccepted and draws the page through Draw.
//
// The block's words as the pages use them: `cursor` (with `recordA`) is
// axis 0, `recordB` with `valueWord` and `valueCount` axis 1, `buttonBits`
// the event mask (the word after the two axes), `flagWord` the moved word
// (1, 2: axis 0 up, down; 4, 8: axis 1), `inputEnable` the input-state word.
#pragma once

#include <cstdint>

#include "ui/float_param.h"
#include "ui/named_param_block.h"

class Object2D;

class HmclPanelState : public StateObject, public NamedParamBlock {
 public:
  // ConstructHmclPanelState (this, group, controller); controller -1 keeps
  // the block's own mask.
  HmclPanelState(HandlerGroup group, int32_t controller);
  // DestroyHmclPanelState: key table, fade, block, state object.
  ~HmclPanelState() override;

  // State 1: HmclPanelStateOnOpening; states 3 and 4: closed once faded.
  void State1() override;
  void State3() override;
  void State4() override;

  virtual void EnterActive();            // 5
  virtual void EnterClosingConfirmed();  // 6
  virtual void EnterClosingDismissed();  // 7
  virtual void EnterClosed();            // 8
  virtual uint32_t Finished();           // 9: closed
  virtual int32_t CurrentItem();         // 11: axis 0's cursor
  virtual uint32_t Accepted();           // 12: the result word
  virtual void NotAccepted();            // 13
  virtual void Draw();                   // 21: DrawState
  virtual void InputReaction();          // 22: the block's state word reached 2
  // 25: axis 1 = {cursor, count, wrap, enabled 1}.
  virtual void SetCursorAxis1(int32_t count, int32_t cursor, int32_t wrap);

  Object2D* displayObject = nullptr;
  uint32_t spareWord = 0;
  uint32_t visible = 1;
  FloatParam fade;
  ParamTable keys;
};

// Fade restarted from the fade-in, state 1, on the last heap.
void RestartHmclPanelState(HmclPanelState* panel);
// The base draw: while visible, the fade times the opacity scale, when above
// the threshold, drawn as `entry` of the display object, between the saved
// render-context words.
void DrawHmclPanelState(HmclPanelState* panel, int32_t entry);
void HmclPanelStateOnOpening(HmclPanelState* panel);
int32_t GetPanelKeyValue(const HmclPanelState* panel);
void PanelBlockConfirmed(HmclPanelState* panel);
// Slot 22 while the block's state word is 2.
void PanelInputStateHook(HmclPanelState* panel);
// Axis 0 = {cursor, count, wrap 1, enabled 1}.
void SetCursorAxis0(HmclPanelState* panel, int32_t count, int32_t cursor);
inline void ConfigureCursorRows(HmclPanelState* panel, int32_t count, int32_t row) {
  SetCursorAxis0(panel, count, row);
}
using HmclPanelBase = HmclPanelState;
