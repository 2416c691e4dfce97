// Sample game data of the fighters' motion data: the match data pack whose
// tables the packed record tables take (pack key 0 the block table of the
// motions' keys, key 100 the bare table of their event tracks; key 201 the
// 'CMOP' tracks' key-stream bank, key_stream_sample.cpp), holding the
// camera events of the actions a bout ends with. The winner's victory
// action opens the winner screen as it starts (camera opcode 163, code 101)
// and moves it on once the victory has been shown (code 1); a knocked-out
// loser's finishing actions hide the fight's HUD as the camera takes over
// (code 2), and the victory's camera also begins a short pale colour fade
// (the stage effect command, code 2); the first fighter's solo
// introduction motion frames it and shows its info plate for a while
// (code 164). The
// fighters' own actions play
// from the same tables: the stance, the punch and the kick, and the
// round-end action, each a motion of its own length whose event track may
// hand the fighter back to navigation at its last key (FighterMotions()
// below), and the kick's second form, the click move, whose events and
// camera event act on the fighter, its partner, the ropes and the camera.
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "match/fighter/control_record.h"
#include "match/fighter/keyed_tables.h"
#include "match/joints/joint_element_data.h"
#include "match/match_scene_data.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_atts.h"
#include "match/ring/task_ring.h"
#include "match/steps/match_step_data.h"
#include "match/task_data.h"
#include "tools/fixtures/match_data_writer.h"
#include "tools/fixtures/motion_record_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

// The 'S4AT' events the click move's motion carries.
constexpr uint8_t kClickMoveOpcodes[] = {kS4atOpRestartMotion,
                                         kS4atOpRaiseControlFlag,
                                         kS4atOpClearControlBits,
                                         kS4atOpSetControlBits,
                                         kS4atOpSetGratEntry,
                                         kS4atOpClearGratEntry,
                                         kS4atOpSetPartnerSlot,
                                         kS4atOpCountRequest,
                                         kS4atOpSetValue,
                                         kS4atOpSubStateReset,
                                         kS4atOpSetSwitch,
                                         kS4atOpClearSwitch,
                                         kS4atOpSetPendingTurn,
                                         kS4atOpContact,
                                         kS4atOpEndContact,
                                         kS4atOpIkOpponentChain,
                                         kS4atOpTargetContact,
                                         kS4atOpIkTableChain,
                                         kS4atOpPostActorEvent,
                                         kS4atOpAddActorFloat,
                                         kS4atOpSetOwnerWord,
                                         kS4atOpRequestVibration,
                                         kS4atOpSetActorFlags,
                                         kS4atOpSaraStep,
                                         kS4atOpScriptCmopParam,
                                         kS4atOpScriptCmopParams,
                                         kS4atOpSubModelFollow,
                                         kS4atOpSubModelVisible,
                                         kS4atOpIkteStep,
                                         kS4atOpSpawnCobl,
                                         kS4atOpLook,
                                         kS4atOpSetMotionTime,
                                         kS4atOpSetThirdActionWord,
                                         kS4atOpClearContactTarget,
                                         kS4atOpIkTargetFromData,
                                         kS4atOpSetActionFrames,
                                         kS4atOpApplyToSelf,
                                         kS4atOpApplyToTarget,
                                         kS4atOpPassPartner,
                                         kS4atOpSetRequestState,
                                         kS4atOpRequestMotion,
                                         kS4atOpClearWordA,
                                         kS4atOpClearGate};
// The 'S4AT' events the trigger move and its parts carry, besides those of
// the click move.
constexpr uint8_t kTriggerMoveOpcodes[] = {
    kS4atOpActorPreset, kS4atOpFacadeAction, kS4atOpFacadeActionWord,   kS4atOpPostCue,      kS4atOpPostCueAt,
    kS4atOpSetTurn,     kS4atOpMoveByOffset, kS4atOpRequestActionTimed, kS4atOpRequestAction};
// The match camera's codes the click move's camera event uses.
constexpr uint8_t kCameraBlur = 22;
constexpr uint8_t kCameraRetarget = 113, kCameraRetargetTimed = 116, kCameraReturnToDefault = 128;
constexpr uint8_t kCameraRetargetPair = 129, kCameraRetargetRaised = 130, kCameraRetargetRaisedTimed = 131;
constexpr uint8_t kCameraRetargetPairRaised = 132;
// The camera's rules: the framed fighter itself, its opponent.
constexpr uint8_t kCameraRuleSelf = 0, kCameraRuleOpponent = 1;

std::array<uint8_t, 256> SampleEventLengths() {
  std::array<uint8_t, 256> lengths{};
  // One table serves every event track, the ropes' layer commands and the
  // fighters' events alike: an opcode two of them use must be as long in
  // both, or one track is read out of step.
  const auto set = [&lengths](uint8_t op, uint8_t length) {
    if (lengths[op] != 0 && lengths[op] != length)
      throw std::logic_error("sample event opcode " + std::to_string(op) + " given two lengths");
    lengths[op] = length;
  };
  set(kSampleCameraFlowOpcode, 2);    // the opcode and its code
  set(kSampleHandBackOpcode, 1);      // the opcode alone
  set(kSampleControlEntryOpcode, 2);  // the opcode and its field number
  set(kSampleCmopStreamOpcode, 6);    // the opcode, the track, the stream, the delay
  set(kSampleCmopModeOpcode, 2);      // the opcode and the mode
  set(kSampleStageEffectOpcode, 3);   // the opcode, the code, the duration
  set(kSamplePlateOpcode, 2);         // the opcode and its code
  // The ropes' layer commands: the code and its operands.
  set(kAttsCodeStartMotionByte, 2);
  set(kAttsCodeStartMotion, 3);
  set(kAttsCodeSetTime, 2);
  set(kAttsCodeSetTimeScaled, 3);
  set(kAttsCodeFadeOutToEnd, 1);
  // The click move's events, as long as the fighters' event records are.
  for (uint8_t op : kClickMoveOpcodes) set(op, kS4atRecordLengths[op]);
  set(kS4atOpActionWithAlternate, kS4atRecordLengths[kS4atOpActionWithAlternate]);
  for (uint8_t op : kTriggerMoveOpcodes) set(op, kS4atRecordLengths[op]);
  // Its camera event's codes: the blur (frames, effect frames), the
  // retargets (rule, and a duration or a second rule) and the return to the
  // default (duration).
  for (uint8_t op : {kCameraRetarget, kCameraRetargetRaised, kCameraReturnToDefault}) set(op, 2);
  for (uint8_t op : {kCameraBlur, kCameraRetargetTimed, kCameraRetargetPair, kCameraRetargetRaisedTimed,
                     kCameraRetargetPairRaised})
    set(op, 3);
  return lengths;
}

