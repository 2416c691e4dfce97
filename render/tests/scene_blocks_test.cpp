// The scene blocks: the light parameter block, the render view state with
// its per-thread view records, and the scene effect settings.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/math_data.h"
#include "render/renderer.h"
#include "render/scene/light_param_block.h"
#include "render/scene/render_view_state.h"
#include "render/scene/scene_data.h"
#include "render/scene/scene_effect_settings.h"

namespace {

// The digit in these names is not the value: C0 is the matrix one and C1 the matrix zero, so
// Vector4{C1, C1, C1, C0} below reads as zero, zero, zero, one.
constexpr float C0 = kMatrixOne;
constexpr float C1 = kMatrixZero;

// Compares bytes, not numbers, so it is stricter than ==: 0.0 and -0.0 differ here, while a NaN
// equals another with the same bits.
bool Same(const Vector4& a, const Vector4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Compares by value with no tolerance: C0 on the diagonal, C1 elsewhere. A default matrix has to
// hold exactly these constants.
bool IsUnitMatrix(const Matrix4& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m.at(r, c) != (r == c ? C0 : C1)) return false;
  return true;
}

// Makes the calling thread a job worker of the given index (the worker has
// no thread of its own) for the lifetime of the object.
class WorkerIndex {
 public:
  // The worker comes from NewHeapObject, which is why OnWorker sets the thread's heap before it
  // builds one of these.
  explicit WorkerIndex(uint32_t index)
      : worker_(NewHeapObject<JobWorker>(index, nullptr, 1u, nullptr, nullptr, nullptr, 1u, 0u)) {}
  // Frees the worker on the thread that made it, since the object is a local of OnWorker's lambda
  // and goes out of scope before the join.
  ~WorkerIndex() { DeleteJobWorker(worker_, 1); }
  // Copying is off because the destructor deletes the worker; two copies would delete it twice.
  WorkerIndex(const WorkerIndex&) = delete;
  WorkerIndex& operator=(const WorkerIndex&) = delete;

 private:
  // Owned by this object from the constructor to the destructor.
  JobWorker* worker_;
};

// Gives each test its own heaps and at most one global view state. OnWorker lets a test act as a
// chosen worker, so that the per-thread record choice can be tried from one test body.
class SceneBlocksTest : public ::testing::Test {
 protected:
  // The 4 MiB matter to the test of the failing record array: 1 << 20 records would need 16 MiB
  // for one Vector4 each alone. Raising this size a great deal could let that allocation succeed.
  SceneBlocksTest() : heaps_(size_t(4) << 20) {}
  // Runs before the members are destroyed, so the state is released while heaps_ still exists. It
  // is also called after tests that made no state, such as the light block ones.
  void TearDown() override { DestroyRenderViewState(); }

  // Runs fn on a thread of its own that is job worker `index`.
  template <typename Fn>
  void OnWorker(uint32_t index, Fn fn) {
    // A new thread keeps the worker index away from the test's own thread, which must stay without
    // one so that it reads record 0. Capturing by reference is sound because the join below comes
    // before this function returns.
    std::thread t([&] {
      // Must come before the worker is built, as the worker is a heap object.
      SetThreadHeap(0);
      WorkerIndex worker(index);
      // Runs while the worker exists. An ASSERT inside fn would leave fn alone and not the test,
      // so the callers use EXPECT there.
      fn();
    });
    // After the join the caller sees what fn wrote, and no two calls overlap. The tests rely on
    // this when they read the records directly without a lock.
    t.join();
  }

