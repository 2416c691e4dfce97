/*
 * Guards calls to the sound system's ports, so callers need no null checks of their own.
 * Operations with a result fall back to a neutral value when they cannot be forwarded; the others
 * do nothing.
 */
#include "match/tasks/record_facade.h"

#include "match/sound/record_host.h"

RecordFacadePorts gRecordFacadePorts;

uint32_t FacadeHostPresent() { return gRecordHost != nullptr ? 1 : 0; }

uint32_t GetPercentSlot(uint32_t index) {
  // Index 3 is the last one forwarded; 4 answers 0 without reaching the port.
  if (gRecordHost == nullptr || index > 3 || gRecordFacadePorts.getPercentSlot == nullptr) return 0;
  return gRecordFacadePorts.getPercentSlot(index);
}

// The index is not range checked here, unlike in GetPercentSlot, so the port receives it as given.
void SetPercentSlotB(uint32_t index, uint32_t value) {
  if (gRecordHost != nullptr && gRecordFacadePorts.setPercentSlotB != nullptr)
    gRecordFacadePorts.setPercentSlotB(index, value);
}

uint16_t HostPlayCue(uint32_t effectId) {
  if (gRecordHost == nullptr || gRecordFacadePorts.startEffect == nullptr) return kNoFacadeEffect;
  return gRecordFacadePorts.startEffect(effectId);
}

uint32_t HostIsCueActive() {
  if (gRecordHost == nullptr || gRecordFacadePorts.canStopEffect == nullptr) return 0;
  return gRecordFacadePorts.canStopEffect();
}

void HostStopCue(uint16_t handle) {
  if (gRecordHost != nullptr && gRecordFacadePorts.stopEffect != nullptr)
    gRecordFacadePorts.stopEffect(handle);
}

void SetEngagementMark(uint32_t value) {
  if (gRecordHost != nullptr && gRecordFacadePorts.markEngagement != nullptr)
    gRecordFacadePorts.markEngagement(value);
}

void AddFacadeAward(uint32_t amount) {
  if (gRecordHost != nullptr && gRecordFacadePorts.addAward != nullptr) gRecordFacadePorts.addAward(amount);
}

void FacadeActionCheck() {
  if (gRecordHost != nullptr && gRecordFacadePorts.actionCheck != nullptr) gRecordFacadePorts.actionCheck();
}

// Only the port is tested here; gRecordHost plays no part in the answer.
uint32_t QueryPairedHandlerHost(uint32_t value) {
  if (gRecordFacadePorts.pairedHandlerHost == nullptr) return 0;
  return gRecordFacadePorts.pairedHandlerHost(value);
}