// ---------------------------------------------------------------------------
// The fighters' motions and their event lists. One row a motion: its action,
// its length in keys (a key every two frames) and its events, each a time in
// keys and the event bytes. A move ends by handing the fighter back to
// navigation at its last key (the 'S4AT' event kSampleHandBackOpcode), which
// takes it back to its stance (or to its round-end action once the bell has
// asked for it). Further events of a move (its attack, its sounds) go into
// its own list.
struct FighterMotionEvent {
  uint32_t time;
  std::vector<uint8_t> events;
};
// What a motion's key streams do with the figure (FighterKeys below).
enum class Pose : uint8_t {
  kStand,     // the hips stand still
  kOwn,       // the punch, the victory, the falls: chosen by the action
  kKick,      // the right leg out and back
  kJolt,      // a struck fighter's hips jolt away from the blow and back
  kGuarded,   // a guarding fighter's gloves up, its hips driven back and back again
  kGuard,     // the navigator's guards: both gloves up (plain) or forward (close)
  kGrab,      // both arms out and back
  kThrowing,  // the pair's throw, the grabber's part
  kThrown,    // the pair's throw, the thrown fighter's part
  kHold,      // down on the mat and held there
  kHeld,      // held on the mat
  kGetUp,     // up from the mat
};
struct FighterMotion {
  uint16_t action;
  uint16_t keys;
  std::vector<FighterMotionEvent> events;
  uint8_t bank = 0;
  Pose pose = Pose::kOwn;
  uint8_t variant = 0;
  // A jolt's direction in the fighter's own frame (x, z; forward is -z)
  // and its reach.
  float joltX = 0.0f, joltZ = 0.0f, jolt = 0.0f;
  // The events the motion runs as it starts, in the frame it is asked for.
  std::vector<uint8_t> startEvents = {};
};

const std::vector<FighterMotionEvent> kStanceEvents = {};
const std::vector<FighterMotionEvent> kPunchEvents = {
    {kSamplePunchKeys, {kSampleHandBackOpcode}},
};
const std::vector<FighterMotionEvent> kKickEvents = {
    {kSampleKickKeys, {kSampleHandBackOpcode}},
};
const std::vector<FighterMotionEvent> kCommandEvents = {
    {kSampleCommandKeys, {kSampleHandBackOpcode}},
};
// The drop to the mat: the fighter down in sub-state 0, in either case of
// the condition words (the alternate bytes are the same).
const std::vector<FighterMotionEvent> kGroundEvents = {
    {kSampleGroundKey,
     {kS4atOpActionWithAlternate, uint8_t(kSampleGroundAction & 0xFF), uint8_t(kSampleGroundAction >> 8), 0,
      uint8_t(kSampleGroundAction & 0xFF), uint8_t(kSampleGroundAction >> 8), 0}},
    {kSampleCommandKeys, {kSampleHandBackOpcode}},
};
const std::vector<FighterMotionEvent> kRoundEndEvents = {
    {kSampleRoundEndKeys, {kSampleHandBackOpcode}},
};

const std::vector<FighterMotionEvent> kNoEvents = {};

// A motion that hands the fighter back at its last key.
std::vector<FighterMotionEvent> HandBackAt(uint16_t keys) { return {{keys, {kSampleHandBackOpcode}}}; }

// The hold on the mat: the held sub-state as it starts (an engagement's
// hold looks at it in the next frame), held for as long as the motion
// lies; the get-up in the plain sub-state, the fighter handed back as it
// has got up.
const std::vector<uint8_t> kHoldStartEvents = {kS4atOpSubStateReset, kSampleHeldSubState};
const std::vector<uint8_t> kGetUpStartEvents = {kS4atOpSubStateReset, 0};
static_assert(kSampleHoldRiseBank == task_data::kDwmgStageMotions[3], "the fourth stage gets the fighter up");
static_assert(kSampleHoldLyingBanks[0] == task_data::kDwmgStageMotions[0] &&
                  kSampleHoldLyingBanks[2] == task_data::kDwmgStageMotions[2],
              "the first three stages hold");

uint8_t Low(int32_t v) { return uint8_t(uint32_t(v) & 0xFF); }
uint8_t High(int32_t v) { return uint8_t((uint32_t(v) >> 8) & 0xFF); }

// A contact record (opcodes 67, 74 and 229): the slot (counted from 1), the
// spot, the offset (tenths, x y z), the blend frames less one and the
// target's id (255 on opcode 74: an 'IKTE' chain value instead).
std::vector<uint8_t> ContactRecord(uint8_t opcode, uint8_t slot, uint8_t spot, int16_t x, int16_t y,
                                   int16_t z, uint8_t frames, uint8_t target) {
  return {opcode, slot, spot, Low(x), High(x), Low(y), High(y), Low(z), High(z), frames, target};
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> records) {
  std::vector<uint8_t> out;
  for (const std::vector<uint8_t>& r : records) out.insert(out.end(), r.begin(), r.end());
  return out;
}

// The fighter's partner and opponent: the other fighter's slot.
constexpr uint8_t kOtherFighterSlot = 1;

