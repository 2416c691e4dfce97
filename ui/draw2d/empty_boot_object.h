// An object the boot allocates without constructing; the shutdown frees it.
#pragma once

#include <cstdint>

struct EmptyBootObject {
  uint32_t word;
};

// Null while absent.
extern EmptyBootObject* gEmptyBootObject;

// Boot creator: allocate (no constructor), store (null when the allocation fails).
void CreateEmptyBootObject();
// Shutdown step: free, clear (null pointer: only clears).
void DestroyEmptyBootObjectSingleton();
