// Drawing a 2D object: Draw2DObject sets up the render context and draws
// the selected layers; Draw2DNode and Draw2DElement walk the node tree
// through the draw state kept in the object; one routine per element kind
// draws an element. Text slots and the text layout prepare the text
// objects of text elements.
//
// Everything runs on the calling thread and records into its command
// buffer; an object is drawn by one thread at a time.
#pragma once

#include <cstdint>

#include "ui/draw2d/object2d.h"

class FontSet;
class TextDrawer;
class TexturedMaterial;
struct GlyphQuadList;

// Builds the object when it can (first time its image list is ready); a
// built object's kind-11 nodes (all for nodeIndex -1, else the one at
// nodeIndex) are drawn with the render context's alpha blend, alpha test,
// alpha function, alpha reference and sampler 0 filter set for 2D, and
// those five put back afterwards. advance non-zero: the animations' step
// becomes the frame's time step first.
void Draw2DObject(Object2D* object, int32_t nodeIndex, int32_t advance, int32_t layer);
// A group node: its translation, scale and colour factors applied to the
// draw state around its children.
void Draw2DNode(Object2D* object, Scene2DNode* node, int32_t layer);
// One element by its node's kind; hidden elements and elements of another
// layer (layer byte not 0) draw nothing.
void Draw2DElement(Object2D* object, Scene2DElement* element, int32_t layer);

// The element routines.
void Draw2DImageElement(Object2D* object, Scene2DElement* element);
void Draw2DFrameElement(Object2D* object, Scene2DElement* element, const int32_t* indices,
                        const float* widths, const float* heights);
void Draw2DSlotFrameElement(Object2D* object, Scene2DElement* element, const int32_t* indices,
                            const float* widths, const float* heights);
// Kind 8 with the slot drawing flag set: the slot's frame object.
void Draw2DFrameObjectElement(Object2D* object, Scene2DElement* element, int32_t slot);
void Draw2DColourQuadElement(Object2D* object, Scene2DElement* element);
void Draw2DAnimationElement(Object2D* object, Scene2DElement* element);
void Draw2DClipElement(Object2D* object, Scene2DElement* element);
void Draw2DTextElement(Object2D* object, Scene2DElement* element);
// Where an element stands before its anchor: its position scaled by the
// draw state's scale, moved by its animated offset and the draw state's
// translation, at its depth (w 1).
Vector4 ElementPlacedPoint(const Object2D* object, const Scene2DElement* element);

// Text slots: slot `slot` (0 to 7; others ignored) names record
// `recordIndex` of the pool; a gap value of 0 or more is given to that
// record's text object at once (also called Set2DSlotPair).
void Set2DTextSlot(Object2D* object, FontSet* pool, int32_t slot, int32_t recordIndex, int32_t gapValue);
// The text object of text slot k, or null (no pool, a record index beyond
// the pool, no text object).
TextDrawer* Object2DTextObject(Object2D* object, int32_t slot);
// Gives a text object a new text: the UTF-8 text, no UTF-16 text, the
// default limits, everything marked changed, the measurement cache emptied.
void SetUpTextObject(TextDrawer* text, const char* utf8);
// Fits the text of a kind-1 element into its box (height exactly, width
// only by narrowing) and answers the resulting width; the origin constant
// when there is nothing to lay out.
float Layout2DObject(Object2D* object, Scene2DElement* element);
// As Layout2DObject, then the text object shows `text` at the scale that
// fits the element's own text; answers that text's width (also called
// MeasureTextFor2DObject).
float Layout2DObjectWithText(Object2D* object, Scene2DElement* element, const char* text);
// The measured width or height, truncated (also called MeasureTextWidth
// and MeasureTextHeight).
int32_t TextObjectWidth(TextDrawer* text);
int32_t TextObjectHeight(TextDrawer* text);

// Draws every entry of the list through the view (also called
// DrawQuadRecords): the entry's texture bound to the view, its texture
// rectangle over the view's, the blur filter pass with the entry's corners
// and the view's colour. 0 for an empty list (the view untouched), else 1;
// a count that reads negative draws nothing. The view keeps the last
// entry's texture, size and rectangle.
int32_t DrawViewEntryList(TexturedMaterial* view, GlyphQuadList* list);
