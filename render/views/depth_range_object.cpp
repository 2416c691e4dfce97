#include "render/views/depth_range_object.h"

// The pointer starts out null, before any code has run.
DepthRangeObject* gDepthRangeObject = nullptr;
