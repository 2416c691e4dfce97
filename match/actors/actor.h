// The actor: one character of the ring scene, one of the two fighters (actor
// table entries 0 and 1) or one of up to seven further figures. An actor is
// a character (match/fighter/character.h), which is a motion object
// (match/fighter/motion_object.h); the fields of those bases keep their
// names. Every gameplay task of an actor keeps a pointer to it and finds the
// actor's other tasks through the task lists it anchors (`taskRoot`,
// `auxTaskList`, `taskListC`, `taskListD`, `taskListE`, `motionTaskList`)
// with FindTaskByTag.
//
// The fields, by where they live:
//   motion object: the request times, `sideFlag`, `motionControl`, `kindId`,
//     `skeletonModel`, `motionMode`, `partner`, `syncTask`, the two bone
//     pointer tables, the action and previous action, `requestFlag`,
//     `position`, `positionSource`, `bodyScale`, the check and flag bytes
//     (`heightMode`, `syncRequest`, `postureFlags`, `copeGate`, ...),
//     `controlRecord` (`controlEnabled`, `requestWord`, `gateA`, `gateB`,
//     `wordA`, `wordB`, `activeMirror`, `requestOverride`, ...) and
//     `controlRecordB`;
//   character: `active()` and `directed()` (the enabled words of its frame
//     and job handlers), `taskRoot`, `slotIndex`, the task lists,
//     `frameBlock`, `pairBlock`, the opponent, the pair floats,
//     `borrowedParts`, `taskLinks`, `ownedTask`, `roleCode` and the root
//     values;
//   actor (below): the slot and table indices, the set-up words and the
//     words of the synchronisation step, the contact and event tasks.
#pragma once

#include <cstdint>

#include "engine/foundation/table_a.h"
#include "engine/math/math_types.h"
#include "match/actors/display_record.h"
#include "match/contacts/task_ligx.h"
#include "match/fighter/character.h"

class ActorDrawSet;
struct ControllerObject;
struct MemberListener;
class ViewCamera;
struct ModelTransformFields;
struct FigureResource;
class TasklMoG;
struct HitRecord;

// The motion state whose vector the 'CCAL' task copies into the actor every
// frame.
struct ActorMotionState {
  Vector4 stateVector{0.0f, 0.0f, 0.0f, 1.0f};
};

// The fighter's level record: the level word that picks its level-table row.
struct ActorLevelRecord {
  int32_t levelWord;
};

// The object whose current-record word names the actor's entry of the
// record table (0 = none).
struct FighterRecordHolder {
  int32_t currentRecord = 0;
};

inline constexpr uint32_t kLimbCount = 4;
// Scratch blocks of the motion tasks; a reset keeps byte 237 of the second.
inline constexpr uint32_t kActorScratchBlockBBytes = 64;
inline constexpr uint32_t kActorScratchBlockCBytes = 256;
inline constexpr uint32_t kActorKeepByte = 237;
inline constexpr uint32_t kActorParamRecordWords = 64;

// The record of the motion an actor plays: its first field is the action id
// it belongs to.
struct ActorMotionRecord {
  uint16_t actionId = 0;
  uint16_t count = 0;
  uint32_t words[3] = {};
};

// The action windows the motion blender opens and closes at the frames the
// motion parameter table names (SetGuardWindow / StoreWordAtC). The window
// flags are also the shape set's element flags: a flag bit turns on the
// attack spheres whose part mask shares it (0x204 the one arm's, 0x408 the
// other's, 0x10 and 0x20 the legs'), so a move's spheres hit only between
// its flag frame and its clear frame.
struct ActorStateRecord {
  uint32_t guardWindow = 0;
  uint32_t windowFlags = 0;
};
// The actor's profile block: its byte scales the root height during actions
// 2050 and 2051 when above 10.
struct ActorProfileBlock {
  uint8_t profileByte = 0;
};

class Actor : public Character {
 public:
  // The fighter class: the character (with params, or the defaults without
  // them), then the fighter set-up (SetupFighterParts).
  explicit Actor(const ParamRecord* params = nullptr);
  ~Actor() override;

