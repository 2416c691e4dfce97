// The 2D element services: instance lookups by mode and element kind as a
// table, bindings through the record locator, the linked object and the
// instance reset.
#include <gtest/gtest.h>

#include <vector>

#include "engine/text/record_locator.h"
#include "ui/object2d/element_services.h"

namespace {

class NumberLocator : public RecordLocator {
 public:
  const char* TextById(uint32_t) override { return ""; }
  uint32_t LookupObject(int32_t id) override {
    asked.push_back(id);
    return id == -1 ? 0u : uint32_t(1000 + id);
  }
  std::vector<int32_t> asked;
};

struct Scene {
  uint32_t kind4[2] = {0, 4};
  uint32_t kind5[2] = {0, 5};
  uint32_t kind6[2] = {0, 6};
  Ag2dInstance tableInstances[3];
  Ag2dInstance linkedInstances[3];
  Ag2dInstance ownInstances[2];
  uint32_t ownWords[2] = {70, 71};
  ObjectTable table{3, tableInstances, 1};
  ObjectTable linkedTable{3, linkedInstances, 1};
  ElementRecord records[4];
  ElementGroup groups[1];
  Object2D object;
  Object2D linked;
  Scene() {
    records[0] = {1, kind5};
    records[1] = {2, kind6};
    records[2] = {0, kind4};
    records[3] = {7, kind5};  // past the table
    groups[0].elementRecords = records;
    object.elementRecords = records;
    object.elementGroups = groups;
    object.objectTable = &table;
    object.ownInstances = ownInstances;
    object.ownInstanceWords = ownWords;
    object.ownInstanceCount = 2;
    linked.objectTable = &linkedTable;
  }
};

TEST(ElementServices, LookupsByModeAndKind) {
  struct Case {
    const char* name;
    int32_t mode;
    bool link;
    int32_t element;
    int which;  // 0 none, 1 table, 2 linked table, 3 own
    int32_t index;
  };
  const Case cases[] = {
      {"table mode, kind 5: the table's instance", 1, false, 0, 1, 1},
      {"table mode, kind 6 without a link: the own table", 1, false, 1, 1, 2},
      {"table mode, kind 6 with a link: the linked table", 1, true, 1, 2, 2},
      {"table mode, kind 4: none", 1, false, 2, 0, 0},
      {"table mode, index past the table: none", 1, false, 3, 0, 0},
      {"own mode ignores the kind", 0, false, 1, 0, 0},  // index 2 is past the two own instances
      {"own mode, kind 5", 0, false, 0, 3, 1},
      {"own mode, kind 4", 0, false, 2, 3, 0},
  };
  for (const Case& c : cases) {
    Scene s;
    s.table.instanceSourceMode = c.mode;
    if (c.link) s.object.linkedObject = &s.linked;
    Ag2dInstance* want = nullptr;
    if (c.which == 1) want = &s.tableInstances[c.index];
    if (c.which == 2) want = &s.linkedInstances[c.index];
    if (c.which == 3) want = &s.ownInstances[c.index];
    EXPECT_EQ(LookupKeyedRecord(&s.object, c.element), want) << c.name;
    EXPECT_EQ(LookupKeyedRecordAt4(&s.object, 0, c.element), want) << c.name;
  }
  Scene s;
  EXPECT_EQ(KeyedRecordLookupCore(&s.object, nullptr), nullptr);
  s.object.ownInstances = nullptr;
  s.table.instanceSourceMode = 0;
  EXPECT_EQ(LookupKeyedRecord(&s.object, 0), nullptr);
  // No object table: the object's own instances serve.
  Scene bare;
  bare.object.objectTable = nullptr;
  EXPECT_EQ(LookupKeyedRecord(&bare.object, 0), &bare.ownInstances[1]);
}

TEST(ElementServices, InstanceWords) {
  Scene s;
  EXPECT_EQ(GetElementInstanceWord(&s.object, 0), 1u);  // table mode: the index itself
  EXPECT_EQ(GetElementInstanceWord(&s.object, 2), 0u);
  s.table.instanceSourceMode = 2;
  EXPECT_EQ(GetElementInstanceWord(&s.object, 0), 71u);
  EXPECT_EQ(GetElementInstanceWord(&s.object, 1), 0u);  // index 2 past the words
  s.object.ownInstanceWords = nullptr;
  EXPECT_EQ(GetElementInstanceWord(&s.object, 0), 0u);
}

TEST(ElementServices, BindingsGoThroughTheLocator) {
  NumberLocator locator;
  RecordLocator* saved = gRecordLocator;
  gRecordLocator = &locator;
  Scene s;
  s.records[0].boundWord = 9;
  FillRecordSlot(&s.object, 0, 5);
  FillRecordSlot(&s.object, 0, 6);
  EXPECT_EQ(s.records[0].boundTarget, 1006u);
  EXPECT_EQ(s.records[0].targetId, 6);
  EXPECT_EQ(s.records[0].boundWord, 0u);
  FillFromManagerSlot(&s.object, 0, 1, -1);
  EXPECT_EQ(s.records[1].boundTarget, 0u);
  EXPECT_EQ(locator.asked, (std::vector<int32_t>{5, 6, -1}));
  gRecordLocator = saved;
  EXPECT_EQ(ResolveLinkedObject2D(&s.object), &s.object);
  s.object.linkedObject = &s.linked;
  EXPECT_EQ(ResolveLinkedObject2D(&s.object), &s.linked);
}

TEST(ElementServices, ResetsServeTheObjectsInstances) {
  Scene s;
  for (Ag2dInstance& i : s.tableInstances) i.time = 3.0f;
  for (Ag2dInstance& i : s.ownInstances) i.time = 3.0f;
  WalkListA(&s.object);  // not built: nothing
  EXPECT_EQ(s.tableInstances[0].time, 3.0f);
  s.object.builtWord = 1;
  WalkListA(&s.object);
  for (const Ag2dInstance& i : s.tableInstances) EXPECT_EQ(i.time, 0.0f);
  EXPECT_EQ(s.ownInstances[0].time, 3.0f);
  s.table.instanceSourceMode = 0;
  WalkListA(&s.object);
  for (const Ag2dInstance& i : s.ownInstances) EXPECT_EQ(i.time, 0.0f);
}

}  // namespace
