// The actor task builders: the task table (tags per list, order numbers,
// start states) across role, GameModeWord, task variant and both forms; the
// kept 'SUBM' root; the fields the builders write; and the failure of each
// row's allocation.
#include "match/actors/match_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/async_job_queue.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/param_record.h"
#include "match/actors/scene_support.h"
#include "match/contacts/task_cflk.h"
#include "match/contacts/task_cnsp.h"
#include "match/contacts/task_ligx.h"
#include "match/contacts/task_subm.h"
#include "match/events/task_s4at.h"
#include "match/flow_statics.h"
#include "match/ik/task_ikte.h"
#include "match/match_scene_data.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_lmog.h"
#include "match/motion/task_mctl.h"
#include "match/motion/task_moho.h"
#include "match/state/actor_draw_set.h"
#include "match/task_tags.h"
#include "render/models/skeleton_model.h"
#include "render/scene/render_node_b.h"
#include "tools/fixtures/model_data_writer.h"

namespace {

// The documented task table: where each row's task goes.
enum class List { Root, Aux, C, D };
struct TableRow {
  int row;
  uint32_t tag;
  List list;
  int order;            // -1: attached without an order number
  bool fullOnly;        // left out for a reduced actor
  bool inactiveAtFive;  // inactive when GameModeWord is 5
  bool builtInactive;   // the task's own constructor starts it inactive
};
const TableRow kTable[] = {
    {1, FourCC("LIGX"), List::Root, 3, false, false, false},
    {2, FourCC("DRTR"), List::Root, 2, true, false, false},
    {3, FourCC("SYNC"), List::Root, 4, true, false, false},
    {4, FourCC("CATA"), List::Root, 5, true, false, false},
    {5, FourCC("REFL"), List::Root, 25, true, true, true},
    {6, FourCC("CYLN"), List::Root, 27, true, false, false},
    {7, FourCC("CPRO"), List::Aux, 1, true, false, false},
    {8, FourCC("COPE"), List::Aux, 3, true, false, true},
    {9, FourCC("CHP "), List::Aux, 4, true, false, false},
    {10, FourCC("JdgP"), List::Aux, 10, true, false, false},
    {11, FourCC("CCBO"), List::Aux, 12, true, false, false},
    {12, FourCC("ExAC"), List::C, -1, true, false, false},
    {13, FourCC("ESub"), List::D, -1, true, false, false},
    {14, FourCC("RopA"), List::D, -1, true, false, false},
    {15, FourCC("CMMD"), List::Root, 9, false, false, false},
    {16, FourCC("MCTL"), List::Root, 10, false, false, false},
    {17, FourCC("CMOP"), List::Root, 12, false, false, false},
    {18, FourCC("3MFA"), List::Root, 13, false, false, false},
    {19, FourCC("MoHo"), List::Root, 14, false, false, false},
    {20, FourCC("MoUp"), List::Root, 18, false, false, false},
    {21, FourCC("S4AT"), List::Root, 22, false, false, false},
    {22, FourCC("SARA"), List::Root, 23, false, true, false},
    {23, FourCC("lMoG"), List::Root, 15, false, false, false},
    {24, FourCC("LOOK"), List::Root, 16, true, true, false},
    {25, FourCC("IKTE"), List::Root, 20, true, false, false},
    {26, FourCC("CNSP"), List::Root, 21, true, false, false},
    {27, FourCC("CFLk"), List::Root, 19, true, false, false},
    {28, FourCC("CeFL"), List::C, -1, true, false, false},
    {29, FourCC("PDST"), List::Root, 24, false, false, false},
    {30, FourCC("CCAL"), List::Root, 24, false, false, false},
    {31, FourCC("SUBM"), List::Root, -1, false, false, false},
    {32, FourCC("GLMS"), List::Root, -1, false, false, false},
    {33, FourCC("CHPA"), List::Root, -1, false, false, false},
};

// Tasks that a row's constructor makes and attaches itself, ahead of its
// own task: 'COPE' adds the actor's pad task to the task root, 'ExAC' its
// 'KidB' and 'SATK' tasks to `taskListC`.
struct MadeAlong {
  int row;
  uint32_t tag;
  List list;
};
const MadeAlong kMadeAlong[] = {
    {8, FourCC("gPAD"), List::Root},
    {12, FourCC("KidB"), List::C},
    {12, FourCC("SATK"), List::C},
};

enum class Form { Rebuild, Slot };

struct Expected {
  uint32_t tag;
  int order;  // -1: attached (its order is not the builder's)
  uint32_t active;
};

bool RowPresent(const TableRow& r, int32_t role, int32_t variant, Form form, int failedRow,
                bool hasKeptRoot) {
  if (r.row == failedRow) return false;
  if (r.fullOnly && role == scene_data::kReducedRole) return false;
  if (r.row == 7) return variant == 1 || variant == 2 || variant == 3 || variant == 5;
  if (r.row == 21 && form == Form::Slot) return variant == 1 || variant == 5;
  if (r.row == 31 && form == Form::Rebuild) return hasKeptRoot;
  return true;
}

// The members a list must hold, in list order.
std::vector<Expected> ExpectedList(List list, int32_t role, uint32_t mode, int32_t variant, Form form,
                                   int failedRow = -1, bool hasKeptRoot = true) {
  std::vector<const TableRow*> ordered;
  std::vector<std::pair<int, Expected>> attached;  // by row, in construction order
  for (const TableRow& r : kTable) {
    if (!RowPresent(r, role, variant, form, failedRow, hasKeptRoot)) continue;
    for (const MadeAlong& m : kMadeAlong) {
      if (m.row == r.row && m.list == list) attached.push_back({r.row, {m.tag, -1, 1}});
    }
    if (r.list != list) continue;
    if (r.order >= 0)
      ordered.push_back(&r);
    else
      attached.push_back({r.row, {r.tag, -1, 0}});
  }
  // Members with order numbers: ascending, equal numbers in construction order.
  std::stable_sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->order < b->order; });
  std::vector<Expected> out;
  auto activeOf = [&](const TableRow* r) {
    return (r->builtInactive || (r->inactiveAtFive && mode == scene_data::kInactiveStartMode)) ? 0u : 1u;
  };
  for (const TableRow* r : ordered) out.push_back({r->tag, r->order, activeOf(r)});
  for (auto& [row, member] : attached) {
    for (const TableRow& r : kTable) {
      if (r.row == row && r.tag == member.tag) member.active = activeOf(&r);
    }
    out.push_back(member);
  }
  return out;
}

