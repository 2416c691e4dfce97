// Writes to one element of a 2D object. Each does nothing where the object
// has no such element: no object, no table, or a number outside it.
#pragma once

#include <cstdint>

#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"

inline void SetObjectElementHidden(Object2D* object, int32_t element, uint32_t hidden) {
  if (Scene2DElement* e = Object2DElement(object, element)) e->hidden = hidden;
}

// The element shows the text rather than its number.
inline void SetObjectElementText(Object2D* object, int32_t element, const char* text) {
  if (Scene2DElement* e = Object2DElement(object, element)) {
    e->content = text;
    e->numberShown = 0;
  }
}
