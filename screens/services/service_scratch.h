// The view block: the eight words at the head of the renderer's display-mode
// object that the 2D and screen drawing read. A screen that draws a full-
// screen layer saves the current block, installs one built for the display
// configuration with `InitViewParams`, draws, and copies the saved block
// back.
//
// `SharedViewBlock` (`ViewBlock`) is the build buffer every caller of
// `InitViewParams` passes: made at boot, it holds the last block installed.
#pragma once

#include <cstdint>

struct ViewBlock {
  float a0;  // pair A
  float a1;
  float b0;  // pair B
  float b1;
  uint32_t scaleEnable;  // the display mode's switches; the caller's copy keeps 0 in them
  uint32_t halfSize;
  uint32_t offsetEnable;
  uint32_t kind;  // supplied by the caller (1, or 3 in one in-game screen)
};
static_assert(sizeof(ViewBlock) == 32, "the view block is the display-mode object's first 32 bytes");

// Null while absent.
extern ViewBlock* gServiceScratch;
inline constexpr ViewBlock*& gSharedViewBlock = gServiceScratch;

// Zeroes the 32 bytes (the kind word too). A null block is ignored.
void ClearViewBlock(ViewBlock* block);
ViewBlock* ConstructServiceScratch(void* memory);
// Boot creator: allocate, clear, store (null when the allocation fails).
void CreateServiceScratch();
// Shutdown step: free, clear (null pointer: only clears).
void DestroyServiceScratchSingleton();

// Builds *block* for the display configuration (the video settings' option
// and mode words) with *kind*, copies it over the display-mode object's
// block and marks that block changed. A null block builds nothing; without a
// display-mode object the block is built but installed nowhere.
void InitViewParams(ViewBlock* block, uint32_t kind);
