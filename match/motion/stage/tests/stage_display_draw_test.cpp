// The stage display's drawing on the recording renderer: what its
// construction finds and builds for the drawing (names, programs, shader
// parameters, group records), the group records' matrices and their
// release, the draw run's gates, constants and restored render states, and
// the exact records of the near and far point passes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "match/arena/arena_object.h"
#include "match/arena/stage/stage_part_list.h"
#include "match/arena/stage/task_csac.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/stage/task_spds.h"
#include "match/figures/figure_scene_data.h"
#include "match/motion/motion_data.h"
#include "match/motion/stage/placement_table.h"
#include "match/motion/stage/point_groups.h"
#include "match/motion/stage/stage_display_task.h"
#include "match/motion/stage/task_auem.h"
#include "match/motion/stage/tests/stage_test_support.h"
#include "match/tests/light_set_test_support.h"
#include "render/commands/command_layouts.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/resources/graphics_object.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/shader_library.h"
#include "render/resources/shader_parameter_table.h"
#include "render/resources/texture_object.h"
#include "render/scene/render_view_state.h"
#include "render/tests/recorded_records.h"
#include "render/tests/render_test_support.h"
#include "render/views/render_settings_words.h"
#include "render/views/view_camera.h"

namespace {

using stage_test::WritePlacementTable;

// Borrows the record's bytes from the recording instead of copying them, so read it before the
// command buffers are reset.
struct Record {
  uint32_t type;
  const uint8_t* at;
};

// The record types the stage display writes itself (state records of the
// render context are left out).
bool DisplayType(uint32_t type) {
  // As the tests below read them: 8 begins a pass by name and 9 follows its draws, 5 sets a
  // program, 14 a vertex stream, 12 an index buffer and 35 a texture, 15 draws indexed, 34 calls
  // an object, and 19 and 26 set vertex and pixel constants.
  switch (type) {
    case 5:
    case 8:
    case 9:
    case 12:
    case 14:
    case 15:
    case 19:
    case 26:
    case 34:
    case 35:
      return true;
    default:
      return false;
  }
}

// A group that notes which slots drew.
std::vector<int32_t> gDrawnSlots;
class NotingGroup : public ElementSetRecord {
 public:
  // Logs instead of drawing, so the list shows both which slots were reached and in what order.
  void Draw(void*) override { gDrawnSlots.push_back(slotIndex); }
};

// Builds a display over hand-made figure data, a stage part list and a shader library, with the
// thread's render context set afterwards. Tests then draw into the command buffers and read the
// records back. The globals point at members of this fixture, so the teardown has to clear them
// before those members go.
class StageDisplayDrawTest : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    // The display is created with the device given back. Ownership is asked first, so a device
    // that is not held is not released.
    if (OwnsGraphicsDevice(renderer)) ReleaseGraphicsDevice(renderer);
    BuildSineTable();
    // These switches are globals that change what the draw run writes, so they are set before each
    // test as well as after it.
    PointGroupParity = 0;
    FarPointPassEnabled = 0;
    NearScaleSwitch = 0;
    StageDisplayDrawFlag = 0;
    // A raw heap block set up by an init function, which is why the teardown pairs
    // DestroyShaderLibrary with HeapFree.
    library = static_cast<ShaderLibrary*>(AllocHeapBlock(sizeof(ShaderLibrary), kAllocObject));
    InitShaderLibrary(library, 8);
    // Has to come before the display is created, because its construction looks up its programs
    // and parameter registers there.
    RegisterStageDisplayShaders();
    viewState = CreateRenderViewState(1);
    ASSERT_NE(viewState, nullptr);
    data = std::make_unique<FigureSceneData>();
    FigureSceneDataPtr = data.get();
    // Five points in two groups: group 0 takes the first three, group 1 the two that start at
    // index 3.
    points = *ParsePlacementTable(WritePlacementTable(
        {{0, 3, 1}, {3, 2, 2}},
        {{10, 0, 800, 0}, {20, 0, 900, 0}, {30, 0, 950, 0}, {-40, 5, 700, 0}, {-50, 5, 750, 0}}));
    data->pointTable = &points;
    // The handle's object is the shader's name, under which the display finds its parameters. A
    // null object leaves their registers and counts at 0.
    data->paramTableHandle.object = const_cast<char*>(kStageDisplayShaderName);
    // Handles without an object count as not live, so the draw mode starts at 0 until a test puts
    // live ones in.
    for (int32_t i = 0; i < kPrimaryFigureCount; ++i) pairs[i] = HandleRef{uint32_t(0x100 + i), nullptr};
    data->figurePairTable = pairs;
    data->groupResources = resources;
    // Must be set before the display is created, as the construction enters its group records in
    // this list.
    gStagePartList = &list;
    display = CreateStageDisplayTask(nullptr);
    ASSERT_NE(display, nullptr);
    SetThreadRenderContext(nullptr, &context);
    ri = gRenderInterface;
    // Drops what the construction recorded, so a test sees the records of its own calls.
    ResetCommandBuffers(rt);
  }
  void TearDown() override {
    // The slots may point at the fixture's made-up buffer addresses. They are emptied before
    // ReleaseFigureMeshBuffers runs, which would otherwise find them.
    for (MeshSlotRecord& s : data->meshSlots) s = MeshSlotRecord{};
    // A test may have pointed this at an array on its own stack, which is gone by now.
    data->figureMeshes = nullptr;
    // The quad's buffers go back through the command stream, played here as
    // the render thread would while the context is still the thread's: a
    // release recorded after it is gone never reaches the device. The test's
    // own records (over fake buffers) are dropped first.
    ResetCommandBuffers(rt);
    ReleaseFigureMeshBuffers(data.get());
    ReplayRecorded();
    SetThreadRenderContext(nullptr, nullptr);
    // Null when a test has deleted the display itself. The part list and the figure data are still
    // set here, since the display's release clears its entries in the list.
    if (display != nullptr) DeleteStageDisplayTask(display, 1);
    DeleteHeapObject(CurrentTaskACPS, 1);  // no owner took it
    // Made on demand by LiveHandle, so there may be nothing to destroy.
    if (liveItem.object != nullptr) DestroyRenderItemRef(&liveItem);
    if (OwnsGraphicsDevice(renderer)) ReleaseGraphicsDevice(renderer);
    gStagePartList = nullptr;
    // The global is cleared before the data it points at is freed.
    FigureSceneDataPtr = nullptr;
    data.reset();
    DestroyRenderViewState();
    DestroyShaderLibrary(library);
    HeapFree(library, kAllocObject);
    FarPointPassEnabled = 0;
    NearScaleSwitch = 0;
    StageDisplayDrawFlag = 0;
    PointGroupParity = 0;
    gDrawnSlots.clear();
    // Last, because the steps above still use the renderer and the heaps.
    RenderWorld::TearDown();
  }

  // Another display over the same figure data: its preparation gives the
  // first one's buffers back through the command stream, which is played
  // here as the render thread would.
  StageDisplayTask* AnotherDisplay(TaskBase* stage) {
    StageDisplayTask* made = CreateStageDisplayTask(stage);
    ReplayRecorded();
    return made;
  }

  std::vector<Record> Records(bool displayOnly = true) const {
    std::vector<Record> out;
    // With displayOnly false the render context's state records are kept too, which is how the
    // gate test proves that nothing at all was written.
    for (const RecordedRecord& r : RecordedRecords(rt, 0))
      if (!displayOnly || DisplayType(r.type)) out.push_back({r.type, r.bytes});
    return out;
  }
  static std::vector<uint32_t> Types(const std::vector<Record>& records) {
    std::vector<uint32_t> types;
    for (const Record& r : records) types.push_back(r.type);
    return types;
  }
  // Vertex (19) and pixel (26) constant records are read through the same layout.
  static uint32_t Register(const Record& r) { return LoadField(r.at, CmdConstantBlockLayout::firstRegister); }
  static uint32_t Rows(const Record& r) { return LoadField(r.at, CmdConstantBlockLayout::count); }
  static Vector4 Row(const Record& r, uint32_t i) {
    Vector4 v;
    // The rows start 32 bytes into the record and take 16 bytes each, so row 2 is at 32 + 16 * 2 =
    // 64. The bytes are copied, so their alignment does not matter.
    std::memcpy(&v, r.at + 32 + 16 * i, 16);
    return v;
  }

  // A live renderer array entry (a registered render item).
  HandleRef LiveHandle() {
    // Registered once and then reused, so repeated calls in a test give the same handle and the
    // teardown has one item to destroy.
    if (liveItem.object == nullptr) {
      TextureObject* item = AllocRenderItem();
      RegisterRenderItem(&liveItem, item);
    }
    return liveItem;
  }

  // The drawn half: group 0 with a level-0 and a level-1 near point and a
  // hidden one, group 1 with a far point and a level-2 near point.
  void SetUpPoints() {
    PointGroupHalf& h = DrawnPointGroupHalf();
    auto set = [&](int32_t k, int32_t i, uint32_t cls, uint32_t level, bool hidden) {
      // The half keeps flat arrays with a fixed stride: group 1's first point is at
      // kPointsPerGroup, however few points group 0 has.
      const size_t at = size_t(k) * kPointsPerGroup + size_t(i);
      // One word holds both the class, shifted into its place, and the hidden bit. The assignment
      // also drops whatever state the point had before.
      h.states[at] = (cls << kPointClassShift) | (hidden ? kPointHidden : 0u);
      h.levels[at] = level;
      h.scales[at] = 1.0f;
    };
    set(0, 0, kPointNearClass, 0, false);
    set(0, 1, kPointNearClass, 1, false);
    set(0, 2, kPointNearClass, 0, true);
    set(1, 0, kPointFarClass, 2, false);
    set(1, 1, kPointNearClass, 2, false);
  }
  // Group 0's three detail meshes: index counts 10, 12 and 14.
  void SetUpMeshes() {
    for (uint32_t level = 0; level < 3; ++level) {
      // Mesh slots are ordered by level first: level * kPointGroups + group. With 20 groups, group
      // 0's three levels are in slots 0, 20 and 40.
      MeshSlotRecord& s = data->meshSlots[kPointGroups * level];
      s.subMeshCount = 1;
      s.buffersA = &vertexBuffersA[level];
      s.buffersB = &vertexBuffersB[level];
      s.indexBuffers = &indexBuffers[level];
      s.indexCounts = &indexCounts[level];
      // Made-up addresses that are compared but not read through. Each level and each kind of
      // buffer gets its own value (0x1010, 0x2010 and 0x3010 for level 1), so a mixed-up buffer
      // shows in the record.
      vertexBuffersA[level] = reinterpret_cast<d3d::VertexBuffer*>(uintptr_t(0x1000 + 16 * level));
      vertexBuffersB[level] = reinterpret_cast<d3d::VertexBuffer*>(uintptr_t(0x2000 + 16 * level));
      indexBuffers[level] = reinterpret_cast<d3d::IndexBuffer*>(uintptr_t(0x3000 + 16 * level));
      // Drawn as a strip, a list of n indices gives n - 2 triangles: 8, 10 and 12 for the three
      // levels.
      indexCounts[level] = 10 + 2 * level;
    }
    // Selects buffer set A; 1 selects set B, and -1 leaves the stream null.
    data->frameSelector = 0;
  }

  ShaderLibrary* library = nullptr;
  RenderViewState* viewState = nullptr;
  std::unique_ptr<FigureSceneData> data;
  PlacementTableView points;
  HandleRef pairs[kPrimaryFigureCount] = {};
  HandleRef resources[kFigureMeshSlots] = {};
  StagePartList list;
  StageDisplayTask* display = nullptr;
  RenderContext context;
  RenderInterface* ri = nullptr;
  HandleRef liveItem{0, nullptr};
  d3d::VertexBuffer* vertexBuffersA[3] = {};
  d3d::VertexBuffer* vertexBuffersB[3] = {};
  d3d::IndexBuffer* indexBuffers[3] = {};
  uint32_t indexCounts[3] = {};
};

