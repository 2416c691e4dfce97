// The character rig on fixture models: the rig's tables and part holders,
// the part data entries, the skeleton assembly (parts win, chain-point
// offsets to bones and vertices, re-parenting, height scales, the bone
// limit, damaged indices), the dual rig's block order, the bone-length
// scaling and the mesh position upload.
#include "render/appearance/character_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/text/string_utils.h"
#include "render/appearance/tests/appearance_test_support.h"
#include "sdk/d3d/recording_device.h"
#include "tools/fixtures/node_value_writer.h"
#include "tools/fixtures/pack_writer.h"

namespace {

class CharacterRigTest : public AppearanceWorld {
 protected:
  void SetUp() override {
    AppearanceWorld::SetUp();
    state.heapA = 0;
    state.heapB = 0;
  }
  CharacterRig* NewRig(RenderNodeB* body) {
    return ConstructCharacterRig(AllocHeapBlock(sizeof(CharacterRig), kAllocObject), body);
  }
  // The table entry of a global bone of the rig.
  const uint8_t* Entry(const uint8_t* table, const char* name) {
    Name16 n;
    CopyName16(&n, name);
    const int32_t g = FindNodeNameIndex(n.text);
    EXPECT_GE(g, 0) << name;
    return BoneTableEntry(table, g);
  }
  int32_t G(const char* name) {
    Name16 n;
    CopyName16(&n, name);
    return FindNodeNameIndex(n.text);
  }
  void UsePart(int32_t slot, PartDescriptor* descriptor) { state.partBlock.SlotRecordRef[slot] = descriptor; }
  // The descriptor's chain points: one node value record per point, in
  // the order given.
  static void SetPoints(PartDescriptor* descriptor, const std::vector<NodeValueEntry>& points) {
    ClearNodeValueArray(&descriptor->Member);
    ASSERT_EQ(ResizeNodeValueArray(&descriptor->Member, int32_t(points.size())), points.empty() ? 0 : 1);
    for (size_t i = 0; i < points.size(); ++i)
      ASSERT_EQ(SetNodeValueEntry(&descriptor->Member, int32_t(i), &points[i]), 1);
  }

  TestStateObject state;
};

TEST_F(CharacterRigTest, TheTablesAnswerAsTheirDataSays) {
  StatePartBlock block{};
  PartDescriptor a, b;
  block.SlotRecordRef[3] = &a;
  block.SlotRecordRef[6] = &b;
  EXPECT_EQ(FindNthUsedSlot(&block, 0), 3);
  EXPECT_EQ(FindNthUsedSlot(&block, 1), 6);
  EXPECT_EQ(FindNthUsedSlot(&block, 2), 8);  // n equal to the used count
  for (int slot = 2; slot <= 7; ++slot) EXPECT_EQ(GetPartSlotKey(slot), kPartSlotKeys[slot - 2]);
  EXPECT_EQ(PartNodeIndex(8), kNoBone);
  EXPECT_EQ(PartNodeIndex(-1), kNoBone);
  // Node 4 hangs under the body (1) and so under the character (0).
  EXPECT_EQ(IsPartAncestor(4, 1), 1);
  EXPECT_EQ(IsPartAncestor(4, 0), 1);
  EXPECT_EQ(IsPartAncestor(1, 4), 0);
  EXPECT_EQ(IsPartAncestor(4, 4), 0);  // the node itself is not compared
  char name[16] = "cyBxx_n";
  EXPECT_EQ(IsMarkedNodeName(name), 1);
  name[6] = 'm';
  EXPECT_EQ(IsMarkedNodeName(name), 0);
  PartTableRecord row;
  EXPECT_EQ(FindPartRecord(&row, kPartRecordTable[2].id), 1);
  EXPECT_EQ(row.bones[0], kPartRecordTable[2].bones[0]);
  EXPECT_EQ(FindPartRecord(&row, 2), 0);
  // Every named bone is found under its index; the others by their number.
  for (const NamedBone& b : kNamedBones) EXPECT_EQ(G(b.name), int32_t(b.index)) << b.name;
  EXPECT_EQ(G("bn100"), 100);
}

TEST_F(CharacterRigTest, TheRigidInverseUndoesARigidTransform) {
  Matrix4 m, inverse, product;
  MatrixFromRotationAndPosition(&m, Vector4{3, -2, 5, 1}, Vector4{0.3f, -1.1f, 2.0f, 0});
  FloatKernelM(&inverse, m);
  SdkMatrixMultiply(&product, m, inverse);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.at(r, c), r == c ? 1.0f : 0.0f, 1e-5) << r << c;
  FloatKernelM(&m, m);  // in place
  EXPECT_EQ(std::memcmp(&m, &inverse, sizeof m), 0);
}