std::vector<Expected> Members(TaskBase* head) {
  std::vector<Expected> out;
  if (head == nullptr) return out;
  for (TaskBase* m = head->next; m != nullptr; m = m->next) out.push_back({m->tag, int(m->order), m->active});
  return out;
}

TaskBase* ListOf(Actor* actor, List list) {
  switch (list) {
    case List::Root:
      return &actor->taskRoot;
    case List::Aux:
      return actor->auxTaskList;
    case List::C:
      return actor->taskListC;
    case List::D:
      return actor->taskListD;
  }
  return nullptr;
}

std::string Describe(const std::vector<Expected>& list) {
  std::string s;
  for (const Expected& e : list)
    s += FourCCText(e.tag) + "/" + std::to_string(e.order) + (e.active ? "" : "(off)") + " ";
  return s;
}

void ExpectLists(Actor* actor, int32_t role, uint32_t mode, int32_t variant, Form form, int failedRow = -1,
                 bool hasKeptRoot = true) {
  for (List list : {List::Root, List::Aux, List::C, List::D}) {
    const std::vector<Expected> want = ExpectedList(list, role, mode, variant, form, failedRow, hasKeptRoot);
    const std::vector<Expected> got = Members(ListOf(actor, list));
    ASSERT_EQ(got.size(), want.size())
        << "list " << int(list) << "\n got  " << Describe(got) << "\n want " << Describe(want);
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(FourCCText(got[i].tag), FourCCText(want[i].tag)) << "list " << int(list) << " member " << i;
      if (want[i].order >= 0) {
        EXPECT_EQ(got[i].order, want[i].order) << FourCCText(want[i].tag);
      }
      EXPECT_EQ(got[i].active, want[i].active) << FourCCText(want[i].tag);
    }
  }
}

