// The input part of the screen sets' panels: the front end's menu input
// listener (`NamedParamBlock`) in the panel's input group. Once a frame the
// block's ticker runs the part's frame: the listener's input update reads
// the pads of the part's controller (nothing while the part is not
// listening) and hands the first pressed button to its handler, which
// reaches the panel's input operations (confirm, back, the sort on the left
// face button and the second action on the top one); then the part moves
// its two cursors with the block's cursor set (NamedParamBlockUpdate), or a
// list panel moves its list first (the panel's InputUpdate). Moves and
// accepted buttons reach the panel through OnInputAccepted (slot 6), moves
// blocked at an end and refused buttons through OnInputRefused (slot 7),
// and a frame that moved a cursor through OnMovedThisFrame (slot 20).
// StopListening and StartListening (slots 4 and 5) switch the part off and
// on; the panels' draw steps do.
#pragma once

#include <cstdint>

#include "ui/input/named_param_block.h"

class ScreenSetPanelInput : public NamedParamBlock {
 public:
  // NamedParamBlockInit (block, group, key): the ticker in the group, the
  // part not listening, both cursors inert.
  ScreenSetPanelInput(int32_t group, int32_t key);
  ~ScreenSetPanelInput() override;

  // The part's frame, run by the block's ticker: the input update, then the
  // cursor work (InputUpdate).
  void ListenerFrame() override;
  // The panels switch their input on in every live frame: an input that is
  // starting or listening already stays as it is (a restart would drop the
  // next frame's pads again).
  void StartListening() override;
  // The cursor work of the frame: the default moves the block's two axes.
  virtual void InputUpdate();
  // The buttons' operations; each default does nothing.
  virtual void InputConfirm() {}
  virtual void InputBack() {}
  virtual void InputSort() {}
  virtual void InputSecondary() {}
  // A guard the confirm asks first (1: the confirm may act; 0: refused).
  virtual int32_t CanConfirm() { return 1; }

  // The button handlers of the listener's table: confirm (handler 10),
  // back (11), the left face button (1) and the top face button (0).
  void OnConfirmPressed() override { InputConfirm(); }
  void OnCancelPressed() override { InputBack(); }
  void OnLeftFacePressed() override { InputSort(); }
  void OnTopFacePressed() override { InputSecondary(); }
  int32_t AcceptsConfirm() override { return CanConfirm(); }
  int32_t AcceptsCancel() override { return 1; }
  int32_t AcceptsLeftFace() override { return 1; }
  int32_t AcceptsTopFace() override { return 1; }

  // The hold word (the panels' `inputLock`): 2 keeps the input from being
  // switched on; the panel constructors clear it.
  int32_t holdState = 0;
};

// The navigation mask k (0 first axis back, 1 second axis forward, 2 first
// axis forward, 3 second axis back) of the block's cursor set; 0 for a set
// outside the table.
uint32_t PanelNavMask(const NamedParamBlock* input, int32_t k);
