#include "ui/draw2d/object2d.h"

#include "engine/foundation/heap_new.h"

Scene2DTables::~Scene2DTables() { ReleaseTables(); }

void Scene2DTables::ReleaseTables() {
  HeapDeleteArray(wordTable);
  HeapDeleteArray(groupTable);
  HeapDeleteArray(elementTable);
  HeapDeleteArray(nodeTable);
  wordTable = nullptr;
  groupTable = nullptr;
  elementTable = nullptr;
  nodeTable = nullptr;
}

Object2D::~Object2D() {
  HeapDeleteArray(workingNodes);
  HeapDeleteArray(workingElements);
  HeapDeleteArray(workingGroups);
  HeapDeleteArray(firstUseCounters);
}