template <typename T>
T* Payload(TaskBase* list, uint32_t tag) {
  TaskBase* found = FindTaskByTag(list, tag);
  return found != nullptr ? static_cast<T*>(found->payload) : nullptr;
}

// The builders' allocations: counted per row, one row made to fail.
int gFailRow = -1;
std::map<int, int> gAllocations;
void* CountingAllocator(uint32_t bytes, int32_t row) {
  ++gAllocations[row];
  return row == gFailRow ? nullptr : NewObjectBlock(bytes);
}

constexpr uint32_t kEntryHeap = 2;

class BuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearActorTable();
    ActorSetupTable = &setup_;
    for (int32_t i = 0; i < kActorSetupEntries; ++i) {
      setup_.entries[i].index = uint8_t(i);
      setup_.entries[i].heapIndex = kEntryHeap;
    }
    gFailRow = -1;
    gAllocations.clear();
    SetActorBuildAllocator(&CountingAllocator);
    savedMode_ = GameModeWord;
  }
  void TearDown() override {
    SetActorBuildAllocator(nullptr);
    ActorSetupTable = nullptr;
    ClearActorTable();
    GameModeWord = savedMode_;
    for (Actor* a : actors_) DeleteActor(a, 1);
  }
  // An actor of table index k, placed in the table, with a kept 'SUBM'
  // root when asked.
  Actor* TableActor(int32_t k, bool withRoot = true) {
    Actor* actor = NewHeapObject<Actor>();
    actor->tableIndex = k;
    SetActorTableEntry(k, actor);
    actors_.push_back(actor);
    if (withRoot)
      TaskAppend(&actor->taskRoot,
                 ConstructTaskSUBM(NewObjectBlock(sizeof(TaskSUBM)), nullptr, nullptr, actor));
    return actor;
  }
  // A slot build of entry k; the actor is kept for the tear-down.
  Actor* SlotBuild(int32_t k, ActorSlotManager* manager = nullptr, uint32_t slot = 0,
                   FigureResource* descriptor = nullptr) {
    MatchBuilderAlt(manager, slot, &setup_.entries[k], descriptor);
    Actor* built = nullptr;
    if (manager != nullptr && manager->slots != nullptr) built = manager->slots[slot].builtActor;
    if (built != nullptr) actors_.push_back(built);
    return built;
  }

  engine_test::ArenaHeaps heaps_{size_t(24) << 20, 3, 4096};
  ParamRecordTable setup_;
  std::vector<Actor*> actors_;
  uint32_t savedMode_ = 0;
};

// The slot form needs a manager to hand its actor back.
class SlotBuilderTest : public BuilderTest {
 protected:
  void SetUp() override {
    BuilderTest::SetUp();
    ConstructActorSlotManager(&manager_);
    InitActorSlots(&manager_, kActorSlots);
  }
  void TearDown() override {
    DestroyActorSlots(&manager_);
    BuilderTest::TearDown();
  }
  Actor* Build(int32_t k, FigureResource* descriptor = nullptr) {
    manager_.slots[k].builtActor = nullptr;
    return SlotBuild(k, &manager_, uint32_t(k), descriptor);
  }
  ActorSlotManager manager_;
};

struct Combination {
  int32_t role;
  uint32_t mode;
  int32_t variant;
};
const Combination kCombinations[] = {
    {0, 1, 0}, {0, 1, 1}, {0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 1, 5}, {0, 1, -1},
    {4, 1, 1}, {4, 1, 5}, {4, 5, 0}, {0, 5, 2}, {1, 5, 5}, {3, 6, 3}, {10, 0, 1},
};

std::string Describe(const Combination& c) {
  return "role " + std::to_string(c.role) + " mode " + std::to_string(c.mode) + " variant " +
         std::to_string(c.variant);
}

