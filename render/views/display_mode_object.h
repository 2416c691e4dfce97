// The display mode: the screen-wide adjustment of every view corner (an
// offset, then a scale, each with its switch) and the half-size switch of
// the view texture set-up. One current object, made at boot, changed by
// the display set-up code of the screens, read by every view drawing.
#pragma once

#include <cstdint>

struct DisplayMode {
  float scale[2];             // x, y; applied when scaleEnable is 1
  float offset[2];            // x, y; added first when offsetEnable is 1
  uint32_t scaleEnable;       // 1: transformed corners are scaled
  uint32_t halfSize;          // 1: the view texture set-up halves texture sizes
  uint32_t offsetEnable;      // 1: transformed corners are offset
  uint32_t displayParameter;  // stored by the display parameter set-up; not read here
};
static_assert(sizeof(DisplayMode) == 32, "the display parameter blocks copy 32 bytes");
// The name of older code for the same object.

// The current display mode; null while absent. Views are drawn as if the
// three switches were 0 while there is none.
extern DisplayMode* gDisplayModeObject;

// Constructs the object in `memory` with the defaults (scale 1, offset 0,
// the four words 0) and makes it current.
DisplayMode* DisplayModeInit(void* memory);
// The destructor body: clears the current reference, whichever object it
// names (it does not compare). The caller frees the object.
void DisplayModeDestroy(DisplayMode* mode);
// Back to the defaults of DisplayModeInit; the current reference is left.
void ResetDisplayMode(DisplayMode* mode);
// The three switches on; scale, offset and the last word stay.
void EnableDisplayMode(DisplayMode* mode);
// Sets the display mode's view for 2D drawing: the defaults, every switch
// off. A null object is ignored.
inline void ViewFloatRoutineC(DisplayMode* mode) {
  if (mode != nullptr) ResetDisplayMode(mode);
}

// Boot step: allocate and construct (the reference stays null on failure).
void CreateDisplayModeObject();
// The shutdown step: destroy, free, clear (a null reference: only clears).
void DestroyDisplayModeObjectSingleton();
// The view's auxiliary object, held in the global beside the display mode:
// an object a drawing leaves there for the scene (null while none). The
// arena scene's release destroys it.
class ViewAuxObject {
 public:
  virtual ~ViewAuxObject() = default;
};
extern ViewAuxObject* gViewAuxObject;
// Destroys and frees the object (object kind), then clears the global;
// nothing without one.
void DestroyViewAuxObject();

// The display object the options' display level is applied to: the level's
// float and the changed mark that makes it take effect.
struct DisplayLevelObject {
  float value = 1.0f;
  uint32_t changed = 0;
};
inline DisplayLevelObject gDisplayLevelObject{};
// Applies the value to the display object (DisplayFloatRoutineA) and marks it
// changed (SetDisplayFlagA). A null object is ignored.
inline void DisplayFloatRoutineA(DisplayLevelObject* object, float value) {
  if (object != nullptr) object->value = value;
}
inline void SetDisplayFlagA(DisplayLevelObject* object) {
  if (object != nullptr) object->changed = 1;
}

// Copies 32 bytes from source to destination: how a 32-byte display
// parameter block is loaded into the display mode, and saved from it.
void Copy32Bytes(void* destination, const void* source);
