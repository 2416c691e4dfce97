/*
 * Gives panels bounds-checked writes into a shared 2D object. Setters look their target up through
 * Element or Group and do nothing when that returns null, so callers can pass table numbers
 * without testing them first. Numbers past the scene's tables are remembered in one set shared by
 * all objects, which limits each kind and number to one warning.
 */
#include "screens/set_common/panel_elements.h"

#include <set>
#include <utility>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/files/resource_handle.h"
#include "render/context/render_interface.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/object2d/object2d_services.h"

namespace panel_elements {

namespace {

// (kind, number) pairs already reported; the panels run on the game thread
// only.
std::set<std::pair<int32_t, int32_t>>& Logged() {
  static std::set<std::pair<int32_t, int32_t>> logged;
  return logged;
}

void LogOnce(int32_t kind, int32_t n, int32_t count) {
  if (!Logged().insert({kind, n}).second) return;
  EngineLog().warn("Screen set: {} {} is past the scene's {} and is skipped", kind == 0 ? "element" : "group",
                   n, count);
}

}  // namespace

Scene2DElement* Element(Object2D* object, int32_t n) {
  if (object == nullptr || n < 0) return nullptr;
  Scene2DElement* e = Object2DElement(object, n);
  // An object without an element table stays silent; the warning is only for a number that a
  // present table does not hold.
  if (e == nullptr && object->elementTable != nullptr) LogOnce(0, n, object->elementCount);
  return e;
}

Scene2DNode* Group(Object2D* object, int32_t n) {
  if (object == nullptr || n < 0 || object->nodeTable == nullptr) return nullptr;
  if (n >= object->nodeCount) {
    LogOnce(1, n, object->nodeCount);
    return nullptr;
  }
  return &object->nodeTable[n];
}

void SetHidden(Object2D* object, int32_t n, uint32_t hidden) {
  if (Scene2DElement* e = Element(object, n)) e->hidden = hidden;
}

void SetTint(Object2D* object, int32_t n, float r, float g, float b) {
  if (Scene2DElement* e = Element(object, n)) {
    e->tint[0] = r;
    e->tint[1] = g;
    e->tint[2] = b;
  }
}

void SetGrey(Object2D* object, int32_t n, float grey) { SetTint(object, n, grey, grey, grey); }

void RecordColour(int32_t record, float scale, float out[3]) {
  const ResourceRecord* r = GetResourceRecord(record);
  // Each component is a big-endian signed 32-bit word, four bytes apart. Bytes 00 00 00 80 read as
  // 128, and a scale of 1/256 makes that 0.5.
  for (int32_t c = 0; c < 3; ++c) out[c] = float(int32_t(LoadBE32(r->bytes + 4 * c))) * scale;
}

void SetTintFromRecord(Object2D* object, int32_t n, int32_t record, float scale) {
  // Tested first so that the record is not read for an element that is missing.
  if (Element(object, n) == nullptr) return;
  float c[3];
  RecordColour(record, scale, c);
  SetTint(object, n, c[0], c[1], c[2]);
}

void SetAlpha(Object2D* object, int32_t n, float alpha) {
  if (Scene2DElement* e = Element(object, n)) e->tint[3] = alpha;
}

void SetText(Object2D* object, int32_t n, const char* text) {
  if (Scene2DElement* e = Element(object, n)) {
    e->content = text;
    // Turns off the number display that SetValue turns on, so the later of the two calls decides
    // which is shown.
    e->numberShown = 0;
  }
}

void SetTextId(Object2D* object, int32_t n, int32_t textId) {
  // Element serves here only as the range check and its warning; FillRecordSlot does the writing.
  if (Element(object, n) != nullptr) FillRecordSlot(object, n, textId);
}

void SetImage(Object2D* object, int32_t n, SpriteView* image) {
  if (Scene2DElement* e = Element(object, n)) e->attachedView = image;
}

void SetValue(Object2D* object, int32_t n, int32_t value) {
  if (Scene2DElement* e = Element(object, n)) {
    e->numberValue = value;
    e->numberShown = 1;
  }
}

void SetGroupHidden(Object2D* object, int32_t n, uint32_t hidden) {
  if (Scene2DNode* g = Group(object, n)) g->hidden = hidden;
}

void SetEntryLevel(Object2D* object, int32_t n, float level) {
  if (Scene2DNode* g = Group(object, n)) g->colourFactors[3] = level;
}

void DrawEntry(Object2D* object, int32_t n, float level, int32_t layer) {
  if (object == nullptr || object->builtFlag == 0) return;
  // The level stays in the node after the draw. It replaces the fourth factor set by
  // SetEntryColour, so a colour's alpha does not survive a later DrawEntry.
  SetEntryLevel(object, n, level);
  Draw2DObject(object, n, 1, layer);
}

void SetEntryColour(Object2D* object, int32_t n, const float colour[4]) {
  if (Scene2DNode* g = Group(object, n))
    for (int32_t c = 0; c < 4; ++c) g->colourFactors[c] = colour[c];
}

void RestartAnimation(Object2D* object, int32_t n) {
  if (Element(object, n) == nullptr) return;
  if (Ag2dInstance* instance = LookupKeyedRecord(object, n)) Ag2dResetInstance(instance);
}

int32_t LoggedCount() { return int32_t(Logged().size()); }
// Numbers already reported can be logged once more after this.
void ResetLogged() { Logged().clear(); }

}  // namespace panel_elements