TEST_F(StageDisplayDrawTest, ConstructionFindsWhatTheDrawingNeeds) {
  // The ten names are copied once.
  EXPECT_EQ(DisplayShaderParamNameGuard, (1u << kDisplayShaderParamNameCount) - 1);
  for (int32_t i = 0; i < kDisplayShaderParamNameCount; ++i)
    EXPECT_STREQ(DisplayShaderParamName(i), DisplayShaderParamNames[i]);
  // One past the last name gives null instead of reading beyond the table.
  EXPECT_EQ(DisplayShaderParamName(kDisplayShaderParamNameCount), nullptr);
  // The two programs are the library's declarations of the two element
  // arrays.
  HandleRef program0{0, nullptr};
  HandleRef program1{0, nullptr};
  // Searching the library again with the same element arrays gives the handles the construction
  // should have stored.
  FindVertexDeclaration(&program0, library, kFarPassProgramElements);
  FindVertexDeclaration(&program1, library, kNearPassProgramElements);
  ASSERT_NE(program0.object, nullptr);
  ASSERT_NE(program1.object, nullptr);
  EXPECT_EQ(data->farPassProgram.handle, program0.handle);
  EXPECT_EQ(data->nearPassProgram.handle, program1.handle);
  // Were the two handles equal, the checks above could not tell a swap of the near and far
  // programs.
  EXPECT_NE(program0.handle, program1.handle);
  // The parameters' registers and counts are the shader table's.
  for (int32_t p = 1; p <= kDisplayShaderParamCount; ++p) {
    // Name p belongs to entry p - 1. Name 0 is no shader parameter but the name under which the
    // stage's resource is looked up, so the loop starts at 1.
    const ShaderParameter* e = FindShaderParameter(kStageDisplayShaderName, DisplayShaderParamNames[p]);
    ASSERT_NE(e, nullptr) << DisplayShaderParamNames[p];
    EXPECT_EQ(display->DisplayShaderParams.registers[p - 1], e->reg) << p;
    EXPECT_EQ(display->DisplayShaderParams.counts[p - 1], e->count) << p;
  }
  // The group records, each registered with the stage part list.
  for (int32_t i = 0; i < kStagePrimarySlots; ++i) {
    const GroupRenderRecord& r = display->records[i];
    Matrix4 identity;
    MatrixIdentity(&identity);
    // The projection stays the identity until ComputeGroupRecordMatrices fills it in.
    EXPECT_EQ(std::memcmp(&r.projection, &identity, sizeof identity), 0) << i;
    EXPECT_EQ(r.groupFlag, 1u);
    ASSERT_NE(r.sourceBlock, nullptr);
    // The block exists from the start, but the mesh pointer it holds is still empty.
    EXPECT_EQ(*r.sourceBlock, nullptr);
    EXPECT_NE(r.matrixBlock, nullptr);
    EXPECT_EQ(r.pairFirst, kGroupPairInitial);
    EXPECT_EQ(r.pairSecond, kGroupPairInitial);
    // The list keeps the address of a record inside the display, so these entries have to be
    // cleared when the display goes.
    EXPECT_EQ(list.groupEntries[i], &display->records[i]);
    // The record materials are cleared, the display's keeps its defaults.
    EXPECT_EQ(r.material.unit.x, 0.0f);
  }
  EXPECT_EQ(display->displayMaterial.unit.x, 1.0f);
  // No boot registry: no draw material.
  EXPECT_EQ(int32_t(display->listCookie), -1);
  // Without an owner the named resource stays as the figure data had it.
  EXPECT_EQ(data->namedResourcePresent, 0u);
  // The far figures' quad was made with the device held.
  EXPECT_NE(data->quadVertices, nullptr);
  EXPECT_EQ(data->readyFlag.load(), 1u);
}