TEST_F(CharacterRigTest, AFreshRigHasItsBodyHolderAndRowsAndDeletesCleanly) {
  RenderNodeB* body = Model({{"root", {0, 0, 0, 1}, -1}});
  HeapInfo before{};
  GetHeapInfo(GetThreadHeap(), &before);
  CharacterRig* rig = NewRig(body);
  ASSERT_NE(rig->bodyHolder, nullptr);
  EXPECT_EQ(rig->bodyHolder->model, body);
  EXPECT_EQ(rig->boneIndexMap, nullptr);
  EXPECT_EQ(rig->partCount, 0);
  EXPECT_EQ(rig->heightScaleA, kRigHeightScaleInitial);
  for (uint32_t r = 0; r < kRigRowCount; ++r) {
    EXPECT_EQ(rig->rowTable.rows[r][0], int32_t(r));
    EXPECT_EQ(rig->rowTable.rows[r][3], kRigRows[r][2]);
  }
  DeleteCharacterRig(rig, 1);
  HeapInfo after{};
  GetHeapInfo(GetThreadHeap(), &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
}

TEST_F(CharacterRigTest, ThePreparedMapsFindTheBodysBonesAndTheStatesReset) {
  RenderNodeB* body = Model({{"hips", {0, 1, 0, 1}, -1}, {"root", {0, 0, 0, 1}, -1}});
  CharacterRig* rig = NewRig(body);
  PrepareRigMaps(rig, &state);
  ASSERT_NE(rig->boneIndexMap, nullptr);
  ASSERT_NE(rig->nodeStates, nullptr);
  EXPECT_EQ(rig->boneIndexMap->entries[G("hips")], 0);
  EXPECT_EQ(rig->boneIndexMap->entries[G("root")], 1);
  EXPECT_EQ(rig->boneIndexMap->entries[G("chest")], -1);
  EXPECT_EQ(rig->nodeStates->rotations[209].w, kMatrixOne);
  EXPECT_EQ(rig->nodeStates->matricesB[100].at(2, 2), kMatrixOne);
  EXPECT_EQ(rig->nodeStates->valuesA[0].x, kMatrixOne);
  // The maps come from the last heap.
  EXPECT_EQ(HeapIndexOfBlock(rig->boneIndexMap), LastHeapIndex());
  DeleteCharacterRig(rig, 1);
  // Mended: without node states the dual rig's reset leaves them alone.
  auto* dual = ConstructDualCharacterRig(AllocHeapBlock(sizeof(DualCharacterRig), kAllocObject), body);
  HeapFree(dual->nodeStates, kAllocObject);
  dual->nodeStates = nullptr;
  ResetRigPose(dual, &state);
  EXPECT_EQ(dual->nodeStates, nullptr);
  DeleteDualCharacterRig(dual, 1);
}

TEST_F(CharacterRigTest, PartsGoToHoldersInCreationOrderWithTheirSlotsKeys) {
  RenderNodeB* body = Model({});
  TestPartList list(body);
  PartDescriptor d3, d6;
  UsePart(3, &d3);
  UsePart(6, &d6);
  CharacterRig* rig = NewRig(body);
  CreateRigParts(rig, &list, &state);
  EXPECT_EQ(rig->partCount, 2);
  ASSERT_EQ(list.parts.size(), 2u);
  ASSERT_NE(rig->partHolders[0], nullptr);
  EXPECT_EQ(rig->partHolders[0]->slot, 3);
  EXPECT_EQ(rig->partHolders[1]->slot, 6);
  EXPECT_EQ(rig->partHolders[0]->model, list.parts[0].model);
  EXPECT_EQ(rig->partHolders[1]->bodyModel, body);
  EXPECT_EQ(rig->partHolders[2], nullptr);
  EXPECT_EQ(list.parts[0].key, GetPartSlotKey(3));
  EXPECT_EQ(list.parts[1].key, GetPartSlotKey(6));
  // No list or no state: nothing changes.
  CreateRigParts(rig, nullptr, &state);
  CreateRigParts(rig, &list, nullptr);
  EXPECT_EQ(rig->partCount, 2);
  DeleteCharacterRig(rig, 1);
  // No used slot: no entries and no holder.
  state.partBlock = StatePartBlock{};
  TestPartList empty(body);
  rig = NewRig(body);
  CreateRigParts(rig, &empty, &state);
  EXPECT_EQ(rig->partCount, 0);
  EXPECT_EQ(empty.builds, 0);
  DeleteCharacterRig(rig, 1);
}

TEST_F(CharacterRigTest, TheHoldersStepsRunInTheirOrderUnlessHalted) {
  struct Steps : ModelHolder {
    using ModelHolder::ModelHolder;
    // Each step writes its virtual slot number.
    void UpdateFromState(StatePartBlock*, CharacterStateObject*) override { order += "3"; }
    void UpdateFirst() override { order += "4"; }
    void UpdateSecond() override { order += "5"; }
    void UpdateLast() override { order += "6"; }
    void UpdateThird() override { order += "7"; }
    std::string order;
  };
  RenderNodeB* model = Model({});
  Steps running(model, 0), halted(model, 1);
  RunModelHolderSteps(&running, nullptr, nullptr);
  RunModelHolderSteps(&halted, nullptr, nullptr);
  EXPECT_EQ(running.order, "34576");
  EXPECT_EQ(halted.order, "3");
  // A holder without a model makes one of its own and deletes it with itself.
  Steps own(nullptr, 0);
  EXPECT_NE(own.model, nullptr);
  EXPECT_EQ(own.ownsModel, 1u);
  EXPECT_EQ(own.ChildCount(), 1);
  EXPECT_EQ(own.Child(1), nullptr);
}

TEST_F(CharacterRigTest, DataEntriesSkipPartsWithoutDataAndReleaseParticipants) {
  RenderNodeB* body = Model({});
  TestPartList list(body);
  uint8_t bytesA[3] = {1, 2, 3}, bytesC[2] = {7, 8};
  PartDescriptor a{bytesA, 3, {}}, b{nullptr, 5, {}}, c{bytesC, 2, {}};
  UsePart(2, &a);
  UsePart(4, &b);
  UsePart(7, &c);
  CharacterRig* rig = NewRig(body);
  CreateRigParts(rig, &list, &state);
  BuildPartDataEntries(rig, &list, GetStatePartBlock(&state), &state);
  ASSERT_EQ(list.data.size(), 2u);
  EXPECT_EQ(list.data[0].bytes, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(list.data[0].keyA, GetPartSlotKey(2));
  EXPECT_EQ(list.data[0].keyB, uint16_t(GetPartSlotKey(2) + kPartDataKeyOffset));
  EXPECT_EQ(list.data[1].bytes, (std::vector<uint8_t>{7, 8}));
  EXPECT_EQ(list.data[1].keyA, GetPartSlotKey(7));
  // The participants' data of each copied slot is released, once per slot.
  EXPECT_EQ(state.releasedSlots, (std::vector<int32_t>{2, 7}));
  // Without a participants' owner nothing is released.
  BuildPartDataEntries(rig, &list, GetStatePartBlock(&state), nullptr);
  EXPECT_EQ(state.releasedSlots.size(), 2u);
  EXPECT_EQ(list.data.size(), 2u);
  DeleteCharacterRig(rig, 1);
}

// A state object that is no module has no part block and no participants:
// the rig makes no parts from it and a release asks nothing of it.
TEST_F(CharacterRigTest, AStateObjectWithoutAPartBlockGivesNoParts) {
  RenderNodeB* body = Model({});
  TestPartList list(body);
  CharacterStateObject plain;
  EXPECT_EQ(GetStatePartBlock(&plain), nullptr);
  EXPECT_EQ(plain.Participant(0), nullptr);
  ReleaseParticipantSlotData(&plain, 2);
  CharacterRig* rig = NewRig(body);
  CreateRigParts(rig, &list, &plain);
  InitRigChainPoints(rig, &plain);
  BuildPartDataEntries(rig, &list, GetStatePartBlock(&plain), &plain);
  EXPECT_EQ(rig->partCount, 0);
  EXPECT_TRUE(list.parts.empty());
  EXPECT_TRUE(list.data.empty());
  DeleteCharacterRig(rig, 1);
}

// --- Assembly.

class AssemblyTest : public CharacterRigTest {
 protected:
  // A body with root, hips and chest; a head part with chest (moved) and head.
  void Build(bool dual = false) {
    body = Model({{"root", {0, 0, 0, 1}, -1},
                  {"hips", {0, 10, 0, 1}, G("root")},
                  {"chest", {0, 5, 0, 1}, G("hips")},
                  {"l_heel", {1, 0, 0, 1}, G("root")}},
                 &bodyMeshes);
    head = Model({{"chest", {0, 6, 0, 1}, G("hips")},
                  {"head", {0, 3, 0, 1}, G("chest")},
                  {"head_top", {0, 2, 0, 1}, G("head")},
                  {"not_a_bone", {9, 9, 9, 1}, -1}},
                 &headMeshes);
    bodyMeshes.AddMesh({{1, 2, 3}, {4, 5, 6}});
    headMeshes.AddMesh({{0, 0, 0}, {1, 1, 1}}, 2);
    list = std::make_unique<TestPartList>(body);
    UsePart(2, &headPart);
    if (dual)
      rig = ConstructDualCharacterRig(AllocHeapBlock(sizeof(DualCharacterRig), kAllocObject), body);
    else
      rig = NewRig(body);
    rig->Prepare(&state);
    rig->CreateParts(list.get(), &state);
    // The part holder draws from the part entry's node: give it the head.
    rig->partHolders[0]->model = head;
  }
  void TearDown() override {
    if (rig) DeleteCharacterRig(rig, 1);
    list.reset();
    CharacterRigTest::TearDown();
  }
  Vector4 WorldTranslation(const uint8_t* table, int32_t g) {
    Matrix4 world[kGlobalBoneCount];
    ComputeBoneWorldMatrices(world, table, int32_t(kGlobalBoneCount));
    return Vector4{world[g].at(3, 0), world[g].at(3, 1), world[g].at(3, 2), world[g].at(3, 3)};
  }

  TestMeshes bodyMeshes, headMeshes;
  RenderNodeB* body = nullptr;
  RenderNodeB* head = nullptr;
  std::unique_ptr<TestPartList> list;
  PartDescriptor headPart;
  CharacterRig* rig = nullptr;
};

TEST_F(AssemblyTest, PartsWinOverTheBodyAndUnknownNamesAreSkipped) {
  Build();
  ASSERT_EQ(rig->Assemble(&state), 1);
  const uint8_t* table = rig->boneTable;
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(BoneRecordPosition(Entry(table, "chest")).y, 6.0f);  // the part's
  EXPECT_EQ(BoneRecordPosition(Entry(table, "hips")).y, 10.0f);
  EXPECT_EQ(BoneRecordParent(Entry(table, "head")), G("chest"));
  EXPECT_EQ(Entry(table, "head")[60], 60);            // the carried bytes come along
  EXPECT_EQ(BoneTableEntry(table, G("neck"))[0], 0);  // absent
  // Every model of the block holds the table.
  EXPECT_EQ(body->boneTable, table);
  EXPECT_EQ(head->boneTable, table);
  EXPECT_EQ(body->boneTableCount, int32_t(kGlobalBoneCount));
  EXPECT_EQ(HeapIndexOfBlock(table), GetStateHeapIndex(&state));
}

TEST_F(AssemblyTest, NodeBonesCarryThePartVertices) {
  Build();
  rig->Assemble(&state);
  // Node 2 (part slot 2) moves by the world translation of its node bone.
  const Vector4 t = WorldTranslation(rig->boneTable, kPartNodeTable[2]);
  ASSERT_GT(t.x * t.x + t.y * t.y + t.z * t.z, kRigOffsetThreshold);
  for (uint32_t list = 0; list < 2; ++list) {
    EXPECT_EQ(headMeshes.Position(0, list, 1).y, 1.0f + t.y) << list;
    EXPECT_EQ(headMeshes.Position(0, list, 0).x, 0.0f + t.x) << list;
  }
  // The body's node has no bone of its own (8): its vertices stay.
  EXPECT_EQ(bodyMeshes.Position(0, 0, 0).x, 1.0f);
  // The rest of each 28-byte vertex is left.
  EXPECT_EQ(headMeshes.lists[0][12], 0x5A);
}

TEST_F(AssemblyTest, AChainPairMovesItsLinkedBonesAndNodes) {
  Build();
  // Pair 0 (key 1): a on the chest, b on the head whose parent is the chest.
  // The head part's point b (group 1) is loaded from its pack entry; a
  // (group 0) belongs to a later part slot, so only the merge's group order
  // puts it first.
  const std::vector<uint8_t> pack = fixtures::WritePack(
      {{7, fixtures::PackEntryKind::Zlib, fixtures::WriteNodeValues({{1, G("head"), 0.0f, 0.0f, 0.0f}})}});
  PachHandle handle;
  PachAttach(&handle, pack.data(), uint32_t(pack.size()));
  ASSERT_EQ(LoadNodeValueArray(&headPart.Member, &handle, 7), 1);
  PartDescriptor chestPoint;
  SetPoints(&chestPoint, {{0, G("chest"), 0.5f, 30.0f, 0.0f}});
  UsePart(5, &chestPoint);
  InitRigChainPoints(rig, &state);
  UsePart(5, nullptr);
  ASSERT_EQ(rig->chainPoints.total, 2);
  ASSERT_EQ(rig->chainPoints.values.count, 2);
  EXPECT_EQ(GetNodeValueEntry(&rig->chainPoints.values, 0)->node, G("chest"));
  rig->Assemble(&state);
  // p = T(b) x local(head): the head's own position (0, 3, 0); d = a - p.
  const float dx = 0.5f - 0.0f, dy = 30.0f - 3.0f;
  // The row of key 1 moves bones 6 (head) and 51 (head_top) by d.
  EXPECT_EQ(BoneRecordPosition(Entry(rig->boneTable, "head")).x, 0.0f + dx);
  EXPECT_EQ(BoneRecordPosition(Entry(rig->boneTable, "head")).y, 3.0f + dy);
  EXPECT_EQ(BoneRecordPosition(Entry(rig->boneTable, "head_top")).y, 2.0f + dy);
  // Merged again without the later slot, b stands alone at the front: the
  // pair is gone and the head stays.
  InitRigChainPoints(rig, &state);
  EXPECT_EQ(rig->chainPoints.total, 1);
  EXPECT_EQ(GetNodeValueEntry(&rig->chainPoints.values, 0)->node, G("head"));
  PachRelease(&handle);
}

TEST_F(AssemblyTest, APairWhoseBoneHasAnotherParentChangesNothing) {
  Build();
  // An odd last point is ignored; a point on a bone outside the table too.
  SetPoints(&headPart, {{0, G("hips"), 5, 5, 5}, {1, G("head"), 0, 0, 0}, {2, 500, 1, 1, 1}});
  InitRigChainPoints(rig, &state);
  rig->Assemble(&state);
  EXPECT_EQ(BoneRecordPosition(Entry(rig->boneTable, "head")).y, 3.0f);
}

TEST_F(AssemblyTest, ClothBonesAreReparentedToTheChestKeepingTheirWorldMatrix) {
  Build();
  rig->partHolders[0]->model = Model({{"chest", {0, 6, 0, 1}, G("hips")},
                                      {"head", {0, 3, 0, 1}, G("chest")},
                                      {"cyB01_n0", {1, 2, 3, 1}, G("head"), {0.2f, 0.4f, -0.3f, 0.0f}}});
  // The world matrix the cloth bone has under its own parent.
  rig->Assemble(&state);
  const int32_t cloth = G("cyB01_n0");
  const uint8_t* entry = BoneTableEntry(rig->boneTable, cloth);
  EXPECT_EQ(BoneRecordParent(entry), kReparentTarget);
  // Rebuild its original world matrix: head world x its original local.
  Matrix4 world[kGlobalBoneCount];
  ComputeBoneWorldMatrices(world, rig->boneTable, int32_t(kGlobalBoneCount));
  Matrix4 local, original;
  MatrixFromRotationAndPosition(&local, Vector4{1, 2, 3, 1}, Vector4{0.2f, 0.4f, -0.3f, 0.0f});
  SdkMatrixMultiply(&original, local, world[G("head")]);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(world[cloth].at(r, c), original.at(r, c), 1e-4) << r << c;
  EXPECT_EQ(entry[60], 60);
}

TEST_F(AssemblyTest, HeightScalesComeFromTheHeadAndHeelOrTheChestAndToe) {
  Build();
  rig->Assemble(&state);
  // Entries 0, 51 (head_top) and 52 (l_heel) present.
  const float y0 = WorldTranslation(rig->boneTable, 0).y;
  const float y51 = WorldTranslation(rig->boneTable, 51).y;
  const float y52 = WorldTranslation(rig->boneTable, 52).y;
  EXPECT_EQ(rig->heightScaleA, kRigHeightFactorA * std::fabs(y51 - y52));
  EXPECT_EQ(rig->heightScaleB, kRigHeightFactorB * std::fabs(y0 - y52));
  // Without entry 0 the scales stay.
  rig->heightScaleA = rig->heightScaleB = 7.0f;
  rig->bodyHolder->model = Model({{"hips", {0, 10, 0, 1}, -1}});
  rig->partHolders[0]->model = Model({});
  rig->Assemble(&state);
  EXPECT_EQ(rig->heightScaleA, 7.0f);
  EXPECT_EQ(rig->heightScaleB, 7.0f);
  // Chest (4) and l_toe (32) when 51 and 52 are missing.
  rig->bodyHolder->model = Model(
      {{"root", {0, 0, 0, 1}, -1}, {"chest", {0, 12, 0, 1}, G("root")}, {"l_toe", {0, -1, 0, 1}, G("root")}});
  rig->Assemble(&state);
  EXPECT_EQ(rig->heightScaleA, kRigHeightFactorA * 13.0f);
  EXPECT_EQ(rig->heightScaleB, kRigHeightFactorB * 1.0f);
}

TEST_F(AssemblyTest, MoreThan193BonesLeaveEverythingAsItWas) {
  Build();
  ASSERT_EQ(rig->Assemble(&state), 1);
  uint8_t* table = rig->boneTable;
  const float scale = rig->heightScaleA;
  // 4 body + 4 head bones; a third model of 186 makes 194.
  std::vector<BoneSpec> many(186, BoneSpec{"bn100", {0, 0, 0, 1}, -1});
  rig->partHolders[1] = ConstructPartModelHolder(AllocHeapBlock(sizeof(PartModelHolder), kAllocObject), 0, 5,
                                                 body, Model(many));
  EXPECT_EQ(rig->Assemble(&state), 0);
  EXPECT_EQ(rig->boneTable, table);
  EXPECT_EQ(rig->heightScaleA, scale);
  // 185 make exactly 193: assembled.
  rig->partHolders[1]->model = Model(std::vector<BoneSpec>(185, BoneSpec{"bn101", {0, 0, 0, 1}, -1}));
  EXPECT_EQ(rig->Assemble(&state), 1);
  EXPECT_NE(rig->boneTable, nullptr);
  EXPECT_EQ(AssembleSkeleton(rig, nullptr, &rig->bodyHolder, rig->partHolders, &rig->boneTable), 0);
}

TEST_F(AssemblyTest, ParentsThatAreNotBeforeTheirBonesCountAsRoots) {
  Build();
  rig->bodyHolder->model =
      Model({{"root", {1, 2, 3, 1}, 77}, {"hips", {0, 1, 0, 1}, 500}, {"chest", {0, 1, 0, 1}, -7}});
  ASSERT_EQ(rig->Assemble(&state), 1);
  EXPECT_EQ(WorldTranslation(rig->boneTable, 0).x, 1.0f);  // parent 77 comes after it: a root
  EXPECT_EQ(WorldTranslation(rig->boneTable, G("hips")).y, 1.0f);
}

TEST_F(AssemblyTest, TheDualRigAssemblesItsSecondBlockFirst) {
  Build(true);
  auto* dual = static_cast<DualCharacterRig*>(rig);
  ASSERT_NE(dual->secondBodyHolder, nullptr);
  ASSERT_NE(dual->secondPartHolders[0], nullptr);
  EXPECT_EQ(dual->secondPartHolders[0]->slot, 2);
  EXPECT_EQ(dual->secondPartHolders[0]->ownsModel, 1u);  // made without a model
  TracingNode* secondBody = Model({{"root", {0, 0, 0, 1}, -1}});
  dual->secondBodyHolder->model = secondBody;
  dual->secondBodyHolder->ownsModel = 0;
  handOvers.clear();
  ASSERT_EQ(rig->Assemble(&state), 1);
  ASSERT_GE(handOvers.size(), 3u);
  EXPECT_EQ(handOvers.front(), secondBody);
  EXPECT_EQ(secondBody->boneTable, dual->secondBoneTable);
  EXPECT_EQ(body->boneTable, rig->boneTable);
  EXPECT_NE(dual->secondBoneTable, rig->boneTable);
}

TEST_F(CharacterRigTest, TheDualRigsPartsGetTwoHoldersEach) {
  RenderNodeB* body = Model({});
  TestPartList list(body);
  PartDescriptor d;
  UsePart(5, &d);
  auto* dual = ConstructDualCharacterRig(AllocHeapBlock(sizeof(DualCharacterRig), kAllocObject), body);
  ASSERT_NE(dual->boneIndexMap, nullptr);
  EXPECT_EQ(dual->boneIndexMap->entries[0], -1);
  CreateDualRigParts(dual, &list, &state);
  EXPECT_EQ(dual->partCount, 1);
  ASSERT_NE(dual->partHolders[0], nullptr);
  ASSERT_NE(dual->secondPartHolders[0], nullptr);
  EXPECT_EQ(dual->partHolders[0]->model, list.parts[0].model);
  EXPECT_NE(dual->secondPartHolders[0]->model, list.parts[0].model);
  EXPECT_EQ(list.parts[0].key, GetPartSlotKey(5));
  // No used slot: the part entries are cleared, nothing made.
  state.partBlock = StatePartBlock{};
  DeleteDualCharacterRig(dual, 1);
  dual = ConstructDualCharacterRig(AllocHeapBlock(sizeof(DualCharacterRig), kAllocObject), body);
  CreateDualRigParts(dual, &list, &state);
  EXPECT_TRUE(list.parts.empty());
  EXPECT_EQ(dual->partCount, 0);
  DeleteDualCharacterRig(dual, 1);
}

// --- Bone-length scaling.

class RecordSource : public RigBoneSource {
 public:
  uint8_t* BoneRecordOf(int32_t g) override {
    if (g == missing) return nullptr;
    return g >= 0 && uint32_t(g) < kGlobalBoneCount ? records[g].data() : nullptr;
  }
  std::vector<std::vector<uint8_t>> records = std::vector<std::vector<uint8_t>>(
      kGlobalBoneCount, BoneBytes("b", Vector4{2, 1, 1, 1}, Vector4{0, 0, 0, 0}, -1));
  int32_t missing = -2;
};

TEST_F(CharacterRigTest, BoneLengthsScaleByTheirParentsProportionAlongTheLinks) {
  RenderNodeB* body = Model({});
  CharacterRig* rig = NewRig(body);
  RecordSource source;
  std::vector<Matrix4> matrices(kGlobalBoneCount);
  std::vector<Vector4> proportions(kGlobalBoneCount, Vector4{1, 1, 1, 1});
  int32_t links[33];
  for (int i = 0; i < 33; ++i) links[i] = i + 40;  // link i names bone 40 + i
  for (int i = 0; i < 33; ++i) proportions[40 + i].x = 1.0f + 0.01f * float(i);
  links[11] = -1;  // skips links 10 and 11
  source.missing = 60;
  rig->ScaleRigBoneLengths(matrices.data(), &source, proportions.data(), links);
  const auto x = [&](int32_t g) { return BoneRecordPosition(source.records[g].data()).x; };
  EXPECT_EQ(x(40 + 2), 2.0f * proportions[40 + 1].x);  // link 1: child 2 by parent 1
  EXPECT_EQ(matrices[40 + 2].at(3, 0), x(40 + 2));
  EXPECT_EQ(x(40 + 5), 2.0f);   // link 4 is never processed
  EXPECT_EQ(x(40 + 14), 2.0f);  // link 13
  EXPECT_EQ(x(40 + 22), 2.0f);  // link 21
  EXPECT_EQ(x(40 + 12), 2.0f);  // link 11's parent is -1
  // Link 2 processed: bones of links 9 and 17 scaled again by link 2's parent.
  EXPECT_EQ(x(40 + 9), (2.0f * proportions[40 + 8].x) * proportions[40 + 2].x);
  EXPECT_EQ(x(40 + 17), (2.0f * proportions[40 + 16].x) * proportions[40 + 2].x);
  // Twice scales twice.
  const float once = x(40 + 3);
  rig->ScaleRigBoneLengths(matrices.data(), &source, proportions.data(), links);
  EXPECT_EQ(x(40 + 3), once * proportions[40 + 2].x);
  DeleteCharacterRig(rig, 1);
}

// --- Upload.

TEST_F(CharacterRigTest, TheUploadWritesTwelveBytesPerStrideAndLeavesTheRest) {
  TestMeshes meshes;
  meshes.AddMesh({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  meshes.AddMesh({});  // a mesh without vertices: locked, nothing written
  meshes.AddMesh({{1, 1, 1}});
  RenderNodeB* source = Model({}, &meshes);
  d3d::Device* device = renderer->device;
  d3d::VertexBuffer* a = device->CreateVertexBuffer(3 * 32, 0, 0);
  d3d::VertexBuffer* b = device->CreateVertexBuffer(32, 0, 0);
  d3d::VertexBuffer* small = device->CreateVertexBuffer(8, 0, 0);  // shorter than one position
  std::memset(a->data.data(), 0xAB, a->data.size());
  VertexBufferHolder ha{a}, hb{b}, hc{small};
  VertexBufferHolder* holders[3] = {&ha, &hb, &hc};
  const MeshStreamEntry streams[3] = {{0, 32}, {0, 32}, {0, 32}};
  const RigRenderModel model{source, holders, streams};
  sink->Clear();
  UploadMeshPositions(&model);
  for (int v = 0; v < 3; ++v) {
    float p[3];
    std::memcpy(p, a->data.data() + 32 * v, 12);
    EXPECT_EQ(p[0], float(1 + 3 * v));
    EXPECT_EQ(p[2], float(3 + 3 * v));
    for (int i = 12; i < 32; ++i) EXPECT_EQ(a->data[32 * v + i], 0xAB);
  }
  EXPECT_EQ(small->data, std::vector<uint8_t>(8, 0));  // bounded by its length
  // Stream 0 unbound first; every mesh's buffer locked and unlocked.
  const auto calls = Calls();
  ASSERT_FALSE(calls.empty());
  size_t first = 0;
  while (first < calls.size() && calls[first].op != d3d::Op::SetStreamSource) ++first;
  ASSERT_LT(first, calls.size());
  EXPECT_EQ(calls[first].Arg(0), 0u);
  EXPECT_EQ(calls[first].Arg(1), 0u);
  uint32_t locks = 0, unlocks = 0;
  for (const auto& c : calls) {
    locks += c.op == d3d::Op::LockVertexBuffer;
    unlocks += c.op == d3d::Op::UnlockVertexBuffer;
  }
  EXPECT_EQ(locks, 3u);
  EXPECT_EQ(unlocks, 3u);
  // No meshes: stream 0 still unbound, nothing locked.
  TestMeshes none;
  none.Rebind();
  RenderNodeB* empty = Model({}, &none);
  const RigRenderModel nothing{empty, holders, streams};
  sink->Clear();
  UploadMeshPositions(&nothing);
  locks = 0;
  bool unbound = false;
  for (const auto& c : Calls()) {
    locks += c.op == d3d::Op::LockVertexBuffer;
    unbound = unbound || c.op == d3d::Op::SetStreamSource;
  }
  EXPECT_TRUE(unbound);
  EXPECT_EQ(locks, 0u);
  for (d3d::VertexBuffer* buffer : {a, b, small}) buffer->Release();
}

// --- Random models: the assembly never reads or writes outside its data.

TEST_F(CharacterRigTest, RandomModelsAndChainPointsAssembleWithinTheirData) {
  std::mt19937 random(11);
  const auto randomBone = [&](std::uniform_int_distribution<int>& names) {
    char name[8];
    std::snprintf(name, sizeof name, "bn%03d", names(random));
    return BoneSpec{name,
                    {float(random() % 9) - 4.0f, float(random() % 9) - 4.0f, float(random() % 9), 1.0f},
                    int32_t(random() % 260) - 30,
                    {float(random() % 7) * 0.3f, 0.0f, float(random() % 5) * 0.2f, 0.0f}};
  };
  for (int round = 0; round < 40; ++round) {
    std::uniform_int_distribution<int> names(0, 192);
    std::vector<BoneSpec> bodyBones, partBones;
    for (int i = int(random() % 120); i > 0; --i) bodyBones.push_back(randomBone(names));
    for (int i = int(random() % 80); i > 0; --i) partBones.push_back(randomBone(names));
    TestMeshes meshes;
    meshes.AddMesh({{1, 2, 3}, {4, 5, 6}}, 1 + random() % 3);
    RenderNodeB* body = Model(bodyBones, &meshes);
    TestPartList list(body);
    PartDescriptor part;
    std::vector<NodeValueEntry> points;
    for (int i = int(random() % 7); i > 0; --i)
      points.push_back(NodeValueEntry{int32_t(random() % 12), int32_t(random() % 230) - 20,
                                      float(random() % 5), float(random() % 5), 0.0f});
    SetPoints(&part, points);
    state.partBlock = StatePartBlock{};
    UsePart(2 + int(random() % 6), &part);
    CharacterRig* rig = random() % 2 ? NewRig(body)
                                     : ConstructDualCharacterRig(
                                           AllocHeapBlock(sizeof(DualCharacterRig), kAllocObject), body);
    rig->Prepare(&state);
    rig->CreateParts(&list, &state);
    if (rig->partHolders[0]) rig->partHolders[0]->model = Model(partBones, &meshes);
    InitRigChainPoints(rig, &state);
    const int32_t result = rig->Assemble(&state);
    EXPECT_EQ(result, bodyBones.size() + partBones.size() <= kGlobalBoneCount ? 1 : 0) << round;
    BuildPartDataEntries(rig, &list, GetStatePartBlock(&state), &state);
    DeleteCharacterRig(rig, 1);
  }
}

}  // namespace
