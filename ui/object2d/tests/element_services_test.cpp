// The 2D element services: instance lookups by the image list's mode and
// the element's kind as a table, instance words, bindings and the load
// words.
#include "ui/object2d/element_services.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/scene2d/scene2d_resource.h"

using namespace element_services;

namespace {

// Two 2D objects (the second the first's link) with image lists of three
// instances, two own animation slots, four elements and one group.
struct Scene {
  Ag2dInstance listInstances[3];
  Ag2dInstance linkInstances[3];
  Ag2dInstance ownInstances[2];
  int32_t ownWords[2] = {70, 71};
  Scene2DResource list;
  Scene2DResource linkList;
  Scene2DElement elements[4];
  Scene2DGroup groups[1];
  Object2D object{0};
  Object2D linked{0};
  Scene() {
    list.instances = listInstances;
    list.assetCount = 3;
    list.createInstances = 1;
    linkList.instances = linkInstances;
    linkList.assetCount = 3;
    linkList.createInstances = 1;
    const uint32_t ids[4] = {5001, 6002, 4000,
                             5007};  // kind 5 slot 1, kind 6 slot 2, kind 4, slot 7 past the list
    for (int k = 0; k < 4; ++k) {
      elements[k].id = ids[k];
      elements[k].slotIndex = int32_t(ids[k] % 1000);
    }
    groups[0].firstElement = elements;
    object.elementTable = elements;
    object.groupTable = groups;
    object.imageList = &list;
    object.animationInstances = ownInstances;
    object.animationEntryIndices = ownWords;
    object.animationCount = 2;
    linked.imageList = &linkList;
  }
  ~Scene() {
    // The tables are the test's own, not the heaps'.
    for (Object2D* o : {&object, &linked}) {
      o->elementTable = nullptr;
      o->groupTable = nullptr;
      o->animationInstances = nullptr;
      o->animationEntryIndices = nullptr;
    }
  }
};

TEST(ElementServices, LookupsByModeAndKind) {
  struct Case {
    const char* name;
    int32_t mode;
    bool link;
    int32_t element;
    int which;  // 0 none, 1 own list, 2 linked list, 3 own slots
    int32_t index;
  };
  const Case cases[] = {
      {"table mode, kind 5: the list's instance", 1, false, 0, 1, 1},
      {"table mode, kind 6 without a link: the own list", 1, false, 1, 1, 2},
      {"table mode, kind 6 with a link: the linked list", 1, true, 1, 2, 2},
      {"table mode, kind 4: none", 1, false, 2, 0, 0},
      {"table mode, an index past the list: none", 1, false, 3, 0, 0},
      {"own mode ignores the kind (slot 2 past the two slots)", 0, false, 1, 0, 0},
      {"own mode, kind 5", 0, false, 0, 3, 1},
      {"own mode, kind 4", 0, false, 2, 3, 0},
  };
  for (const Case& c : cases) {
    Scene s;
    s.list.createInstances = c.mode;
    if (c.link) s.object.link = &s.linked;
    Ag2dInstance* want = nullptr;
    if (c.which == 1) want = &s.listInstances[c.index];
    if (c.which == 2) want = &s.linkInstances[c.index];
    if (c.which == 3) want = &s.ownInstances[c.index];
    EXPECT_EQ(LookupKeyedRecord(&s.object, c.element), want) << c.name;
    EXPECT_EQ(LookupGroupKeyedRecord(&s.object, 0, c.element), want) << c.name;
  }
  Scene s;
  EXPECT_EQ(KeyedRecordLookupCore(&s.object, nullptr), nullptr);
  s.list.createInstances = 0;
  s.object.animationInstances = nullptr;
  EXPECT_EQ(LookupKeyedRecord(&s.object, 0), nullptr);
  // No image list: the object's own slots serve.
  Scene bare;
  bare.object.imageList = nullptr;
  EXPECT_EQ(LookupKeyedRecord(&bare.object, 0), &bare.ownInstances[1]);
}

TEST(ElementServices, InstanceWords) {
  Scene s;
  EXPECT_EQ(GetElementInstanceWord(&s.object, 0), 1u);  // table mode: the slot itself
  EXPECT_EQ(GetElementInstanceWord(&s.object, 2), 0u);
  s.list.createInstances = 2;
  EXPECT_EQ(GetElementInstanceWord(&s.object, 0), 71u);
  EXPECT_EQ(GetElementInstanceWord(&s.object, 1), 0u);  // slot 2 past the words
  s.object.animationEntryIndices = nullptr;
  EXPECT_EQ(GetElementInstanceWord(&s.object, 0), 0u);
}

TEST(ElementServices, BindingsAndLoadWords) {
  Scene s;
  s.elements[0].numberShown = 9;
  FillRecordSlot(&s.object, 0, 5);
  FillRecordSlot(&s.object, 0, 6);
  EXPECT_EQ(s.elements[0].contentId, 6);
  EXPECT_EQ(s.elements[0].numberShown, 0u);
  FillFromManagerSlot(&s.object, 0, 1, -1);
  EXPECT_EQ(s.elements[1].contentId, -1);
  EXPECT_EQ(s.elements[1].content, nullptr);  // no text table: no text
  EXPECT_EQ(ResolveLinkedObject2D(&s.object), &s.object);
  s.object.link = &s.linked;
  EXPECT_EQ(ResolveLinkedObject2D(&s.object), &s.linked);
}

}  // namespace
