// What the game manager's panels write into the 2D object of display slot
// 0: element fields, the records of an element's part, layer records, the
// colour of a resource record, and one draw entry drawn with an opacity
// between the saved and restored render-context words. A missing object,
// element or record is skipped (the panels run while a scene is loaded; a
// panel built without one must not crash).
#pragma once

#include <cstdint>
#include <cstring>

#include "base/blob.h"
#include "engine/files/resource_handle.h"
#include "render/context/render_interface.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/state_class_frame.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/object2d/object2d_services.h"

namespace panel_scene {

inline Scene2DElement* Element(Object2D* object, int32_t index) {
  return object != nullptr && index >= 0 ? Object2DElement(object, index) : nullptr;
}
inline Scene2DElement* PartRecord(Object2D* object, int32_t part, int32_t record) {
  return object != nullptr && part >= 0 ? Object2DPartState(object, part, record) : nullptr;
}
// A layer record: a node of the scene; its value is the node's alpha factor.
inline Scene2DNode* Layer(Object2D* object, int32_t index) {
  if (object == nullptr || object->nodeTable == nullptr || index < 0 || index >= object->nodeCount)
    return nullptr;
  return &object->nodeTable[index];
}

inline void SetHidden(Scene2DElement* e, uint32_t hidden) {
  if (e != nullptr) e->hidden = hidden;
}
inline void SetColour(Scene2DElement* e, const float* colour) {
  if (e != nullptr) std::memcpy(e->tint, colour, 3 * sizeof(float));
}
inline void SetText(Scene2DElement* e, const char* text) {
  if (e == nullptr) return;
  e->content = text;
  e->numberShown = 0;
}
inline void SetNumber(Scene2DElement* e, int32_t value) {
  if (e == nullptr) return;
  e->numberValue = value;
  e->numberShown = 1;
}

// The first three (signed) components of a resource record times the colour
// scale.
inline void RecordColour(int32_t record, float* out) {
  const ResourceRecord* r = GetResourceRecord(record);
  for (int32_t c = 0; c < 3; ++c)
    out[c] = float(int32_t(LoadBE32(r->bytes + 4 * c))) * hmcl_data::kColourScale;
}

// The opacity becomes the entry's (its layer node's alpha factor) and the
// entry is drawn.
inline void DrawEntry(Object2D* object, int32_t entry, float opacity) {
  if (object == nullptr) return;
  SetDrawEntryOpacity(object, entry, opacity);
  Draw2DObject(object, entry, 1, 0);
}

}  // namespace panel_scene
