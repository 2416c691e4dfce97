// The system services' set-up of the engine's memory: the memory system and
// the 48 engine heaps over its heap block.
#pragma once

#include <cstdint>

// Leaves the calling thread on heap 0. Answers 1, or 0 (logged) when the
// memory for the heaps could not be had.
uint32_t ConfigureMemorySystem();

// Re-carves the heaps from index 46 on with the front end's size list.
void SetUpFrontEndHeap();

// Puts the game statics into the front end's memory layout once: sets their
// memory layout word, flushes the file-system caches, re-carves the heaps
// from 46 on and selects heap 0. Nothing while the word is already 1.
void EnsureGameStaticsReady(uint32_t ignored);