// Gives set-up entry `slot` the combination's role and variant and the game
// its mode.
void UseCombination(ParamRecordTable* setup, int32_t slot, const Combination& c) {
  setup->entries[slot].role = uint8_t(c.role);
  setup->entries[slot].taskVariant = c.variant;
  GameModeWord = c.mode;
}

TEST_F(BuilderTest, RebuildPlacesTheTableByRoleModeAndVariant) {
  for (const Combination& c : kCombinations) {
    SCOPED_TRACE(Describe(c));
    UseCombination(&setup_, 3, c);
    Actor* actor = TableActor(3);
    EXPECT_EQ(MatchBuilder(actor), 1);
    ExpectLists(actor, c.role, c.mode, c.variant, Form::Rebuild);
  }
}

TEST_F(SlotBuilderTest, SlotBuildPlacesTheTableByRoleModeAndVariant) {
  for (const Combination& c : kCombinations) {
    SCOPED_TRACE(Describe(c));
    UseCombination(&setup_, 5, c);
    Actor* actor = Build(5);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->roleCode, c.role);
    ExpectLists(actor, c.role, c.mode, c.variant, Form::Slot);
  }
}

TEST_F(BuilderTest, ANullActorBuildsNothing) {
  EXPECT_EQ(MatchBuilder(nullptr), 0);
  EXPECT_TRUE(gAllocations.empty());
  BuildAllActorTasks(nullptr);  // an empty table: nine calls that do nothing
  EXPECT_TRUE(gAllocations.empty());
  Actor* first = TableActor(0);
  Actor* other = TableActor(6);
  BuildAllActorTasks(nullptr);
  EXPECT_EQ(gAllocations[1], 2);  // one 'LIGX' for each actor in the table
  EXPECT_NE(FindTaskByTag(&first->taskRoot, kTagLIGX), nullptr);
  EXPECT_NE(FindTaskByTag(&other->taskRoot, kTagLIGX), nullptr);
}

// A rebuild keeps the 'SUBM' root and makes every other task anew; the
// tasks that others take are handed on.
TEST_F(BuilderTest, RebuildKeepsTheRootAndLinksTheTasks) {
  setup_.entries[2].taskVariant = 1;
  Actor* actor = TableActor(2);
  TaskSUBM* root = GetTaskSUBM(&actor->taskRoot);
  ASSERT_NE(root, nullptr);
  for (int pass = 1; pass <= 2; ++pass) {
    EXPECT_EQ(MatchBuilder(actor), 1);
    EXPECT_EQ(GetTaskSUBM(&actor->taskRoot), root);
    for (const TableRow& r : kTable) {
      if (r.row == 31) continue;
      EXPECT_EQ(gAllocations[r.row], pass) << "row " << r.row;
    }
  }
  EXPECT_EQ(gAllocations[31], 0);  // the kept root is not made again
  auto* mctl = Payload<TaskMCTL>(&actor->taskRoot, kTagMCTL);
  auto* cmmd = Payload<TaskCMMD>(&actor->taskRoot, kTagCMMD);
  auto* lmog = Payload<TasklMoG>(&actor->taskRoot, kTaglMoG);
  auto* s4at = Payload<TaskS4AT>(&actor->taskRoot, kTagS4AT);
  auto* ikte = Payload<TaskIKTE>(&actor->taskRoot, kTagIKTE);
  auto* cflk = Payload<TaskCFLk>(&actor->taskRoot, kTagCFLk);
  auto* moho = Payload<TaskMoHo>(&actor->taskRoot, kTagMoHo);
  auto* ligx = Payload<TaskLIGX>(&actor->taskRoot, kTagLIGX);
  ASSERT_TRUE(mctl && cmmd && lmog && s4at && ikte && cflk && moho && ligx);
  EXPECT_EQ(actor->motionControl, mctl);
  EXPECT_EQ(actor->tasklMoG, lmog);
  EXPECT_EQ(mctl->boneMap, cmmd);
  EXPECT_EQ(cmmd->model, actor->skeletonModel);
  EXPECT_EQ(lmog->s4atTask, s4at);
  EXPECT_EQ(ikte->lmogTask, lmog);
  EXPECT_EQ(cflk->lmog, lmog);
  EXPECT_EQ(cflk->ikte, ikte);
  EXPECT_EQ(moho->placeModelRoot, 0u);
  EXPECT_EQ(moho->jointCount, 21u);
  EXPECT_EQ(ligx->changeFlags & 1u, 1u);
  // The task links are connected after the build.
  EXPECT_EQ(actor->taskLinks[kTaskLinklMoG], lmog);
  EXPECT_NE(actor->taskLinks[kTaskLinkCHP], nullptr);
  EXPECT_NE(actor->taskLinks[kTaskLinkCOPE], nullptr);
  EXPECT_NE(actor->taskLinks[kTaskLinkCPRO], nullptr);
}

