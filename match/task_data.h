// Values of the per-actor tasks that live in the game's data image: the
// 'CCBO' command table and the tasks' tuning constants. Each value is
// chosen here with a one-line reason.
#pragma once

#include <array>
#include <cstdint>

#include "base/blob.h"
#include "match/ring_data.h"

class TaskgPAD;

namespace task_data {

// One row of the 'CCBO' command table: its pad predicate, the next code it
// arms, the step word (the 'CPRO' entry whose value is the follow-up's
// action id), the follow-up's two keys and the request code it answers.
struct CcboCommandRow {
  int32_t (*predicate)(const TaskgPAD* pad);
  uint32_t nextCode;
  uint32_t stepWord;
  uint32_t keyA;
  uint32_t keyB;
  uint32_t requestCode;
};
inline constexpr uint32_t kCcboCommandRows = 28;
// The next code of an idle window (given).
inline constexpr uint32_t kCcboIdleNextCode = 28;
// The frames the arming threshold leads the start frame by (given).
inline constexpr int32_t kCcboLeadFrames = 15;
// A window whose record holds 0 frames (given).
inline constexpr int32_t kCcboNoFrame = 255;
// The weight the follow-up's motion decision is posted with: a full blend.
inline constexpr float kCcboDecisionWeight = 1.0f;

// The rows (in match/tasks/pad_conditions.cpp beside the pad conditions
// they name): row k answers pad condition 14 + k, with the keys k and 0.
// The first kCcboPlainRows rows are the plain follow-ups (request code 0),
// the others those of a stance (code 1: the task drops the code once
// neither stance command 51 nor 52 is held).
inline constexpr uint32_t kCcboPlainRows = 14;
inline constexpr uint32_t kCcboPlainRequest = 0;
inline constexpr uint32_t kCcboStanceRequest = 1;
// The follow-up a row starts is one of the fighter's action-id table
// ('CPRO') entries kCcboStepWordBase .. kCcboStepWordBase + 3, the rows
// taking them in turn: row 0 the fighter's punch (entry 1), row 1 its kick.
inline constexpr uint32_t kCcboStepWordBase = 1;
inline constexpr uint32_t kCcboFollowUpEntries = 4;
// The codes a press inside the lead frames arms, 0..6: row k arms code
// k mod 7, so rows seven apart arm one code and the first of them in the
// scan starts when it comes due.
inline constexpr uint32_t kCcboArmCodes = 7;
const std::array<CcboCommandRow, kCcboCommandRows>& CcboCommandTable();

}  // namespace task_data

namespace task_data {

// --- The collision pass -----------------------------------------------------
// The zero of every comparison and reset vector (given: 0.0).
inline constexpr float kCollisionZero = 0.0f;
// A z correction below this magnitude is dropped: a tenth of a unit keeps
// the fighters from trembling on the ring's long axis.
inline constexpr float kRctlZDeadZone = 0.1f;

// A zone of the zone table: flags (kind in the low four bits: 0 keep
// inside, 1 keep out), two corners on the ground plane, a word not read.
struct ZoneEntry {
  uint32_t flags;
  float x1, z1, x2, z2;
  uint32_t spare;
};
inline constexpr uint32_t kZoneTableEnd = 0xFFFFFFFFu;
// The zones apply below this height (y grows downward: the floor is 0).
inline constexpr float kZoneHeightLimit = -100.0f;
// The four corner posts of the ring keep every element out (kind 1,
// always armed), 10 units square at the corners of a 500-unit ring. The
// ropes: a fighter in the ring (zone byte 0) keeps every element inside
// the ring's square, less the element's radius (kind 0, 0x0020), wherever
// the play area's centre has followed the fighters to; last, so that an
// element past a rope by a post goes back over the rope, not round the
// post.
inline constexpr uint32_t kZoneRopesFlags = 0x0020;
inline constexpr ZoneEntry kZoneTable[] = {
    {0x0101, 245.0f, 245.0f, 255.0f, 255.0f, 0},
    {0x0101, -255.0f, 245.0f, -245.0f, 255.0f, 0},
    {0x0101, -255.0f, -255.0f, -245.0f, -245.0f, 0},
    {0x0101, 245.0f, -255.0f, 255.0f, -245.0f, 0},
    {kZoneRopesFlags, -kRingHalfSize, -kRingHalfSize, kRingHalfSize, kRingHalfSize, 0},
    {kZoneTableEnd, 0.0f, 0.0f, 0.0f, 0.0f, 0},
};

// The ring area: an element inside but within these margins of a side
// tells the ring area that side (low side: the margin above the low
// bound; high side: below the high one), with these signal values.
inline constexpr float kRingNearLowMargin = -20.0f;
inline constexpr float kRingNearHighMargin = 20.0f;
inline constexpr float kRingLowSideSignal = -1.0f;
inline constexpr float kRingHighSideSignal = 1.0f;

// The element stage test.
inline constexpr float kStagePushFactor = 1.0f;       // the push another actor receives: all of it
inline constexpr float kStageSlowSpeedLimit = 0.5f;   // a motion below half a unit a frame is slow
inline constexpr float kStageSpeedCheckLimit = 2.0f;  // the speed check's fast motion
inline constexpr float kStageRateLimit = 1.0f;        // the speed check's fast rate
inline constexpr float kStageBandDensity = 0.02f;     // one band per 50 units of depth
inline constexpr float kStageLandingLimit = -0.001f;  // a lift above a thousandth of a unit lands

}  // namespace task_data