 private:
  // The heaps the view state, its records and the workers are taken from; they must outlive all of
  // these.
  engine_test::ArenaHeaps heaps_;
};

// --- Light parameter block.

TEST_F(SceneBlocksTest, LightBlockDefaults) {
  // The constructor alone must give the defaults; LightParamBlockDefaults is not called here.
  LightParamBlock block;
  for (uint32_t i = 0; i < 4; ++i) {
    // The first group differs from the other two in its third component, which is one instead of
    // zero.
    EXPECT_TRUE(Same(block.vectorsA[i], Vector4{C1, C1, C0, C0})) << i;
    EXPECT_TRUE(Same(block.vectorsB[i], Vector4{C1, C1, C1, C0})) << i;
    EXPECT_TRUE(Same(block.vectorsC[i], Vector4{C1, C1, C1, C0})) << i;
    EXPECT_EQ(block.words[i], 0u);
  }
  EXPECT_TRUE(Same(block.ambient, Vector4{kLightAmbientRed, kLightAmbientGreen, kLightAmbientBlue, C0}));
  EXPECT_TRUE(Same(block.unit, Vector4{C0, C0, C0, C0}));
  EXPECT_TRUE(
      Same(block.keyDirection, Vector4{kLightKeyDirectionX, kLightKeyDirectionY, kLightKeyDirectionZ, C0}));
  // Strength fills the first two components and falloff the third.
  EXPECT_TRUE(Same(block.rim, Vector4{kLightRimStrength, kLightRimStrength, kLightRimFalloff, C0}));
  for (const auto& array : block.arrays)
    for (const Vector4& v : array) EXPECT_TRUE(Same(v, Vector4{C1, C1, C1, C0}));
}

// Fields are changed on both sides of the boundary between the header and the parameters, then the
// defaults are applied again to a block already in use.
TEST_F(SceneBlocksTest, LightBlockDefaultsLeaveTheLeadingWordsAndRestoreTheRest) {
  LightParamBlock block;
  // Three different values, so that a word that was cleared or moved to a neighbour's place would
  // show.
  block.leadingWords[0] = 0x11111111u;
  block.leadingWords[1] = 0x22222222u;
  block.leadingWords[2] = 0x33333333u;
  // An element well inside the nested arrays, so a reset that covered only the first array or the
  // first entries would fail below.
  block.arrays[2][9] = Vector4{5, 6, 7, 8};
  block.words[3] = 9;
  LightParamBlockDefaults(&block);
  EXPECT_EQ(block.leadingWords[0], 0x11111111u);
  EXPECT_EQ(block.leadingWords[1], 0x22222222u);
  EXPECT_EQ(block.leadingWords[2], 0x33333333u);
  EXPECT_TRUE(Same(block.arrays[2][9], Vector4{C1, C1, C1, C0}));
  EXPECT_EQ(block.words[3], 0u);
}

// The parameter copy takes every field after the header; the destination's
// three leading words stay.
TEST_F(SceneBlocksTest, CopyMaterialParamsCopiesEveryParameterButTheHeader) {
  LightParamBlock source;
  // Differs from the 6 the copy holds in the same word, so a copy that took the header too would
  // be seen.
  source.leadingWords[1] = 77;
  source.vectorsA[0] = Vector4{5, 6, 7, 8};
  source.words[3] = 12;
  source.ambient = Vector4{1, 2, 3, 4};
  source.keyDirection = Vector4{0, 1, 0, 1};
  source.arrays[1][4] = Vector4{9, 9, 9, 9};
  LightParamBlock copy;
  // The destination's header gets its own values; the copy must leave 5, 6 and 7 in place while
  // the fields behind them change.
  copy.leadingWords[0] = 5;
  copy.leadingWords[1] = 6;
  copy.leadingWords[2] = 7;
  CopyMaterialParams(&copy, &source);
  EXPECT_EQ(copy.leadingWords[0], 5u);
  EXPECT_EQ(copy.leadingWords[1], 6u);
  EXPECT_EQ(copy.leadingWords[2], 7u);
  EXPECT_TRUE(Same(copy.vectorsA[0], source.vectorsA[0]));
  EXPECT_EQ(copy.words[3], 12u);
  EXPECT_TRUE(Same(copy.ambient, source.ambient));
  EXPECT_TRUE(Same(copy.keyDirection, source.keyDirection));
  EXPECT_TRUE(Same(copy.arrays[1][4], source.arrays[1][4]));
  // A null on either side makes the call return without touching the other block. There is no
  // expectation here: the test passes if both calls come back.
  CopyMaterialParams(&copy, nullptr);  // nothing
  CopyMaterialParams(nullptr, &source);
}

// --- Render view state and view records.

TEST_F(SceneBlocksTest, ViewStateAfterConstructionWithTwoRecords) {
  // The function both returns the state and publishes it in gRenderViewState; the two must be the
  // same pointer.
  RenderViewState* state = CreateRenderViewState(kRenderViewRecordCount);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(gRenderViewState.load(), state);
  EXPECT_EQ(state->recordCount, 2u);
  EXPECT_TRUE(IsUnitMatrix(state->matrixA));
  EXPECT_TRUE(IsUnitMatrix(state->matrixB));
  EXPECT_TRUE(IsUnitMatrix(state->matrixC));
  // Settings A and B are pointers and start as null, while C is a plain word and starts as 0.
  EXPECT_EQ(GetRenderSettingA(state), nullptr);
  EXPECT_EQ(GetRenderSettingB(state), nullptr);
  EXPECT_EQ(GetRenderSettingC(state), 0u);
  EXPECT_EQ(state->spareSettingC, 0u);
  EXPECT_EQ(GetRenderViewPassValue(state), C1);
  EXPECT_EQ(GetRenderViewLightNear(state), kRenderViewLightNear);
  EXPECT_EQ(GetRenderViewLightFar(state), kRenderViewLightFar);
  // These two floats are also the start values of floatA and floatB in the records, as the loop
  // below checks.
  EXPECT_EQ(state->floatE, kRenderViewFloatE);
  EXPECT_EQ(state->floatF, kRenderViewFloatF);
  for (uint32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const ThreadViewRecord& r = state->records[i];
    EXPECT_EQ(r.floatA, state->floatE);
    EXPECT_EQ(r.floatB, state->floatF);
    // The one word of the record that starts at 1 and not at 0.
    EXPECT_EQ(r.wordA, 1u);
    // An OR of the words is 0 only when each of them is 0, so one line covers all six.
    EXPECT_EQ(r.wordB | r.wordC | r.wordD | r.wordE | r.wordF | r.wordG, 0u);
    EXPECT_EQ(r.pair.first | r.pair.second | r.secondPair.first | r.secondPair.second, 0u);
    EXPECT_TRUE(Same(r.vectorA, Vector4{C1, C1, C1, C0}));
    EXPECT_TRUE(Same(r.vectorB, Vector4{C1, C1, C1, C0}));
    EXPECT_TRUE(Same(r.vectorC, Vector4{C1, C1, C1, C0}));
    // Unlike vectors A to C, this one has zero in its last component as well.
    EXPECT_TRUE(Same(r.vectorD, Vector4{C1, C1, C1, C1}));
    // One field of each block is enough to show that both light blocks in the record had their
    // defaults applied.
    EXPECT_TRUE(Same(r.blockA.rim, Vector4{kLightRimStrength, kLightRimStrength, kLightRimFalloff, C0}));
    EXPECT_TRUE(Same(r.blockB.unit, Vector4{C0, C0, C0, C0}));
  }
}

TEST_F(SceneBlocksTest, SettingWordsFloatsAndMatrices) {
  RenderViewState* state = CreateRenderViewState(2);
  ASSERT_NE(state, nullptr);
  // Made-up addresses that are only stored and compared. The setters and getters must therefore
  // treat the texture as an opaque pointer and not read through it.
  auto* textureA = reinterpret_cast<d3d::Texture*>(uintptr_t(0x1000));
  auto* textureB = reinterpret_cast<d3d::Texture*>(uintptr_t(0x2000));
  SetRenderSettingA(state, textureA);
  SetRenderSettingB(state, textureB);
  SetRenderSettingC(state, 1);
  EXPECT_EQ(GetRenderSettingA(state), textureA);
  EXPECT_EQ(GetRenderSettingB(state), textureB);
  ClearRenderSettingsAB(state);
  EXPECT_EQ(GetRenderSettingA(state), nullptr);
  EXPECT_EQ(GetRenderSettingB(state), nullptr);
  EXPECT_EQ(GetRenderSettingC(state), 1u);  // C is left alone
  // Written directly to the field, so that the clear has something to remove.
  state->settingD = 5;
  ClearRenderSettingD(state);
  EXPECT_EQ(state->settingD, 0u);

  // Setter i and getter i must name the same value; keep both tables in the same order when one of
  // them grows.
  void (*setters[5])(RenderViewState*, float) = {&SetRenderViewTargetWidth, &SetRenderViewTargetHeight,
                                                 &SetRenderViewPassValue, &SetRenderViewLightNear,
                                                 &SetRenderViewLightFar};
  float (*getters[5])(const RenderViewState*) = {&GetRenderViewTargetWidth, &GetRenderViewTargetHeight,
                                                 &GetRenderViewPassValue, &GetRenderViewLightNear,
                                                 &GetRenderViewLightFar};
  // All five are written before any is read, with the values 10 to 14. Two setters sharing one
  // field would leave the later value in both, and the first getter would then fail.
  for (int i = 0; i < 5; ++i) setters[i](state, 10.0f + float(i));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(getters[i](state), 10.0f + float(i));

  Matrix4 m;
  // Halves from 0 to 7.5 are exact in a float and differ in each place, so a transposed or shifted
  // copy fails the byte comparison.
  for (int i = 0; i < 16; ++i) m.m[i] = float(i) * 0.5f;
  SetRenderViewMatrixB(state, &m);
  EXPECT_EQ(std::memcmp(RenderViewMatrixB(state), &m, sizeof m), 0);
  // Each step also looks at a matrix that was not set: C is still the unit matrix after B was
  // written, and A after C was.
  EXPECT_TRUE(IsUnitMatrix(*RenderViewMatrixC(state)));
  SetRenderViewMatrixC(state, &m);
  EXPECT_EQ(std::memcmp(RenderViewMatrixC(state), &m, sizeof m), 0);
  EXPECT_TRUE(IsUnitMatrix(*RenderViewMatrixA(state)));
}

// Callers may use the accessors before the state exists: pointer getters give null, value getters
// give 0 and setters return without effect.
TEST_F(SceneBlocksTest, WithoutAStateTheAccessorsDoNothing) {
  EXPECT_EQ(ThreadRenderStateA(nullptr), nullptr);
  SetThreadViewWordC(nullptr, 5);
  EXPECT_EQ(GetThreadViewWordC(nullptr), 0u);
  IncThreadViewCounter(nullptr);
  ClearThreadViewCounters(nullptr);
  SyncThreadViewRecord(nullptr, 1);
  // The output pair is filled beforehand to show that a missing state leaves it as it was instead
  // of clearing it.
  ThreadViewPair pair{7, 8};
  GetThreadViewPair(&pair, nullptr);
  EXPECT_EQ(pair.first, 7u);
  EXPECT_EQ(RenderViewMatrixB(nullptr), nullptr);
  // The result is 0, not the default kRenderViewLightNear, which belongs to a constructed state.
  EXPECT_EQ(GetRenderViewLightNear(nullptr), 0.0f);
}

// Mended: a state whose record array cannot be had fails the boot step.
TEST_F(SceneBlocksTest, ARecordArrayThatCannotBeHadFailsTheBootStep) {
  EXPECT_EQ(CreateRenderViewState(1u << 20), nullptr);  // far more records than the heap holds
  // A failed creation must not leave a half-built state published, or the accessors would take it
  // for a usable one.
  EXPECT_EQ(gRenderViewState.load(), nullptr);
  // A count of 0 is refused just like one that is too large, so a created state has at least
  // record 0 to fall back on.
  EXPECT_EQ(CreateRenderViewState(0), nullptr);
  EXPECT_EQ(gRenderViewState.load(), nullptr);
  // A directly built state without records reads as absent.
  RenderViewState bare(1u << 20);
  // The constructor cannot report the failure, so a null record array is its only sign. The
  // accessors have to test for it as well as for a null state.
  EXPECT_EQ(bare.records, nullptr);
  EXPECT_EQ(ThreadRenderStateA(&bare), nullptr);
  // The write is dropped, and the read then gives 0 and not 3.
  SetThreadViewWordA(&bare, 3);
  EXPECT_EQ(GetThreadViewWordA(&bare), 0u);
}

// The record is chosen by the calling thread's worker index, not by an argument; the same call
// made from two threads must land in two records.
TEST_F(SceneBlocksTest, EachWorkerWritesItsOwnRecord) {
  RenderViewState* state = CreateRenderViewState(2);
  ASSERT_NE(state, nullptr);
  // This thread has no worker index: record 0.
  SetThreadViewWordC(state, 3);
  EXPECT_EQ(ThreadRenderStateA(state), &state->records[0]);
  OnWorker(1, [&] {
    // The address is compared, which proves the choice of the record itself and not just that some
    // value came back.
    EXPECT_EQ(ThreadRenderStateA(state), &state->records[1]);
    SetThreadViewWordC(state, 5);
    EXPECT_EQ(GetThreadViewWordC(state), 5u);
  });
  // Worker 0 and a thread without an index share record 0, so the 3 written by the test's thread
  // is visible here.
  OnWorker(0, [&] { EXPECT_EQ(GetThreadViewWordC(state), 3u); });
  // The worker is gone by now, but its record keeps the value: records belong to the state and not
  // to the thread.
  EXPECT_EQ(state->records[1].wordC, 5u);
}

// Mended: a worker index past the record count uses record 0.
TEST_F(SceneBlocksTest, AWorkerIndexPastTheCountUsesRecordZero) {
  RenderViewState* state = CreateRenderViewState(2);
  ASSERT_NE(state, nullptr);
  // Index 7 with two records: using it unchecked would reach past the array.
  OnWorker(7, [&] {
    EXPECT_EQ(ThreadRenderStateA(state), &state->records[0]);
    SetThreadViewWordE(state, 42);
    IncThreadViewCounter(state);
  });
  EXPECT_EQ(state->records[0].wordE, 42u);
  // Both the setter and the counter take the fallback, so work done by such a worker is counted in
  // record 0.
  EXPECT_EQ(state->records[0].counter, 1u);
  EXPECT_EQ(state->records[1].wordE, 0u);
}

TEST_F(SceneBlocksTest, CountersCountPerThreadBetweenClears) {
  RenderViewState* state = CreateRenderViewState(2);
  ASSERT_NE(state, nullptr);
  // Both records get a count of 1 before the clear, so there is something to remove in each.
  IncThreadViewCounter(state);
  OnWorker(1, [&] { IncThreadViewCounter(state); });
  // Called from the test's thread, yet it must reach the other record too: worker 1 counts 3
  // below, where a clear of the caller's record alone would give 4.
  ClearThreadViewCounters(state);
  OnWorker(1, [&] {
    for (int i = 0; i < 3; ++i) IncThreadViewCounter(state);
    EXPECT_EQ(GetThreadViewCounter(state), 3u);
  });
  // Record 0 was cleared and the worker's three counts went elsewhere.
  EXPECT_EQ(GetThreadViewCounter(state), 0u);
}

TEST_F(SceneBlocksTest, EveryAccessorReachesItsField) {
  RenderViewState* state = CreateRenderViewState(2);
  ASSERT_NE(state, nullptr);
  // The test's thread has no worker index, so the accessors below work on this record and their
  // effect can be checked in the fields directly.
  ThreadViewRecord& r = state->records[0];
  SetThreadViewFloatA(state, 1.5f);
  SetThreadViewFloatB(state, 2.5f);
  SetThreadViewWordA(state, 11);
  SetThreadViewWordB(state, 12);
  SetThreadViewWordC(state, 13);
  SetThreadViewWordD(state, 14);
  SetThreadViewWordE(state, 15);
  SetThreadViewWordG(state, 17);
  // Written straight to the field and read back through its getter below; wordD is tested the
  // other way round, by setter and field.
  r.wordF = 16;
  // Each value in this test is different, so an accessor bound to a neighbouring field cannot pass
  // by chance.
  SetThreadViewPair(state, ThreadViewPair{21, 22});
  const Vector4 a{1, 2, 3, 4}, b{5, 6, 7, 8}, c{9, 10, 11, 12};
  SetThreadViewVectorA(state, &a);
  SetThreadViewVectorB(state, &b);
  SetThreadViewVectorC(state, &c);
  EXPECT_EQ(r.floatA, 1.5f);
  EXPECT_EQ(GetThreadViewFloatA(state), 1.5f);
  EXPECT_EQ(GetThreadViewFloatB(state), 2.5f);
  EXPECT_EQ(GetThreadViewWordA(state), 11u);
  EXPECT_EQ(GetThreadViewWordB(state), 12u);
  EXPECT_EQ(GetThreadViewWordC(state), 13u);
  EXPECT_EQ(r.wordD, 14u);
  EXPECT_EQ(GetThreadViewWordE(state), 15u);
  EXPECT_EQ(GetThreadViewWordF(state), 16u);
  EXPECT_EQ(GetThreadViewWordG(state), 17u);
  ThreadViewPair pair{};
  GetThreadViewPair(&pair, state);
  EXPECT_EQ(pair.first, 21u);
  EXPECT_EQ(pair.second, 22u);
  // The getter returns the address of the field in the record and not a copy, so a caller holding
  // it sees later writes.
  EXPECT_EQ(ThreadViewVectorA(state), &r.vectorA);
  EXPECT_TRUE(Same(*ThreadViewVectorA(state), a));
  EXPECT_TRUE(Same(*ThreadViewVectorB(state), b));
  EXPECT_TRUE(Same(*ThreadViewVectorC(state), c));
  EXPECT_EQ(ThreadViewVectorD(state), &r.vectorD);
  // None of it reached the other record.
  EXPECT_EQ(state->records[1].wordB, 0u);
  EXPECT_EQ(state->records[1].floatA, kRenderViewFloatE);
}

TEST_F(SceneBlocksTest, ThreadRenderStateBCopiesIntoBlockAOnly) {
  RenderViewState* state = CreateRenderViewState(2);
  ASSERT_NE(state, nullptr);
  LightParamBlock source;
  // The defaults leave the leading words alone, so the test gives them values itself.
  source.leadingWords[0] = source.leadingWords[1] = source.leadingWords[2] = 0;
  source.ambient = Vector4{4, 3, 2, 1};
  // A null source must leave the defaults in place, as the next check shows.
  ThreadRenderStateB(state, nullptr);  // nothing
  EXPECT_TRUE(Same(state->records[0].blockA.ambient,
                   Vector4{kLightAmbientRed, kLightAmbientGreen, kLightAmbientBlue, C0}));
  ThreadRenderStateB(state, &source);
  EXPECT_TRUE(Same(state->records[0].blockA.ambient, source.ambient));
  // The copy goes to one block of one record: block B beside it and block A of the other record
  // keep their defaults.
  EXPECT_FALSE(Same(state->records[0].blockB.ambient, source.ambient));
  EXPECT_FALSE(Same(state->records[1].blockA.ambient, source.ambient));
}

TEST_F(SceneBlocksTest, SyncCopiesRecordZeroButKeepsTheWorkersWordG) {
  RenderViewState* state = CreateRenderViewState(2);
  ASSERT_NE(state, nullptr);
  // Record 0 is the source of the sync. Its fields are changed from their defaults so that a field
  // the copy missed would show in the worker's record.
  ThreadViewRecord& master = state->records[0];
  master.counter = 4;
  master.floatA = 8.0f;
  master.wordA = 2;
  master.wordC = 6;
  master.pair = ThreadViewPair{1, 2};
  master.vectorD = Vector4{1, 1, 1, 1};
  master.secondPair = ThreadViewPair{3, 4};
  master.wordG = 100;
  master.blockA.ambient = Vector4{7, 7, 7, 7};
  master.blockB.rim = Vector4{6, 6, 6, 6};
  // Different from the master's 100, so the last check can tell a kept word from a copied one.
  state->records[1].wordG = 55;
  // The target record is given by the argument, not by the calling thread, so no worker is needed
  // here.
  SyncThreadViewRecord(state, 1);
  const ThreadViewRecord& worker = state->records[1];
  EXPECT_EQ(worker.counter, 4u);
  EXPECT_EQ(worker.floatA, 8.0f);
  EXPECT_EQ(worker.wordA, 2u);
  EXPECT_EQ(worker.wordC, 6u);
  EXPECT_EQ(worker.pair.second, 2u);
  EXPECT_TRUE(Same(worker.vectorD, master.vectorD));
  EXPECT_EQ(worker.secondPair.first, 3u);
  EXPECT_TRUE(Same(worker.blockA.ambient, master.blockA.ambient));
  EXPECT_TRUE(Same(worker.blockB.rim, master.blockB.rim));
  EXPECT_EQ(worker.wordG, 55u);
  // Past the count nothing happens.
  SyncThreadViewRecord(state, 2);
}

// --- Scene effect settings.

class SceneEffectSettingsTest : public ::testing::Test {
 protected:
  // The settings block itself lies in storage_, not in these heaps.
  SceneEffectSettingsTest() : heaps_(size_t(1) << 20) {}
  // gRenderer may point at this fixture's own renderer_, so it has to be put back before the
  // fixture is destroyed.
  void TearDown() override { gRenderer.store(previous_); }