TEST_F(StageDisplayDrawTest, ASecondDisplayKeepsTheCopiedNamesAndAMissingTableGivesNoRows) {
  // The display's material id is the second of the two, which gives index 1 in listCookie below.
  light_set_test::MakeLightSets({5, kStageDisplayMaterialId});
  char* buffer = const_cast<char*>(DisplayShaderParamName(1));
  ASSERT_NE(buffer, nullptr);
  // Marks the shared copy of the name; five bytes are the four letters and the closing zero. A
  // construction that copied the names again would overwrite the mark.
  std::memcpy(buffer, "kept", 5);
  data->paramTableHandle.object = nullptr;
  // A display made without an owner leaves its task in CurrentTaskACPS with nobody to delete it,
  // so the test does so before making the next display.
  DeleteHeapObject(CurrentTaskACPS, 1);
  StageDisplayTask* second = AnotherDisplay(nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(DisplayShaderParamName(1), "kept");
  EXPECT_EQ(second->listCookie, 1u);  // the registry's index of the figures' material
  light_set_test::DropLightSets();
  for (int32_t p = 0; p < kDisplayShaderParamCount; ++p) {
    EXPECT_EQ(second->DisplayShaderParams.registers[p], 0u);
    EXPECT_EQ(second->DisplayShaderParams.counts[p], 0u);
  }
  DeleteStageDisplayTask(second, 1);
  DeleteHeapObject(CurrentTaskACPS, 1);
  // The names are copied once per process, so without this later tests would still find the mark.
  std::memcpy(buffer, DisplayShaderParamNames[1], 16);
  // The second display's release cleared the list's group entries.
  EXPECT_EQ(list.groupEntries[0], nullptr);
}

TEST_F(StageDisplayDrawTest, DrawModeFromTheGroupPairAndTheSpotMapWord) {
  EXPECT_EQ(StageDisplayDrawMode(), 0);
  SetThreadViewWordC(viewState, 1);
  EXPECT_EQ(StageDisplayDrawMode(), 1);
  // The mode is a sum of two independent parts: 4 when the group pairs are live and 1 when the
  // spot map word is set, so both together give 5.
  const HandleRef live = LiveHandle();
  for (HandleRef& p : pairs) p = live;
  EXPECT_EQ(StageDisplayDrawMode(), 5);
  SetThreadViewWordC(viewState, 0);
  EXPECT_EQ(StageDisplayDrawMode(), 4);
  // The pairs are still live here, so the 0 comes from the missing figure data alone.
  FigureSceneDataPtr = nullptr;
  EXPECT_EQ(StageDisplayDrawMode(), 0);
  // Put back because the teardown still works on the figure data.
  FigureSceneDataPtr = data.get();
}

// The spot map job publishes its drawn word through the render settings'
// draw word; the display reads the same word of the thread's view record.
TEST_F(StageDisplayDrawTest, TheSpotMapsPublishedWordReachesTheDisplay) {
  // Written through the render settings here and read through the view record; further down the
  // same word is tried the other way round.
  ThreadRenderWordAA(1);
  EXPECT_EQ(GetThreadViewWordC(viewState), 1u);
  EXPECT_EQ(StageDisplayDrawMode(), 1);
  ThreadRenderWordAA(0);
  EXPECT_EQ(StageDisplayDrawMode(), 0);
  SetThreadViewWordC(viewState, 1);
  EXPECT_EQ(ThreadRenderWordAB(), 1u);
  SetThreadViewWordC(viewState, 0);
}

TEST_F(StageDisplayDrawTest, GroupRecordMatricesNeedTheListsFirstEntry) {
  FigureMesh* meshes[kFigureMeshSlots] = {};
  // Slot 43 is group 3 at the third level, 40 being two times 20 groups. The address is made up
  // and only compared.
  meshes[40 + 3] = reinterpret_cast<FigureMesh*>(uintptr_t(0x4440));
  data->figureMeshes = meshes;
  // The pair's handle should arrive in pairFirst and its object's address in pairSecond.
  pairs[3] = HandleRef{0x7777, reinterpret_cast<void*>(uintptr_t(0x8880))};
  GroupRenderRecord& r = display->records[3];
  // The first entry empty: nothing, even for another group.
  list.groupEntries[0] = nullptr;
  ComputeGroupRecordMatrices(3, display);
  EXPECT_EQ(r.pairFirst, kGroupPairInitial);
  EXPECT_EQ(*r.sourceBlock, nullptr);
  EXPECT_EQ(r.projection.at(0, 0), 1.0f);
  // No list at all, a group outside 0..19: nothing either.
  gStagePartList = nullptr;
  ComputeGroupRecordMatrices(3, display);
  EXPECT_EQ(r.pairFirst, kGroupPairInitial);
  gStagePartList = &list;
  list.groupEntries[0] = &display->records[0];
  // One past the last group and one below the first; the calls must return without touching a
  // record.
  ComputeGroupRecordMatrices(kStagePrimarySlots, display);
  ComputeGroupRecordMatrices(-1, display);
  ComputeGroupRecordMatrices(3, display);
  // Written with the factors in this grouping because the checks below ask for exact float
  // equality, and another grouping could round differently.
  const float sx = 1.0f / (kGroupFrameScale * kGroupFrameWidth);
  const float sy = 1.0f / (kGroupFrameScale * kGroupFrameHeight);
  EXPECT_EQ(r.projection.at(0, 0), sx);
  EXPECT_EQ(r.projection.at(1, 1), kInstanceMirror * sy);
  EXPECT_EQ(r.projection.at(2, 2), kGroupDepthScale);
  // Row 3 holds the translation, already multiplied by the scale. A point at height y therefore
  // lands at kInstanceMirror * sy * y plus this value: the lift is added first and the sum scaled.
  // The depth offset in the next check works the same way.
  EXPECT_EQ(r.projection.at(3, 1), kGroupFrameHeight * kGroupLiftFactor * sy);
  EXPECT_EQ(r.projection.at(3, 2), kGroupDepthOffset * kGroupDepthScale);
  EXPECT_EQ(r.projection.at(3, 3), 1.0f);
  // The block holds the mesh's address itself, taken from slot 40 + 3.
  EXPECT_EQ(*r.sourceBlock, meshes[43]);
  Matrix4 identity;
  MatrixIdentity(&identity);
  EXPECT_EQ(std::memcmp(r.matrixBlock, &identity, sizeof identity), 0);
  EXPECT_EQ(r.pairFirst, 0x7777u);
  EXPECT_EQ(r.pairSecond, uintptr_t(0x8880));
}

TEST_F(StageDisplayDrawTest, DestructionReleasesEveryEntryAndAcceptsMissingBlocks) {
  GroupRenderRecord& r = display->records[4];
  HeapFree(r.sourceBlock, kAllocArray);
  HeapFree(r.matrixBlock, kAllocArray);
  // Freed and set to null by the test, so the display's destruction has to skip both blocks
  // instead of freeing them again.
  r.sourceBlock = nullptr;
  r.matrixBlock = nullptr;
  DeleteStageDisplayTask(display, 1);
  // Keeps the teardown from deleting the display a second time.
  display = nullptr;
  for (void* entry : list.groupEntries) EXPECT_EQ(entry, nullptr);
  // Without a list the blocks still go and nothing is released.
  DeleteHeapObject(CurrentTaskACPS, 1);
  display = AnotherDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  void* const kept = list.groupEntries[0];
  EXPECT_EQ(kept, static_cast<void*>(&display->records[0]));
  // Hides the list from the destruction while the entries stay filled, so a release that took
  // place anyway would show as a changed entry.
  gStagePartList = nullptr;
  StageDisplayTask* task = display;
  display = nullptr;
  DeleteStageDisplayTask(task, 1);
  // Compared as an address only; the record it pointed at is already gone.
  EXPECT_EQ(list.groupEntries[0], kept);  // untouched
  gStagePartList = &list;
}

TEST_F(StageDisplayDrawTest, GatesWriteNoRecordAtAll) {
  const char* const cases[] = {"drawGate 0", "render word B", "drawing off", "no figure data"};
  // Opens the one gate that starts closed, so that in each round just the gate under test is shut.
  data->drawEnabled = 1;
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(cases[c]);
    ResetCommandBuffers(rt);
    if (c == 0) display->drawGate = 0;
    if (c == 1) SetThreadRenderWordB(renderer, 1);
    if (c == 2) data->drawEnabled = 0;
    if (c == 3) FigureSceneDataPtr = nullptr;
    StageDisplayDraw(display);
    // State records count here as well, so a closed gate must end the run before it changes a
    // render state.
    EXPECT_TRUE(Records(false).empty());
    // Reopens the four gates, whichever was shut, so the cases do not affect each other.
    display->drawGate = 1;
    SetThreadRenderWordB(renderer, 0);
    data->drawEnabled = 1;
    FigureSceneDataPtr = data.get();
  }
  ResetCommandBuffers(rt);
  // The counterpart with the gates open: it shows that the empty recordings came from the gates
  // and not from a display with nothing to draw.
  StageDisplayDraw(display);
  const size_t drawn = Records().size();
  EXPECT_GT(drawn, 0u);
  // The job handler's run is the same draw run.
  ResetCommandBuffers(rt);
  // Called through the job part by its qualified name, so that part's Run is the one executed.
  display->C3ddJobPart::Run();
  EXPECT_EQ(Records().size(), drawn);
}