TEST_F(BuilderTest, RebuildWithoutAKeptRootAttachesNone) {
  Actor* actor = TableActor(1, false);
  EXPECT_EQ(MatchBuilder(actor), 1);
  ExpectLists(actor, 0, GameModeWord, 0, Form::Rebuild, -1, false);
  EXPECT_EQ(GetTaskSUBM(&actor->taskRoot), nullptr);
}

TEST_F(BuilderTest, RebuildCopiesTheSetupWordsAndWorksOnTheEntrysHeap) {
  ParamRecord& entry = setup_.entries[4];
  entry.placementA = Vector4{1.0f, 2.0f, 3.0f, 4.0f};
  entry.placementB = Vector4{5.0f, 6.0f, 7.0f, 8.0f};
  FigureResourceTable figures;
  InitFigureResourceTable(&figures);
  SizeFigureResourceTable(&figures, scene_data::kFigureResourceCount);
  gFigureResourceTable = &figures;
  ResetEntryListHolder(&figures.resources[4]);
  Actor* actor = TableActor(4);
  SetThreadHeap(0);
  EXPECT_EQ(MatchBuilder(actor), 1);
  EXPECT_EQ(GetThreadHeap(), 0u);
  // The entry's set-up words 2 and 3 (placement B) become the actor's first
  // two, words 0 and 1 (placement A) its last two.
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ((&actor->PlacementB.x)[c], (&entry.placementB.x)[c]) << c;
    EXPECT_EQ((&actor->PlacementA.x)[c], (&entry.placementA.x)[c]) << c;
  }
  for (TaskBase* m = actor->taskRoot.next; m != nullptr; m = m->next) {
    if (m->tag == kTagSUBM) continue;  // kept from before
    EXPECT_EQ(HeapIndexOfBlock(dynamic_cast<void*>(m)), kEntryHeap) << FourCCText(m->tag);
  }
  // The 'CNSP' task takes the actor's figure record's spot table.
  auto* cnsp = Payload<TaskCNSP>(&actor->taskRoot, kTagCNSP);
  ASSERT_NE(cnsp, nullptr);
  EXPECT_EQ(cnsp->spotTable, figures.resources[4].spotHolder->spots);
  gFigureResourceTable = nullptr;
  ReleaseFigureArrays(&figures);
}