namespace task_data {

// --- 'PDST' -----------------------------------------------------------------
// The two bones the task displaces, and each one's turn (a factor of the
// angle scale): the head and the upper spine of the fighter skeleton.
inline constexpr const char* kPdstBoneNames[2] = {"Head", "Spine1"};
inline constexpr float kPdstBoneAngles[2] = {1.0f, -1.0f};
inline constexpr float kPdstAngleScale = 0.35f;  // about 20 degrees
// Which condition part's ratio raises which level slot: the head part 2
// for slot 0, the arms 3 and 4 for slots 1 and 2, the body part 5 for
// slot 0 again.
struct PdstLevelSource {
  int32_t gauge;
  int32_t slot;
};
inline constexpr PdstLevelSource kPdstLevelSources[4] = {{2, 0}, {3, 1}, {4, 2}, {5, 0}};
// A ratio at or below a quarter gives level 1 (at or below 0.0 level 2).
inline constexpr float kPdstLevel1Threshold = 0.25f;
inline constexpr float kPdstLevel2Threshold = 0.0f;
// The value a broken slot writes into its motion elements: they go limp.
inline constexpr float kPdstLevel3ElementValue = 0.0f;

}  // namespace task_data

namespace task_data {

// --- 'GLMS' -----------------------------------------------------------------
// The resting rows' values: state 1 holds the row at V1, state 2 at V2.
inline constexpr float kGlmsPlainLevel = 1.0f;     // the plain look
inline constexpr float kGlmsEngagedLevel = 1.25f;  // the engaged look, a quarter brighter
// The ease e(x) = x^2 (c2 - c1 x): the smoothstep curve.
inline constexpr float kGlmsEaseCubeFactor = 2.0f;
inline constexpr float kGlmsEaseSquareFactor = 3.0f;
// The pulse (state 0): between A and B, half a second each way.
inline constexpr float kGlmsPulseA = 1.5f;
inline constexpr float kGlmsPulseB = 1.0f;
inline constexpr float kGlmsPulseRiseTime = 0.5f;
inline constexpr float kGlmsPulseFallTime = 0.5f;
// The two sequences (states 3 and 4): peak P over base Q with the extra
// value S; rise D0, hold D1, fall D2, fade D4 toward S4; P' and S' for the
// actors of categories 100 and 110.
struct GlmsSequenceSet {
  float peak, base, extra, rise, hold, fall, fade, extraTarget, altPeak, altExtra;
};
inline constexpr GlmsSequenceSet kGlmsSequences[2] = {
    {2.0f, 1.0f, 1.0f, 0.2f, 0.3f, 0.5f, 0.5f, 0.0f, 1.6f, 0.8f},
    {2.5f, 1.0f, 1.2f, 0.1f, 0.2f, 0.4f, 0.6f, 0.0f, 2.0f, 1.0f},
};
// The extra parameter's value once a sequence has ended.
inline constexpr float kGlmsRestValue = 0.0f;

}  // namespace task_data

