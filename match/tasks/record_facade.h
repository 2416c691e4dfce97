// The record host facade as the per-actor tasks and the bout control reach
// it: its second slot table and slot words (the engagement's award), its
// effects (a 16-bit handle, 0xFFFF none), its sub-object's engagement mark
// and totals, and its action reports. The record host is the sound system
// (match/sound/record_host.h); its operations are a port the boot installs, so the
// tasks' tests can stand in for it (null until then; a missing operation
// answers 0, 0xFFFF for an effect, and does nothing). Every operation also
// needs the record host itself (`gRecordHost`).
#pragma once

#include <cstdint>

inline constexpr uint16_t kNoFacadeEffect = 0xFFFF;

struct RecordFacadePorts {
  uint32_t (*getPercentSlot)(uint32_t index) = nullptr;  // 0 above index 3
  void (*setPercentSlotB)(uint32_t index, uint32_t value) = nullptr;
  uint16_t (*startEffect)(uint32_t effectId) = nullptr;  // the interface's operation 2
  uint32_t (*canStopEffect)() = nullptr;                 // its operation 3
  void (*stopEffect)(uint16_t handle) = nullptr;         // its operation 5
  void (*markEngagement)(uint32_t value) = nullptr;      // the sub-object's engagement word
  // Adds the amount to the sub-object's running total; the shown total
  // becomes the running one.
  void (*addAward)(uint32_t amount) = nullptr;
  void (*actionCheck)() = nullptr;
  uint32_t (*pairedHandlerHost)(uint32_t value) = nullptr;
};
extern RecordFacadePorts gRecordFacadePorts;

// Non-zero while the record host exists (`GetRecordHost`).
uint32_t FacadeHostPresent();
uint32_t GetPercentSlot(uint32_t index);
void SetPercentSlotB(uint32_t index, uint32_t value);
uint16_t HostPlayCue(uint32_t effectId);
uint32_t HostIsCueActive();
void HostStopCue(uint16_t handle);
void SetEngagementMark(uint32_t value);
void AddFacadeAward(uint32_t amount);
void FacadeActionCheck();
// (The hit reaction report, FacadeActionBuild, is match/fighter/action_facade.h's.)
// `PairedHandlerHost` (the facade operation; not screens/services/paired_handler_host.h's object).
uint32_t QueryPairedHandlerHost(uint32_t value);
// (The layout floats, ApplySceneParameters, are render/services/scene_param_tables.h's.)