TEST_F(SlotBuilderTest, SlotBuildWritesTheActorsSetupAndPublishesIt) {
  ParamRecord& entry = setup_.entries[6];
  entry.id = 0x12340007;
  entry.bits = 0xFD;
  entry.rootSlotId = -3;
  entry.sourceIndex = 255;
  entry.params[0] = -1;
  entry.params[1] = 2;
  entry.params[2] = -3;
  entry.params[3] = 4;
  entry.role = 11;
  entry.heapIndex = kEntryHeap;
  entry.taskVariant = 5;
  entry.floatA = 0.5f;
  entry.floatB = 2.5f;
  entry.placementA = Vector4{10.0f, 11.0f, 0.0f, 1.0f};
  entry.placementB = Vector4{12.0f, 13.0f, 0.0f, 1.0f};
  ActorDrawSet state;
  FigureResource descriptor;
  descriptor.attachment = &state;
  SetThreadHeap(1);
  Actor* actor = Build(6, &descriptor);
  EXPECT_EQ(GetThreadHeap(), 1u);
  ASSERT_NE(actor, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(actor), kEntryHeap);
  EXPECT_EQ(actor->tableIndex, 6);
  EXPECT_EQ(actor->effectSelector, 6);  // a figure: no fighter effect record
  EXPECT_EQ(actor->slotStyle, 5u);      // the bits byte's low three bits
  EXPECT_EQ(actor->frameBlock.styleBits, 5);
  EXPECT_EQ(actor->vibrationEnabled, -1);
  EXPECT_EQ(actor->slotValueB, 2);
  EXPECT_EQ(actor->slotValueC, -3);
  EXPECT_EQ(actor->slotValueD, 4);
  EXPECT_EQ(actor->rootSlot, -3);
  EXPECT_EQ(actor->entryValue, 6);  // no alternate: the entry's own index
  EXPECT_EQ(actor->roleCode, 11);
  EXPECT_EQ(actor->heapCategory, kEntryHeap);
  EXPECT_EQ(actor->scaleA, 0.5f);
  EXPECT_EQ(actor->scaleB, 2.5f);
  EXPECT_NE(actor->motionTaskList, nullptr);
  EXPECT_EQ(actor->PlacementB.x, 12.0f);
  EXPECT_EQ(actor->PlacementA.y, 11.0f);
  EXPECT_EQ(actor->stateObject, &state);
  EXPECT_EQ(state.Actor, actor);
  ReleaseActorDrawSetParts(&state, 0);
  // Published: the slot's actor and serial, the created note at the table
  // index; the slot's state is the job's to write.
  EXPECT_EQ(manager_.slotActors.begin[6], actor);
  EXPECT_NE(manager_.slotInUse.begin[6], 0u);
  EXPECT_EQ(manager_.createdPending[6], 1u);
  EXPECT_EQ(manager_.createdNotes[6].actor, actor);
  EXPECT_EQ(manager_.createdNotes[6].index, 6);
  EXPECT_EQ(manager_.slots[6].state, kActorSlotFree);
  auto* lmog = Payload<TasklMoG>(&actor->taskRoot, kTaglMoG);
  ASSERT_NE(lmog, nullptr);
  EXPECT_NE(lmog->s4atTask, nullptr);
  EXPECT_EQ(actor->taskLinks[kTaskLinklMoG], lmog);
  // An alternate index names the entry value; variant 2 gives no 'S4AT'.
  setup_.entries[7].sourceIndex = 3;
  setup_.entries[7].taskVariant = 2;
  Actor* second = Build(7);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->entryValue, 3);
  auto* lmog2 = Payload<TasklMoG>(&second->taskRoot, kTaglMoG);
  ASSERT_NE(lmog2, nullptr);
  EXPECT_EQ(lmog2->s4atTask, nullptr);
  EXPECT_EQ(FindTaskByTag(&second->taskRoot, kTagS4AT), nullptr);
}

// The slot's figure data gives the built actor its model: a render node
// with the figure's bones, on which the bone map and the motion holder of
// the built tasks rest.
TEST_F(SlotBuilderTest, TheBuiltActorsModelHasTheFiguresBones) {
  fixtures::ModelNodeDataSpec plan;
  for (int32_t i = 0; i < int32_t(kBoneMapSlots); ++i)
    plan.bones.push_back({kBoneNameTable[i], {0.0f, float(i), 0.0f}, {0, 0, 0}, i - 1});
  const std::vector<uint8_t> file = fixtures::WriteModelDataFile(plan);
  FigureResource figure;
  InitSlotAssetRecord(&figure);
  ASSERT_NE(figure.figureNode, nullptr);
  ASSERT_EQ(figure.figureNode->LoadData(file.data(), uint32_t(file.size())), 1u);
  setup_.entries[2].taskVariant = 1;
  Actor* actor = Build(2, &figure);
  ASSERT_NE(actor, nullptr);
  SkeletonModel* model = actor->skeletonModel;
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->owner(), figure.figureNode);
  ASSERT_EQ(model->BoneCount(), int32_t(kBoneMapSlots));
  auto* cmmd = Payload<TaskCMMD>(&actor->taskRoot, kTagCMMD);
  ASSERT_NE(cmmd, nullptr);
  EXPECT_EQ(cmmd->model, model);
  for (int32_t k = 0; k < int32_t(kBoneMapSlots); ++k) EXPECT_EQ(cmmd->boneIndex[k], k) << k;
  auto* moho = Payload<TaskMoHo>(&actor->taskRoot, kTagMoHo);
  ASSERT_NE(moho, nullptr);
  EXPECT_EQ(moho->joints[14].restMatrix.at(3, 1), float(JointBoneIndex(moho, 14)));
  // The actor goes before its figure data.
  actors_.erase(std::find(actors_.begin(), actors_.end(), actor));
  DeleteActor(actor, 1);
  DestroyFigureResource(&figure);
}