// The click move's events. Key 2: the fighter's own words and flags (the
// control word, a limb lock, the event value, the request count, the
// accumulated float, the owner word, the flag bytes, the 'SARA' step, a pad
// pulse, the third action word, a posted event, the motion control's
// request state, the task's event word and its gate). Key 3: the partner
// is the other fighter, and the fighter looks at it (its 'LFAC' task); the
// contacts on it (a channel on the partner's
// spot, one on a chosen target, an 'IKTE' chain value, the second slot's
// target cleared), the solver's opponent and table chains and a target from
// the pose data. Key 4: the control bits and a rope hold. Key 5: the 'CMOP'
// tracks again, the sub-models, the solver's step, a colour task, then the
// action frames and the motion time of key 8. Key 10: the contact ends, the
// limb is free, the rope let go. Key 12: the look stops and the partner is
// set again; the event goes to the fighter and to its partner, and the
// partner is not passed on, which ends the key's walk. Key 14: a turn,
// taken as the sub-state is reset (to its own); key 16: the motion
// restarts in the next sub-state. The last key asks for the follow-through
// (the kick in sub-state kSampleClickFollowSubState).
std::vector<FighterMotionEvent> ClickMoveEvents() {
  const int32_t streams[3] = {kCmopFaceStream, kCmopHandStreamsA[0], kCmopHandStreamsB[0]};
  return {
      {2, Join({{kS4atOpRaiseControlFlag},
                {kS4atOpSetSwitch, kSampleClickLimb},
                {kS4atOpSetValue, kSampleClickEventValue},
                {kS4atOpCountRequest},
                {kS4atOpAddActorFloat, 4},
                {kS4atOpSetOwnerWord, 1},
                {kS4atOpSetActorFlags},
                {kS4atOpSaraStep},
                {kS4atOpRequestVibration, kSampleClickVibration},
                {kS4atOpSetThirdActionWord, 0},
                {kS4atOpPostActorEvent, 1, 0, 2},
                {kS4atOpSetRequestState, kRequestStateDirect, 0},
                {kS4atOpClearWordA},
                {kS4atOpClearGate}})},
      {3, Join({{kS4atOpSetPartnerSlot, kOtherFighterSlot},
                {kS4atOpLook, 0, kOtherFighterSlot, 1},
                ContactRecord(kS4atOpContact, 1, 1, 0, -100, 0, 4, 0),
                ContactRecord(kS4atOpTargetContact, 2, 1, 0, -100, 0, 4, 0),
                ContactRecord(kS4atOpTargetContact, 1, 0, 0, 0, 0, 3, 255),
                ContactRecord(kS4atOpClearContactTarget, 2, 0, 0, 0, 0, 0, 0),
                {kS4atOpIkOpponentChain, 1, 2, 3},
                {kS4atOpIkTableChain, 1, 2},
                {kS4atOpIkTargetFromData, 4}})},
      {4, Join({{kS4atOpSetControlBits, 0x05},
                {kS4atOpSetGratEntry, kSampleClickRopeLevel, kSampleClickRopePoint}})},
      {5, Join({{kS4atOpScriptCmopParam, 0, Low(streams[0]), High(streams[0])},
                {kS4atOpScriptCmopParams, Low(streams[0]), High(streams[0]), Low(streams[1]),
                 High(streams[1]), Low(streams[2]), High(streams[2]), 0},
                {kS4atOpSubModelFollow, 0, 0, 0},
                {kS4atOpSubModelVisible, 0, 0, 1},
                {kS4atOpIkteStep, 0, 0},
                {kS4atOpSpawnCobl, 0, 8, 8, 255, 255, 200, 100},
                {kS4atOpSetActionFrames, kSampleClickJumpKey, 0},
                {kS4atOpSetMotionTime, kSampleClickJumpKey}})},
      {10, Join({{kS4atOpEndContact, 1, 3},
                 {kS4atOpClearSwitch, kSampleClickLimb},
                 {kS4atOpClearGratEntry, kSampleClickRopePoint},
                 {kS4atOpClearControlBits}})},
      {12, Join({{kS4atOpLook, 0, 0, 0},
                 {kS4atOpSetPartnerSlot, kOtherFighterSlot},
                 {kS4atOpApplyToSelf},
                 {kS4atOpApplyToTarget},
                 {kS4atOpPassPartner, 0}})},
      {14, Join({{kS4atOpSetPendingTurn, Low(kSampleClickMoveTurn), High(kSampleClickMoveTurn)},
                 {kS4atOpSubStateReset, kSampleClickMoveSubState}})},
      {16, {kS4atOpRestartMotion}},
      {kSampleClickMoveKeys,
       {kS4atOpRequestMotion, Low(kSampleClickMoveAction), High(kSampleClickMoveAction),
        kSampleClickFollowSubState}},
  };
}
// The follow-through asks for the last part, which hands the fighter back
// at its last key.
const std::vector<FighterMotionEvent> kClickFollowEvents = {
    {2,
     {kS4atOpRequestMotion, Low(kSampleClickMoveAction), High(kSampleClickMoveAction),
      kSampleClickLastSubState}}};
const std::vector<FighterMotionEvent> kClickLastEvents = {{kSampleClickPartKeys, {kSampleHandBackOpcode}}};

// The trigger move's events. Key 2: the fighter's preset, the facade's
// action and action word, the effect at the fighter and at an offset in
// front of it. Key 4: a turn; key 6: a step towards the fighter's front (its
// heading kept); key 8: the turn back. The last key asks for the second
// part.
std::vector<FighterMotionEvent> TriggerMoveEvents() {
  const int16_t ahead = kSampleTriggerStep;
  return {
      {2,
       Join({{kS4atOpActorPreset, kSampleTriggerPreset},
             {kS4atOpFacadeAction, kSampleTriggerMoveSubState},
             {kS4atOpFacadeActionWord, Low(kSampleKickAction), High(kSampleKickAction)},
             {kS4atOpPostCue, kSampleTriggerEffectBank, kSampleTriggerEffectItem, kSampleTriggerEffectSlot},
             {kS4atOpPostCueAt, kSampleTriggerEffectBank, kSampleTriggerEffectItem, kSampleTriggerEffectSlot,
              0, 0, 0, 0, Low(ahead), High(ahead)}})},
      {4, {kS4atOpSetTurn, Low(kSampleTriggerTurn), High(kSampleTriggerTurn)}},
      {6, {kS4atOpMoveByOffset, 0, 0, 0, 0, Low(ahead), High(ahead), 0, 0}},
      {8, {kS4atOpSetTurn, Low(-kSampleTriggerTurn), High(-kSampleTriggerTurn)}},
      {kSampleTriggerMoveKeys,
       {kS4atOpRequestMotion, Low(kSampleKickAction), High(kSampleKickAction),
        uint8_t(kSampleTriggerMoveSubState + 1)}},
  };
}
// The second part asks for the step back over a few frames, the step back
// for the settle, which hands the fighter back.
const std::vector<FighterMotionEvent> kTriggerPartEvents = {
    {kSampleTriggerPartKeys,
     {kS4atOpRequestActionTimed, kSampleTriggerStepAction, kSampleTriggerStepFrames}}};
const std::vector<FighterMotionEvent> kTriggerStepEvents = {
    {kSampleTriggerPartKeys, {kS4atOpRequestAction, kSampleTriggerSettleAction}}};
const std::vector<FighterMotionEvent> kTriggerSettleEvents = {
    {kSampleTriggerPartKeys, {kSampleHandBackOpcode}}};

