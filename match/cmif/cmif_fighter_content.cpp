#include "match/cmif/cmif_fighter_content.h"

#include "engine/core/log.h"
#include "match/actors/actor.h"
#include "match/cmif/cmif_content.h"
#include "match/cmif/cmif_service.h"

uint32_t RequestFighterCmifContent(Actor* actor, int32_t side, uint32_t characterId) {
  if (actor == nullptr || side < 0 || side > 1) return 0;
  actor->cmifSide = side;
  // A fighter takes part in the computer's evaluations, and its default
  // opponent is the other fighter.
  actor->evaluationEnable = 1;
  if (actor->assignedIndex < 0) actor->assignedIndex = 1 - side;
  if (actor->IsComputerActor() == 0) return 0;
  CmifService* service = GetCmifService();
  if (service == nullptr || service->contentSet == nullptr) return 0;
  CmifCharacterRecord record{characterId, uint8_t(side), 0, kCmifFighterRecordWord};
  CmifContentRequest request;
  InitCmifContentRequest(&request);
  FillCmifBehaviourRequest(&request, &record);
  const uint32_t posted = RequestCmifBehaviour(service->contentSet, &request);
  if (posted != 0) {
    EngineLog().info("CMIF content: fighter {} (character {}) takes behaviour row {}", side, characterId,
                     request.row);
  } else {
    EngineLog().warn("CMIF content: fighter {} (character {}) has no behaviour row {}", side, characterId,
                     request.row);
  }
  return posted;
}

uint32_t IsFighterCmifContentSettled(int32_t side) {
  CmifService* service = GetCmifService();
  if (service == nullptr || service->contentSet == nullptr) return 1;
  CmifContentSet* set = service->contentSet;
  CmifLockGuard guard(&set->lock);
  return IsCmifSideSettled(set, side);
}
