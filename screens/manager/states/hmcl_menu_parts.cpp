/*
 * Gives the menus small read and write helpers over a 2D object's elements. Part states and layout
 * records are looked up by separate functions but both yield a Scene2DElement, and a failed lookup
 * makes a write do nothing. Callers can therefore loop over index tables without checking each
 * entry. Nothing is cached here, so each call looks its record up again.
 */
#include "screens/manager/states/hmcl_menu_parts.h"

#include <cstring>

#include "base/blob.h"
#include "engine/files/resource_handle.h"
#include "render/context/render_interface.h"
#include "screens/manager/states/state_class_frame.h"
#include "screens/object_element_writes.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/object2d/object2d_services.h"

namespace hmcl_menu_parts {

void SetPartHidden(Object2D* object, int32_t part, int32_t state, uint32_t hidden) {
  if (Scene2DElement* s = Object2DPartState(object, part, state)) s->hidden = hidden;
}

void SetPartColour(Object2D* object, int32_t part, int32_t state, const float* colour) {
  if (Scene2DElement* s = Object2DPartState(object, part, state))
    std::memcpy(s->tint, colour, 3 * sizeof(float));
}

void SetPartValuePair(Object2D* object, int32_t part, int32_t state, float value) {
  // One value goes to both axes, so the part scales evenly.
  if (Scene2DElement* s = Object2DPartState(object, part, state)) s->scaleX = s->scaleY = value;
}

bool PartNameContains(Object2D* object, int32_t part, const char* fragment) {
  if (object == nullptr || object->nodeTable == nullptr || part < 0 || part >= object->nodeCount ||
      fragment == nullptr)
    return false;
  // The stored name need not be terminated.
  const char* name = object->nodeTable[part].name;
  // The length is capped at the size of the name field, so a name that fills it completely is not
  // read past its end.
  const size_t length = strnlen(name, sizeof object->nodeTable[part].name);
  const size_t want = std::strlen(fragment);
  if (want == 0) return true;
  // A five-character name and a three-character fragment give starts 0, 1 and 2. A fragment longer
  // than the name never enters the loop.
  for (size_t at = 0; at + want <= length; ++at) {
    if (std::memcmp(name + at, fragment, want) == 0) return true;
  }
  return false;
}

float LayoutValue(Object2D* object, int32_t record) {
  const Scene2DElement* e = Object2DElement(object, record);
  // A missing record reads as 0, which a caller cannot tell from a real position of 0.
  return e != nullptr ? e->positionY : 0.0f;
}

void SetLayoutValue(Object2D* object, int32_t record, float value) {
  if (Scene2DElement* e = Object2DElement(object, record)) e->positionY = value;
}

void SetLayoutHidden(Object2D* object, int32_t record, uint32_t hidden) {
  SetObjectElementHidden(object, record, hidden);
}

void SetLayoutColour(Object2D* object, int32_t record, const float* colour) {
  if (Scene2DElement* e = Object2DElement(object, record)) std::memcpy(e->tint, colour, 3 * sizeof(float));
}

void RestartPartState(Object2D* object, int32_t part, int32_t state) {
  const Scene2DElement* record = Object2DPartState(object, part, state);
  if (record == nullptr || object->elementTable == nullptr) return;
  // A part's state records are elements of the object's table.
  const uintptr_t at = reinterpret_cast<uintptr_t>(record);
  const uintptr_t first = reinterpret_cast<uintptr_t>(object->elementTable);
  // Rejecting a lower address keeps the unsigned subtraction below from wrapping, and rejecting a
  // count of zero or less keeps the later cast from turning it into a huge limit.
  if (at < first || object->elementCount <= 0) return;
  const uintptr_t index = (at - first) / sizeof(Scene2DElement);
  if (index >= uintptr_t(object->elementCount)) return;
  if (Ag2dInstance* instance = LookupKeyedRecord(object, int32_t(index))) Ag2dResetInstance(instance);
}

void ColourOfRecord(int32_t record, float scale, float* colour) {
  const ResourceRecord* r = GetResourceRecord(record);
  for (int32_t c = 0; c < 3; ++c) {
    // Each component is a signed big-endian 32-bit integer. Bytes 00 00 00 FF at offset 4 make
    // colour[1] 255 times scale. Without a record all three components become 0, so the output is
    // always filled.
    colour[c] = r != nullptr ? float(int32_t(LoadBE32(r->bytes + 4 * c))) * scale : 0.0f;
  }
}

void DrawElementWithFactor(Object2D* object, int32_t element, float factor) {
  if (element < 0) return;
  SetDrawEntryOpacity(object, element, factor);
  Draw2DObject(object, element, 1, 0);
}

}  // namespace hmcl_menu_parts