namespace task_data {

// --- 'LFAC' and 'LOOK' --------------------------------------------------------
// Angles are radians; the wrap bounds and the full turn bring an angle into
// one turn.
inline constexpr float kLookFullTurn = 6.28318530718f;
inline constexpr float kLookUpperWrap = 3.14159265359f;
inline constexpr float kLookLowerWrap = -3.14159265359f;
inline constexpr const char* kLookJointName = "Head";  // the joint both tasks turn
// How far the head turns: 70 degrees sideways, 30 up and down.
inline constexpr float kLookYawMin = -1.22f;
inline constexpr float kLookYawMax = 1.22f;
inline constexpr float kLookPitchMin = -0.52f;
inline constexpr float kLookPitchMax = 0.52f;
// The held targets move by this much a frame (also the facing done
// threshold of the facing request).
inline constexpr float kLookTargetStep = 0.05f;
// The share of the head's turn that goes into the joint.
inline constexpr float kLookJointShare = 0.5f;
// The facing request: one unit is an eighth of a turn; a gap above a
// quarter turn turns at the fast step, else at the slow one.
inline constexpr float kLookFacingUnit = 0.785398163f;
inline constexpr float kLookFacingGap = 1.5708f;
inline constexpr float kLookFastFacingStep = 0.2f;
inline constexpr float kLookSlowFacingStep = 0.08f;
inline constexpr float kLookFacingFollowRate = 0.1f;
// The yaw zones of the head: beyond the outer thresholds the limit, inside
// the inner bounds free.
inline constexpr float kLookOuterLow = -2.6f;
inline constexpr float kLookOuterHigh = 2.6f;
inline constexpr float kLookInnerLow = -1.4f;
inline constexpr float kLookInnerHigh = 1.4f;
inline constexpr float kLookYawForFixedPitch = 0.8f;
inline constexpr float kLookFixedPitch = 0.1f;
inline constexpr float kLookHoldYawRate = 0.05f;
inline constexpr float kLookFarYawRate = 0.12f;
inline constexpr float kLookProportionalYawRate = 0.5f;
inline constexpr float kLookPitchThreshold = 0.01f;
inline constexpr float kLookPitchRate = 0.05f;
inline constexpr float kLookRestReturnStep = 0.04f;
// The joint slot of the opponent's head in the bone map.
inline constexpr int32_t kLookOpponentJointSlot = 4;

}  // namespace task_data

namespace task_data {

// --- 'CHPA' -----------------------------------------------------------------
inline constexpr uint32_t kChpaRecords = 18;
// A record whose rule is missing waits this long (given).
inline constexpr int32_t kChpaNoRuleWait = 60;
// The condition part each of the 16 rules (13, i) watches during 9200/9201:
// the ten parts, then the first six again.
inline constexpr uint32_t kChpaElementTable[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5};

}  // namespace task_data

namespace task_data {

// --- The action variants ------------------------------------------------------
// The length of the vector whose facing quarter the guard filter reads.
inline constexpr float kGuardVectorLength = 100.0f;
// The guard variants by facing (given): directions per side pair, and the
// variant of each direction.
inline constexpr int32_t kGuardDirections[8] = {2, 3, 3, 0, 0, 1, 1, 2};
inline constexpr int32_t kGuardVariants[4] = {60, 63, 62, 61};

}  // namespace task_data

