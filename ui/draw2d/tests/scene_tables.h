// A built 2D object for tests over tables of its own, shaped as a loaded
// scene keeps them: the main elements, then each group's elements in the
// same table, and the nodes. In an animated scene element k plays an
// animation of the object's own list (slot k).
#pragma once

#include <cstdint>
#include <vector>

#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/object2d.h"
#include "ui/scene2d/scene2d_resource.h"

namespace draw2d_test {

// A test's own tables: the object lets go of them before it goes.
inline void ReleaseTables(Object2D* object) {
  if (object == nullptr) return;
  object->elementTable = nullptr;
  object->elementCount = 0;
  object->nodeTable = nullptr;
  object->nodeCount = 0;
  object->groupTable = nullptr;
  object->groupCount = 0;
}

struct SceneShape {
  int mainElements = 0;
  int nodes = 0;
  int groups = 0;
  int groupElements = 0;  // each group's, laid after the main elements
  bool animated = true;
};

// A built image list with one animation, "loop".
struct LoopAnimationList {
  LoopAnimationList() {
    list.built = 1;
    list.assets = &asset;
    list.assetNames = names;
    list.assetCount = 1;
  }
  LoopAnimationList(const LoopAnimationList&) = delete;
  LoopAnimationList& operator=(const LoopAnimationList&) = delete;

  const char names[1][kScene2DResourceNameBytes] = {{'l', 'o', 'o', 'p'}};
  Ag2dAssetHolder asset{};
  Scene2DResource list;
};

struct SceneTables {
  explicit SceneTables(const SceneShape& shape)
      : elements(size_t(shape.mainElements + shape.groups * shape.groupElements)),
        groups(size_t(shape.groups)),
        nodes(size_t(shape.nodes)) {
    const int count = int(elements.size());
    if (shape.animated) {
      instances.resize(elements.size());
      list.instances = instances.data();
      list.assetCount = count;
      list.createInstances = 1;
      for (int k = 0; k < count; ++k) {
        elements[k].id = uint32_t(5000 + k);
        elements[k].slotIndex = k;
      }
      object.imageList = &list;
    }
    for (int g = 0; g < shape.groups; ++g) {
      groups[g].firstElement = elements.data() + shape.mainElements + g * shape.groupElements;
      groups[g].elementCount = shape.groupElements;
    }
    object.elementTable = elements.data();
    object.elementCount = count;
    if (!groups.empty()) {
      object.groupTable = groups.data();
      object.groupCount = int32_t(groups.size());
    }
    if (!nodes.empty()) {
      object.nodeTable = nodes.data();
      object.nodeCount = int32_t(nodes.size());
    }
    object.builtFlag = 1;
  }
  ~SceneTables() {
    ReleaseTables(&object);
    object.imageList = nullptr;
  }
  SceneTables(const SceneTables&) = delete;
  SceneTables& operator=(const SceneTables&) = delete;

  Scene2DElement& At(int32_t group, int32_t k) { return groups[group].firstElement[k]; }

  std::vector<Ag2dInstance> instances;
  Scene2DResource list;
  std::vector<Scene2DElement> elements;
  std::vector<Scene2DGroup> groups;
  std::vector<Scene2DNode> nodes;
  Object2D object{0};
};

}  // namespace draw2d_test