// The side a reaction id turns away from: the hit resolution's sides by
// the id's last digit (front 0, 3, 4, 7; first side 1, 5, 8; second side 2,
// 6, 9), the guard reactions by their side code, the part reactions as the
// front, the hit from behind forward.
void JoltOf(uint16_t action, float* x, float* z) {
  *x = 0.0f;
  *z = 1.0f;  // back, away from a blow in front
  int32_t side = 0;
  if (action == 2160) {
    *z = -1.0f;
    return;
  }
  if (action >= 2150 && action <= 2153) {
    side = action - 2150;
  } else if (action < 2150) {
    const int32_t d = action % 10;
    side = (d == 1 || d == 5 || d == 8) ? 1 : (d == 2 || d == 6 || d == 9) ? 2 : 0;
  }
  if (side == 1) *x = 1.0f, *z = 0.0f;
  if (side == 2) *x = -1.0f, *z = 0.0f;
}

// The reactions, the hold's throw, the grab with the pair's throw
// (sample_moves.h) and the hold on the mat (sample_count.h).
void AddFightMoves(std::vector<FighterMotion>* motions) {
  for (const SampleReactionBlock& b : kSampleReactionBlocks)
    for (uint16_t action = b.first; action <= b.last; ++action) {
      const SampleReactionGrade grade = SampleReactionGradeOf(action);
      FighterMotion m{action, grade.keys, HandBackAt(grade.keys), 0, Pose::kJolt};
      JoltOf(action, &m.joltX, &m.joltZ);
      m.jolt = grade.jolt;
      motions->push_back(m);
    }
  for (uint16_t action = kSampleFinishBlock.first; action <= kSampleFinishBlock.last; ++action) {
    FighterMotion m{action, kSampleFinishKeys, HandBackAt(kSampleFinishKeys), 0, Pose::kJolt};
    JoltOf(action, &m.joltX, &m.joltZ);
    m.jolt = kSampleFinishJolt;
    motions->push_back(m);
  }
  for (uint16_t action : kSampleThrowIds) {
    FighterMotion m{action, kSampleGuardedKeys, HandBackAt(kSampleGuardedKeys), 0, Pose::kGuarded};
    m.jolt = kSampleGuardedBack[action <= 2001 ? 0 : 1];
    motions->push_back(m);
  }
  // The navigator's two guards: motions of its hold, in the stand's bank.
  for (uint16_t guard : {kSampleGuardMotion, kSampleCloseGuardMotion})
    motions->push_back({guard, kSampleStanceKeys, kNoEvents, kSampleStandBank, Pose::kGuard});
  motions->push_back({kSampleCrossAction, kSampleCrossKeys, HandBackAt(kSampleCrossKeys)});
  motions->push_back({kSampleHookAction, kSampleHookKeys, HandBackAt(kSampleHookKeys)});
  motions->push_back({kSampleGrabAction, kSampleGrabKeys, HandBackAt(kSampleGrabKeys), 0, Pose::kGrab});
  motions->push_back({kSampleGrabAction, kSampleThrowKeys, HandBackAt(kSampleThrowKeys), kSamplePairingId,
                      Pose::kThrowing, 0});
  motions->push_back({kSampleGrabAction, kSampleThrowKeys, HandBackAt(kSampleThrowKeys), kSamplePairingId,
                      Pose::kThrown, 1});
  FighterMotion hold{uint16_t(task_data::kDwmgHeldAction), kSampleHoldKeys, kNoEvents, 0, Pose::kHold};
  hold.startEvents = kHoldStartEvents;
  motions->push_back(hold);
  hold.pose = Pose::kHeld;
  for (uint8_t bank : kSampleHoldLyingBanks) {
    hold.bank = bank;
    motions->push_back(hold);
  }
  FighterMotion getUp{uint16_t(task_data::kDwmgHeldAction), kSampleHoldRiseKeys,
                      HandBackAt(kSampleHoldRiseKeys), kSampleHoldRiseBank, Pose::kGetUp};
  getUp.startEvents = kGetUpStartEvents;
  motions->push_back(getUp);
}

std::vector<FighterMotion> FighterMotions() {
  std::vector<FighterMotion> motions = {
      {kSampleStanceAction, kSampleStanceKeys, kStanceEvents},
      {kSamplePunchAction, kSamplePunchKeys, kPunchEvents},
      {kSampleKickAction, kSampleKickKeys, kKickEvents, 0, Pose::kKick},
      {kSampleRoundEndAction, kSampleRoundEndKeys, kRoundEndEvents},
      {uint16_t(kDefaultVictoryAction), kSampleVictoryKeys, kNoEvents},
      {kSampleClickMoveAction, kSampleClickMoveKeys, ClickMoveEvents(), kSampleClickMoveSubState},
      {kSampleClickMoveAction, kSampleClickPartKeys, kClickFollowEvents, kSampleClickFollowSubState},
      {kSampleClickMoveAction, kSampleClickPartKeys, kClickLastEvents, kSampleClickLastSubState},
      {kSampleKickAction, kSampleTriggerMoveKeys, TriggerMoveEvents(), kSampleTriggerMoveSubState},
      {kSampleKickAction, kSampleTriggerPartKeys, kTriggerPartEvents,
       uint8_t(kSampleTriggerMoveSubState + 1)},
      {kSampleTriggerStepAction, kSampleTriggerPartKeys, kTriggerStepEvents},
      {kSampleTriggerSettleAction, kSampleTriggerPartKeys, kTriggerSettleEvents},
  };
  for (uint8_t bank = 0; bank < kSampleCommandBanks; ++bank)
    motions.push_back({kSampleCommandAction, kSampleCommandKeys,
                       bank == kSampleGroundBank ? kGroundEvents : kCommandEvents, bank});
  // The introduction's solo motion of each fighter and the pair's motion.
  for (uint32_t fighter = 0; fighter < 2; ++fighter) {
    motions.push_back({uint16_t(kIntroSoloBase + fighter), kSampleIntroSoloKeys, kNoEvents});
    motions.push_back({uint16_t(kIntroPairBase + fighter), kSampleIntroPairKeys, kNoEvents});
  }
  // A knocked-out fighter's finishing actions, in every bank the fall
  // takes (the blow chooses it): it falls and stays down. The engagement's
  // held action holds instead in its first bank and its stage banks.
  for (uint16_t action : kSampleFinishingActions)
    for (uint8_t bank = 0; bank < kSampleFallBanks; ++bank)
      if (!IsSampleHoldMotion(action, bank)) motions.push_back({action, kSampleFallKeys, kNoEvents, bank});
  AddFightMoves(&motions);
  return motions;
}

