// The sub-model descriptor's optional model provider (the game state's): it
// makes the model of a sub-model entry instead of the render nodes.
#pragma once

#include <cstdint>

class SkeletonModel;
struct RenderNodePlayRecord;
struct RenderNodeEntry;

class SubModelProvider {
 public:
  virtual ~SubModelProvider() = default;
  // A new model for entry index of item, made with the render record; null
  // when none can be made. The entry owns it (it is deleted with the entry's
  // set through its deleting destructor with 1).
  virtual SkeletonModel* CreateModel(int32_t index, const RenderNodeEntry* item,
                                     const RenderNodePlayRecord* record) = 0;
};