TEST_F(SlotBuilderTest, ASlotBuildWithoutItsActorPublishesNothing) {
  gFailRow = kBuilderActorRow;
  const uint32_t heap = GetThreadHeap();
  EXPECT_EQ(Build(2), nullptr);
  EXPECT_EQ(GetThreadHeap(), heap);
  EXPECT_EQ(manager_.slotActors.begin[2], nullptr);
  EXPECT_EQ(manager_.slotInUse.begin[2], 0u);
  EXPECT_EQ(manager_.createdPending[2], 0u);
  EXPECT_EQ(gAllocations.size(), 1u);               // nothing after the actor
  MatchBuilderAlt(&manager_, 3, nullptr, nullptr);  // no entry: no build
  EXPECT_EQ(manager_.slotActors.begin[3], nullptr);
}

// Each row's allocation failing in turn: that task (and only it) is
// missing, and the tasks that take it get null.
TEST_F(BuilderTest, AFailedAllocationLeavesOnlyItsRowOut) {
  setup_.entries[1].taskVariant = 1;
  for (const TableRow& r : kTable) {
    if (r.row == 31) continue;  // the rebuild allocates no root
    SCOPED_TRACE("row " + std::to_string(r.row));
    gFailRow = r.row;
    Actor* actor = TableActor(1);
    EXPECT_EQ(MatchBuilder(actor), 1);
    ExpectLists(actor, 0, GameModeWord, 1, Form::Rebuild, r.row);
    auto* mctl = Payload<TaskMCTL>(&actor->taskRoot, kTagMCTL);
    auto* lmog = Payload<TasklMoG>(&actor->taskRoot, kTaglMoG);
    auto* ikte = Payload<TaskIKTE>(&actor->taskRoot, kTagIKTE);
    auto* cflk = Payload<TaskCFLk>(&actor->taskRoot, kTagCFLk);
    EXPECT_EQ(actor->motionControl, mctl);
    EXPECT_EQ(actor->tasklMoG, lmog);
    if (mctl != nullptr) {
      EXPECT_EQ(mctl->boneMap == nullptr, r.row == 15);
    }
    if (lmog != nullptr) {
      EXPECT_EQ(lmog->s4atTask == nullptr, r.row == 21);
    }
    if (ikte != nullptr) {
      EXPECT_EQ(ikte->lmogTask == nullptr, r.row == 23);
    }
    if (cflk != nullptr) {
      EXPECT_EQ(cflk->lmog == nullptr, r.row == 23);
      EXPECT_EQ(cflk->ikte == nullptr, r.row == 25);
    }
  }
}

TEST_F(SlotBuilderTest, AFailedAllocationLeavesOnlyItsRowOutOfASlotBuild) {
  setup_.entries[8].taskVariant = 5;
  for (const TableRow& r : kTable) {
    SCOPED_TRACE("row " + std::to_string(r.row));
    gFailRow = r.row;
    Actor* actor = Build(8);
    ASSERT_NE(actor, nullptr);
    ExpectLists(actor, 0, GameModeWord, 5, Form::Slot, r.row);
    auto* lmog = Payload<TasklMoG>(&actor->taskRoot, kTaglMoG);
    if (lmog != nullptr) {
      EXPECT_EQ(lmog->s4atTask == nullptr, r.row == 21);
    }
  }
}

