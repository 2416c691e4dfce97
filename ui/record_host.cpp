/*
 * Holds the global record host and passes queries and steps to the interface and member object
 * installed in it. RecordHostActivate sets the id word that goes out with each query. One group of
 * functions works on the global host, the other on a host passed in, and both accept a missing
 * host or interface.
 */
#include "ui/record_host.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"

RecordHost* gRecordHost = nullptr;

RecordHost::RecordHost(uint32_t heapIndex) : heapIndex(heapIndex) {}

RecordHost::~RecordHost() = default;

void CreateRecordHost(uint32_t heapIndex) {
  if (gRecordHost != nullptr) return;
  // The scope must stay open while the singleton is created, since it selects the heap the
  // allocation comes from; leaving the function restores the caller's heap.
  ScopedThreadHeap heap(heapIndex);
  CreateHeapSingleton(gRecordHost, [heapIndex](void* memory) { return new (memory) RecordHost(heapIndex); });
}

void DestroyRecordHost() { DestroyHeapSingleton(gRecordHost, &DeleteHeapObject<RecordHost>); }

uint32_t SetPercentSlot(RecordHost* host, uint32_t slot, uint32_t value) {
  // Both bounds are unsigned, so a negative number converted by the caller is refused too; 100
  // itself is accepted.
  if (host == nullptr || slot >= 4 || value > 100) return 0;
  host->percentSlots[slot] = value;
  return 1;
}
uint32_t RecordHostQuery(uint32_t code) {
  if (gRecordHost == nullptr || gRecordHost->queryInterface == nullptr) return 0xFFFF;
  return gRecordHost->queryInterface->Query(gRecordHost->idWord, code);
}

uint32_t RecordHostQueryB(uint32_t code) {
  if (gRecordHost == nullptr || gRecordHost->queryInterface == nullptr) return 0xFFFF;
  return gRecordHost->queryInterface->QueryB(gRecordHost->idWord, code);
}

uint32_t RecordHostActivate(uint32_t a, uint32_t b) {
  if (gRecordHost == nullptr) return 0;
  gRecordHost->firstValue = a;
  gRecordHost->idWord = b;
  gRecordHost->active = 1;
  gRecordHost->followingWord = 0;
  return 1;
}

uint32_t RecordHostDeactivate() {
  if (gRecordHost == nullptr) return 0;
  // Only the state word changes. The id word stays, so later queries still go out with the last
  // activated id.
  gRecordHost->active = 0;
  return 1;
}

namespace {

uint32_t Step(void (RecordHostMember::*step)()) {
  if (gRecordHost == nullptr) return 0;
  // A host without a member skips the step but still answers 1, so the result reports the host and
  // not the step.
  if (gRecordHost->member != nullptr) (gRecordHost->member->*step)();
  return 1;
}

}  // namespace

uint32_t RecordHostStepA() { return Step(&RecordHostMember::StepA); }
uint32_t RecordHostStepB() { return Step(&RecordHostMember::StepB); }
uint32_t RecordHostStepC() { return Step(&RecordHostMember::StepC); }

void RecordHostInterfaceSlot5(uint32_t a, uint32_t b) {
  if (gRecordHost == nullptr || gRecordHost->queryInterface == nullptr) return;
  gRecordHost->queryInterface->ForwardedQuery(gRecordHost->idWord, a, b);
}

void FacadeActionCheck(RecordHost* host, uint32_t value) {
  if (host == nullptr) return;
  RecordHostInterface* service = host->queryInterface;
  // The first query goes out whatever the state, and its answer is dropped. With active 2 and
  // value 7, the interface sees code 7, then 0xFFFF, and active ends at 0.
  if (service != nullptr) service->Query(host->idWord, value);
  if (host->active == 2) {
    host->followingWord = 0;
    if (service != nullptr) service->Query(host->idWord, 0xFFFF);
  }
  host->active = 0;
}

uint32_t CallVirtualSlot2At12(RecordHost* host, uint32_t id) {
  if (host == nullptr || host->queryInterface == nullptr) return 0xFFFF;
  // Only the low 16 bits are kept, unlike in RecordHostQuery: an answer of 0x12345 becomes 0x2345.
  return host->queryInterface->Query(host->idWord, id) & 0xFFFFu;
}

uint32_t CallVirtualSlot3At12(RecordHost* host, uint32_t handle) {
  // A missing interface gives 0 here, while RecordHostQueryB gives 0xFFFF for the same operation,
  // so the two are not interchangeable.
  if (host == nullptr || host->queryInterface == nullptr) return 0;
  return host->queryInterface->QueryB(host->idWord, handle);
}

void CallVirtualSlot5At12(RecordHost* host, uint32_t handle, uint32_t flag) {
  if (host == nullptr || host->queryInterface == nullptr) return;
  host->queryInterface->ForwardedQuery(host->idWord, handle, flag);
}