  // A renderer that only carries a display size.
  void DisplaySize(uint32_t width, uint32_t height) {
    // Can be called again within a test: the global points at the same object, and the next init
    // or reset reads the new size.
    renderer_.targetWidth = width;
    renderer_.targetHeight = height;
    gRenderer.store(&renderer_);
  }

  // A block whose every byte is 0xAB, as an allocation might give it.
  SceneEffectSettings* Scribbled() {
    // A nonzero fill, so a default of 0 counts only if the init wrote it. It also wipes what an
    // earlier init in the same test left.
    std::memset(storage_, 0xAB, sizeof storage_);
    return reinterpret_cast<SceneEffectSettings*>(storage_);
  }

  // Raw bytes with the type's alignment, so that no constructor runs and the init meets exactly
  // the fill.
  alignas(SceneEffectSettings) uint8_t storage_[sizeof(SceneEffectSettings)];
  Renderer renderer_{};
  // Taken when the fixture is built, before DisplaySize can replace the global.
  Renderer* previous_ = gRenderer.load();

 private:
  engine_test::ArenaHeaps heaps_;
};

TEST_F(SceneEffectSettingsTest, DefaultsOfTheBlock) {
  DisplaySize(1280, 720);
  SceneEffectSettings* s = InitSceneEffectSettings(Scribbled());
  // The init works in place and returns the pointer it was given.
  ASSERT_EQ(s, reinterpret_cast<SceneEffectSettings*>(storage_));
  EXPECT_EQ(s->stageEnable, 1);
  EXPECT_EQ(s->integerA, 1);
  EXPECT_EQ(s->integerB, 0);
  EXPECT_EQ(s->scalarsA[0], kSceneEffectStrength);
  EXPECT_EQ(s->scalarsA[1], kSceneEffectBlend);
  // The layout is a head value followed by zero, midpoint and range twice, then a closing zero.
  // Each group must start with the same eight values.
  const float group[8] = {kSceneEffectGroupHead,  C1, kSceneEffectGroupMidpoint,
                          kSceneEffectGroupRange, C1, kSceneEffectGroupMidpoint,
                          kSceneEffectGroupRange, C1};
  for (const auto& g : s->groups)
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g[i], group[i]);
  EXPECT_EQ(s->scalarsB[2], kSceneEffectToneC);
  EXPECT_EQ(s->scalarsD[0], C1);
  EXPECT_EQ(s->scalarsD[1], C0);
  // Of the eleven switches only field 40 and the centred group's sub-step are on.
  EXPECT_EQ(s->switchA, 1);
  EXPECT_EQ(s->centred.subStep, kCentredEffectExtraStep);
  for (int32_t word : {s->switchB, s->switchC, s->centred.enable, s->switchD, s->switchE, s->switchF,
                       s->offsetEnable, s->compositeEnable, s->switchG})
    EXPECT_EQ(word, 0);
  EXPECT_EQ(s->scalarsE[0], kSpacedSetTintFaint);  // K9
  EXPECT_EQ(s->scalarsE[2], kSceneEffectFalloff);
  EXPECT_EQ(s->scalarsF[0], kSceneEffectBlendA);
  EXPECT_EQ(s->scalarG, C0);
  for (float f : s->scalarsH) EXPECT_EQ(f, C1);
  EXPECT_EQ(s->offsetPixels, C0);
  for (const HandleRef& h : s->compositeTextures) {
    EXPECT_EQ(h.handle, 0u);
    EXPECT_EQ(h.object, nullptr);
  }
  EXPECT_EQ(s->compositeConstant[0], kSpacedSetTintFull);  // K13
  EXPECT_EQ(s->compositeConstant[1], kSpacedSetTintLow);   // K14
  EXPECT_EQ(s->compositeConstant[2], kSpacedSetTintLow);
  EXPECT_EQ(s->compositeConstant[3], kSceneEffectGroupHead);
  for (uint32_t w : s->wordsI) EXPECT_EQ(w, 0u);
  for (uint32_t w : s->wordsK) EXPECT_EQ(w, 0u);
  EXPECT_EQ(s->wordO, 0u);
  // The centred group.
  EXPECT_EQ(s->centred.firstValue, C1);
  // Half of 1280 by 720.
  EXPECT_EQ(s->centred.centreX, 640.0f);
  EXPECT_EQ(s->centred.centreY, 360.0f);
  EXPECT_EQ(s->centred.secondValue, C0);
  EXPECT_EQ(s->centred.red, 255);
  EXPECT_EQ(s->centred.green, 255);
  EXPECT_EQ(s->centred.blue, 255);
}

