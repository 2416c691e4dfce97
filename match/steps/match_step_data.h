// The values of the match flow's steps that the game data fixes, each with
// why it has this value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/records/record_layouts.h"

// The length of the shared fades in and out of black at 60 Hz; the fade task
// turns it into 6 frames on a 50 or 25 Hz display.
inline constexpr uint32_t kFlowFadeFrames = 8;
// The clearing fade runs over a single frame.
inline constexpr uint32_t kFlowClearFadeFrames = 1;
// Opacity of a fully covering fade colour.
inline constexpr int32_t kFadeOpaque = 255;

// The 'CDmR' hit blend. The step takes the blend from 1 to 0 in sixteen
// frames, a quarter second at 60 Hz, short enough not to hold the fighter.
inline constexpr float kCdmrStep = -0.0625f;
// The parameter block's levels: full weight on the upper body (A), the hit
// side's arm and the trunk lighter (B, C), the legs lighter still (D), the
// head left to the base motion (E).
inline constexpr float kCdmrParamA = 1.0f;
inline constexpr float kCdmrParamB = 0.75f;
inline constexpr float kCdmrParamC = 0.5f;
inline constexpr float kCdmrParamD = 0.25f;
inline constexpr float kCdmrParamE = 0.0f;
// The motion layer and parameter slot of the 'lMoG' task the blend drives.
inline constexpr int32_t kCdmrLayerIndex = 5;
inline constexpr int32_t kCdmrSlotIndex = 4;
// `CDmRMotionTable`: four columns (hit weights) per kind (hit side), in
// kind-major order: the light hit reactions of that side (the front's,
// the first side's, the second side's, the marked front's) in the hit
// resolution's columns of contact kinds 0 and 4, 5, 1 and 6, the others, so
// that a special hit's flinch is the reaction it stands in for, blended
// over the body.
inline constexpr uint32_t kCdmrColumns = 4;
inline constexpr uint16_t kCDmRMotionTable[] = {2100, 2104, 2107, 2104, 2101, 2105, 2108, 2105,
                                                2102, 2106, 2109, 2106, 2103, 2104, 2107, 2104};
// The judges' event class a landed hit gives the opponent's scorecard.
inline constexpr int32_t kCdmrJudgeClass = 0;

// `MotionEndReached`: the frame step between two of a motion's keys, the
// step the motion sampler turns its key counts into frames with.
inline constexpr float kMotionEndFrameStep = 2.0f;

// The judging and victory steps.
inline constexpr int32_t kVictoryActionEntry = 56;  // the action table's victory entry
inline constexpr uint32_t kDefaultVictoryAction = 9100;
inline constexpr uint32_t kFightMusicRequest = 70175;
inline constexpr uint32_t kVictoryMusicRequest = 70179;
// The pad word's skip bit of a network fighter's 'gPAD' task.
inline constexpr uint32_t kPadSkipBit = 0x8000;
// The fight end's cue state and the game mode that sets none.
inline constexpr int32_t kFightEndCueState = 46;
inline constexpr uint32_t kNoCueGameMode = 6;

// The standing height: the pose height of a fighter standing on the ring
// floor, which the motions are authored against.
inline constexpr float kStandingHeight = 0.0f;

// The opening (kind 12).
inline constexpr int32_t kOpeningScript = 1001;
inline constexpr int32_t kOpeningScriptVariant = 1000;                                // for opening variant 1
inline constexpr int32_t kOpeningFinishScripts[2][2] = {{1021, 1020}, {1011, 1010}};  // [variant 1][f]
inline constexpr uint32_t kOpeningVariantCount = 5;
inline constexpr int32_t kOpeningScriptKey = 50;
inline constexpr uint32_t kOpeningCallSound = 10180;
// `OpeningCallTime`: the call sounds one second (sixty script frames) into
// the opening script, once the camera has settled.
inline constexpr float kOpeningCallTime = 60.0f;
// The opening `facingYaw` of fighter 0: straight along the ring's axis, the
// facing the placement gives it.
inline constexpr float kOpeningFacingYaw = 0.0f;
inline constexpr uint32_t kNoSound = 0xFFFF;

// The match introduction.
inline constexpr int32_t kIntroSoloEntry = 54;    // the action table's solo motion
inline constexpr int32_t kIntroPairEntry = 55;    // and pair motion
inline constexpr uint32_t kIntroSoloBase = 9000;  // + fighter index, without an entry
inline constexpr uint32_t kIntroPairBase = 8000;
inline constexpr int32_t kIntroEndCode = 3;
inline constexpr uint32_t kIntroEndSound = 50132;
// The sequence whose characters 101 and 111 have the special introduction.
inline constexpr int32_t kSpecialIntroSequence = 12;
inline constexpr int32_t kSpecialIntroCharacters[2] = {101, 111};

// The introduction step (kind 7).
// `NetCountScale`: a session of seven or more counts half its members
// toward the network limit.
inline constexpr float kNetCountScale = 0.5f;
inline constexpr uint32_t kSmallNetCount = 7;  // below it the limit is 2
inline constexpr uint32_t kSmallNetLimit = 2;
inline constexpr uint32_t kSessionNetMode = 4;
inline constexpr uint16_t kSessionNetFlag = 1;
inline constexpr uint32_t kSessionNetTimeout = 20;
inline constexpr int32_t kPairedHandlerSequence = 10;
// Frames the fight waits after the introduction's screen (the sixth call
// opens it).
inline constexpr int32_t kOpenFightCountdown = 5;
inline constexpr int32_t kIntroStepCueState = 9;