// The key streams' joints, the block table's names: the hips first (the
// figure's root, track 0), then the punching arm's chain, shoulder to fist,
// the other arm's and the kicking leg's.
const std::vector<std::string> kMotionJoints = {
    "Hips",         "RightShoulder", "RightArm",    "RightForeArm", "RightHand",      "RightHandIndex1",
    "LeftShoulder", "LeftArm",       "LeftForeArm", "LeftHand",     "LeftHandIndex1", "RightUpLeg",
    "RightLeg",     "RightFoot",     "RightToeBase"};
constexpr uint16_t kFirstArmJoint = 1;
constexpr uint16_t kFirstOtherArmJoint = 6;
constexpr uint16_t kFirstLegJoint = 11;
constexpr uint16_t kLegJointEnd = 15;

// A track of position keys (three floats a key) without rotations (keys of
// a format the sampler takes as none): for the hips the position itself,
// for another joint its offset from its rest place.
constexpr uint8_t kNoRotationFormat = 4;
constexpr size_t kNoRotationKeyBytes = 4;
fixtures::MotionTrackSpec PositionTrack(uint16_t joint, const std::vector<std::array<float, 3>>& keys) {
  fixtures::MotionTrackSpec track;
  track.id = joint;
  track.rotationFormat = kNoRotationFormat;
  track.positionType = 2;
  track.floatKeys = keys;
  track.rotationKeys.assign(keys.size(), std::vector<uint8_t>(kNoRotationKeyBytes, 0));
  return track;
}

// The hips standing at the figure's hip height on every key (x and z the
// step of a walk).
fixtures::MotionTrackSpec StandingHips(uint16_t keys, float x = 0.0f, float z = 0.0f) {
  return PositionTrack(0, std::vector<std::array<float, 3>>(keys, {x, SampleHeight(kSampleHipHeight), z}));
}

// How far out a limb is on key k of a move that carries it out over
// `outKeys` keys, holds it there to `holdLastKey` and takes it back as fast.
float ReachShare(uint16_t k, uint16_t outKeys, uint16_t holdLastKey) {
  if (k < outKeys) return float(k) / float(outKeys);
  if (k <= holdLastKey) return 1.0f;
  if (k < holdLastKey + outKeys) return 1.0f - float(k - holdLastKey) / float(outKeys);
  return 0.0f;
}

// The same offsets for every joint of [first, end) of kMotionJoints.
std::vector<fixtures::MotionTrackSpec> ChainTracks(uint16_t first, uint16_t end,
                                                   const std::vector<std::array<float, 3>>& offsets) {
  std::vector<fixtures::MotionTrackSpec> tracks;
  for (uint16_t joint = first; joint < end; ++joint) tracks.push_back(PositionTrack(joint, offsets));
  return tracks;
}

// The punching arm's chain: out from the guard to `reach` over the first
// `outKeys` keys, held there through the attack window (and a key either
// side of it) to `holdLastKey`, then back to the guard; a hook's starts
// `swing` out to the side (+x, the punching arm's side) and comes round to
// the front as it goes out.
std::vector<fixtures::MotionTrackSpec> PunchingArm(uint16_t keys, float reach, uint16_t outKeys,
                                                   uint16_t holdLastKey, float swing = 0.0f) {
  const float full = kSampleGuardReach - reach;  // forward is -z
  std::vector<std::array<float, 3>> offsets(keys, {0.0f, 0.0f, 0.0f});
  for (uint16_t k = 0; k < keys; ++k) {
    const float share = ReachShare(k, outKeys, holdLastKey);
    offsets[k][2] = full * share;
    // The swing is widest halfway out and gone at full reach.
    offsets[k][0] = k < outKeys ? swing * (1.0f - float(k) / float(outKeys)) * share * 4.0f : 0.0f;
  }
  return ChainTracks(kFirstArmJoint, kFirstOtherArmJoint, offsets);
}

// Both arms' chains at one offset (a guard): on every key, or, for a
// guarded blow, raised over the first two keys and lowered over the last
// two.
std::vector<fixtures::MotionTrackSpec> GuardingArms(uint16_t keys, float forward, float raise,
                                                    bool lowered = false) {
  std::vector<std::array<float, 3>> offsets(keys);
  for (uint16_t k = 0; k < keys; ++k) {
    const float share = lowered ? ReachShare(k, 2, uint16_t(keys - 3)) : 1.0f;
    offsets[k] = {0.0f, SampleHeight(raise) * share, -forward * share};
  }
  return ChainTracks(kFirstArmJoint, kFirstLegJoint, offsets);
}

// Both arms at rest on every key: the stance and the walks, which the
// guards hand back to, lower the gloves again.
std::vector<fixtures::MotionTrackSpec> RestingArms(uint16_t keys) { return GuardingArms(keys, 0.0f, 0.0f); }

// The kick: the right leg's chain out along the front and up.
std::vector<fixtures::MotionTrackSpec> KickingLeg(uint16_t keys) {
  std::vector<std::array<float, 3>> offsets(keys, {0.0f, 0.0f, 0.0f});
  for (uint16_t k = 0; k < keys; ++k) {
    const float share = ReachShare(k, kSampleKickOutKeys, kSampleKickHoldLastKey);
    offsets[k] = {0.0f, SampleHeight(kSampleKickLift) * share, -kSampleKickReach * share};
  }
  return ChainTracks(kFirstLegJoint, kLegJointEnd, offsets);
}

// The grab: both arms' chains out along the front.
std::vector<fixtures::MotionTrackSpec> GrabbingArms(uint16_t keys) {
  std::vector<std::array<float, 3>> offsets(keys, {0.0f, 0.0f, 0.0f});
  for (uint16_t k = 0; k < keys; ++k)
    offsets[k][2] = -kSampleGrabReach * ReachShare(k, kSampleGrabOutKeys, kSampleGrabHoldLastKey);
  return ChainTracks(kFirstArmJoint, kFirstLegJoint, offsets);
}

