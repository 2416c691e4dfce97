// The display-mode object: eight words of the current display mode that the
// screen views read. Created by the service boot, freed at shutdown.
#pragma once

#include <cstdint>

struct DisplayModeObject {
  uint32_t words[8];
};

// Null while absent.
extern DisplayModeObject* gDisplayModeObject;

// Constructs the object in `memory` (words cleared) and stores its pointer.
DisplayModeObject* ConstructDisplayModeObject(void* memory);
// Boot step: allocate and construct (the pointer stays null on failure).
void CreateDisplayModeObject();
// Releases what the object holds; the caller frees it and clears the pointer.
void DestroyDisplayModeObject(DisplayModeObject* object);
// The shutdown step: destroy, free, clear the pointer (null pointer: only clears).
void DestroyDisplayModeObjectSingleton();

// Copies eight words (32 bytes) from source to destination.
void Copy32Bytes(void* destination, const void* source);