TEST_F(StageDisplayDrawTest, DrawRunRestoresTheRenderStatesAndDrawsThePrimaryGroups) {
  data->drawEnabled = 1;
  data->pointTable = nullptr;  // no point passes
  auto* a = NewHeapObject<NotingGroup>();
  auto* b = NewHeapObject<NotingGroup>();
  auto* c = NewHeapObject<NotingGroup>();
  ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
  a->slotIndex = 0;
  b->slotIndex = 7;
  // Slot 30 lies beyond the primary groups 0 to 19, so this group is filled in but must not draw.
  c->slotIndex = 30;
  display->slots[0] = a;
  display->slots[7] = b;
  display->slots[30] = c;
  // The run changes these states for its own drawing. They are given particular values first, so
  // putting back mere defaults would fail the checks below.
  SetCullEnable(ri, 0);
  SetBlendMode(ri, 3);
  SetAlphaBlendEnable(ri, 1);
  SetAlphaTestEnable(ri, 1);
  SetAlphaRef(ri, 17);
  SetAlphaFunc(ri, 7);
  // Unlike the render states, this word is not restored: it goes in as 9 and must come out as 0.
  SetThreadViewWordA(viewState, 9);
  Matrix4 block;
  // Each element equals its index, so element (1, 0) is 4 and (0, 1) is 1. The second value of the
  // written row 0 is then 4 if the matrix was transposed and 1 if not.
  for (int i = 0; i < 16; ++i) block.m[i] = float(i);
  SetThreadMatrixBlock(renderer, block);
  ResetCommandBuffers(rt);
  StageDisplayDraw(display);
  EXPECT_EQ(gDrawnSlots, (std::vector<int32_t>{0, 7}));
  EXPECT_EQ(CullEnable(ri), 0u);
  EXPECT_EQ(BlendMode(ri), 3u);
  EXPECT_EQ(AlphaBlendEnable(ri), 1u);
  EXPECT_EQ(AlphaTestEnable(ri), 1u);
  EXPECT_EQ(AlphaRef(ri), 17u);
  EXPECT_EQ(AlphaFunc(ri), 7u);
  EXPECT_EQ(GetThreadViewWordA(viewState), 0u);
  // The matrix block transposed at register 54, then the unit row at 190
  // as a vertex and as a pixel constant.
  const std::vector<Record> records = Records();
  bool sawMatrix = false;
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].type != 19 || Register(records[i]) != kStageMatrixRegister) continue;
    sawMatrix = true;
    EXPECT_EQ(Rows(records[i]), kStageMatrixRows);
    const Vector4 row0 = Row(records[i], 0);
    EXPECT_EQ(row0.y, 4.0f);  // element (1, 0)
    // Guards the two look-ahead reads below against running past the last record.
    ASSERT_LT(i + 2, records.size());
    EXPECT_EQ(records[i + 1].type, 19u);
    EXPECT_EQ(Register(records[i + 1]), kStageUnitRegister);
    EXPECT_EQ(records[i + 2].type, 26u);
    EXPECT_EQ(Register(records[i + 2]), kStageUnitRegister);
  }
  // Without this the loop would pass silently if no matrix record had been written.
  EXPECT_TRUE(sawMatrix);
}

