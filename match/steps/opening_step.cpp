/*
 * Runs the match opening as a small phase machine. Entry clears the front end's link flag,
 * switches the arena on and resets both fighters; each update then runs the handler of the current
 * `phase`. The start handler plays the script and sets the camera offset, the wait handler watches
 * for a skip or the script's end, and the finish handler places fighter 0 and starts its motion.
 * The handlers pass on only `phase` and `soundHandle`, while the step's own end comes from the
 * link flag.
 */
#include "match/steps/opening_step.h"

#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/random.h"
#include "engine/records/gated_word.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/player_record_services.h"
#include "match/actor_system.h"
#include "match/actors/actor.h"
#include "match/actors/display_record.h"
#include "match/arena/stage/task_gstg.h"
#include "match/camera/match_camera.h"
#include "match/data/packed_record_tables.h"
#include "match/fighter/action_request.h"
#include "match/fighter/forwarders.h"
#include "match/flow_statics.h"
#include "match/ring/front_end_link.h"
#include "match/steps/break_sequence.h"
#include "match/steps/flow_step_support.h"
#include "match/steps/front_end_overlay_port.h"
#include "match/steps/match_step_data.h"

namespace {

void ClearFighterRecord(ActorStatusRecord* record) {
  StoreWordAt(record, 0);
  SetBodyPresent(record, 0);
  StoreWordAtG(record, 0);
}

// The record store can be used: the gated word of the game root and the
// store's flag are both set.
bool OpeningStoreUsable() { return AreSystemServicesUsable(GetGameRoot()) != 0 && GetRecordStoreFlag() != 0; }

// Callers only compare this with 1, so any other value selects the standard scripts.
int32_t OpeningVariantWord() { return GetGameStatics()->S32(GameStaticsLayout::kOpeningVariant); }

// `RunObjectScript` with the opening's arguments; the actor table's lead
// word is the match's packed record tables.
void RunOpeningScript(int32_t script, int32_t variant) {
  RunObjectScript(script, variant, kOpeningScriptKey, gPackedRecordTables, 0, 1, 1, 0, 1);
}

}  // namespace

// The actor is looked up after the assign and the walk, so the records cleared belong to whoever
// holds the slot by then. An empty slot skips the clearing.
void ResetFighterSlot(int32_t index, uint32_t flag) {
  SlotManagerAssignActor(uint32_t(index), flag, 0);
  SlotManagerWalkDrtrSubm(uint32_t(index), flag);
  if (Actor* fighter = ActorAt(index)) {
    ClearFighterRecord(&fighter->statusRecord);
    ClearFighterRecord(&fighter->savedStatusRecord);
  }
}

MatchOpeningStep::~MatchOpeningStep() {
  BreakRestoredWord = 1;
  SceneRateFactor = FightRateFactor;
}

void DeleteOpeningStep(MatchOpeningStep* step, uint32_t flags) { DeleteFlowState(step, flags); }

void MatchOpeningStep::Enter() { EnterOpeningStep(this); }
void MatchOpeningStep::Update() { UpdateOpeningStep(this); }

// The phase plays no part: without a holder or a link the answer is 0, and the step stays current.
int32_t MatchOpeningStep::Finished() {
  return gFrontEndLinkHolder != nullptr && gFrontEndLinkHolder->link != nullptr &&
                 gFrontEndLinkHolder->link->linkFlag != 0
             ? 1
             : 0;
}

void EnterOpeningStep(MatchOpeningStep* /*step*/) {
  // `Finished` reads this same flag, so a value left set would end the step at its first check.
  if (gFrontEndLinkHolder != nullptr && gFrontEndLinkHolder->link != nullptr)
    gFrontEndLinkHolder->link->linkFlag = 0;
  SetArenaUpdateEnabled(1, 1);
  SetArenaDrawEnabled(1, 1);
  for (int32_t i = 0; i < 2; ++i) ResetFighterSlot(i, 0);
}

// One handler runs per call; a phase it sets takes effect on the next call. kOpeningDone matches
// no case and does nothing.
void UpdateOpeningStep(MatchOpeningStep* step) {
  switch (step->phase) {
    case MatchOpeningStep::kOpeningStart:
      OpeningStart(step);
      break;
    case MatchOpeningStep::kOpeningWait:
      OpeningWait(step);
      break;
    case MatchOpeningStep::kOpeningFinish:
      OpeningFinish(step);
      break;
    default:
      break;
  }
}