// The grabber's part of the throw: both arms up over the first sixth of
// the keys, held there, swung down and out over the next sixth, then back
// to the guard.
std::vector<fixtures::MotionTrackSpec> ThrowingArms(uint16_t keys) {
  const uint16_t step = uint16_t(keys / 6);
  std::vector<std::array<float, 3>> offsets(keys, {0.0f, 0.0f, 0.0f});
  for (uint16_t k = 0; k < keys; ++k) {
    const float up = ReachShare(k, step, uint16_t(2 * step));
    const float out = k >= 2 * step ? ReachShare(uint16_t(k - 2 * step), step, step) : 0.0f;
    offsets[k] = {0.0f, SampleHeight(kSampleThrowLift) * up, -kSampleGrabReach * out};
  }
  return ChainTracks(kFirstArmJoint, kFirstLegJoint, offsets);
}

// The victory: the punching arm raised above the head.
std::vector<fixtures::MotionTrackSpec> RaisedArm(uint16_t keys) {
  const std::array<float, 3> up{0.0f, SampleHeight(kSampleRaisedArm), kSampleGuardReach};
  return ChainTracks(kFirstArmJoint, kFirstOtherArmJoint, std::vector<std::array<float, 3>>(keys, up));
}

// The fall: the hips turn a quarter turn about the fighter's own x axis
// while they sink to the floor, over the first keys, and then lie there;
// every other bone hangs from the hips.
fixtures::MotionTrackSpec FallingHips(uint16_t keys) {
  fixtures::MotionTrackSpec hips;
  hips.id = 0;
  hips.rotationFormat = 2;
  hips.positionType = 2;
  for (uint16_t k = 0; k < keys; ++k) {
    const float t = k < kSampleFallingKeys ? float(k) / float(kSampleFallingKeys) : 1.0f;
    const float height = kSampleHipHeight + (kSampleLyingHipHeight - kSampleHipHeight) * t;
    hips.floatKeys.push_back({0.0f, SampleHeight(height), 0.0f});
    hips.rotationKeys.push_back(fixtures::UnpackedRotationKey(0, 0, int16_t(float(kSampleFallAngle) * t)));
  }
  return hips;
}

// The hips of a struck fighter: driven (x, z) away over the first three
// keys and back by the last.
fixtures::MotionTrackSpec JoltingHips(uint16_t keys, float x, float z) {
  std::vector<std::array<float, 3>> at(keys, {0.0f, SampleHeight(kSampleHipHeight), 0.0f});
  constexpr uint16_t kOut = 3;
  for (uint16_t k = 0; k < keys; ++k) {
    const float share = ReachShare(k, kOut, kOut);
    at[k][0] = x * share;
    at[k][2] = z * share;
  }
  return PositionTrack(0, at);
}

// Hips that go down as the fall does (turned a quarter about the fighter's
// x axis, at the lying height) from key `down` over kSampleFallingKeys
// keys, after rising `lift` over the keys before, and get up again over
// the last `rise` keys.
fixtures::MotionTrackSpec DownAndUpHips(uint16_t keys, uint16_t down, float lift, uint16_t rise) {
  fixtures::MotionTrackSpec hips;
  hips.id = 0;
  hips.rotationFormat = 2;
  hips.positionType = 2;
  for (uint16_t k = 0; k < keys; ++k) {
    float t = 0.0f;  // 0 standing, 1 lying
    float up = 0.0f;
    if (k < down) {
      up = lift * float(k) / float(down);
    } else if (k < down + kSampleFallingKeys) {
      t = float(k - down) / float(kSampleFallingKeys);
      up = lift * (1.0f - t);
    } else if (k + rise < keys) {
      t = 1.0f;
    } else {
      t = float(keys - 1 - k) / float(rise);
    }
    const float height = kSampleHipHeight + up + (kSampleLyingHipHeight - kSampleHipHeight) * t;
    hips.floatKeys.push_back({0.0f, SampleHeight(height), 0.0f});
    hips.rotationKeys.push_back(fixtures::UnpackedRotationKey(0, 0, int16_t(float(kSampleFallAngle) * t)));
  }
  return hips;
}

// Hips on the mat (turned a quarter about the fighter's x axis, at the
// lying height): down from standing over the first `fall` keys (none: on
// the mat from the first key), up to standing over the last `rise` keys
// (none: on the mat to the last).
fixtures::MotionTrackSpec MatHips(uint16_t keys, uint16_t fall, uint16_t rise) {
  fixtures::MotionTrackSpec hips;
  hips.id = 0;
  hips.rotationFormat = 2;
  hips.positionType = 2;
  for (uint16_t k = 0; k < keys; ++k) {
    float t = 1.0f;  // 0 standing, 1 lying
    if (k < fall) {
      t = float(k) / float(fall);
    } else if (rise != 0 && k + rise >= keys - 1) {
      t = float(keys - 1 - k) / float(rise);
    }
    const float height = kSampleHipHeight + (kSampleLyingHipHeight - kSampleHipHeight) * t;
    hips.floatKeys.push_back({0.0f, SampleHeight(height), 0.0f});
    hips.rotationKeys.push_back(fixtures::UnpackedRotationKey(0, 0, int16_t(float(kSampleFallAngle) * t)));
  }
  return hips;
}

