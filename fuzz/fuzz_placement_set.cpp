// Actor placement data loaded into a placement set, then every record run
// over three actors of the table (roles that use the lists and the lead).
// The set and the actors are made and deleted per input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "fuzz/fuzz_heaps.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/navigation/placement_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  const std::vector<uint8_t> blob(data, data + size);
  auto* set = new PlacementSet{};
  ConstructPlacementSet(set);
  if (LoadPlacementRecords(set, ByteView(blob))) {
    auto* a = new Actor;
    auto* b = new Actor;
    auto* c = new Actor;
    a->roleCode = 0;
    b->roleCode = 2;
    c->roleCode = 1;
    ClearActorTable();
    SetActorTableEntry(0, a);
    SetActorTableEntry(1, b);
    SetActorTableEntry(2, c);
    for (int32_t r = -1; r <= set->recordCount && r < 8; ++r) ApplyPlacementRecord(set, r);
    ClearActorTable();
    delete a;
    delete b;
    delete c;
  }
  FreeHeldBlock(set);
  delete set;
  return 0;
}