TEST_F(StageDisplayDrawTest, ConstantsInTheirOrderFromTheThreadRenderState) {
  ThreadViewRecord* rs = ThreadRenderStateA(viewState);
  rs->blockA.vectorsA[0] = Vector4{1.0f, 2.0f, 3.0f, 4.0f};
  // Remembered to show that the unrotated run takes its vectors from the thread's state and leaves
  // the display's own material alone.
  const Vector4 before = display->displayMaterial.vectorsA[0];
  display->useRotatedState = 0;
  SetStageDisplayConstants(display);
  const auto& params = display->DisplayShaderParams;
  std::vector<std::pair<uint32_t, uint32_t>> expected;
  // Parameters 1 to 5 go out as five vertex constants followed by five pixel constants, while 6 to
  // 8 go out in vertex and pixel pairs: 5 * 2 + 3 * 2 = 16 records.
  for (uint32_t type : {19u, 26u}) {
    for (int32_t p = 0; p < 5; ++p) expected.push_back({type, params.registers[p]});
  }
  for (int32_t p = 5; p < 8; ++p) {
    expected.push_back({19u, params.registers[p]});
    expected.push_back({26u, params.registers[p]});
  }
  std::vector<std::pair<uint32_t, uint32_t>> seen;
  const Record* fifth = nullptr;
  for (const Record& r : Records()) {
    // Other record types may lie between the constants; the order of the constants themselves is
    // what counts.
    if (r.type != 19 && r.type != 26) continue;
    seen.push_back({r.type, Register(r)});
    if (r.type == 19 && Register(r) == params.registers[4] && fifth == nullptr) fifth = &r;
  }
  EXPECT_EQ(seen, expected);  // no camera: no parameter 9
  std::vector<Record> records = Records();
  for (const Record& r : records) {
    // Entry 4 is parameter 5, which carries vectorsA[0]; the first vertex record is enough.
    if (r.type == 19 && Register(r) == params.registers[4]) {
      const Vector4 v = Row(r, 0);
      EXPECT_EQ(v.x, 1.0f);
      EXPECT_EQ(v.w, 4.0f);
      break;
    }
  }
  EXPECT_EQ(std::memcmp(&display->displayMaterial.vectorsA[0], &before, sizeof before), 0);
  (void)fifth;

  // Rotated: the view's rotation (its translation dropped) turns vectors
  // 1..4 and 10 into the display's material; parameter 9 is the eye.
  ViewCamera camera;
  MatrixIdentity(&camera.view);
  // This view swaps x and y, so (1, 2, 3, 4) should become (2, 1, 3, 4).
  camera.view.at(0, 0) = 0.0f;
  camera.view.at(0, 1) = 1.0f;
  camera.view.at(1, 0) = 1.0f;
  camera.view.at(1, 1) = 0.0f;
  // The translation must have no effect. Were it kept, the vector's w of 4 would add 4 * 5 = 20 to
  // x and give 22 instead of 2.
  camera.view.at(3, 0) = 5.0f;
  camera.view.at(3, 1) = 6.0f;
  camera.view.at(3, 2) = 7.0f;
  MatrixIdentity(&camera.cameraWorld);
  // The eye is the translation row of the camera's world matrix, here (9, 8, 7).
  camera.cameraWorld.at(3, 0) = 9.0f;
  camera.cameraWorld.at(3, 1) = 8.0f;
  camera.cameraWorld.at(3, 2) = 7.0f;
  // The thread now refers to a camera on this test's stack, so the last line of the test takes it
  // away again.
  MultiplyThreadMatrix(renderer, &camera);
  display->useRotatedState = 1;
  ResetCommandBuffers(rt);
  SetStageDisplayConstants(display);
  const Vector4 turned = display->displayMaterial.vectorsA[0];
  EXPECT_EQ(turned.x, 2.0f);
  EXPECT_EQ(turned.y, 1.0f);
  EXPECT_EQ(turned.z, 3.0f);
  EXPECT_EQ(turned.w, 4.0f);
  bool sawEye = false;
  // Parameter 5 must now carry the turned vector, and parameter 9, absent without a camera, must
  // appear with the eye.
  for (const Record& r : Records()) {
    if (r.type == 19 && Register(r) == params.registers[4]) {
      EXPECT_EQ(Row(r, 0).x, 2.0f);
    }
    if (r.type == 19 && Register(r) == params.registers[8]) {
      sawEye = true;
      EXPECT_EQ(Row(r, 0).x, 9.0f);
      EXPECT_EQ(Row(r, 0).z, 7.0f);
    }
  }
  EXPECT_TRUE(sawEye);
  MultiplyThreadMatrix(renderer, nullptr);
}