namespace task_data {

// --- 'DWMG' -----------------------------------------------------------------
inline constexpr float kDwmgFloor = 0.0f;      // the floor of the part values and blends
inline constexpr float kDwmgUnit = 1.0f;       // the end of a blend
inline constexpr float kDwmgBlendStep = 0.1f;  // a fill blends in ten frames
// A part starts at 999, just short of full, less its share of the rating's
// damage (sixteen draws of a sixteenth of ten times the rating): full at
// 1000, the initiator makes up ten times its rating to get all four full.
inline constexpr float kDwmgPartMaximum = 1000.0f;
inline constexpr float kDwmgDisplayScale = 0.001f;  // the display shows the parts from 0 to 1
inline constexpr float kDwmgGaugeLimit = 600.0f;    // the gauge holds 600 points (then 601)
inline constexpr float kDwmgDecayScale = 0.01f;     // the decay steps are hundredths a frame
// The ending test's frame-time constant: the frames one of a motion's keys
// lasts (the motion time counts frames, the record's count keys), so the end
// time is the held motion's last frame.
inline constexpr float kDwmgFrameTime = 2.0f;
// The opponent's three engagement floats, set every frame.
inline constexpr float kDwmgOpponentFloats[3] = {1.0f, 0.5f, 0.0f};
// The stage motions (one per stage 0..3) and the finishing motions (the
// sub-states of the held action); a finish at stage 4 repeats stage 3's.
inline constexpr int32_t kDwmgStageMotions[4] = {1, 2, 3, 4};
inline constexpr int32_t kDwmgFinishMotions[5] = {11, 12, 13, 14, 14};
// The scripted schedules: a row of four counts per random byte (AND 15),
// the second table for ratings above 50000. The fourth stage gets the
// fighter up, so a row's last count is the count it beats. In the first
// table (the sample's fighters rate far below 50000) most rows get up
// between four and nine, as a boxer working for it does; five rows ask for
// their last stage past the rules' ten, so a third of the knock-downs are
// knock-outs. The second, for a fighter rated higher, gets up sooner.
inline constexpr uint32_t kDwmgScriptedRows[2][16][4] = {
    {{1, 3, 5, 7},
     {2, 4, 6, 8},
     {2, 4, 7, 12},
     {2, 3, 5, 8},
     {1, 4, 6, 9},
     {1, 4, 8, 11},
     {2, 4, 7, 9},
     {3, 5, 7, 9},
     {1, 2, 4, 6},
     {3, 6, 8, 14},
     {1, 3, 4, 6},
     {2, 5, 9, 13},
     {1, 4, 5, 7},
     {3, 5, 8, 12},
     {3, 4, 6, 8},
     {2, 4, 5, 9}},
    {{1, 2, 3, 4},
     {1, 2, 3, 5},
     {1, 2, 4, 5},
     {1, 3, 4, 5},
     {2, 3, 4, 5},
     {1, 2, 3, 6},
     {1, 2, 4, 6},
     {1, 3, 4, 6},
     {2, 3, 4, 6},
     {1, 2, 5, 6},
     {1, 3, 5, 6},
     {2, 3, 5, 6},
     {1, 4, 5, 6},
     {2, 4, 5, 6},
     {3, 4, 5, 6},
     {1, 2, 3, 7}},
};
inline constexpr int32_t kDwmgRatingForParts = 4000;        // given
inline constexpr int32_t kDwmgScriptedSecondTable = 50000;  // given
inline constexpr uint16_t kDwmgFillEffect = 30198;          // given
inline constexpr uint16_t kDwmgStageEffect = 30199;         // given
inline constexpr int32_t kDwmgHeldAction = 2051;            // given
inline constexpr int32_t kDwmgEndEvent = 24;                // given
inline constexpr int32_t kDwmgGaugeFullValue = 601;         // given

// --- the actor class (its frame and draw runs, round reset, detach) --------
// Values marked "given" are the Parts' own; the others are the data's
// tuning values, set here.
inline constexpr float kActorSmallIdFloat = 1.0f;        // float parameters A and B of an id below 5000
inline constexpr uint32_t kActorRegistryValue = 10;      // given: the boot registry value looked up
inline constexpr float kActorVisibilityRadius = 150.0f;  // role 4's sphere test
inline constexpr uint32_t kActorRingStageWord = 3;       // given: the ring element's stage word tested
inline constexpr float kActorShadeFloatA = 1.0f;         // float A when both settings switches are set
inline constexpr float kActorShadeFloatB = 1.0f;         // float B of every actor draw
// The render context pairs of the draw (bound / unbound): given.
inline constexpr uint32_t kActorBoundPair[2] = {48, 80};
inline constexpr uint32_t kActorUnboundPair[2] = {38, 90};
// The draw-group table: the actor's and its 'DRTR' task's groups for
// linked index 0 and 1 (given).
inline constexpr uint32_t kActorDrawGroups[4] = {75, 71, 76, 72};
inline constexpr int32_t kActorNoOpponent = -1;    // given
inline constexpr int32_t kActorOpponentTwice = 6;  // given: from this opponent index FrameUpdate(1) runs too
inline constexpr float kActorRoundMotionFloat =
    1.0f;  // the 'MCTL' parameter and the 'SARA' float after a round reset
inline constexpr float kActorDefaultHeading = 0.0f;  // the heading without an opponent object
// How far a fighter on its feet turns toward its opponent in a frame of the
// fight (radians): a quarter turn in about a quarter of a second. Walking
// turns it faster (the navigator's own step).
inline constexpr float kFighterFaceTurnStep = 0.1f;
// The 'CMOP' parameters of the round reset (given).
inline constexpr int32_t kActorCmopBandLow = 20500;
inline constexpr int32_t kActorCmopBandHigh = 21499;
// The kept task tags (27) and the keep tables of the third (5) and fourth
// (3) lists: data; the heads' own tags ('ExLk') are in each keep table.
inline constexpr uint32_t kActorKeptTags[27] = {
    FourCC("CHAR"), FourCC("LIGX"), FourCC("DRTR"), FourCC("SYNC"), FourCC("CATA"), FourCC("REFL"),
    FourCC("CYLN"), FourCC("SUBM"), FourCC("gPAD"), FourCC("CMIF"), FourCC("CHP "), FourCC("COPE"),
    FourCC("CPRO"), FourCC("JdgP"), FourCC("SARA"), FourCC("lMoG"), FourCC("MCTL"), FourCC("IKTE"),
    FourCC("CNSP"), FourCC("CFLk"), FourCC("CMOP"), FourCC("3MFA"), FourCC("PDST"), FourCC("GLMS"),
    FourCC("CHPA"), FourCC("CCBO"), FourCC("LOOK")};
inline constexpr uint32_t kActorThirdListKeep[5] = {FourCC("ExLk"), FourCC("LIGX"), FourCC("SUBM"),
                                                    FourCC("DRTR"), FourCC("CYLN")};
// The model pack's five further resource entry keys (data).
inline constexpr uint32_t kModelPackExtraKeys[5] = {20000, 20001, 30000, 30001, 40};
inline constexpr uint32_t kActorFourthListKeep[3] = {FourCC("ExLk"), FourCC("LIGX"), FourCC("SUBM")};

}  // namespace task_data
