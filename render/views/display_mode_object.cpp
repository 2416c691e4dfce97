/*
 * Manages the current display mode and the auxiliary object beside it, each reached through a
 * global that is null while there is none.
 */
#include "render/views/display_mode_object.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "render/views/views_data.h"

DisplayMode* gDisplayModeObject = nullptr;
ViewAuxObject* gViewAuxObject = nullptr;

DisplayMode* DisplayModeInit(void* memory) {
  auto* mode = new (memory) DisplayMode{};
  ResetDisplayMode(mode);
  // The object becomes current only once its defaults are in place.
  gDisplayModeObject = mode;
  return mode;
}

void DisplayModeDestroy(DisplayMode*) { gDisplayModeObject = nullptr; }

void ResetDisplayMode(DisplayMode* mode) {
  mode->scale[0] = mode->scale[1] = kMatrixOne;
  mode->offset[0] = mode->offset[1] = kMatrixZero;
  mode->scaleEnable = 0;
  mode->halfSize = 0;
  mode->offsetEnable = 0;
  mode->displayParameter = 0;
}

// Straight after a reset the corners do not move, as scale is 1 and offset 0; only halfSize then
// has an effect.
void EnableDisplayMode(DisplayMode* mode) {
  mode->scaleEnable = 1;
  mode->halfSize = 1;
  mode->offsetEnable = 1;
}

void CreateDisplayModeObject() { CreateHeapSingleton(gDisplayModeObject, &DisplayModeInit); }

void DestroyDisplayModeObjectSingleton() { DestroyHeapSingleton(gDisplayModeObject, &DisplayModeDestroy); }

void DestroyViewAuxObject() {
  ViewAuxObject* object = gViewAuxObject;
  // Cleared before the delete, so a destructor that reads the global finds null.
  gViewAuxObject = nullptr;
  DeleteHeapObject(object, 1);
}

void Copy32Bytes(void* destination, const void* source) { std::memcpy(destination, source, 32); }