  // Non-zero lets the attachment step of the bone-pair aiming run. What the
  // fighter class answers is not described: 0 (no attachment) here.
  virtual int32_t AttachEnabled();
  // Non-zero keeps the actor's controller from vibrating. What the fighter
  // class answers is not described: 0 (no veto) here.
  virtual int32_t IsVibrationMuted();
  // The drawing query: the draw mode the sub-model drawing hands on (0 draws
  // whole models). What the fighter class answers is not described: 0 here.
  virtual int32_t DrawParameter();
  // `IsComputerActor`: the automatic-control query; non-zero while the
  // computer controls the actor. Answers `computerControlled`.
  virtual int32_t IsComputerActor();
  // The actor's operation 9: the per-frame step before its lists run
  // (ActorFrameRun; not for role 4). Nothing here.
  virtual void PreFrameUpdate();
  // The actor's operation 12: hands the root slot's slot byte to an actor
  // that already has its 'CMIF' task (SetupActorTasks). Kept in
  // `slotByteWord` here.
  virtual void TakeSlotByte(uint32_t slotByte);
  // Told of every action request: the 'KidB' task reacts once to the new
  // action (ArmActorReaction).
  void OnActionRequested() override;
  // The actor's frame and job runs (match/actors/actor_runs.h):
  // ActorFrameRun and ActorDrawRun.
  void CharacterFrame() override;
  void RunCharacterJob() override;

  // A style code from the slot definition: the low three bits of the set-up
  // entry's bits byte, also the controller (pad) index of the actor.
  uint32_t slotStyle = 0;
  int32_t tableIndex = -1;      // index in ActorTable (0..8); row and column of the 9x9 pair tables
  float referenceFloat = 0.0f;  // compared with a tuning constant by the synchronisation step
  int32_t linkedValueA = 0;     // copied every synchronisation step from the interpreter context
  int32_t linkedValueB = 0;
  int32_t reactionSlot = -1;  // table indices used by the event operations
  int32_t focusSlot = -1;
  int32_t contactPartnerIndex = -1;  // the partner's tableIndex, written by a contact decision
  uint32_t copeMode = 0;             // 1 lets the 'COPE' task run its per-frame work
  uint8_t eventValue = 0;            // a value and its set flag written by the event operations
  uint8_t eventValueSet = 0;
  int32_t limbLockRequest[kLimbCount] = {};  // lock request per limb
  int32_t previousLinkedA = 0;               // the values of linkedValueA/B before the last step
  int32_t previousLinkedB = 0;
  uint32_t attachmentSource = 0;  // 0 keeps the attachment step waiting