// The round break.
inline constexpr uint32_t kBreakPlacementAction = 9200;  // + the fighter
inline constexpr uint32_t kBreakCommonAction = 9300;
inline constexpr int32_t kBreakScriptBase = 9250;  // three scripts in a cycle
inline constexpr int32_t kBreakScriptCount = 3;
inline constexpr int32_t kBreakSpanSeconds = 30;
inline constexpr int32_t kBreakSettledOutcome = 3;
inline constexpr int32_t kBreakDoneStage = 5;
inline constexpr uint32_t kBreakRestAction = 8000;    // + the fighter, without an entry
inline constexpr uint32_t kBreakMiddleAction = 8050;  // + the fighter
inline constexpr uint32_t kBreakLowAction = 8060;     // + the fighter
inline constexpr float kBreakLowCondition = 0.5f;
// The middle condition threshold: a fighter below three quarters of its
// condition shows the tired reaction.
inline constexpr float kBreakMiddleCondition = 0.75f;
// The break rule record's words (big-endian) and the bytes it needs.
inline constexpr size_t kBreakLevelOffset = 76;
inline constexpr size_t kLevelPenaltyOffset = 80;
inline constexpr size_t kLevelFloorOffset = 84;
inline constexpr size_t kBreakPercentOffset = 96;
inline constexpr uint32_t kBreakRuleRecordBytes = 100;
// The record host's percent slot the break sets.
inline constexpr uint32_t kBreakPercentSlot = 1;
inline constexpr uint32_t kBreakEndSound = 50132;

// The fight step (kind 9).
inline constexpr int32_t kJudgingHoldFrames = 15;
inline constexpr uint32_t kRestActionBase = 8200;  // + the fighter
// The lead times before a motion's end (play-position frames): the loser's
// last motion hands over half a second before its end (a second with the
// alternative lead), the rest action on its last frame.
inline constexpr float kLoserLeadTime = 30.0f;
inline constexpr float kLoserLeadTimeAlt = 60.0f;
inline constexpr float kRestLeadTime = 2.0f;
// How long the round's end waits for both fighters to reach a round-end
// state: five seconds, longer than any round-end motion; a fighter whose
// data holds none (no motion or control data) never reaches one, so it is
// named once and the round ends without it.
inline constexpr int32_t kRoundEndGatherSeconds = 5;
// The flow states the fight-over test and the flow gate ask about.
inline constexpr int32_t kFlowStateFight = 0;
inline constexpr int32_t kFlowStateFightOverA = 8;
inline constexpr int32_t kFlowStateFightOverB = 9;
inline constexpr int32_t kAbortFightKind = 13;
inline constexpr uint32_t kSequenceRequestKeep = 10;
inline constexpr uint32_t kSequenceRequestFight = 2;
inline constexpr int32_t kSessionEndCueState = 11;
// The flow's activity word a network fight end holds (seconds).
inline constexpr int32_t kNetworkFightEndSeconds = 60;

// The results step (kind 20).
inline constexpr int32_t kUnlockSequence = 12;  // the sequence whose wins count down
inline constexpr uint32_t kLadderCounters = 5;
// The ids flagged when the counter of a ladder index reaches 0, in order
// (-1 ends a row).
inline constexpr int32_t kLadderUnlockIds[kLadderCounters][2] = {
    {20, -1}, {21, -1}, {22, 15}, {23, 0}, {54, 1}};

// The introduction's start and the render hook.
inline constexpr int32_t kIntroCueState = 8;
inline constexpr uint32_t kIntroFacadeCode = 70177;
inline constexpr uint32_t kIntroFacadeCodeAlt = 70178;  // when the statics' attribute is 1
inline constexpr int32_t kRenderHookSequence = 9;

// The match award report.
// The two words of a player's root slot record it reads: word A is the
// slot's own word (0 or 1 for the ladder's partner awards), word B the
// record's unnamed word after the unlock threshold (the standing compared
// between the two network players).
inline constexpr size_t kAwardSlotWordA = SlotDataLayout::kSlotWord;
inline constexpr size_t kAwardSlotWordB = SlotDataLayout::kSlotValue;
inline constexpr int32_t kAwardLadderSequence = 12;  // the sequence of the ladder awards
inline constexpr int32_t kAwardPartnerCharacterA = 112;
inline constexpr int32_t kAwardPartnerCharacterB = 111;
inline constexpr uint32_t kAwardCounter = 1;         // the statistics counter of award 9
inline constexpr int32_t kAwardStanceValue = 3;      // both opponent stance words
inline constexpr uint32_t kAwardEntryMark = 99999;   // the 72-byte entry's fourth word for award 11
inline constexpr uint32_t kAwardNetworkState = 1;    // the lobby state word of award 8
inline constexpr size_t kAwardEntryWordOffset = 12;  // the 72-byte entry's fourth word
