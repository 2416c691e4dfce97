// The renderer's side of the rule set's resource pair: a graphics resource
// made from one pack entry's resource set, held as the engine's
// `ResourcePairObject` (engine/slots/game_data_members.h). The boot installs
// `CreateResourcePairResource` as the engine's creator.
#pragma once

#include <cstdint>

#include "engine/slots/game_data_members.h"
#include "render/resources/graphics_resource.h"

class ResourcePairResource : public ResourcePairObject {
 public:
  GraphicsResource resource;
};

// The resource of the set in data (null: none), its objects made with the
// creation flag while the image texture mip-level setting is 3; null for an
// empty set or a failed allocation. The setting has its old value after.
ResourcePairObject* CreateResourcePairResource(const uint8_t* data, uint32_t size, uint32_t flag);
// The graphics resource of a pair slot made by the creator, or null.
GraphicsResource* ResourcePairGraphics(ResourcePairObject* object);