TEST_F(SceneEffectSettingsTest, WordsNotSetKeepWhatTheAllocationHeld) {
  DisplaySize(1280, 720);
  SceneEffectSettings* s = InitSceneEffectSettings(Scribbled());
  // Four bytes of the 0xAB fill read as one word. These words have no default, so a caller must
  // write them before reading them.
  constexpr uint32_t kScribble = 0xABABABABu;
  for (uint32_t w : {s->wordC, s->wordsE[0], s->wordsE[1], s->wordsG[0], s->wordsG[1], s->wordH, s->wordJ,
                     s->wordL, s->wordN, s->wordsP[0], s->wordsP[1], s->wordsP[2]})
    EXPECT_EQ(w, kScribble);
}

TEST_F(SceneEffectSettingsTest, TheCentreIsHalfTheDisplaySizeTruncatedTowardZero) {
  struct Case {
    uint32_t width, height;
    float x, y;
  };
  // Odd sizes lose the half: 1281 / 2 gives 640. The negative row tells signed division from a
  // shift: -3 / 2 is -1 and -1281 / 2 is -640, where rounding down would give -2 and -641.
  const Case cases[] = {
      {1280, 720, 640.0f, 360.0f},
      {1281, 721, 640.0f, 360.0f},
      {uint32_t(-3), uint32_t(-1281), -1.0f, -640.0f},  // signed words, halved toward zero
  };
  for (const Case& c : cases) {
    DisplaySize(c.width, c.height);
    SceneEffectSettings* s = InitSceneEffectSettings(Scribbled());
    EXPECT_EQ(s->centred.centreX, c.x) << c.width;
    EXPECT_EQ(s->centred.centreY, c.y) << c.height;
  }
}

