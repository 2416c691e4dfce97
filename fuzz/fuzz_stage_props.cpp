// The stage props' track data: a bank of frame streams as the stage data
// object of a stage-prop animator ('OBJM', animation 1 on a model of four
// nodes) and as the collection of a keyframed channel task ('CMOL', group 1),
// each run for 40 updates at 60 and at 25 Hz.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/math/matrix.h"
#include "fuzz/fuzz_heaps.h"
#include "match/fighter/keyed_tables.h"
#include "match/stage/model_instance.h"
#include "match/stage/stage_anim_data.h"
#include "match/stage/stage_collections.h"
#include "match/stage/task_cmol.h"
#include "match/tasks/task_objm.h"
#include "render/display_timing.h"

namespace {

// Drives two stage tasks from one motion bank parsed from the input, over a fixed four-node model.
// The bank sits in slot 0 of a table that is installed as the global stage data and also handed to
// the channel task as its collection. Each frame rate gets a new model and new tasks, so no
// animation state carries over. The globals are saved before the runs and put back after them.
class FuzzModel final : public ModelInstance {
 public:
  FuzzModel() {
    for (Matrix4& m : local) MatrixIdentity(&m);
    for (Matrix4& m : derived) MatrixIdentity(&m);
    MatrixIdentity(&world);
  }
  int32_t FindNodeByKey(uint32_t key) override {
    // A node's index is its position among the first four table keys; other keys give -1.
    for (int32_t i = 0; i < 4; ++i)
      if (kObjectNodeKeyTable[i].key == key) return i;
    return -1;
  }
  int32_t NodeCount() override { return 4; }
  // Node j rests at (j, 0, 0), so node 2 is at (2, 0, 0, 1); an index outside 0..3 leaves both
  // outputs untouched.
  bool NodeRestRecord(int32_t j, Vector4* p, Vector4* a) override {
    if (j < 0 || j >= 4) return false;
    *p = {float(j), 0.0f, 0.0f, 1.0f};
    *a = {0.0f, 0.0f, 0.0f, 0.0f};
    return true;
  }
  // The derived matrices follow changes to local or world only once this has run.
  void UpdateNodeMatrices() override {
    for (int i = 0; i < 4; ++i) SdkMatrixMultiply(&derived[i], local[i], world);
  }
  Matrix4* WorldMatrix() override { return &world; }
  Matrix4* LocalMatrices() override { return local; }
  const Matrix4* NodeMatricesB() override { return derived; }
  const Matrix4* NodeMatricesA() override { return local; }
  Matrix4 local[4];
  Matrix4 derived[4];
  Matrix4 world;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  SetThreadHeap(LastHeapIndex());
  if (size > (1u << 18)) return 0;
  const std::vector<uint8_t> bytes(data, data + size);
  MotionBank* bank = new MotionBank;
  // A refused bank ends the run before any global is changed.
  if (!FillSkmySbmyRecord(bank, bytes)) {
    delete bank;
    return 0;
  }
  MotionTable* table = new MotionTable;
  table->banks[0] = bank;
  const MotionTable* savedStage = gStageDataHolder;
  gStageDataHolder = table;
  const uint32_t savedRate = gDisplayTiming.frameRate;
  for (uint32_t rate : {60u, 25u}) {
    gDisplayTiming.frameRate = rate;
    FuzzModel* model = new FuzzModel;
    TaskOBJM* objm = NewHeapObject<TaskOBJM>(1, 0u, 0u, static_cast<ModelInstance*>(model));
    TaskCMOL* cmol = NewHeapObject<TaskCMOL>();
    if (cmol != nullptr) {
      cmol->collection = table;
      for (uint32_t k = 0; k < uint32_t(kCmolChannelCount); ++k)
        ResetCmolChannel(cmol, k, 1, 0, kCmolBindCodes[k], 0);
    }
    for (int u = 0; u < 40; ++u) {
      if (objm != nullptr) UpdateTaskOBJM(objm);
      if (cmol != nullptr) CmolFrameRun(cmol);
    }
    // Both tasks go before the model, which the first was given by pointer and which is deleted
    // separately here.
    if (cmol != nullptr) DeleteTaskCMOL(cmol, 1);
    if (objm != nullptr) DeleteTaskOBJM(objm, 1);
    delete model;
  }
  // The process goes on to further inputs, so the globals must not keep pointing at the table
  // deleted next.
  gDisplayTiming.frameRate = savedRate;
  gStageDataHolder = savedStage;
  delete table;
  delete bank;
  return 0;
}
