#include "match/flow/front_end_services.h"

#include <atomic>

#include "engine/text/text_table.h"
#include "match/ring/front_end_link.h"

namespace {

std::atomic<uint32_t> gStageLookups{0};

}  // namespace

uint32_t IsManagerListNonEmpty() { return gTextTable != nullptr && gTextTable->registry != nullptr ? 1 : 0; }

uint32_t IsLinkStateReady(const FrontEndLink* link) {
  return link != nullptr && link->linkState >= 3 ? 1 : 0;
}

void StageLookupsAndFlow() { ++gStageLookups; }

uint32_t StageLookupsAndFlowCount() { return gStageLookups.load(); }

namespace {

std::atomic<uint32_t> gRebuildCalls[4]{};

}  // namespace

void StageLookupC3ddRingRope(int32_t) { ++gRebuildCalls[0]; }
void StageLookupAllParts(int32_t) { ++gRebuildCalls[1]; }
void SlotManagerCallAA(void*, int32_t, int32_t) { ++gRebuildCalls[2]; }
void SlotManagerCallAC(void*, int32_t) { ++gRebuildCalls[3]; }

uint32_t FrontEndRebuildCallCount(int32_t kind) {
  return kind >= 0 && kind < 4 ? gRebuildCalls[kind].load() : 0;
}
