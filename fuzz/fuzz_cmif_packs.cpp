// A CMIF data pack in the data store; its routine (key 100) and script (key
// 200) bound to a routine and a script slot, the seeks and command lists
// walked, and the element and delay tables read as the brains read them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "fuzz/fuzz_heaps.h"
#include "match/cmif/cmif_action_set.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_pad.h"
#include "match/cmif/cmif_routine.h"
#include "match/cmif/cmif_script.h"
#include "match/cmif/cmif_service.h"
#include "match/cmif/cmif_situation.h"

// Fills a fresh data store from the input, looks up its entries and tables, then runs a routine
// over them for four passes and frees both. The situation is the one object kept between inputs;
// the store and the routine are built and released on each run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  static CmifSituation* situation = [] {
    engine_test::CreateBootEventDispatcher();
    return NewHeapObject<CmifSituation>(nullptr, 0u);
  }();
  CmifDataStore* store = NewHeapObject<CmifDataStore>(0u);
  CmifDataStoreFill(store, data, uint32_t(size));

  CmifTableView routine, script, gates, breaks;
  CmifDataEntry(store, &routine.data, &routine.size, kCmifKeyRoutine);
  CmifDataEntry(store, &script.data, &script.size, kCmifKeyScript);
  // The gate lookup passes a byte size of one header plus all gate records; the other table
  // lookups pass 0.
  gates = CmifDataTable(store, kCmifKeyGateElements,
                        kCmifTableHeader + kCmifElementRecordSize * kCmifGateRecordCount);
  breaks = CmifDataTable(store, kCmifKeyBreakElements, 0);
  CmifDelayRecord record;
  record.delayTable = CmifDataTable(store, kCmifKeyDelayTable, 0);
  record.companionTable = CmifDataTable(store, kCmifKeyCompanionTable, 0);
  CmifDelayHolder holder{&record};
  // The last call gets c * 7, so the companion table is read at 0, 7, 14, 21 and 28.
  for (int32_t c = 0; c < 5; ++c) {
    DelayTableBase(&holder, c, c & 1, c);
    DelayTableCount(&holder, c, 1, 4);
    CompanionTableRangeByte(&holder, c * 7);
  }
  uint8_t element[kCmifElementRecordSize];
  // 255 and 799 are the last indices of tables with 256 and 800 records, 256 and 800 the first
  // past them; both tables get every index.
  for (uint32_t i : {0u, 1u, 255u, 256u, 799u, 800u}) {
    CmifCopyElementRecord(element, &gates, i);
    CmifCopyElementRecord(element, &breaks, i);
  }

  auto* r = ConstructCmifRoutine(AllocHeapBlock(sizeof(CmifRoutine), kAllocObject), situation);
  BindTriggerTable(r, routine.data, routine.size);
  BindResponseTable(r, routine.data, routine.size);
  BindResponseIndex(r, routine.data, routine.size);
  BindCommandLists(r, script.data, script.size);
  // The routine is not rebuilt between passes, so a later pass starts from whatever
  // ClearRoutinePositions leaves. The inner walk ends when NextRoutineCommand returns null.
  for (int pass = 0; pass < 4; ++pass) {
    ClearRoutinePositions(r);
    RestartSeekSecondGroup(r);
    ForceEvaluateCmifRoutine(r);
    for (const uint8_t* command = SelectSituationCell(r); command != nullptr;
         command = NextRoutineCommand(r)) {
      CmifCommandWord(command);
    }
    ResumeSeekAfterBound(r);
  }
  DestroyCmifRoutineParts(r);
  HeapFree(r, kAllocObject);

  // The store goes after the routine, whose bound data was looked up in it.
  DeleteHeapObject(store, 1);
  return 0;
}