  // Written by the builders and the slot set-up.
  TasklMoG* tasklMoG = nullptr;  // the actor's 'lMoG' task
  // The set-up entry's two placement vectors, swapped (the entry's
  // `placementB`, then its `placementA`).
  Vector4 PlacementB{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 PlacementA{0.0f, 0.0f, 0.0f, 1.0f};
  float accumulatedFloat = 0.0f;          // added to by a script command, clamped from below
  uint32_t heapCategory = 0;              // the heap of the actor's allocations
  ActorDrawSet* stateObject = nullptr;    // the draw set the actor was handed to (`DrawSet`)
  uint8_t resultByte = 0;                 // the actor's match result, read into the result block
  uint8_t conditionTwoByte = 0;           // non-zero lets a reaction record of condition 2 stay
  int32_t actionMatchWord = 0;            // compared with the fighter's action by a reaction condition
  ActorMotionRecord motionRecord;         // the motion record of the current action
  ActorMotionRecord partnerMotionRecord;  // a copy of the partner's, taken when a paired action starts
  uint8_t partnerCproBytes[16] = {};      // the partner's 'CPRO' pair bytes, halves exchanged
  float resyncFloat = 0.0f;               // zeroed when the match scene re-synchronises
  uint32_t statusFlags = 0;  // summary bits that other code tests with one mask (RefreshActorStatusBits)
  uint32_t companionStatusFlags = 0;

  // The motion blender's words: the action windows, the dominant channel's
  // play position and its copy (FloatFromFieldA) and the profile block
  // (none by default).
  ActorStateRecord stateRecord;
  float motionFrame = 0.0f;
  float motionFrameCopy = 0.0f;
  // The input windows of the current action that the 'COPE' handlers test
  // (frame numbers, 0 = none), the repeat count of action 2080 with its aux
  // word, and the two request words whose pair hands the actor to its
  // navigation (TestActorFlagPair).
  uint16_t followUpFrame = 0;
  uint16_t navFrame = 0;
  uint16_t comboWindowStart = 0;
  uint16_t comboWindowEnd = 0;
  // The current action's cancel window [start, end) in which the pad may cut
  // an attack short into navigation (frame numbers, 0 = none).
  uint16_t cancelWindowStart = 0;
  uint16_t cancelWindowEnd = 0;
  // `countWordA`..`countWordC` and `repeatCount`: four consecutive words the
  // round break clears when it hands the fighter back.
  int32_t countWordA = 0;
  int32_t countWordB = 0;
  int32_t countWordC = 0;
  int32_t repeatCount = 0;
  int32_t repeatAux = 0;
  // Set to 1 by the round break's hand-back.
  uint32_t breakEndedWord = 0;
  // The stance words the navigation states write; both 3 earn the opponent
  // an award.
  int32_t stanceWordA = 0;
  int32_t stanceWordB = 0;
  // The navigation's words beside the hold and walk/run words (which are
  // `frameBlock.wordC` / `wordD`): the stick's direction sector 0..8 and the
  // last update's with its change mark, the locomotion rate, the stance a
  // matched run leaves, the two move flags, the distance walked in the X-Z
  // plane, and the hold state's press window (mode, kind, frames left).
  int32_t directionSector = 0;
  int32_t lastDirSector = 0;
  int32_t directionChanged = 0;
  float moveRate = 0.0f;
  int32_t moveStanceWord = 0;
  int32_t moveFlagA = 0;
  int32_t moveFlagB = 0;
  float walkDistance = 0.0f;
  int32_t holdPressMode = 0;
  int32_t holdPressKind = 0;
  int32_t holdPressFrames = 0;
  // The placement's marks: the quadrant and the dominant axis of the spot
  // it put the actor on, and 1 once a role placed the actor.
  uint8_t quadrantIndex = 0;
  uint8_t sideIndex = 0;
  uint8_t rolePlacedFlag = 0;
  // The actor pool's word the scene unload clears.
  uint32_t actorPoolWord = 0;
  int32_t flagRequestA = 0;
  int32_t flagRequestB = 0;
  // Hit bookkeeping of RegisterHit: the slot of the last attacker (two
  // copies), the hits taken and the hits dealt (wraps at 256).
  int32_t lastHitSlotA = -1;
  int32_t lastHitSlotB = -1;
  int32_t hitCount = 0;
  uint8_t hitsDealt = 0;
  // The actor's own damage record that RegisterSlotDamage applies (none: no
  // damage) and the actor-table slot credited with it (-1 none).
  const HitRecord* damageData = nullptr;
  int32_t sourceSlot = -1;
  // The fight start clears it for each fighter before giving it its 'DmyP'
  // task; the round break's scale of the fighter.
  float breakFactor = 0.0f;
  const ActorProfileBlock* profileBlock = nullptr;
  // The figure the screen sets' profile creation stores for the player
  // (its height; nothing in the game writes it, so it reads 0).
  float profileFloat = 0.0f;
  // Two state words of the actor that the limb solver and its height
  // requests test (a posture state and a contact state).
  int32_t stateWordB = 0;
  int32_t stateWordC = 0;
  // The actor the camera's selection rules take as this actor's target.
  Actor* targetActor = nullptr;

  // Read by the in-game flow (its actor list, pause and fighter panels).
  int32_t controllerWord = 0;                   // the controller index a player plays the actor with
  uint32_t sideWord = 0;                        // lowest bit: the panel side when the role code is 2
  FighterRecordHolder* recordHolder = nullptr;  // its current record (0 = none)
  int32_t rootSlotIndex = -1;                   // entry of the game root's slot table
  int32_t playerWord = 0;                       // the player the actor belongs to
  uint32_t computerControlled = 0;              // what IsComputerActor answers

  // Written by the 'S4AT' script commands.
  uint32_t ownerWord = 0;  // the owner word, set from a script byte

  // The motion state that InitActorMotionState and ResetActorMotionState
  // (match/fighter/actor_motion_state.h) put into its starting values,
  // beside the fields of the bases they also reset.
  uint32_t holdWordA = 0;
  uint32_t lockWord = 0;
  uint8_t activeByte = 0;
  float floatA = 0.0f;
  float floatB = 0.0f;
  uint32_t wordA = 0, wordB = 0, wordC = 0, wordD = 0, wordE = 0, wordF = 0, wordG = 0;
  int32_t slotA = -1, slotB = -1, slotC = -1, slotD = -1, slotE = -1;
  uint32_t listWordA = 0, listWordB = 0, listWordC = 0;
  uint32_t tailBlock[4] = {};
  uint32_t drawOrderWord = 0;  // 1 while the fight sequence has drawn the fighter this frame
  float poseFloatA = 0.0f;
  float poseFloatB = 0.0f;
  float poseFloatC = 0.0f;
  Vector4 restPoseVector{0.0f, 0.0f, 0.0f, 1.0f};  // poseVector1-7 are the motion object's seven vectors
  int32_t linkSlotA = -1;
  int32_t linkSlotB = -1;
  uint8_t scratchBlockB[kActorScratchBlockBBytes] = {};
  uint8_t scratchBlockC[kActorScratchBlockCBytes] = {};  // byte kActorKeepByte survives a reset

  // The computer control ('CMIF', match/cmif/): the words its pass reads
  // through the frame's snapshot (its `cmifControl` is the character's
  // `active()` word). The pass writes only `opponentSlot`,
  // `opponent`, `eventSource` and `eventFlag`, and those only after it ended.
  uint32_t controlLock = 0;    // non-zero: the computer control leaves the actor alone
  int32_t cmifSide = -1;       // the fighter content (0 or 1) its decider binds to
  int32_t assignedIndex = -1;  // the default opponent's table index
  uint32_t retargetLock = 0;   // non-zero keeps the current opponent when a target is chosen
  // The status record (the slot record): its first word (the status word)
  // and fifth word (the presence word) must both be set for the actor to
  // take part; the saved copy is put back at each round's reset.
  ActorStatusRecord statusRecord;
  ActorStatusRecord savedStatusRecord;
  uint32_t evaluationEnable = 0;     // must be 1
  uint32_t side = 0;                 // actors of the same side are never targets of each other
  float actionFrame = 0.0f;          // the frame of the current action
  float facingAngle = 0.0f;          // radians
  Matrix4* bodyTransform = nullptr;  // the body frame (`worldFrame`); identity without one
  // The actor's world matrix, which `bodyTransform` points at: the 'MoUp'
  // task writes it every frame from the motion root (the rotation of the
  // placement angles, the position as its last row).
  Matrix4 worldFrame{};
  uint8_t stateBytes[4] = {};  // state bytes 1..4, as the computer control reads them
  uint32_t busyWord = 0;
  uint8_t busyByteA = 0;
  uint8_t busyByteB = 0;
  int32_t eventSource = -1;  // an event the game signals on the actor: its source index
  uint32_t eventFlag = 0;    // and its flag (0 none)
  int32_t counterWord = 0;
  uint32_t setupWord = 0;      // copied into the computer control's situation at its reset
  uint32_t setupCopyWord = 0;  // copied into the 'CMIF' task when it is made
  uint32_t statusCountA = 0;   // the two tallies of the condition thresholds
  uint32_t statusCountB = 0;
  uint32_t slotStates[4] = {};

  // The fighter's condition ('CHP ', match/condition/): the words the
  // condition sets up and writes, and those it reads from the fighter's
  // state and its hit data.
  int32_t conditionWordA = -1;  // -1 / -1 / 0 after InitTaskCHP
  int32_t conditionWordB = -1;
  int32_t conditionWordC = 0;
  int32_t gradeWordA = 0;  // part-grade words (3: the part is broken)
  int32_t gradeWordB = 0;
  int32_t gradeWordC = 0;                         // 3 and 2 scale the level factor; 4 spares the total
  uint32_t exhaustedWord = 0;                     // 1 while the condition's gauge is empty
  uint8_t gradeWorsened = 0;                      // set when a hit worsened a part's grade
  uint8_t holdByte = 0;                           // non-zero stops the regeneration
  uint8_t chanceGate = 0;                         // non-zero lets the whole-condition reaction be drawn
  uint32_t guardWord = 0;                         // non-zero grades an amount as 2
  int32_t tableRowWord = 0;                       // the fighter's row of the fatigue and pause tables
  const ActorLevelRecord* levelRecord = nullptr;  // the fighter's level (none: level factor 1)
  float reachValue = 0.0f;                        // the measured value that the reach bands classify
  // The reach bands, in memory C, B, A; bounds inclusive.
  uint16_t bandCMin = 0, bandCMax = 0, bandBMin = 0, bandBMax = 0, bandAMin = 0, bandAMax = 0;
  uint32_t inBandA = 0;                  // set when the reach value fell in band A
  const HitRecord* hitRecord = nullptr;  // the fighter's current hit data (none: no damage)
  uint32_t tallyResult = 0;              // written when the condition threshold is reached
  // The motion-state snapshot of the 'CCAL' task, taken while both
  // readiness words are set.
  ActorMotionState* motionState = nullptr;
  Vector4 snapshotVector{0.0f, 0.0f, 0.0f, 1.0f};
  uint32_t readyWordA = 0;
  uint32_t readyWordB = 0;
  uint32_t stateFlagWord = 0;  // rebuilt from the predicates after each snapshot
  // What the shape set's update reads: the probe spheres in use (by the
  // part-mask words), four size values in hundredths, the target shrink
  // state, the two side states (3 switches a side off), the target switches
  // and the tag bits.
  // The match camera's view of the fighter: its two ground joints (their
  // mid-point is where it stands), its top joint and the tracked point.
  const Matrix4* groundJointA = nullptr;
  const Matrix4* groundJointB = nullptr;
  const Matrix4* topJoint = nullptr;
  Vector4 trackedPoint{0.0f, 0.0f, 0.0f, 1.0f};
  uint8_t hiddenByte = 0;  // non-zero: the camera and the play area's x range leave the actor out
  int16_t sizeValues[4] = {};
  uint32_t shrinkStateWord = 0;
  uint32_t shrinkCountdown = 0;
  float shrinkFactor = 0.0f;
  uint32_t shrinkPatternIndex = 0;
  uint32_t sideStateWordA = 0;
  uint32_t sideStateWordB = 0;
  uint32_t targetOffWord = 0;
  uint32_t targetKeepWord = 0;
  uint8_t tagRefreshByte = 0;
  uint8_t tagBitByte = 0;
  // Read by the arena's bout code (fight events, settlement).
  int32_t thirdStateWord = 0;   // the state word after the second
  int32_t actionPhaseWord = 0;  // non-zero while the current action's active phase runs
  int32_t creditWord = 0;       // on a hitting actor: non-zero when its hit is credited
  uint16_t creditKind = 0;      // on a hitting actor: the kind of the credited hit
  int32_t navWord = 0;
  int32_t characterCode = 0;  // its hundreds give the player record index
  float compareFloat = 0.0f;  // compared with the opponent's at settlement
  uint32_t markerActive = 0;  // 1 while a 'DmyP' task marks the actor
  uint32_t overrideWord = 0;  // non-zero: the next motion decision posts the override request
  struct ParameterEntry {
    float numerator;
    float denominator;
    int32_t growthRecordId;
  };
  struct CountersBlock {
    float ratioNumerator;
    float ratioDenominator;
    ParameterEntry parameters[6];
  };
  // The actor keeps its own counters block, zeroed: the bout end clears its
  // ratio and the settlement's growth reads its parameter entries (a zero
  // entry takes the default ratio and the first growth record).
  CountersBlock counters{};
  CountersBlock* countersBlock = &counters;
  // The three tuning floats a parameter code sets (ApplyActorParamCode,
  // match/actor_presets.h) and what it chooses them by: the link mode (1
  // takes the tuning value from the opponent), the value table's index and
  // the presets'. A preset sets all three; code 10 clears the preset pair.
  int32_t linkMode = 0;
  uint8_t valueIndex = 0;
  uint8_t presetIndex = 0;
  float tuningValue = 0.0f;
  float tuningPresetFirst = 0.0f;
  float tuningPresetSecond = 0.0f;

  // The bout placement (match/arena/bout/actor_walkers.h): the set-up
  // entry it reads, its switches and the parameter records they live in.
  struct ActorParamRecord {
    // 32-bit fields; switchA..F are fields 1, 3, 5, 23, 37 and 49.
    uint32_t fields[kActorParamRecordWords];
  };
  // The actor's entry of the game root's slot table is the character's
  // `rootSlot`, which the slot assignment sets.
  uint32_t sideKindFlag = 0;  // 1 when the slot entry's kind byte is 0
  // Participation mode (3, 4, 6, 7 are tested); above the plain one the
  // actor is passive.
  static constexpr int32_t kPlainMode = 0;
  int32_t mode = kPlainMode;
  uint8_t passiveFlag = 0;  // 1: not preferred as an opponent
  uint8_t passiveFlagB = 0;
  uint8_t presetFlag = 0;  // 0: `presetFloat` takes its default at placement
  float presetFloat = 0.0f;
  float resetFloat = 0.0f;
  uint32_t activeFlag = 0;  // 1: taking part in the coming bout
  uint32_t placementWord = 0;
  uint32_t directorWord = 0;  // handed to the 'DRTR' task
  ActorParamRecord currentParams = {};
  ActorParamRecord baseParams = {};

  // Written by the game state's director (match/state): its flags, whether
  // the actor is shown and the light rig of the swap.
  uint32_t BuildFlagB = 0;
  uint32_t ShowState = 0;
  Vector4 LightDirection[4] = {};
  Vector4 LightColour[4] = {};
  Vector4 ExtraColour[2] = {};
  Vector4 ReferenceDirection[4] = {};

  // Read by the view update job (match/view_update_job.h): non-zero while
  // the actor is visible, so its position counts for the actors' spread.
  // The motion code writes it.
  uint8_t visibilityByte = 0;

  // Read by the sound system's actor sounds and event cues (match/sound/):
  // the third hold word (the first two are the hold and walk/run words,
  // `frameBlock.wordC` / `wordD`, read with TestActorWordA / TestActorWordB),
  // the crowd word, the posture word and the reaction byte, the sound
  // parameters (their loop-keep word), the four sound keys of the
  // actor-kind cues (kinds 0, 10, 20, 30), the record id the event cues
  // evaluate and the cue bonus flag. `statusRecord.bodyPresent` is the
  // presence word the sounds test.
  uint32_t holdWordC = 0;
  uint32_t crowdWord = 0;
  int32_t postureWord = 0;
  uint8_t reactionByte = 0;
  struct SoundParams {
    uint32_t loopKeepWord = 0;
  };
  const SoundParams* soundParams = nullptr;
  uint16_t soundKeys[4] = {};
  int32_t ActorRecordId = 0;
  uint32_t ActorCueBonusFlag = 0;
  // The fighter effect record it selects (0 or 1; other values none): the
  // player index, which the set-up and the slot assignment give as the
  // table index, so the other figures select none.
  int32_t effectSelector = 0;

  // Read by the in-game screens: the status code of the fighter's profile
  // (its data record; the fighter choice screen shows a message for codes
  // 1 to 9) and the two selector words the pause menu tests with the guard
  // actions.
  int32_t statusCodeWord = 0;
  int32_t selectorWordA = 0;
  int32_t selectorWordB = 0;
  // The gauge words: the engagement's gauge outputs ('DWMG', written every
  // frame of its gauge and part-fill modes), read by the gauge screen,
  // which writes `gaugeLevelBusy` and ends a fill's highlight by clearing
  // `gaugeHighlightMode` and `gaugeLevelTrigger`. The screen shows the
  // gauges of the fighter whose engagement role (below) is 1, the
  // engagement's initiator.
  int32_t gaugeHighlightMode = 0;    // the blend flag: 1 while a part-fill blend runs (highlight mode)
  uint32_t gaugeHighlightIndex = 0;  // the selected part: the gauge 0..3 highlighted (0 in gauge mode)
  int32_t gaugeLevel = 0;            // the gauge level 1..4; 0 none
  int32_t gaugeLevelTrigger = 0;     // the level-changed flag: 1 starts the level's layout
  int32_t gaugeLevelBusy = 0;
  int32_t gaugeLevelCap = 0;  // the gauge-full flag: 1 in a frame the gauge hit its limit
  float gauges[4] = {};       // the display values: part value x the display scale, part 0 first

  // The pad commands: the 'CCBO' task acts while it is 1 (the round end
  // clears it).
  uint32_t boutControlWord = 1;
  // The embedded record's word 68: set to 1 when the 'YNav' management
  // finds no 'COPE' list.
  uint32_t copeMissingWord = 0;
  // The bout outcome: the skip byte (non-zero: not watched), the result
  // slot byte (the winner slot written with the result kind `resultByte`),
  // the tally word (compared with the statics' tally limit) and the
  // round-end word (cleared at the round's end). The condition words 1..3
  // are the level words of slots 0..2 (`gradeWordC`, `gradeWordA`,
  // `gradeWordB`; match/tasks/task_pdst.h): 3 is the finishing level.
  uint8_t boutSkipByte = 0;
  uint8_t resultSlotByte = 0;
  uint32_t tallyWord = 0;
  uint32_t roundEndWord = 0;
  uint16_t boutRecordWords[2] = {};  // cleared with the round-end word by the scene reset
  // The scene start: the embedded record's start word (1 from the reset to
  // the fight, `StoreWordAtD`) and the sequence word (1 once faded in).
  uint32_t startWordD = 0;
  uint32_t sequenceWord = 0;

  // The collision pass ('RCTL', match/collision/): the correction records
  // it resets every frame and sums into (the body correction is what the
  // frame's bodies and stage moved the actor by; x and z of the stage push
  // the strongest push another actor's elements gave it), the contact
  // bytes it clears and ages (2 and 3 are bit histories), and the words
  // that exempt the actor from its phases.
  uint64_t serialNumber = 0;                       // the owner id the arena's collision objects carry
  ModelTransformFields* attachedObject = nullptr;  // the placed model, moved with the correction
  Vector4 bodyCorrection{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 stagePush{0.0f, 0.0f, 0.0f, 1.0f};
  uint8_t surfaceRecord[16] = {};
  Actor* contactActor = nullptr;
  uint8_t contactBytes[8] = {};
  uint8_t gridByte = 0;  // the zone byte of the zone and band tests (0 and 10 special)
  uint8_t speedCheckByte = 0;
  uint8_t axisLockSide = 0;
  uint32_t collisionEnable = 1;
  uint32_t pushFree = 0;
  uint32_t pairExempt = 0;  // 1: no body-pair test
  uint32_t stageExempt = 0;
  uint32_t secondFloor = 0;
  uint32_t noVerticalCorrection = 0;
  uint32_t floorClampOff[2] = {};
  uint32_t specialSurface = 0;
  uint32_t sideLock = 0;
  uint32_t axisLock = 0;
  uint32_t zoneHoldWord = 0;
  // The collision bodies' contact resolution: the actors that pushed this
  // one past the first and the second push limit in the current frame
  // (cleared by the body's pose update), the byte whose bit 0 drops x (else
  // z) of a halved push, and the state words it tests (their meaning
  // belongs to the code that writes them).
  Actor* firstLimitPusher = nullptr;
  Actor* secondLimitPusher = nullptr;
  uint8_t halvedPushAxisByte = 0;
  uint32_t pushBlockWordA = 0;     // non-zero: no push reaches the actor
  uint32_t halvedPushWord = 0;     // non-zero: pushes are halved on one axis
  uint32_t heldPushBlockWord = 0;  // non-zero: no push from an actor holding a grip
  uint32_t contactPinWord = 0;     // non-zero: no push, and no pin or 0x4 rule
  uint32_t gripWord = 0;           // with word B: the actor holds a grip
  uint32_t syncDragOff = 0;        // non-zero: the linked actors are not dragged
  uint32_t pushBlockWordB = 0;     // non-zero: no push reaches the actor
  // Limb state words: 3 switches that limb's collision spheres off (entry
  // 0 the head sphere, 1 spheres 10-12, 2 spheres 6-8).
  int32_t limbCollisionState[3] = {};
  const float* motionVector = nullptr;  // the motion's ground speed: x at 0, z at 2
  float motionRate = 0.0f;              // the rate of the current motion record
  // The 'CHAR' task's ring-contact byte: 1 once an element was pushed back
  // into the ring square.
  uint8_t ringContactByte = 0;

  // The look tasks ('LFAC', 'LOOK'): the placement matrices (row vectors,
  // translation in the last row), the reference yaw the look-at turns
  // from, the wanted facing and its two gate words (a facing drive stops
  // all facing work; a facing mode follows the wanted facing instead of a
  // request), the engagement words and the height references.
  const Matrix4* firstPlacement = nullptr;
  const Matrix4* secondPlacement = nullptr;
  float referenceYaw = 0.0f;
  float wantedFacing = 0.0f;
  uint32_t facingDriveWord = 0;
  uint32_t facingModeWord = 0;
  // `unscaledStep`: non-zero while scene code runs every actor at the plain
  // frame step (the navigator then ignores the 'CHP ' task's step scale).
  uint32_t unscaledStep = 0;
  uint32_t engagedBlocker = 0;
  uint32_t secondEngagedWord = 0;
  const float* heightReference = nullptr;  // its second float is the height
  float horizontalReference = 1.0f;
  // Five event bytes the 'CHPA' task reads on the opponent (they choose the
  // rule key of a contact) and clears on both.
  uint8_t eventBytes[5] = {};

  // The small tasks' frame step and variant choice: the embedded settings
  // record (two render settings and a word), the held and live words, the
  // counter pairs of actions 2080 and 2130..2139, the hit word, the action
  // record of the current action key (116 bytes, as stored) and the side
  // byte the guard variants follow (0..3).
  struct SettingsRecord {
    uint32_t settingA = 0;
    uint32_t settingB = 0;
    uint32_t wordA = 0;
  };
  SettingsRecord settingsRecord;
  uint32_t heldWord = 0;
  uint32_t liveWord = 0;
  uint32_t repeatCounters[2] = {};
  uint32_t topHitClassCounts[2] = {};
  uint32_t hitWord = 0;
  TableAEntry actionRecord{};
  uint8_t sideByte = 0;

  // The engagement ('DWMG'): the role (0 none, 1 initiator, 2 opponent),
  // the input-blocked, engagement and release words, the fixed words of the
  // two embedded records R1 and R2 (`StoreWordAt80`; R1's first word), the
  // input code (-1 none, else 0..7) and the three floats set on the
  // opponent. Its gauge outputs are the gauge words above; the role is the
  // gauge screen's owner word (1: this fighter's gauges are shown).
  int32_t engagementRole = 0;
  uint32_t inputBlockedWord = 0;
  uint8_t engagementByte = 0;
  uint32_t releaseWord = 0;
  uint32_t recordR1Word = 0;
  uint32_t recordR1First = 0;
  uint32_t recordR2Word = 0;
  int32_t inputCode = -1;
  float engagementFloats[3] = {};

  // The actor class's own words (construction, frame and draw runs, round
  // reset; match/actors/actor_runs.h, actor_round.h): the build's id, the
  // build-state word (stored in the thread's render word B while the actor
  // draws), the draw-suppress and draw-gate words, the boot registry index
  // of the value 10, the embedded 'LIGX' task, the five state words (the
  // view override object, the saved job groups of the actor and of its
  // 'DRTR' task, two further words; the member listener is the
  // character's `memberListener`), the activity word, the hold count (while positive nothing runs unless
  // ActorUpdateSwitch is set), the pad override countdown, the three
  // mirrors of the table index, the slot byte operation 12 received, the
  // 'SARA' float, the two round bytes, the motion word, the reaction word,
  // the cleared word, the controller object and the 16-bit 'CHP ' value
  // handed to the condition at the round reset.
  uint32_t actorId = 0;
  uint32_t buildStateWord = 0;
  uint32_t drawSuppressWord = 0;
  int32_t drawGateWord = 0;
  int32_t dataListIndex = -1;
  TaskLIGX lightTask;
  ViewCamera* viewOverride = nullptr;
  HandlerGroup savedJobGroup = 0;
  HandlerGroup savedDrtrGroup = 0;
  uint32_t activityWord = 1;
  int32_t holdCount = 0;
  int32_t padOverrideCountdown = 0;
  int32_t indexMirrors[3] = {-1, -1, -1};
  uint32_t slotByteWord = 0;
  float saraFloat = 0.0f;
  uint8_t roundByteA = 0;
  uint8_t roundByteB = 0;
  uint32_t motionWord = 0;
  int32_t reactionWord = 0;
  uint32_t clearedWord = 0;
  ControllerObject* controllerObject = nullptr;
  uint16_t chpValue = 0;
  uint32_t cmopEnableWord = 0;  // with `wordB`, lets the round reset set the 'CMOP' parameters

  // Read by the presented actor's requests (ApplyPresentedFactor): while
  // `factorEnable` is set, the 'MCTL' task's product is factorA x factorB.
  uint32_t factorEnable = 0;
  float factorA = 0.0f;
  float factorB = 0.0f;
};

// ConstructActor: the fighter class built in `memory` from the set-up
// entry (null: the defaults), then the entry's role, heap and two floats
// (the scale values `scaleA`, `scaleB`), the actor's model and cleared task
// links. The model is a drawable render node (AllocRenderNodeA) set up from
// the descriptor's figure node with a render record of scale
// kActorModelRecordScale and fourth word 1: its bones, with their rest
// pose, are the figure data's bones, and the bone tables are made from
// them. A descriptor without loaded figure data gives a model without
// bones; a heap without room gives no model. Null for null memory.
Actor* ConstructActor(void* memory, const ParamRecord* setupEntry, FigureResource* descriptor);

// Deleting destructor (the actor's `Destroy`): bit 0 of flags frees its block.
Actor* DeleteActor(Actor* actor, uint32_t flags);
// The actor whose 'CHAR' root is `root`; null for null.
Actor* ActorOf(const TaskBase* root);
inline void SetGuardWindow(ActorStateRecord* record, uint32_t value) { record->guardWindow = value; }
inline void StoreWordAtC(ActorStateRecord* record, uint32_t value) { record->windowFlags = value; }
// The actor's motion frame and its copy = value; nothing for null.
inline void FloatFromFieldA(Actor* actor, float value) {
  if (actor == nullptr) return;
  actor->motionFrame = value;
  actor->motionFrameCopy = value;
}
// The actor's `linkedRecord`: its 'lMoG' component in `taskLinks` entry 7.
inline TasklMoG* LinkedRecord(const Actor* actor) {
  return static_cast<TasklMoG*>(actor->taskLinks[kTaskLinklMoG]);
}
