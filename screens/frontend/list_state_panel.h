// The status panel of the front-end screens: an animated panel of the
// front end's display object that opens showing the text of a value id,
// stays open while the value may change and closes again.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

class Object2D;

class ListStatePanel : public FrameHandler {
 public:
  static constexpr int32_t kOpening = 0;
  static constexpr int32_t kClosing = 1;
  static constexpr int32_t kOpen = 2;
  static constexpr int32_t kClosed = 3;
  static constexpr int32_t kConstructing = 4;

  // ConstructListStatePanel: a closed panel on the display hub's first
  // display object.
  explicit ListStatePanel(HandlerGroup group);
  // DestroyListStatePanel.
  ~ListStatePanel() override;
  // ListStatePanelUpdate.
  void Run() override;
  // The panel's own operation, which does nothing.
  virtual void SpareOperation() {}

  // Null without a hub: the panel then draws nothing and its state
  // operations only keep their words.
  Object2D* display = nullptr;
  int32_t state = kConstructing;
  int32_t value;
};

void SetListStateArg(ListStatePanel* panel, int32_t value);
void CloseListStatePanel(ListStatePanel* panel);
void DrawListStatePanel(ListStatePanel* panel);
// A panel that outlives the display hub it was made on (a match session
// takes the hub down and a new one comes up) takes the current hub's
// object, closed; nothing when it already has it.
void RebindListStatePanel(ListStatePanel* panel);
void ApplyListState(ListStatePanel* panel, int32_t state);
void BindListValue(ListStatePanel* panel, int32_t value);
int32_t IsListStateAnimDone(ListStatePanel* panel);
void ListStatePanelUpdate(ListStatePanel* panel);
