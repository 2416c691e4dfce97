// A CMIF script pack (key 1 the node table) walked from every node for a
// few passes, with the sample element tables bound so that wait and
// sequence nodes build their groups: successors, counts and cycles come
// from the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "fuzz/fuzz_heaps.h"
#include "match/cmif/cmif_action_set.h"
#include "match/cmif/cmif_pad.h"
#include "match/cmif/cmif_script.h"
#include "match/cmif/cmif_service.h"
#include "match/cmif/cmif_situation.h"
#include "tools/fixtures/cmif_writer.h"

namespace {

// Everything a script slot needs around it, built once and reused for every input, while the slot
// itself is made and freed per input. The members point at one another: cells at the two views,
// the views into the byte vectors. So an Owner must stay at one address and its vectors must not
// be resized.
struct Owner {
  CmifSituation* situation;
  CmifProfile* profile;
  CmifDataCells cells;
  CmifTableView gates, breaks;
  std::vector<uint8_t> gateBytes, breakBytes;
};

Owner* MakeOwner() {
  engine_test::CreateBootEventDispatcher();
  auto* o = new Owner;
  const fixtures::CmifSampleSet sample = fixtures::BuildCmifSampleSet(1);
  o->gateBytes = fixtures::WriteCmifElementTable(sample.dataSpec.gates, 800);
  o->breakBytes = fixtures::WriteCmifElementTable(sample.dataSpec.breaks, 256);
  o->gates = {o->gateBytes.data(), uint32_t(o->gateBytes.size())};
  o->breaks = {o->breakBytes.data(), uint32_t(o->breakBytes.size())};
  o->cells.cellA = &o->gates;
  o->cells.cellB = &o->breaks;
  o->situation = NewHeapObject<CmifSituation>(nullptr, 0u);
  o->profile = NewHeapObject<CmifProfile>();
  // Profile and situation refer to each other, so both must exist before either link is set.
  o->profile->situation = o->situation;
  o->profile->dataCells = &o->cells;
  o->situation->profile = o->profile;
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  static Owner* owner = MakeOwner();
  std::vector<uint8_t> bytes(data, data + size);
  auto* slot = ConstructCmifScriptSlot(AllocHeapBlock(sizeof(CmifScriptSlot), kAllocObject), owner->profile);
  BindScriptSlot(slot, bytes.data(), uint32_t(bytes.size()));
  // The pack is bound once; each start node from 0 to 7 only resets the slot before its command is
  // applied.
  for (uint32_t start = 0; start < 8; ++start) {
    ResetScriptSlot(slot);
    ApplyScriptCommand(slot, start);
    for (int pass = 0; pass < 12; ++pass) {
      // Twelve passes give triggers 0 to 4 twice, then 0 and 1.
      SetScriptSlotTrigger(slot, pass % 5);
      StepScriptSlot(slot);
      // The driver works on the shared profile, which is not rebuilt between start nodes or
      // inputs.
      UpdateCmifPadDriver(owner->profile);
    }
  }
  // The slot was constructed in a raw heap block, so its parts are destroyed first and the block
  // is then freed with the kind it was allocated with.
  DestroyCmifScriptSlotParts(slot);
  HeapFree(slot, kAllocObject);
  return 0;
}