// The motion's key streams: the hips in every one (the figure's root keeps
// its height), the punch's arm, the victory's raised arm, the fall, and the
// moves of sample_moves.h.
fixtures::MotionRecordSpec FighterKeys(const FighterMotion& m) {
  fixtures::MotionRecordSpec keys;
  keys.id = m.action;
  keys.bank = m.bank;
  keys.variant = m.variant;
  keys.baseKeys = m.keys;
  bool falls = false;
  for (uint16_t action : kSampleFinishingActions) falls = falls || action == m.action;
  keys.tracks = {falls ? FallingHips(m.keys) : StandingHips(m.keys)};
  std::vector<fixtures::MotionTrackSpec> more;
  switch (m.pose) {
    case Pose::kStand:
      keys.tracks = {StandingHips(m.keys)};
      break;
    case Pose::kOwn:
      if (m.action == kSampleStanceAction) more = RestingArms(m.keys);
      if (m.action == kSamplePunchAction)
        more = PunchingArm(m.keys, kSampleArmReach, kSamplePunchOutKeys, kSamplePunchHoldLastKey);
      if (m.action == kSampleCrossAction)
        more = PunchingArm(m.keys, kSampleCrossReach, kSampleCrossOutKeys, kSampleCrossHoldLastKey);
      if (m.action == kSampleHookAction)
        more = PunchingArm(m.keys, kSampleHookReach, kSampleHookOutKeys, kSampleHookHoldLastKey,
                           kSampleHookSwing);
      if (m.action == kDefaultVictoryAction) more = RaisedArm(m.keys);
      if (m.action == kIntroSoloBase || m.action == kIntroSoloBase + 1) more = RaisedArm(m.keys);
      break;
    case Pose::kKick:
      more = KickingLeg(m.keys);
      break;
    case Pose::kJolt:
      keys.tracks = {JoltingHips(m.keys, m.joltX * m.jolt, m.joltZ * m.jolt)};
      break;
    case Pose::kGuarded:
      keys.tracks = {JoltingHips(m.keys, 0.0f, m.jolt)};
      more = GuardingArms(m.keys, 0.0f, kSampleGuardRaise, true);
      break;
    case Pose::kGuard:
      more = m.action == kSampleGuardMotion
                 ? GuardingArms(m.keys, 0.0f, kSampleGuardRaise)
                 : GuardingArms(m.keys, kSampleCloseGuardForward, kSampleCloseGuardRaise);
      break;
    case Pose::kGrab:
      more = GrabbingArms(m.keys);
      break;
    case Pose::kThrowing:
      more = ThrowingArms(m.keys);
      break;
    case Pose::kThrown:
      keys.tracks = {DownAndUpHips(m.keys, uint16_t(m.keys / 6), kSampleThrowLift, kSampleThrowRiseKeys)};
      break;
    case Pose::kHold:
      keys.tracks = {MatHips(m.keys, kSampleFallingKeys, 0)};
      break;
    case Pose::kHeld:
      keys.tracks = {MatHips(m.keys, 0, 0)};
      break;
    case Pose::kGetUp:
      keys.tracks = {MatHips(m.keys, 0, uint16_t(m.keys - 1))};
      break;
  }
  keys.tracks.insert(keys.tracks.end(), more.begin(), more.end());
  return keys;
}

fixtures::EventTrackSpec FighterTrack(const FighterMotion& m) {
  fixtures::EventTrackSpec track;
  track.id = m.action;
  track.bank = m.bank;
  track.variant = m.variant;
  track.startEvents = m.startEvents;
  for (const FighterMotionEvent& e : m.events) track.records.push_back({e.time, e.events});
  return track;
}

// The navigator's stand and its eight walks: the stand's hips stand still,
// each walk's hips hold the step of its direction on every key (at the hip
// height), with no turn.
std::vector<fixtures::MotionRecordSpec> NavigationMotions() {
  fixtures::MotionRecordSpec stand;
  stand.id = kSampleStanceAction;
  stand.bank = kSampleStandBank;
  stand.baseKeys = kSampleStanceKeys;
  stand.tracks = {StandingHips(kSampleStanceKeys)};
  for (const fixtures::MotionTrackSpec& arm : RestingArms(kSampleStanceKeys)) stand.tracks.push_back(arm);
  std::vector<fixtures::MotionRecordSpec> motions = {stand};
  for (uint8_t sector = 0; sector < kSampleWalkBankCount; ++sector) {
    const double r = double(sector) * 2.0 * std::numbers::pi / double(kSampleWalkBankCount);
    const float x = float(-std::sin(r)) * kSampleWalkStep;
    const float z = float(-std::cos(r)) * kSampleWalkStep;
    fixtures::MotionRecordSpec walk;
    walk.id = kSampleStanceAction;
    walk.bank = uint8_t(kSampleStandBank + 1 + sector);
    walk.baseKeys = kSampleStanceKeys;
    walk.rootMotion = 1;
    walk.tracks = {StandingHips(kSampleStanceKeys, x, z)};
    for (const fixtures::MotionTrackSpec& arm : RestingArms(kSampleStanceKeys)) walk.tracks.push_back(arm);
    motions.push_back(walk);
  }
  return motions;
}

// A still camera: the same shot on every key, in the frame of the fighter
// the camera follows: beside it and above it, a little in front, turned
// across its front and looking down (the shot's angles, its field of view,
// then its place), so that the ground in front of the fighter, where an
// opponent it has knocked down lies, is in the picture.
fixtures::MotionRecordSpec CameraKeys(uint16_t action, int count = kSampleCameraKeys, uint8_t bank = 0) {
  fixtures::MotionRecordSpec keys;
  keys.id = action;
  keys.bank = bank;
  keys.variant = uint8_t(kSampleCameraVariant);
  for (int k = 0; k < count; ++k)
    keys.cameraKeys.push_back({kSampleShotPitch, kSampleShotYaw, 0.0f, kSampleShotFieldOfView,
                               kSampleShotSide, SampleHeight(kSampleShotHeight), kSampleShotAhead});
  return keys;
}

// The victory's camera: the winner standing, its raised arm, in the shot.
fixtures::MotionRecordSpec VictoryCameraKeys() {
  fixtures::MotionRecordSpec keys = CameraKeys(uint16_t(kDefaultVictoryAction));
  for (std::array<float, 7>& key : keys.cameraKeys) key[0] = kSampleVictoryShotPitch;  // the pitch
  return keys;
}

// The first fighter's introduction camera: the fighter from a few steps
// away, looking a little down at the whole figure.
fixtures::MotionRecordSpec IntroCameraKeys() {
  fixtures::MotionRecordSpec keys;
  keys.id = uint16_t(kIntroSoloBase);
  keys.variant = uint8_t(kSampleCameraVariant);
  for (int k = 0; k < kSampleCameraKeys; ++k)
    keys.cameraKeys.push_back({kSampleIntroShotPitch, 0.0f, 0.0f, kSampleShotFieldOfView, 0.0f,
                               SampleHeight(kSampleIntroShotHeight), kSampleIntroShotAhead});
  return keys;
}

fixtures::EventTrackSpec Track(uint16_t action, std::vector<uint8_t> start,
                               std::vector<fixtures::EventRecordSpec> records, uint8_t bank = 0) {
  fixtures::EventTrackSpec track;
  track.id = action;
  track.bank = bank;
  track.variant = uint8_t(kSampleCameraVariant);
  track.startEvents = std::move(start);
  track.records = std::move(records);
  return track;
}

}  // namespace