TEST_F(BuilderTest, TheOptionalScriptTaskFollowsItsKind) {
  Actor* actor = TableActor(0, false);
  for (int32_t kind : {0, 2, 3, 4, 6, -1}) {
    EXPECT_EQ(CreateS4atTask(actor, kind), nullptr) << kind;
  }
  EXPECT_TRUE(gAllocations.empty());
  ActorScriptTask* one = CreateS4atTask(actor, 1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->order, 22u);
  EXPECT_EQ(one->character, actor);
  ActorScriptTask* five = CreateS4atTask(actor, 5);
  ASSERT_NE(five, nullptr);
  // A task that could not be made leaves the list as it was.
  gFailRow = 21;
  const size_t before = Members(&actor->taskRoot).size();
  EXPECT_EQ(CreateS4atTask(actor, 1), nullptr);
  EXPECT_EQ(Members(&actor->taskRoot).size(), before);
  EXPECT_EQ(before, 2u);
  // Without an actor the task is made and handed back unplaced.
  gFailRow = -1;
  ActorScriptTask* loose = CreateS4atTask(nullptr, 5);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->character, nullptr);
  DeleteTask(loose, 1);
}

TEST_F(BuilderTest, TheTaskRootIsFoundByTag) {
  Actor* actor = TableActor(0, false);
  EXPECT_EQ(GetTaskSUBM(&actor->taskRoot), nullptr);
  EXPECT_EQ(GetTaskSUBM(nullptr), nullptr);
  auto* root = ConstructTaskSUBM(NewObjectBlock(sizeof(TaskSUBM)), nullptr, nullptr, actor);
  TaskAppend(&actor->taskRoot, root);
  EXPECT_EQ(GetTaskSUBM(&actor->taskRoot), root);
}

}  // namespace

namespace {

// An 'lMoG' task that counts its refreshes.
class CountingLmog : public TasklMoG {
 public:
  explicit CountingLmog(Actor* actor) : TasklMoG(actor) {}
  void Refresh(Actor* actor) override { refreshedFor.push_back(actor); }
  std::vector<Actor*> refreshedFor;
};

int gJobsDeleted = 0;
class CountedRefreshJob final : public AsyncJob {
 public:
  ~CountedRefreshJob() override { ++gJobsDeleted; }
  uint32_t Run() override { return RefreshAllLmogJob(this); }
};

TEST_F(BuilderTest, TheRefreshJobVisitsEveryActorWithAnLmogTaskAndDeletesItself) {
  Actor* withA = TableActor(0, false);
  Actor* without = TableActor(3, false);
  Actor* withB = TableActor(7, false);
  auto* lmogA = NewHeapObject<CountingLmog>(withA);
  auto* lmogB = NewHeapObject<CountingLmog>(withB);
  TaskAppend(&withA->taskRoot, lmogA);
  TaskAppend(&withB->taskRoot, lmogB);
  EXPECT_EQ(FindTaskByTag(&without->taskRoot, kTaglMoG), nullptr);
  gJobsDeleted = 0;
  auto* job = NewHeapObject<CountedRefreshJob>();
  EXPECT_EQ(job->Run(), 1u);  // 1: the job runner leaves the (deleted) job alone
  EXPECT_EQ(gJobsDeleted, 1);
  EXPECT_EQ(lmogA->refreshedFor, (std::vector<Actor*>{withA}));
  EXPECT_EQ(lmogB->refreshedFor, (std::vector<Actor*>{withB}));
  EXPECT_EQ(RefreshAllLmogJob(nullptr), 1u);  // without a job object: only the refreshes
  EXPECT_EQ(lmogA->refreshedFor.size(), 2u);
  // Without a queue the job cannot be posted and nothing is left behind.
  AsyncJobQueue* saved = gAsyncJobQueue;
  gAsyncJobQueue = nullptr;
  EXPECT_EQ(PostRefreshAllLmogJob(), 0u);
  gAsyncJobQueue = saved;
}

}  // namespace