TEST_F(StageDisplayDrawTest, TheArrayHandleIsDrawnUnlessTheSpotMapWordStopsTheRun) {
  struct Case {
    const char* what;
    uint32_t spotWord;
    bool live;
    bool drawn;
  };
  const Case cases[] = {
      {"live handle", 0, true, true},
      {"spot map word without an 'SPDS' task", 1, true, false},
      {"dead handle", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The dead handle has a number but no object, so the run must tell live from dead and not just
    // test for zero.
    data->arrayHandle = c.live ? LiveHandle() : HandleRef{0xFFFF0001u, nullptr};
    SetThreadViewWordC(viewState, c.spotWord);
    ResetCommandBuffers(rt);
    SetStageDisplayConstants(display);
    int calls = 0;
    for (const Record& r : Records()) {
      // Several kinds of object call share type 34; the argument tells the array handle's call
      // from the others.
      if (r.type == 34 && LoadField(r.at, CmdCallObjectLayout::argument) == kArrayHandleCode) ++calls;
    }
    EXPECT_EQ(calls, c.drawn ? 1 : 0);
  }
  // Cleared so that the second half runs without the spot map.
  SetThreadViewWordC(viewState, 0);
  // The named resource is called with its code and marks the record word.
  data->namedResource = LiveHandle();
  data->namedResourcePresent = 1;
  ResetCommandBuffers(rt);
  SetStageDisplayConstants(display);
  int named = 0;
  for (const Record& r : Records()) {
    if (r.type == 34 && LoadField(r.at, CmdCallObjectLayout::argument) == kNamedResourceCode) ++named;
  }
  EXPECT_EQ(named, 1);
  // The draw run on a display without a named resource leaves this word at 0, so the 1 comes from
  // the call.
  EXPECT_EQ(GetThreadViewWordA(viewState), 1u);
}

// The model of the point passes: what each pass writes for the points set
// up by SetUpPoints over group 0's meshes.
std::vector<uint32_t> ExpectedPassTypes(bool farPass) {
  // The near pass begins with its block and then sets its program; the far pass below does it the
  // other way round.
  std::vector<uint32_t> t{8, 5};
  for (int32_t k = 0; k < kPointGroups; ++k) {
    t.push_back(34);
    // Stream and index records are written for each level, even one with no point to draw. A group
    // without points thus takes 1 + 3 * 2 = 7 records.
    for (int level = 0; level < 3; ++level) {
      t.push_back(14);
      t.push_back(12);
      // Follows SetUpPoints: group 0 shows a point at levels 0 and 1, its hidden one adds nothing,
      // and group 1 has its near point at level 2. That is three draws, so the near pass takes 2 +
      // 20 * 7 + 3 * 2 + 1 = 149 records.
      const bool drawn = (k == 0 && level < 2) || (k == 1 && level == 2);
      if (drawn) {
        t.push_back(19);
        t.push_back(15);
      }
    }
  }
  t.push_back(9);
  if (farPass) {
    // Program, quad stream and quad indices are set once for the whole pass, so each group adds
    // just its texture and its far points: 4 + 20 + 2 + 1 = 27 records.
    for (uint32_t type : {5u, 14u, 12u, 8u}) t.push_back(type);
    for (int32_t k = 0; k < kPointGroups; ++k) {
      t.push_back(35);
      if (k == 1) {
        t.push_back(19);
        t.push_back(15);
      }
    }
    t.push_back(9);
  }
  // Closes the run whether or not the far pass took place.
  t.push_back(14);
  return t;
}

TEST_F(StageDisplayDrawTest, PointPassesWriteTheirRecordsInOrder) {
  SetUpPoints();
  SetUpMeshes();
  FarPointPassEnabled = 1;
  list.groupTextures[1] = reinterpret_cast<d3d::Texture*>(uintptr_t(0x5550));
  // Both states are off beforehand, so the checks after the draw can tell whether the passes put
  // them back.
  SetAlphaBlendEnable(ri, 0);
  SetAlphaTestEnable(ri, 0);
  DrawStageDisplayPointGroups(display);
  const std::vector<Record> records = Records();
  // Asserted, not just expected, because the checks below pick records by fixed positions that
  // hold only for this sequence.
  ASSERT_EQ(Types(records), ExpectedPassTypes(true));
  EXPECT_EQ(AlphaBlendEnable(ri), 0u);  // put back
  EXPECT_EQ(AlphaTestEnable(ri), 0u);
  // The near pass: block A, flag 0, the near program.
  EXPECT_EQ(LoadField(records[0].at, CmdBeginPassByNameLayout::technique), kNearPassBlockA.technique);
  EXPECT_EQ(LoadField(records[0].at, CmdBeginPassByNameLayout::pass), kNearPassBlockA.pass);
  EXPECT_EQ(LoadField(records[0].at, CmdBeginPassByNameLayout::commit), 0u);
  EXPECT_EQ(LoadField(records[1].at, CmdHandleRefLayout::object).handle, data->nearPassProgram.handle);
  // Group 0 level 0: set A's first buffer (28 bytes a vertex), its index
  // buffer, the point's rows and a strip of its whole index list.
  EXPECT_EQ(LoadField(records[3].at, CmdSetStreamSourceLayout::buffer), vertexBuffersA[0]);
  EXPECT_EQ(LoadField(records[3].at, CmdSetStreamSourceLayout::stride), kNearMeshVertexSize);
  // Positions 3 to 6 are the stream, indices, constants and draw of group 0's level 0; 7 to 10 are
  // the same four for level 1.
  EXPECT_EQ(LoadField(records[4].at, CmdSetIndexBufferLayout::buffer), indexBuffers[0]);
  EXPECT_EQ(Register(records[5]), kInstanceRegister);
  EXPECT_EQ(Rows(records[5]), kInstanceRows);
  EXPECT_EQ(Row(records[5], 0).w, DrawnPointGroupHalf().positions[0].x);  // translation x, transposed
  EXPECT_EQ(LoadField(records[6].at, CmdDrawIndexedLayout::primitiveType), kStripPrimitive);
  // The first mesh has 10 indices, so 10 - 2 = 8 triangles; the next check expects 12 - 2 = 10.
  EXPECT_EQ(LoadField(records[6].at, CmdDrawIndexedLayout::primitiveCount), indexCounts[0] - 2);
  EXPECT_EQ(LoadField(records[10].at, CmdDrawIndexedLayout::primitiveCount), indexCounts[1] - 2);
  // The far pass: program 0, the quad (16 bytes a vertex), block A; group
  // 1's texture and its one far point as a two-triangle quad.
  size_t far = 0;
  // Each pass sets its program once, so the last record of type 5 starts the far pass. From there,
  // +1 is the stream, +2 the indices, +3 the pass, +4 and +5 the textures of groups 0 and 1, +6
  // the constants and +7 the draw.
  for (size_t i = 1; i < records.size(); ++i) {
    if (records[i].type == 5) far = i;
  }
  EXPECT_EQ(LoadField(records[far].at, CmdHandleRefLayout::object).handle, data->farPassProgram.handle);
  EXPECT_EQ(LoadField(records[far + 1].at, CmdSetStreamSourceLayout::buffer), data->quadVertices);
  EXPECT_EQ(LoadField(records[far + 1].at, CmdSetStreamSourceLayout::stride), kFarQuadVertexSize);
  EXPECT_EQ(LoadField(records[far + 2].at, CmdSetIndexBufferLayout::buffer), data->quadIndices);
  EXPECT_EQ(LoadField(records[far + 3].at, CmdBeginPassByNameLayout::technique), kFarPassBlockA.technique);
  EXPECT_EQ(LoadField(records[far + 5].at, CmdSetTextureLayout::texture), list.groupTextures[1]);
  EXPECT_EQ(LoadField(records[far + 7].at, CmdDrawIndexedLayout::primitiveCount), kFarQuadPrimitives);
  // The far pass computed the group records.
  EXPECT_EQ(display->records[0].projection.at(0, 0), 1.0f / (kGroupFrameScale * kGroupFrameWidth));
  // The closing stream record is all zero.
  EXPECT_EQ(LoadField(records.back().at, CmdSetStreamSourceLayout::buffer), nullptr);
  // The null buffer and zero stride take the last mesh or quad off the stream.
  EXPECT_EQ(LoadField(records.back().at, CmdSetStreamSourceLayout::stride), 0u);
}

TEST_F(StageDisplayDrawTest, PassBlocksFollowTheSpotMapWordAndTheFlag) {
  SetThreadViewWordC(viewState, 1);
  // Any flag other than 0 should be written as 1, so 5 is used to show that the value itself is
  // not passed on.
  StageDisplayDrawFlag = 5;
  FarPointPassEnabled = 1;
  DrawStageDisplayPointGroups(display);
  int begins = 0;
  for (const Record& r : Records()) {
    if (r.type != 8) continue;
    const char* technique = LoadField(r.at, CmdBeginPassByNameLayout::technique);
    // Compares addresses, not text: the record must carry the block's own name pointer. The first
    // pass begun is the near one, the second the far one.
    EXPECT_EQ(technique, begins == 0 ? kNearPassBlockB.technique : kFarPassBlockB.technique);
    EXPECT_EQ(LoadField(r.at, CmdBeginPassByNameLayout::pass),
              begins == 0 ? kNearPassBlockB.pass : kFarPassBlockB.pass);
    EXPECT_EQ(LoadField(r.at, CmdBeginPassByNameLayout::commit), 1u);
    ++begins;
  }
  EXPECT_EQ(begins, 2);
  SetThreadViewWordC(viewState, 0);
}

TEST_F(StageDisplayDrawTest, TheFarPassRunsOnlyWhenEnabledOrNearScaled) {
  struct Case {
    uint32_t enabled;
    uint32_t nearScale;
    bool far;
  };
  // The far pass runs when at least one of the two switches is set; the four rows cover the
  // combinations.
  const Case cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}, {1, 1, true}};
  SetUpPoints();
  SetUpMeshes();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.enabled << " " << c.nearScale);
    FarPointPassEnabled = c.enabled;
    NearScaleSwitch = c.nearScale;
    ResetCommandBuffers(rt);
    DrawStageDisplayPointGroups(display);
    // The near pass must write the same sequence of types whichever switch is set.
    EXPECT_EQ(Types(Records()), ExpectedPassTypes(c.far));
  }
}

