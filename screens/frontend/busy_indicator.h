// The busy mark a screen shows while it waits for the online layer: one node
// of the front end's display object, drawn by the job workers so that it
// keeps animating while the game thread is busy. The node's hidden flag is
// its only state.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

class Object2D;

class BusyIndicator : public JobHandler {
 public:
  // InitBusyIndicator: job group 88, the display hub's first display object,
  // the mark hidden.
  BusyIndicator();
  // DestroyBusyIndicator.
  ~BusyIndicator() override;
  // DrawBusyIndicator.
  void Run() override;

  // Null when the hub or its first object was missing: nothing is shown or
  // drawn then.
  Object2D* display = nullptr;
};

// Shows the mark, restarting its animation; a shown mark is left running.
void ShowBusyIndicator(BusyIndicator* indicator);
void HideBusyIndicator(BusyIndicator* indicator);
// Draws the mark's part with the render context's states A and B cleared,
// then restores them; nothing without a display object or render context.
void DrawBusyIndicator(BusyIndicator* indicator);