void OpeningStart(MatchOpeningStep* step) {
  FrontEndOverlay().FinishOverlay();
  const int32_t script = OpeningVariantWord() == 1 ? kOpeningScriptVariant : kOpeningScript;
  RunOpeningScript(script, 0);
  const float n = 0.0f;
  const float s = 1.0f;
  // Two vectors of four floats with a last component of 1: the origin, then a point raised by
  // OpeningParamFloat, the same position fighter 0 gets in the finish.
  const float params[8] = {n, n, n, s, n, OpeningParamFloat, n, s};
  if (MatchCameraInstance != nullptr) SetStoredCameraOffset(MatchCameraInstance, params);
  step->phase = MatchOpeningStep::kOpeningWait;
}

void OpeningWait(MatchOpeningStep* step) {
  // An active overlay holds back the cue and the skip as well as the script check.
  if (FrontEndOverlay().IsOverlayActive() != 0) return;
  if (gIndexedRegistry == nullptr) return;
  const MatchCamera* player = MatchCameraInstance;
  // The negated comparison lets the cue start once `scriptTime` has reached kOpeningCallTime,
  // equality included. The handle test stops later frames from starting it again.
  if (OpeningStoreUsable() && player != nullptr && !(kOpeningCallTime > player->eventRecord.scriptTime) &&
      step->soundHandle == kNoSound)
    step->soundHandle = FacadePlayCue(kOpeningCallSound);
  const int32_t primary = int32_t(GetGameRoot()->head.words[RootHeadWord::kActiveUser]);
  if (RegistrySkipQuery(primary) != 0) {
    if (step->soundHandle != kNoSound && FacadeIsCueActive(step->soundHandle) != 0) {
      FacadeStopCue(step->soundHandle, 1);
      step->soundHandle = kNoSound;
    }
    step->phase = MatchOpeningStep::kOpeningFinish;
  }
  // The script player idles once the opening script has ended.
  if (player != nullptr && player->holdTrack != 0) step->phase = MatchOpeningStep::kOpeningFinish;
}

void OpeningFinish(MatchOpeningStep* step) {
  const int32_t records = CountActivePlayerRecords();
  ResetFighterSlot(1, 0);
  // f is 0 only when the store is usable and no player record is active. It serves as fighter 0's
  // slot flag, as the script table's column and as the switch for the random variant: with two
  // active records f is 1, so column 1 plays with a drawn variant; with none in a usable store,
  // column 0 plays with variant 0.
  const uint32_t f = OpeningStoreUsable() && records == 0 ? 0u : 1u;
  ResetFighterSlot(0, f);
  const int32_t script = kOpeningFinishScripts[OpeningVariantWord() == 1 ? 1 : 0][f];
  // The draw happens in both cases, so the random sequence does not depend
  // on the choice.
  const uint32_t drawn = NextRandom();
  const int32_t variant = f == 1 ? int32_t(drawn % kOpeningVariantCount) : 0;
  if (Actor* fighter = ActorAt(0)) {
    fighter->position = Vector4{0.0f, OpeningParamFloat, 0.0f, 1.0f};
    fighter->facingAngle = kOpeningFacingYaw;
    PostMotionRequest(fighter, uint32_t(script), variant, 0, 0.0f);
  }
  // Script and variant are the same pair as in the motion request above, which keeps fighter and
  // object script matched. This runs even when slot 0 has no actor.
  RunOpeningScript(script, variant);
  step->phase = MatchOpeningStep::kOpeningDone;
}

int32_t OpeningPastStart(const MatchOpeningStep* step) {
  return step->phase >= MatchOpeningStep::kOpeningFinish ? 1 : 0;
}

// Ignores the current phase: `OpeningFinish` ends by setting kOpeningDone, so a step still
// starting or waiting skips the rest.
void StageLookupsAndFlow(MatchOpeningStep* step) {
  FrontEndOverlay().FinishOverlay();
  SetArenaUpdateEnabled(1, 1);
  SetArenaDrawEnabled(1, 1);
  OpeningFinish(step);
}
