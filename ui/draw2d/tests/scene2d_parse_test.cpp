// The 2D scene reader: both record layouts and their defaults, versions,
// empty sections and groups, scenes that do not add up or do not fit their
// buffer, and the instance expansion of mode 1 against mode 0 (one and two
// placements, copy placements, nesting, a group that places itself).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/files/pach.h"
#include "render/resources/handle_table.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/scene2d_writer.h"
#include "tools/sample_data/sample_data.h"
#include "ui/ag2d/ag2d_asset.h"
#include "ui/draw2d/draw2d_data.h"
#include "ui/draw2d/object2d.h"
#include "ui/text/asset_2d_bank.h"

namespace {

using fixtures::Scene2DElementSpec;
using fixtures::Scene2DNodeSpec;
using fixtures::Scene2DSpec;

// Each test writes a recipe to bytes with the fixture writer, parses them into an Object2D and
// compares the resulting tables with the recipe.
class SceneParseTest : public ::testing::Test {
 protected:
  // Returns the parser's own result: 1 for a loaded scene, 0 for a refused one. The default mode 0
  // keeps the records as stored; tests of the expansion pass 1.
  int32_t Parse(Object2D* o, const std::vector<uint8_t>& bytes, uint32_t mode = 0) {
    return Parse2DSceneData(o, bytes.data(), uint32_t(bytes.size()), mode);
  }
  // As a member it is built before the test body runs and destroyed after the body's locals, so
  // each Object2D on the stack goes while the heaps still stand.
  engine_test::ArenaHeaps heaps_{size_t(8) << 20};
};

// Sets only the node index and the name. Whether the element places a group or is a plain one
// depends on the kind of the node it names.
Scene2DElementSpec Placing(int32_t node, std::string name = "") {
  Scene2DElementSpec e;
  e.nodeIndex = node;
  e.shortName = std::move(name);
  return e;
}

// Nearly every field gets a value of its own, so that a field read from a neighbour's offset shows
// up as a wrong number.
TEST_F(SceneParseTest, LongRecordsAreReadFieldByField) {
  Scene2DSpec recipe;
  recipe.version = "2";
  // The second name fills all 64 characters. Its group index 123 names no group of this scene,
  // which mode 0 accepts and hands through unchanged.
  recipe.nodes = {{7, kScene2DNodeLayer, 0, "layer"}, {8, 3, 123, std::string(64, 'n')}};
  Scene2DElementSpec e;
  e.id = 4003;
  e.position[0] = 10.5f;
  e.position[1] = -2.0f;
  e.scale[0] = 2.0f;
  e.size[0] = 64.0f;
  e.size[1] = 32.0f;
  e.anchorMode = -1;
  e.rotation = 45.0f;
  e.depth = 0.5f;
  e.colour[1] = 0.25f;
  e.spareValue = 99;
  e.flagValue = 3.0f;
  e.nodeIndex = 1;
  e.contentFlag = 1;
  e.contentWord = 2;
  e.shortName = "title";
  e.longName = std::string(32, 'L');
  e.clipRect[0] = 1;
  e.clipRect[3] = 4;
  // The extension bytes land in separate fields: byte 0 in flipByte, byte 1 in layerNumber and
  // byte 3 in textStyle.
  e.extensionBytes[0] = 3;
  e.extensionBytes[1] = 0xFF;
  e.extensionBytes[3] = 2;
  recipe.groups = {{e, Placing(1)}};
  // The second word has four different bytes, so a reader with the wrong byte order would give
  // 0x04030201.
  recipe.words = {1, 0x01020304, 0xFFFFFFFF};
  Object2D o(0);
  ASSERT_EQ(Parse(&o, fixtures::WriteScene2D(recipe)), 1);
  EXPECT_EQ(o.loadedFlag, 1u);
  EXPECT_EQ(o.sceneVersion, 2);
  ASSERT_EQ(o.nodeCount, 2);
  ASSERT_EQ(o.elementCount, 2);
  ASSERT_EQ(o.groupCount, 1);
  ASSERT_EQ(o.wordCount, 3);
  EXPECT_EQ(o.nodeTable[0].id, 7u);
  EXPECT_EQ(o.nodeTable[0].kind, kScene2DNodeLayer);
  EXPECT_STREQ(o.nodeTable[0].name, "layer");
  EXPECT_EQ(o.nodeTable[1].groupIndex, 123u);
  // Building the string from a length of 64 keeps the comparison inside the field, where
  // EXPECT_STREQ would look for a terminator beyond it.
  EXPECT_EQ(std::string(o.nodeTable[1].name, 64), std::string(64, 'n'));  // not terminated
  const Scene2DElement& r = o.elementTable[0];
  EXPECT_EQ(r.id, 4003u);
  EXPECT_EQ(r.positionX, 10.5f);
  EXPECT_EQ(r.positionY, -2.0f);
  EXPECT_EQ(r.scaleX, 2.0f);
  EXPECT_EQ(r.width, 64.0f);
  EXPECT_EQ(r.height, 32.0f);
  EXPECT_EQ(r.anchorMode, -1);
  EXPECT_EQ(r.rotation, 45.0f);
  EXPECT_EQ(r.depth, 0.5f);
  EXPECT_EQ(r.colour[1], 0.25f);
  EXPECT_EQ(r.spareValue, 99u);
  EXPECT_EQ(r.flagValue, 3.0f);
  EXPECT_EQ(r.nodeIndex, 1);
  EXPECT_EQ(r.contentFlag, 1u);
  EXPECT_EQ(r.contentWord, 2u);
  EXPECT_STREQ(r.shortName, "title");
  // The long name too fills its 32 characters, so it is compared by length as well.
  EXPECT_EQ(std::string(r.longName, 32), std::string(32, 'L'));
  EXPECT_EQ(r.clipRect[0], 1u);
  EXPECT_EQ(r.clipRect[3], 4u);
  EXPECT_EQ(r.flipByte, 3);
  // The cast makes the stored byte 0xFF compare as -1 whether or not the field itself is signed.
  EXPECT_EQ(int8_t(r.layerNumber), -1);
  EXPECT_EQ(r.textStyle, 2);
  EXPECT_EQ(o.groupTable[0].elementCount, 2);
  EXPECT_EQ(o.groupTable[0].firstIndex, 0);
  // A group owns no elements: it points at its first one inside the object's shared element table.
  EXPECT_EQ(o.groupTable[0].firstElement, &o.elementTable[0]);
  EXPECT_EQ(o.wordTable[1], 0x01020304u);
  EXPECT_EQ(o.wordTable[2], 0xFFFFFFFFu);
  // Nothing of the load is left over.
  EXPECT_EQ(o.workingNodes, nullptr);
  EXPECT_EQ(o.workingElements, nullptr);
  EXPECT_EQ(o.firstUseCounters, nullptr);
  EXPECT_EQ(o.nodeChunks, nullptr);
}

TEST_F(SceneParseTest, ShortRecordsTakeTheirDefaults) {
  // One, a negative number and a zero behind a leading space all select the short layout; version
  // 2 in the test above selects the long one.
  for (const char* version : {"1", "-3", " 0"}) {
    Scene2DSpec recipe;
    recipe.version = version;
    recipe.nodes = {{1, kScene2DNodeLayer, 0, "ignored"}};
    // The first name has exactly 16 characters, one more than the reader keeps, so the final 'y'
    // is lost.
    recipe.groups = {{Placing(0, "sixteen-chars-xy"), Placing(0, "short")}};
    Object2D o(0);
    ASSERT_EQ(Parse(&o, fixtures::WriteScene2D(recipe)), 1) << version;
    EXPECT_EQ(o.nodeTable[0].name[0], 0) << version;  // short node records have no name
    const Scene2DElement& cut = o.elementTable[0];
    EXPECT_STREQ(cut.shortName, "sixteen-chars-x") << version;  // 15 characters kept
    // The short record's one name also turns up in longName.
    EXPECT_STREQ(o.elementTable[1].longName, "short") << version;
    // From here on the fields are ones the short record does not carry, so the reader has to fill
    // them in itself.
    EXPECT_EQ(cut.clipRect[2], 0u);
    EXPECT_EQ(cut.flipByte, 0);
    EXPECT_EQ(cut.textStyle, draw2d_data::kShortRecordTextStyle);
  }
  // Only the version is set here. An object that refused a scene also reports version 1, so it is
  // the result of Parse that shows this one loaded.
  Scene2DSpec recipe;
  recipe.version = "1";
  Object2D o(0);
  ASSERT_EQ(Parse(&o, fixtures::WriteScene2D(recipe)), 1);
  EXPECT_EQ(o.sceneVersion, 1);
}

TEST_F(SceneParseTest, EmptySectionsAndEmptyGroups) {
  Scene2DSpec noElements;
  noElements.nodes = {{1, 1, 0, ""}};
  // With no elements before them, the words come out right only if the reader passes over the
  // empty sections without losing its place.
  noElements.words = {5, 6};
  Object2D a(0);
  ASSERT_EQ(Parse(&a, fixtures::WriteScene2D(noElements)), 1);
  EXPECT_EQ(a.elementCount, 0);
  EXPECT_EQ(a.wordTable[1], 6u);

  Scene2DSpec emptyGroup;
  // Group sizes 1, 0 and 2 give the first indices 0, 1 and 1: an empty group shares its start with
  // the group after it.
  emptyGroup.groups = {{Placing(0)}, {}, {Placing(0), Placing(0)}};
  Object2D b(0);
  ASSERT_EQ(Parse(&b, fixtures::WriteScene2D(emptyGroup)), 1);
  ASSERT_EQ(b.groupCount, 3);
  EXPECT_EQ(b.groupTable[1].elementCount, 0);
  EXPECT_EQ(b.groupTable[1].firstIndex, 1);
  EXPECT_EQ(b.groupTable[2].firstIndex, 1);
  // The pointer has to agree with firstIndex, so the third group starts at element 1 although the
  // group before it holds nothing.
  EXPECT_EQ(b.groupTable[2].firstElement, &b.elementTable[1]);
}

TEST_F(SceneParseTest, ScenesThatDoNotAddUpOrFitAreRejected) {
  // The sound scene has one node, two groups of 2 and 1 elements, and two words. Each case below
  // breaks it in one place.
  Scene2DSpec good;
  good.nodes = {{1, kScene2DNodeLayer, 0, "layer"}};
  good.groups = {{Placing(0), Placing(0)}, {Placing(0)}};
  good.words = {1, 2};
  struct Case {
    const char* name;
    // Edits the recipe before it is written, for headers that contradict the stored records; a
    // null function is skipped.
    std::function<void(Scene2DSpec&)> change;
    // Edits the finished bytes, for scenes whose header is right but whose buffer ends too soon.
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // The false counts lie just either side of the true 3 elements and 2 groups. The node count
  // 0x40000000 times a record size divisible by four is a multiple of 2^32, which 32-bit
  // arithmetic would wrap to 0.
  const Case cases[] = {
      {"signature in another case", [](Scene2DSpec& s) { s.signature = "2dSCENEDATA"; }, nullptr},
      {"signature one character off", [](Scene2DSpec& s) { s.signature = "2DSCENEDATB"; }, nullptr},
      {"more elements than the groups hold", [](Scene2DSpec& s) { s.elementCount = 4; }, nullptr},
      {"fewer elements than the groups hold", [](Scene2DSpec& s) { s.elementCount = 2; }, nullptr},
      {"more groups than stored", [](Scene2DSpec& s) { s.groupCount = 3; }, nullptr},
      {"fewer groups than stored", [](Scene2DSpec& s) { s.groupCount = 1; }, nullptr},
      {"words beyond the end", [](Scene2DSpec& s) { s.wordCount = 3; }, nullptr},
      {"a node count too large for a table", [](Scene2DSpec& s) { s.nodeCount = 0x40000000; }, nullptr},
      {"cut in the word table", nullptr, [](std::vector<uint8_t>& b) { b.resize(b.size() - 2); }},
      {"cut inside the header", nullptr, [](std::vector<uint8_t>& b) { b.resize(20); }},
  };
  // Loaded once, outside the loop, so that every bad scene is also parsed into an object that
  // already holds good tables.
  Object2D o(0);
  ASSERT_EQ(Parse(&o, fixtures::WriteScene2D(good)), 1);
  for (const Case& c : cases) {
    Scene2DSpec recipe = good;
    if (c.change) c.change(recipe);
    auto bytes = fixtures::WriteScene2D(recipe);
    if (c.damage) c.damage(bytes);
    // A new object for each case, so the empty state checked below is the work of this one parse.
    Object2D fresh(0);
    EXPECT_EQ(Parse(&fresh, bytes), 0) << c.name;
    EXPECT_EQ(fresh.loadedFlag, 0u) << c.name;
    EXPECT_EQ(fresh.nodeTable, nullptr) << c.name;
    EXPECT_EQ(fresh.sceneVersion, 1) << c.name;
    // A loaded object keeps its tables.
    EXPECT_EQ(Parse(&o, bytes), 0) << c.name;
    // The 2 + 1 elements of the sound scene: a refused parse must neither clear nor replace what
    // was there.
    EXPECT_EQ(o.elementCount, 3) << c.name;
  }
  // A null buffer is refused even though the size claims 100 bytes.
  EXPECT_EQ(Parse2DSceneData(&o, nullptr, 100, 0), 0);
  // Every prefix of a sound scene is safe to read.
  const auto bytes = fixtures::WriteScene2D(good);
  // Runs from the empty buffer to one byte short of the whole scene. Mode 1 asks for the expansion
  // too, which must not turn a cut scene into a loaded one.
  for (size_t n = 0; n < bytes.size(); ++n) {
    Object2D prefix(0);
    EXPECT_EQ(Parse2DSceneData(&prefix, bytes.data(), uint32_t(n), 1), 0) << n;
  }
}

// Nodes: 0 layer (group 0), 1 group placement of the given kind (group 1),
// 2 a plain element node. Group 0 places node 1 `placements` times and has
// one plain element; group 1 has two plain elements.
Scene2DSpec Placements(uint32_t kind, int placements) {
  Scene2DSpec recipe;
  recipe.nodes = {{0, kScene2DNodeLayer, 0, "layer"}, {1, kind, 1, "button"}, {2, 1, 0, "plain"}};
  std::vector<Scene2DElementSpec> layer;
  // The placements come first, so placement i is element i; "own" follows them, then "a" and "b"
  // of group 1.
  for (int i = 0; i < placements; ++i) layer.push_back(Placing(1, "place"));
  layer.push_back(Placing(2, "own"));
  recipe.groups = {layer, {Placing(2, "a"), Placing(2, "b")}};
  return recipe;
}

TEST_F(SceneParseTest, ExpansionCopiesLaterAndCopyPlacements) {
  struct Case {
    const char* name;
    uint32_t kind;
    int placements;
    // What mode 1 adds to the stored counts. Kind 9 lets the first placement use the stored group,
    // so n placements add n - 1; kind 10 copies for every placement and adds n.
    int32_t addedNodes, addedGroups;
  };
  const Case cases[] = {
      {"kind 9 once: used in place", kScene2DNodePlaceGroup, 1, 0, 0},
      {"kind 9 twice: the second copied", kScene2DNodePlaceGroup, 2, 1, 1},
      {"kind 9 three times", kScene2DNodePlaceGroup, 3, 2, 2},
      {"kind 10 once: copied", kScene2DNodePlaceGroupCopy, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // The same bytes are parsed in both modes, so each difference between the two objects comes
    // from the expansion.
    const auto bytes = fixtures::WriteScene2D(Placements(c.kind, c.placements));
    Object2D stored(0), expanded(0);
    ASSERT_EQ(Parse(&stored, bytes, 0), 1) << c.name;
    ASSERT_EQ(Parse(&expanded, bytes, 1), 1) << c.name;
    // The placements plus "own", "a" and "b": three placements make 6 stored elements.
    const int32_t elements = c.placements + 3;
    EXPECT_EQ(stored.nodeCount, 3) << c.name;
    EXPECT_EQ(stored.elementCount, elements) << c.name;
    EXPECT_EQ(stored.groupCount, 2) << c.name;
    EXPECT_EQ(expanded.nodeCount, 3 + c.addedNodes) << c.name;
    EXPECT_EQ(expanded.groupCount, 2 + c.addedGroups) << c.name;
    // Each added group brings copies of "a" and "b", so three placements of kind 9 end at 6 + 2 *
    // 2 = 10 elements.
    EXPECT_EQ(expanded.elementCount, elements + 2 * c.addedGroups) << c.name;
    // The k-th copy: node 3 + k with its own index as id, kind 9, the new
    // group, whose elements follow the stored ones; the placing element
    // names the new node.
    const int firstCopied = c.kind == kScene2DNodePlaceGroup ? 1 : 0;
    for (int32_t k = 0; k < c.addedNodes; ++k) {
      const Scene2DNode& node = expanded.nodeTable[3 + k];
      EXPECT_EQ(node.id, uint32_t(3 + k)) << c.name;
      EXPECT_EQ(node.kind, kScene2DNodePlaceGroup) << c.name;
      EXPECT_EQ(node.groupIndex, uint32_t(2 + k)) << c.name;
      EXPECT_STREQ(node.name, "button") << c.name;
      const Scene2DGroup& group = expanded.groupTable[2 + k];
      EXPECT_EQ(group.elementCount, 2) << c.name;
      // With three placements the copies start at elements 6 and 8.
      EXPECT_EQ(group.firstIndex, elements + 2 * k) << c.name;
      // The expansion makes the element table longer, so the group pointers have to refer to the
      // final table and not to an earlier block.
      EXPECT_EQ(group.firstElement, &expanded.elementTable[group.firstIndex]) << c.name;
      EXPECT_STREQ(expanded.elementTable[group.firstIndex + 1].shortName, "b") << c.name;
      EXPECT_EQ(expanded.elementTable[firstCopied + k].nodeIndex, 3 + k) << c.name;
    }
    if (c.kind == kScene2DNodePlaceGroup) {
      EXPECT_EQ(expanded.elementTable[0].nodeIndex, 1) << c.name;
    }
    // Mode 0 keeps the stored node indices.
    for (int i = 0; i < c.placements; ++i) EXPECT_EQ(stored.elementTable[i].nodeIndex, 1) << c.name;
  }
}

TEST_F(SceneParseTest, NestedGroupsAreCopiedWithTheirPlacer) {
  // Node 1 (kind 9, group 1) places node 2 (kind 9, group 2); the layer
  // places node 1 twice.
  Scene2DSpec recipe;
  recipe.nodes = {{0, kScene2DNodeLayer, 0, "layer"},
                  {1, kScene2DNodePlaceGroup, 1, "outer"},
                  {2, kScene2DNodePlaceGroup, 2, "inner"},
                  {3, 1, 0, "plain"}};
  // Stored are 4 nodes, 3 groups and 4 elements. The first outer placement uses groups 1 and 2 in
  // place. The second adds node 4 and group 3 with element 4, a copy of the inner placement; as
  // group 2 is already in use, that adds node 5 and group 4 with element 5.
  recipe.groups = {{Placing(1), Placing(1)}, {Placing(2)}, {Placing(3, "leaf")}};
  Object2D o(0);
  ASSERT_EQ(Parse(&o, fixtures::WriteScene2D(recipe), 1), 1);
  EXPECT_EQ(o.nodeCount, 6);
  EXPECT_EQ(o.groupCount, 5);
  EXPECT_EQ(o.elementCount, 6);
  EXPECT_EQ(o.elementTable[1].nodeIndex, 4);  // the second outer placement
  EXPECT_EQ(o.elementTable[4].nodeIndex, 5);  // its copy of the inner placement
  EXPECT_STREQ(o.nodeTable[5].name, "inner");
  EXPECT_EQ(o.groupTable[4].firstIndex, 5);
  EXPECT_STREQ(o.elementTable[5].shortName, "leaf");
}

// Kind 10 copies at every placement, so each copy of the group would ask for another without end.
// The bound stops this and the scene still loads.
TEST_F(SceneParseTest, AGroupThatPlacesItselfStopsAtTheNestingBound) {
  Scene2DSpec recipe;
  recipe.nodes = {{0, kScene2DNodeLayer, 0, "layer"}, {1, kScene2DNodePlaceGroupCopy, 1, "self"}};
  recipe.groups = {{Placing(1)}, {Placing(1)}};
  Object2D o(0);
  ASSERT_EQ(Parse(&o, fixtures::WriteScene2D(recipe), 1), 1);
  // Each level adds one node, one group and one element, hence the same sum for all three counts.
  EXPECT_EQ(o.nodeCount, 2 + draw2d_data::kMaxGroupNesting);
  EXPECT_EQ(o.groupCount, 2 + draw2d_data::kMaxGroupNesting);
  EXPECT_EQ(o.elementCount, 2 + draw2d_data::kMaxGroupNesting);
}

TEST_F(SceneParseTest, PlacementsOfGroupsThatDoNotExistAreLeftAlone) {
  Scene2DSpec recipe;
  recipe.nodes = {{0, kScene2DNodeLayer, 0, "layer"}, {1, kScene2DNodePlaceGroupCopy, 9, "nowhere"}};
  // Three ways to miss: node 1 names group 9 of a scene with one group, node 5 lies past the two
  // nodes, and -3 is negative. The elements stay and nothing is copied.
  recipe.groups = {{Placing(1), Placing(5), Placing(-3)}};
  Object2D o(0);
  ASSERT_EQ(Parse(&o, fixtures::WriteScene2D(recipe), 1), 1);
  EXPECT_EQ(o.nodeCount, 2);
  EXPECT_EQ(o.elementCount, 3);
  // A layer whose group does not exist places nothing either.
  recipe.nodes[0].groupIndex = 4;
  Object2D p(0);
  EXPECT_EQ(Parse(&p, fixtures::WriteScene2D(recipe), 1), 1);
}

// Record indices run across the whole list, whatever chunk a record lies in.
TEST_F(SceneParseTest, ChunkListsAppendLookUpAndRelease) {
  NodeChunkList* head = NewRecordChunkList<Scene2DNode>();
  ASSERT_NE(head, nullptr);
  Scene2DNode nodes[3];
  for (uint32_t i = 0; i < 3; ++i) nodes[i].id = 10 + i;
  ASSERT_TRUE(AppendRecordChunk(head, nodes, 2));
  ASSERT_TRUE(AppendRecordChunk(head, nodes, 0));  // an empty chunk and a new tail
  // Index 2 now lies behind a chunk of two and an empty one, so the lookup must step over the
  // empty chunk to reach id 12.
  ASSERT_TRUE(AppendRecordChunk(head, nodes + 2, 1));
  EXPECT_EQ(RecordChunkAt(head, 0)->id, 10u);
  EXPECT_EQ(RecordChunkAt(head, 1)->id, 11u);
  EXPECT_EQ(RecordChunkAt(head, 2)->id, 12u);
  EXPECT_EQ(RecordChunkAt(head, 3), nullptr);  // the total falls on the empty tail
  EXPECT_EQ(RecordChunkAt(head, -1), nullptr);
  // The lookup from the head's next node with the head's count.
  EXPECT_EQ(RecordChunkAt(head->next, 2, head->cumulativeCount)->id, 12u);
  ReleaseRecordChunk(head);
  // The head can still be read here, since the release empties it but leaves the head itself
  // standing.
  EXPECT_EQ(head->chunk, nullptr);
  EXPECT_EQ(head->next, nullptr);
  EXPECT_EQ(DeleteRecordChunk(head, 1), head);
}

TEST_F(SceneParseTest, APackDeliveredToTheSceneHandleFillsTheTables) {
  // Two placements make the modes tell apart: 3 nodes as stored, 4 once expanded.
  const auto scene = fixtures::WriteScene2D(Placements(kScene2DNodePlaceGroup, 2));
  std::vector<uint8_t> notAScene = scene;
  // One wrong character in the signature makes the parser refuse the scene, though the pack around
  // it stays sound.
  notAScene[0] = 'X';
  const auto pack = fixtures::WritePack({{5, fixtures::PackEntryKind::Zlib, scene},
                                         {6, fixtures::PackEntryKind::Plain, notAScene},
                                         {7, fixtures::PackEntryKind::Bpe, scene},
                                         {8, fixtures::PackEntryKind::Plain, {}}});
  // Returns an object the caller must delete. The delivered copy of the pack ends with the lambda,
  // and the checks afterwards read only counts, flags and whether the table pointer is null.
  auto deliver = [&](uint32_t key, uint32_t mode) {
    auto* o = new Object2D(0);
    o->entryKey = 0x10000 | key;  // only the low 16 bits name the entry
    o->expansionMode = mode;
    std::vector<uint8_t> delivered = pack;
    EXPECT_EQ(o->OnData(delivered.data(), uint32_t(delivered.size())), 0u);
    return o;
  };
  // loadedFlag tells that the entry was found, not that it held a scene: the damaged entry 6 and
  // the empty entry 8 give 1 with no nodes, and only the absent entry 9 gives 0.
  const struct {
    uint32_t key, mode;
    uint32_t loaded;
    int32_t nodes;
  } cases[] = {{5, 0, 1, 3}, {5, 1, 1, 4}, {7, 1, 1, 4}, {6, 0, 1, 0}, {8, 0, 1, 0}, {9, 0, 0, 0}};
  for (const auto& c : cases) {
    Object2D* o = deliver(c.key, c.mode);
    EXPECT_EQ(o->loadedFlag, c.loaded) << c.key;
    EXPECT_EQ(o->nodeCount, c.nodes) << c.key;
    EXPECT_EQ(o->nodeTable != nullptr, c.nodes > 0) << c.key;
    EXPECT_EQ(o->sceneVersion, c.nodes > 0 ? 2 : 1) << c.key;
    // Deleting through the scene handle deletes the whole object.
    ResourceHandle* handle = o;
    // Deleting through the base pointer relies on a virtual destructor in ResourceHandle.
    delete handle;
  }
  // A pack that is no pack finds no entry.
  Object2D o(0);
  o.entryKey = 5;
  std::vector<uint8_t> junk(64, 0x5A);
  // Calls the pack loader directly, without the handle's delivery step.
  Load2DSceneFromPack(&o, junk.data(), uint32_t(junk.size()));
  EXPECT_EQ(o.loadedFlag, 0u);
}

TEST_F(SceneParseTest, TheSampleFrontEndSceneLoadsAndExpands) {
  const auto pack = sample_data::SampleFrontEndPack();
  for (uint32_t mode : {0u, 1u}) {
    Object2D o(0);
    o.entryKey = sample_data::kSampleFrontEndSceneKey;
    o.expansionMode = mode;
    std::vector<uint8_t> delivered = pack;
    o.OnData(delivered.data(), uint32_t(delivered.size()));
    ASSERT_EQ(o.loadedFlag, 1u);
    EXPECT_EQ(o.sceneVersion, 2);
    // The button group is placed twice: the second placement is a copy.
    EXPECT_EQ(o.nodeCount, mode == 1 ? 10 : 9);
    EXPECT_EQ(o.groupCount, mode == 1 ? 3 : 2);
    // The copied button group brings one node, one group and its two elements: 20 + 2 = 22.
    EXPECT_EQ(o.elementCount, mode == 1 ? 22 : 20);
    // Holds in both modes, because copies are added behind the stored elements and leave their
    // indices alone.
    EXPECT_EQ(o.elementTable[12].flipByte, 1);  // the logo, after the nine pieces and three more
    EXPECT_EQ(o.wordCount, 1);
  }
}

// The front-end pack's images: every picture and animation the scene's
// elements name is in the bank, its pictures made into page textures and
// its animations read by the 2D player.
class SampleFrontEndImagesTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallRenderItemTable(&items, 0, 64, 0); }
  // Runs before the fixture's members are destroyed, so the table is removed while the heaps still
  // exist.
  void TearDown() override { RemoveRenderItemTable(&items); }
  engine_test::ArenaHeaps heaps_{size_t(8) << 20, 3, 1024};
  RendererArray items{};
};

TEST_F(SampleFrontEndImagesTest, TheBankHoldsEveryPictureAndAnimationTheSceneNames) {
  std::vector<uint8_t> bytes = sample_data::SampleFrontEndPack();
  PachHandle pack{};
  PachOpen(&pack, bytes.data(), uint32_t(bytes.size()), 0);
  const int32_t index = PachFindEntry(&pack, sample_data::kSampleFrontEndImagesKey);
  ASSERT_GE(index, 0);
  // This handle comes from the pack code and is given back with PachDeleteHandle; the handles on
  // the stack are only released.
  PachHandle* images = PachExtractNestedPack(&pack, index);
  ASSERT_NE(images, nullptr);
  const uint32_t tag = 0;
  Asset2DBank bank(&tag, 1, 2);
  Asset2DBankLoad(&bank, images);
  uint32_t count = 0;
  HandleRef* pages = Asset2DBankFindTextures(&bank, sample_data::kSampleFrontEndPictureSet, &count);
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(count, std::size(sample_data::kSampleFrontEndPictures));
  // Finding the references is not enough: each must also resolve to an entry of the render item
  // table.
  for (uint32_t k = 0; k < count; ++k) EXPECT_NE(GetRendererArrayEntry(&pages[k]), nullptr) << k;
  PachHandle* table = Asset2DBankFindData(&bank, sample_data::kSampleFrontEndAnimationTable);
  ASSERT_NE(table, nullptr);
  PachHandle animations{};
  // Opened over the bank's own blob, so this handle has to be released before the bank is cleared.
  PachOpen(&animations, table->blob, table->blobSize, 0);
  for (uint32_t k = 0; k < std::size(sample_data::kSampleFrontEndAnimations); ++k) {
    SCOPED_TRACE(sample_data::kSampleFrontEndAnimations[k]);
    // The animation's position in the list of names is also its key in the nested pack.
    const int32_t entry = PachFindEntry(&animations, k);
    ASSERT_GE(entry, 0);
    PachHandle* one = PachExtractNestedPack(&animations, entry);
    ASSERT_NE(one, nullptr);
    Ag2dAssetHolder holder{};
    Ag2dHolderLoad(&holder, one->blob, one->blobSize, nullptr);
    EXPECT_FALSE(Ag2dHolderEmpty(&holder));
    EXPECT_EQ(holder.prepared, 1u);
    // The holder was loaded from the blob of `one`, so it is released before that handle is
    // deleted.
    Ag2dAssetRelease(&holder);
    PachDeleteHandle(one);
  }
  // The scene's picture elements (kind 3) and animation elements (kind 5)
  // name entries of the lists.
  Object2D o(0);
  o.entryKey = sample_data::kSampleFrontEndSceneKey;
  std::vector<uint8_t> delivered = bytes;
  o.OnData(delivered.data(), uint32_t(delivered.size()));
  ASSERT_EQ(o.loadedFlag, 1u);
  // Compares at most 16 characters, so a name without a terminator is not read beyond them.
  auto listed = [](const auto& names, const char* name) {
    for (const char* n : names)
      if (std::strncmp(n, name, 16) == 0) return true;
    return false;
  };
  size_t pictures = 0, animationElements = 0;
  for (int32_t j = 0; j < o.elementCount; ++j) {
    const Scene2DElement& e = o.elementTable[j];
    // The thousands of the id give the kind: 3007 is kind 3, 5002 is kind 5.
    const uint32_t kind = e.id / 1000;
    if (kind == 3) {
      EXPECT_TRUE(listed(sample_data::kSampleFrontEndPictures, e.shortName)) << e.shortName;
    }
    if (kind == 5) {
      EXPECT_TRUE(listed(sample_data::kSampleFrontEndAnimations, e.shortName)) << e.shortName;
    }
    pictures += kind == 3;
    animationElements += kind == 5;
  }
  // The name checks alone would pass with elements missing, so the totals must match the lengths
  // of the lists too.
  EXPECT_EQ(pictures, std::size(sample_data::kSampleFrontEndPictures));
  EXPECT_EQ(animationElements, std::size(sample_data::kSampleFrontEndAnimations));
  // Released from the inside out: the animations lie in the bank's data, the bank was loaded from
  // `images`, and `images` came out of `pack`.
  PachRelease(&animations);
  Asset2DBankClear(&bank);
  PachDeleteHandle(images);
  PachRelease(&pack);
}

}  // namespace