std::vector<uint8_t> SampleMotionBlockTable() {
  std::vector<fixtures::MotionRecordSpec> motions = {VictoryCameraKeys()};
  for (uint16_t action : kSampleFinishingActions)
    if (!IsSampleKnockDownCamera(action)) motions.push_back(CameraKeys(action));
  motions.push_back(CameraKeys(kSampleClickMoveAction, 2 * kSampleClickMoveKeys, kSampleClickMoveSubState));
  motions.push_back(IntroCameraKeys());
  for (const FighterMotion& m : FighterMotions()) motions.push_back(FighterKeys(m));
  for (const fixtures::MotionRecordSpec& m : NavigationMotions()) motions.push_back(m);
  // The ropes' layer motion (its length is what its fade reads) and the
  // still motion it hands the layer to.
  for (uint16_t id : {kSampleRingLayerMotion, uint16_t(kSampleRingStillMotion)}) {
    fixtures::MotionRecordSpec ropeLayer;
    ropeLayer.id = id;
    ropeLayer.baseKeys = kSampleRingLayerKeys;
    ropeLayer.tracks = {StandingHips(kSampleRingLayerKeys)};
    motions.push_back(ropeLayer);
  }
  return fixtures::WriteMotionBlockTable(kMotionJoints, motions);
}

std::vector<uint8_t> SampleMotionEventTable() {
  const uint8_t op = kSampleCameraFlowOpcode;
  std::vector<fixtures::EventTrackSpec> tracks = {
      Track(uint16_t(kDefaultVictoryAction),
            {op, kSampleWinnerScreenCode, kSampleStageEffectOpcode, kSampleStageEffectCode,
             kSampleStageEffectFrames},
            {{kSampleWinnerReplayTime, {op, kSampleWinnerReplayCode}},
             {kSampleVictoryShownTime, {op, kSampleMoveOnCode}}})};
  for (uint16_t action : kSampleFinishingActions)
    if (!IsSampleKnockDownCamera(action)) tracks.push_back(Track(action, {op, kSampleHideHudCode}, {}));
  // The click move's camera: the opponent framed at once, the blur asked
  // for and the pair framed, the opponent over a few frames with the raised
  // framing, then the default again.
  tracks.push_back(Track(
      kSampleClickMoveAction, {kCameraRetarget, kCameraRuleOpponent},
      {{4,
        {kCameraBlur, kSampleClickBlurFrames, 4, kCameraRetargetPair, kCameraRuleSelf, kCameraRuleOpponent}},
       {8,
        {kCameraRetargetTimed, kCameraRuleOpponent, 6, kCameraRetargetRaised, kCameraRuleSelf,
         kCameraRetargetRaisedTimed, kCameraRuleOpponent, 6, kCameraRetargetPairRaised, kCameraRuleSelf,
         kCameraRuleOpponent}},
       {16, {kCameraReturnToDefault, 6}}},
      kSampleClickMoveSubState));
  // The first fighter's plate, shown as its solo motion starts and hidden
  // before it ends.
  tracks.push_back(Track(uint16_t(kIntroSoloBase), {kSamplePlateOpcode, kSamplePlateShowCode},
                         {{kSamplePlateHideTime, {kSamplePlateOpcode, kSamplePlateHideCode}}}));
  for (const FighterMotion& m : FighterMotions())
    if (!m.events.empty() || !m.startEvents.empty()) tracks.push_back(FighterTrack(m));
  fixtures::EventTrackSpec stand;
  stand.id = kSampleStanceAction;
  stand.bank = kSampleStandBank;
  stand.records = {{kSampleControlEntryTime, {kSampleControlEntryOpcode, uint8_t(kControlEnabled)}}};
  // The stand (and the introduction's motions, below) also starts the
  // fighter's 'CMOP' tracks: the face stream and the two hand streams
  // (key_stream_sample.cpp), and the eyes' fixed mode.
  std::vector<uint8_t>& standEvents = stand.records[0].events;
  const int32_t streams[3] = {kCmopFaceStream, kCmopHandStreamsA[0], kCmopHandStreamsB[0]};
  for (uint8_t track = 0; track < 3; ++track) {
    const uint16_t id = uint16_t(streams[track]);
    standEvents.insert(standEvents.end(),
                       {kSampleCmopStreamOpcode, track, uint8_t(id), uint8_t(id >> 8), 0, 0});
  }
  standEvents.insert(standEvents.end(), {kSampleCmopModeOpcode, kSampleCmopEyeMode});
  tracks.push_back(stand);
  // The introduction's motions hand the fighter's control over as the stand
  // does: the fight after them opens with the fighters' contacts on.
  for (uint32_t fighter = 0; fighter < 2; ++fighter) {
    for (uint32_t base : {kIntroSoloBase, kIntroPairBase}) {
      fixtures::EventTrackSpec intro;
      intro.id = uint16_t(base + fighter);
      intro.records = stand.records;
      tracks.push_back(intro);
    }
  }
  // The ring's motion on the ropes starts their layer motion (the bank the
  // ring plays on this stage); that motion's commands act on the layer.
  fixtures::EventTrackSpec ring;
  ring.id = uint16_t(kRingMotionId);
  ring.bank = 1;
  ring.startEvents = {kAttsCodeStartMotion, uint8_t(kSampleRingLayerMotion & 0xFF),
                      uint8_t(kSampleRingLayerMotion >> 8)};
  tracks.push_back(ring);
  fixtures::EventTrackSpec ropeLayer;
  ropeLayer.id = kSampleRingLayerMotion;
  ropeLayer.records = {{kSampleRingLayerJumpAt, {kAttsCodeSetTime, kSampleRingLayerJumpKey}},
                       {kSampleRingLayerScaledAt,
                        {kAttsCodeSetTimeScaled, uint8_t(kSampleRingLayerScaledTime & 0xFF),
                         uint8_t(kSampleRingLayerScaledTime >> 8)}},
                       {kSampleRingLayerFadeAt, {kAttsCodeFadeOutToEnd}},
                       {kSampleRingLayerStillAt, {kAttsCodeStartMotionByte, kSampleRingStillMotion}}};
  tracks.push_back(ropeLayer);
  return fixtures::WriteEventBareTable(SampleEventLengths(), tracks);
}

std::vector<uint8_t> SampleMatchDataPack() {
  fixtures::MatchDataPackSpec pack;
  pack.tables[0] = SampleMotionBlockTable();
  pack.tableB = SampleMotionEventTable();
  pack.keyStreamBanks[0] = SampleFigureKeyStreamBank();
  pack.keyStreamBanks[kCmopKeyStreamBank] = SampleCmopKeyStreamBank();
  return fixtures::WriteMatchDataPack(pack);
}

fixtures::DiscDirectorySpec SampleMatchDataDirectory() {
  return fixtures::MatchDataDirectory({{0, SampleMatchDataPack()}}, {});
}

}  // namespace sample_data
