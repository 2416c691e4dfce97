/*
 * Answers two readiness tests as 0 or 1 and counts stage look-up calls in an atomic, so that calls
 * from several threads are not lost.
 */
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
