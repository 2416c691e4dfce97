/*
 * Adapts the match's file naming, locator texts and actor results to three hooks of the record
 * store, which are set and cleared together. The locator and the actor are looked up at each call,
 * so one created after the install is still found.
 */
#include "match/record_store_match_ports.h"

#include "engine/records/record_store_ports.h"
#include "engine/text/record_locator.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/match_records.h"

namespace {

void MatchVariantFileName(char* out, uint32_t outSize, uint32_t code) {
  BuildIdFileName(nullptr, out, outSize, code);
}

const char* LocatorText(uint32_t id) { return gRecordLocator ? gRecordLocator->TextById(id) : nullptr; }

// False means the slot has no actor; resultByte is then left unwritten.
bool ActorTableResult(int32_t slot, uint8_t* resultByte) {
  const Actor* actor = GetActorTableEntry(slot);
  if (!actor) return false;
  *resultByte = actor->resultByte;
  return true;
}

}  // namespace

void InstallRecordStoreMatchPorts() {
  SetVariantFileNameHook(&MatchVariantFileName);
  SetRecordLocatorTextHook(&LocatorText);
  SetActorResultHook(&ActorTableResult);
}

void RemoveRecordStoreMatchPorts() {
  SetVariantFileNameHook(nullptr);
  SetRecordLocatorTextHook(nullptr);
  SetActorResultHook(nullptr);
}