TEST_F(StageDisplayDrawTest, SetBAndNoSetDrawOtherBuffersAndAnEmptyGroupOnlyItsTexture) {
  SetUpPoints();
  SetUpMeshes();
  data->frameSelector = 1;
  DrawNearPointGroup(display, 0);
  std::vector<Record> records = Records();
  ASSERT_GE(records.size(), 2u);
  // Record 0 is the group's object call, so the level 0 stream is record 1.
  EXPECT_EQ(LoadField(records[1].at, CmdSetStreamSourceLayout::buffer), vertexBuffersB[0]);
  // A selector that names neither set still writes the stream record, but with a null buffer.
  data->frameSelector = -1;
  ResetCommandBuffers(rt);
  DrawNearPointGroup(display, 0);
  records = Records();
  EXPECT_EQ(LoadField(records[1].at, CmdSetStreamSourceLayout::buffer), nullptr);
  // A group without points writes only its texture record; a group index
  // outside 0..19 writes nothing.
  ResetCommandBuffers(rt);
  DrawFarPointGroup(5);
  EXPECT_EQ(Types(Records()), std::vector<uint32_t>{35});
  ResetCommandBuffers(rt);
  // One past the last group for the far drawing, then one below the first for the near drawing;
  // together they must leave the recording empty.
  DrawFarPointGroup(kPointGroups);
  DrawNearPointGroup(display, -1);
  EXPECT_TRUE(Records().empty());
}

}  // namespace

