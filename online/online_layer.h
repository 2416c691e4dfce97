// The game's online front-end layer: created at boot, updated each frame
// while it exists, destroyed at the end of the title.
#pragma once

#include <cstdint>

struct OnlineLayer {
  uint32_t stateWord;  // 0 while the layer is idle
  // Non-zero while the layer takes part in the front end's online work.
  uint32_t activeWord = 0;
  // Non-zero once the layer's online work failed (the session was lost).
  uint32_t errorWord = 0;
};

// Null while absent.
extern OnlineLayer* gOnlineLayer;

// Creates the layer on the current heap and stores it (null when the
// allocation fails). No result.
void OnlineLayerCreate();
// Destroys the layer and clears the pointer; bit 0 of flags frees its block.
void OnlineLayerDestroy(uint32_t flags);
// The layer's per-frame update; a null layer is ignored.
void OnlineLayerUpdate(OnlineLayer* layer);

// The shutdown's wait for the layer: runs its update and answers 1 when the
// layer is idle afterwards; 0 while it is busy and 0 without a layer.
uint32_t PollOnlineLayerIdle();
// 1 when the layer exists and is in state 2.
uint32_t IsOnlineLayerState2();
// 1 while the layer exists.
uint32_t OnlineLayerPresent();
// 1 when the layer exists and its active word is non-zero.
uint32_t IsOnlineLayerActive(const OnlineLayer* layer);
// 1 when the layer's error word is set; 0 without a layer.
uint32_t IsOnlineLayerAborted(const OnlineLayer* layer);
