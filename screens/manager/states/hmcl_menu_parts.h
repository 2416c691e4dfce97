// What the front end's menus and panels touch of the 2D object of display
// slot 0: part state records (hidden flag, colour triple, value pair),
// layout records (a layout value and a hidden flag), the parts' names and
// the colour records. Every index is checked: a negative or missing index
// reads as nothing and writes nothing.
#pragma once

#include <cstdint>

class Object2D;

namespace hmcl_menu_parts {

void SetPartHidden(Object2D* object, int32_t part, int32_t state, uint32_t hidden);
void SetPartColour(Object2D* object, int32_t part, int32_t state, const float* colour);
void SetPartValuePair(Object2D* object, int32_t part, int32_t state, float value);
// 1 when the name of the part contains the fragment.
bool PartNameContains(Object2D* object, int32_t part, const char* fragment);
// A layout record's value (its vertical slot position) and hidden flag.
float LayoutValue(Object2D* object, int32_t record);
void SetLayoutValue(Object2D* object, int32_t record, float value);
void SetLayoutHidden(Object2D* object, int32_t record, uint32_t hidden);
void SetLayoutColour(Object2D* object, int32_t record, const float* colour);
// LookupPartStateRecord and Ag2dResetInstance on what it finds: the
// animation of a part's state starts again.
void RestartPartState(Object2D* object, int32_t part, int32_t state);
// The first three integers of a colour record, each as f32 x scale.
void ColourOfRecord(int32_t record, float scale, float* colour);
// The draw entry's opacity := factor (SetDrawEntryOpacity), then
// Draw2DObject (object, element, 1, 0). Nothing for a negative element.
void DrawElementWithFactor(Object2D* object, int32_t element, float factor);

}  // namespace hmcl_menu_parts