namespace {

// A global because the hook set below is a lambda without captures and cannot refer to the test's
// local table.
GraphicsResource* gOwnerTable = nullptr;

TEST_F(StageDisplayDrawTest, TheStagesNamedResourceAndSpotMapAreCalled) {
  GraphicsResource table;
  GraphicsResourceAllocArray(&table, 1);
  // The entry is filed under name 0, the one the display looks for in its owner's table.
  GraphicsResourceAddNamed(&table, 0, DisplayShaderParamNames[0], nullptr, 0, 0, 0);
  gOwnerTable = &table;
  gStageResourceTable = [](TaskgSTG*) { return gOwnerTable; };
  const uintptr_t params[3] = {0, 0, 0};
  TaskgSTG* stage = NewHeapObject<TaskgSTG>(1u, params);
  ASSERT_NE(stage, nullptr);
  DeleteHeapObject(CurrentTaskACPS, 1);
  StageDisplayTask* second = AnotherDisplay(stage);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(data->namedResourcePresent, 1u);
  EXPECT_NE(data->namedResource.handle, 0u);
  // The spot map of the stage's 'SPDS' task is called on sampler 13.
  AcquireGraphicsDevice(renderer);
  // Made while the graphics device is held, as the fixture's setup has given it back.
  auto* spds = NewHeapObject<TaskSPDS>();
  ReleaseGraphicsDevice(renderer);
  ASSERT_NE(spds, nullptr);
  // Appended under the stage, which is then published through ArenaObject, so the display can find
  // the task from there.
  TaskAppend(stage, spds);
  ArenaObject.store(stage);
  data->arrayHandle = LiveHandle();
  SetThreadViewWordC(viewState, 1);
  ResetCommandBuffers(rt);
  SetStageDisplayConstants(second);
  std::vector<uint32_t> calls;
  for (const Record& r : Records()) {
    if (r.type == 34) calls.push_back(LoadField(r.at, CmdCallObjectLayout::argument));
  }
  // The order matters: named resource, spot map, array handle. With the same spot map word but no
  // such task, the run stops before the array handle is called.
  EXPECT_EQ(calls, (std::vector<uint32_t>{kNamedResourceCode, kSpotMapCode, kArrayHandleCode}));
  EXPECT_EQ(PixelSamplerAddress(ri, kSpotMapSampler), kSpotMapSamplerMode);
  EXPECT_EQ(PixelSamplerFilter(ri, kSpotMapSampler), kSpotMapSamplerMode);
  SetThreadViewWordC(viewState, 0);
  // Withdrawn before the stage is deleted, so the global does not keep its address.
  ArenaObject.store(nullptr);
  // Both tasks are looked up before the first is deleted, and each is unlinked from the stage
  // before it goes. A task that was not found is skipped.
  for (TaskBase* task : {FindTaskByTag(stage, FourCC("SPDS")), FindTaskByTag(stage, FourCC("ACPS"))}) {
    if (task == nullptr) continue;
    TaskUnlink(task);
    DeleteTask(task, 1);
  }
  // The display goes before the stage that owns it, and the resource table is released after both.
  DeleteStageDisplayTask(second, 1);
  DeleteTaskgSTG(stage, 1);
  // The hook goes back to StageTextureTable, since the lambda would return a table that no longer
  // exists.
  gStageResourceTable = &StageTextureTable;
  gOwnerTable = nullptr;
  GraphicsResourceRelease(&table);
}

}  // namespace

namespace {

// The far pass replayed on the recording device: the far program, the quad
// and one strip of the quad's four indices per far point.
TEST_F(StageDisplayDrawTest, TheFarPassReplaysAsQuadDrawsOnTheDevice) {
  PointGroupHalf& h = DrawnPointGroupHalf();
  for (int32_t k = 0; k < 2; ++k) {
    // Goes by the counts parsed from the placement table, 3 for group 0 and 2 for group 1, so no
    // point keeps its earlier class.
    for (int32_t i = 0; i < h.counts[k]; ++i) {
      const size_t at = size_t(k) * kPointsPerGroup + size_t(i);
      h.states[at] = kPointFarClass << kPointClassShift;
    }
  }
  h.states[1] |= kPointHidden;  // group 0's second point stays out
  // 3 + 2 - 1 = 4 draws are expected; a hidden point drawn by mistake would make it 5.
  const int32_t farPoints = h.counts[0] + h.counts[1] - 1;
  FarPointPassEnabled = 1;
  ASSERT_NE(data->quadVertices, nullptr);
  ASSERT_NE(data->quadIndices, nullptr);
  DrawStageDisplayPointGroups(display);
  // Drops earlier device calls, so the list below holds what the replay made.
  sink->Clear();
  ReplayRecorded();
  const std::vector<d3d::RecordedCall> calls = Calls();
  // The device receives the declaration itself, while the figure data holds a handle to the
  // library's entry, so it is taken out of that entry for the search.
  const void* program0 = static_cast<VertexDeclarationEntry*>(data->farPassProgram.object)->declaration;
  size_t at = 0;
  // Skips to the call that sets the far program, so the near pass before it does not count towards
  // the draws.
  while (at < calls.size() && !(calls[at].op == d3d::Op::SetVertexDeclaration &&
                                calls[at].Arg(0) == reinterpret_cast<uintptr_t>(program0)))
    ++at;
  ASSERT_LT(at, calls.size()) << "no far program";
  int32_t draws = 0;
  bool quadStream = false;
  bool quadIndices = false;
  for (size_t i = at; i < calls.size(); ++i) {
    const d3d::RecordedCall& c = calls[i];
    if (c.op == d3d::Op::SetStreamSource && c.Arg(1) == reinterpret_cast<uintptr_t>(data->quadVertices)) {
      quadStream = true;
      EXPECT_EQ(c.Arg(3), kFarQuadVertexSize);
    }
    if (c.op == d3d::Op::SetIndices && c.Arg(0) == reinterpret_cast<uintptr_t>(data->quadIndices))
      quadIndices = true;
    if (c.op == d3d::Op::DrawIndexedPrimitive) {
      ++draws;
      EXPECT_EQ(c.Arg(0), kStripPrimitive);
      EXPECT_EQ(c.Arg(3), kFarQuadPrimitives + 2);  // a strip of two triangles: four indices
    }
  }
  EXPECT_TRUE(quadStream);
  EXPECT_TRUE(quadIndices);
  // One draw for each visible far point; the quad is not batched across points or groups.
  EXPECT_EQ(draws, farPoints);
}

}  // namespace
