// The writes the screen sets' panels make into the shared 2D object of their
// scene: element records (`PanelElement`, the 2D layer's Scene2DElement:
// `hidden`, `tint`, `text` = content, `image` = the attached view,
// `textId` = content id, `textFlag` = number shown, `textValue` = number),
// group records (`PanelGroup`, a node of the scene: its `hidden` word, which
// is also the flag word the panels set) and scene entries (a node whose
// alpha factor is the entry's `drawLevel`). Every number is a fixed number
// of the panels' tables: a negative one means "no such element" and is
// skipped silently; one past the loaded object's tables is skipped and
// logged once per number, so a scene that lacks an element never makes a
// panel write outside it.
#pragma once

#include <cstdint>

class Object2D;
class SpriteView;
struct Scene2DElement;
struct Scene2DNode;

namespace panel_elements {

// The element / node, or null (negative: silently; past the tables: logged
// once; no object: silently).
Scene2DElement* Element(Object2D* object, int32_t n);
Scene2DNode* Group(Object2D* object, int32_t n);

void SetHidden(Object2D* object, int32_t n, uint32_t hidden);
// The first three tint components.
void SetTint(Object2D* object, int32_t n, float r, float g, float b);
void SetGrey(Object2D* object, int32_t n, float grey);
// Words 0..2 of resource record `record`, each times the scale.
void SetTintFromRecord(Object2D* object, int32_t n, int32_t record, float scale);
void SetAlpha(Object2D* object, int32_t n, float alpha);
// text := the text, textFlag := 0.
void SetText(Object2D* object, int32_t n, const char* text);
// FillRecordSlot: the text of the id, textId := id, textFlag := 0.
void SetTextId(Object2D* object, int32_t n, int32_t textId);
void SetImage(Object2D* object, int32_t n, SpriteView* image);
// textValue := value, textFlag := 1 (SetElementValue).
void SetValue(Object2D* object, int32_t n, int32_t value);
void SetGroupHidden(Object2D* object, int32_t n, uint32_t hidden);
// The scene entry's drawLevel (the node's alpha factor).
void SetEntryLevel(Object2D* object, int32_t n, float level);
// A panel's picture: entry n of a built object drawn at the level, in the
// layer (the panel's display phase); nothing while the object is not built.
void DrawEntry(Object2D* object, int32_t n, float level, int32_t layer);
// The entry's four colour factors.
void SetEntryColour(Object2D* object, int32_t n, const float colour[4]);
// Restarts element n's animation instance when it has one.
void RestartAnimation(Object2D* object, int32_t n);

// The colour of resource record `record`: words 0..2 (signed) times scale.
void RecordColour(int32_t record, float scale, float out[3]);
// Numbers logged so far (tests).
int32_t LoggedCount();
void ResetLogged();

}  // namespace panel_elements