TEST_F(SceneEffectSettingsTest, ResetMovesOnlyTheCentredGroupAndAgreesWithTheConstructor) {
  DisplaySize(1280, 720);
  SceneEffectSettings* s = InitSceneEffectSettings(Scribbled());
  // A copy and not a reference, because the next lines change the group in place.
  const CentredEffectGroup constructed = s->centred;
  s->centred.enable = 1;
  s->centred.red = 3;
  s->centred.subStep = 0;
  // Set away from its default of 1 to mark the edge of what the reset may touch.
  s->switchA = 0;
  ResetCentredEffect(s);
  // Compares the whole group at once, so a field added to it must be given the same value by the
  // init and by the reset.
  EXPECT_EQ(std::memcmp(&s->centred, &constructed, sizeof constructed), 0);
  EXPECT_EQ(s->switchA, 0);  // outside the group: left
  DisplaySize(640, 480);
  // The reset reads the display size anew rather than keeping the one from the init, so the centre
  // moves from 640, 360 to 320, 240.
  ResetCentredEffect(s);
  EXPECT_EQ(s->centred.centreX, 320.0f);
  EXPECT_EQ(s->centred.centreY, 240.0f);
  EXPECT_EQ(s->centred.secondValue, constructed.secondValue);
  // Without a renderer the centre is 0.
  gRenderer.store(nullptr);
  // The reset has to test for a missing renderer before it reads the size.
  ResetCentredEffect(s);
  EXPECT_EQ(s->centred.centreX, 0.0f);
}

}  // namespace
