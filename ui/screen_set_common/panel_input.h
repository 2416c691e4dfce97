// The input part of the screen sets' panels: a NamedParamBlock with the two
// menu cursors, the button words of the frame, the event flags and the hold
// word a panel reads, and a ticker that runs the part once a frame in the
// panel's input group. The part moves its cursors with the navigation masks
// (PanelCursorUpdate, the named parameter block's update), or a list panel
// moves its list instead (the panel's InputUpdate), then hands the confirm,
// back and further buttons to the panel's input operations. Operations 4
// and 5 of the part switch it off and on; the panels' draw steps do.
//
// The pad itself is read by the input layer: its owner (or a test) writes
// pressedButtons (new presses) and navButtons (the navigation word with its
// repeat) before the frame; the part consumes both each frame it runs.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "ui/named_param_block.h"

// One cursor of the input part (`ListCursor`: index, count, wraps, active).
struct PanelCursor {
  int32_t position = 0;
  int32_t count = 0;
  int32_t wrap = 0;
  int32_t enabled = 0;
};

class ScreenSetPanelInput;

class ScreenSetPanelInputTicker final : public FrameHandler {
 public:
  ScreenSetPanelInputTicker(HandlerGroup group, ScreenSetPanelInput* owner)
      : FrameHandler(group), owner(owner) {}
  void Run() override;
  ScreenSetPanelInput* owner;
};

class ScreenSetPanelInput : public NamedParamBlock {
 public:
  // NamedParamBlockInit (block, group, key): the ticker in the group, input
  // on, both cursors inert.
  ScreenSetPanelInput(int32_t group, int32_t key);
  ~ScreenSetPanelInput() override;

  // The part's frame: nothing while it is off (the words are dropped);
  // else InputUpdate, then the buttons of the frame.
  void InputFrame();
  // Slot 6 (a cursor moved: 1 up or back, 2 down or forward), slot 7 (a
  // move blocked at an end: 1 top, 2 bottom) and slot 20 (the event flags
  // of the frame are not 0).
  void CursorMoved(int32_t direction) override { OnCursorMoved(direction); }
  void EventNotify() override { OnSelectionChanged(); }
  virtual void OnCursorMoved(int32_t) {}
  virtual void OnCursorAtEnd(int32_t) {}
  virtual void OnSelectionChanged() {}
  // The per-frame cursor work: the default moves the two cursors.
  virtual void InputUpdate();
  // The buttons' operations; each default does nothing.
  virtual void InputConfirm() {}
  virtual void InputBack() {}
  virtual void InputSort() {}
  virtual void InputSecondary() {}
  // A guard the confirm asks first (1: the confirm may act).
  virtual int32_t CanConfirm() { return 1; }

  int32_t layout = 0;  // the row of NavMaskTable
  PanelCursor cursorA;
  PanelCursor cursorB;
  // The part's option word (its flag word): the buttons that give their
  // feedback; the panels switch bits of it.
  uint32_t listOptions;
  uint32_t pressedButtons = 0;
  uint32_t navButtons = 0;
  // The pressed and navigation words the last frame's step took (the panels'
  // frame operations read them after the step has consumed the words).
  uint32_t lastButtons = 0;
  uint32_t eventFlags = 0;  // bit 0 moved up, 1 moved down, 2 cursor B back, 3 cursor B forward
  int32_t holdState = 0;    // the mode word; 2 keeps the input from being switched on
  ScreenSetPanelInputTicker ticker;
};

// NamedParamBlockUpdate over the part's cursors: cursor A moves with masks
// 0 (back) and 2 (forward), cursor B with masks 3 (back) and 1 (forward) of
// the layout's row, each only while its enabled and count words are not 0,
// within its count, wrapping when its wrap word is set; eventFlags bits 0..3
// record the moves (added to what the frame's list step recorded), slot 6 is told of a move and slot 7 of an
// end, then slot 20 when eventFlags is not 0.
void PanelCursorUpdate(ScreenSetPanelInput* input);
// The navigation mask k (0..3) of the part's layout; 0 for a layout outside
// the table.
uint32_t PanelNavMask(const ScreenSetPanelInput* input, int32_t k);
