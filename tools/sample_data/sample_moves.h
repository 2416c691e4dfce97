// The sample's fight moves beyond the punch and the kick's forms: the
// struck fighter's reactions, the hold's throw, the kick's attack, the grab
// and its throw. Named for the writers and for the tests that check what a
// fight shows (sample_data.h has the rest; sample_count.h the hold on the
// mat).
#pragma once

#include <cstdint>

namespace sample_data {

// --- the blows: their weights and stances -----------------------------------
// A fighter's blows differ as a boxing game's do: the jab (Y, the punch of
// sample_data.h) is the quickest and lightest, thrown from the guard at
// full reach; the follow-up (kSampleCrossAction, the straight right that
// the jab's follow-up window chains: D-pad up while it lasts) comes a
// little later, reaches further and hits harder; the hook
// (kSampleHookAction, the D-pad's up and down) swings round from the side,
// reaches less, comes later still and hits harder again; the kick (A) is
// the slowest, reaches furthest and hits hardest. Each blow's action record
// gives its power (how hard it strikes: the struck fighter grades the blow
// by the damage a hit of that power would take, which sets its reaction)
// and the stance it is thrown from (match/actors/attack_words.h): stances
// 0 and 1 meet the plain guard (guard side 1), 2 and 3 the close guard
// (guard side 2). Started while the fighter holds X (its stance command) a
// blow comes from its other side (the record's third word): the jab and
// the follow-up round the plain guard, the hook and the kick into it. The
// grab comes from the close side either way, which the close guard, an
// answer to blows alone, never meets: a grab beats every guard. Each blow's
// hit data (its move-table entry) gives the damage it drains, lighter than
// its power, in the same order: a fighter who lands a blow every second or
// two wears the other down over a round. The power is also what the blow
// costs the thrower's wind (sample_data.h): one who kicks at every chance
// is soon winded and stands open.
struct SampleBlowWords {
  uint16_t action;
  uint16_t power;
  uint16_t stance;
  uint16_t stanceHeld;
};
inline constexpr uint16_t kSampleJabPower = 4;    // below the first grade: a flinch, no reaction
inline constexpr uint16_t kSampleCrossPower = 8;  // the first grade: a light reaction
inline constexpr uint16_t kSampleHookPower = 12;  // the second grade: a heavy reaction
inline constexpr uint16_t kSampleKickPower = 18;  // the third grade: the heaviest reaction
inline constexpr uint16_t kSampleGrabPower = 15;  // the first grade, so its guard test can throw
inline constexpr uint16_t kSampleJabDamage = 4;
inline constexpr uint16_t kSampleCrossDamage = 8;
inline constexpr uint16_t kSampleHookDamage = 11;
inline constexpr uint16_t kSampleKickBlowDamage = 14;
// What each heavier blow takes off the struck fighter's ceiling (its hit
// record's ceiling damage), which getting up and a round's break give the
// condition back only up to: the jab's cost does not stay (sample_data.h).
inline constexpr uint16_t kSampleCrossCeilingDamage = 1;
inline constexpr uint16_t kSampleHookCeilingDamage = 1;
inline constexpr uint16_t kSampleGrabBlowDamage = 8;
inline constexpr uint16_t kSampleJabAction = 2300;
inline constexpr uint16_t kSampleHookAction = 2310;
inline constexpr uint16_t kSampleCrossAction = 2320;
// The fighter's action-id table's entries of the blows (sample_data.h):
// the follow-up is entry 1, which the follow-up window's first row names,
// the jab entry 4 (Y and the right stick's click) and the hook entry 5.
inline constexpr uint16_t kSampleCrossEntry = 1;
inline constexpr uint16_t kSampleJabEntry = 4;
inline constexpr uint16_t kSampleHookEntry = 5;

// --- the grades of a landed blow --------------------------------------------
// The struck fighter grades a blow by the damage it would take, against
// three shares of its whole condition (the game data's grade table A):
// below the first a blow is special (the struck fighter flinches, its
// 'CDmR' blend, and fights on), from the first it plays a light reaction
// (2100..2109), from the second a heavy one (2110..2119), from the third
// the heaviest (2120..2129). On a fresh fighter's 400 the shares put the
// jab, the follow-up, the hook and the kick, landed on an open fighter,
// one in each.
inline constexpr float kSampleGradeShares[3] = {0.02f, 0.04f, 0.06f};

// --- reactions ---------------------------------------------------------------
// The struck fighter plays the reaction the hit resolution chose: a motion
// for each of the ids it chooses (the three blocks 2100..2129, the guard and
// part reactions 2150..2157 and the hit from behind, 2160), whose hips jolt
// away from the blow (back for the front, sideways for a side, forward for
// the back) and come back; each hands the fighter back at its last key. The
// heavier the grade the further and the longer it reels
// (kSampleReactionGrades by block: the 2100s, 2110s and 2120s; the other
// reactions as the light ones). A finishing blow's reactions (2130..2139)
// reel further still (kSampleFinishJolt) for kSampleFinishKeys keys before
// a spent fighter goes down.
struct SampleReactionGrade {
  uint16_t keys;
  float jolt;
};
inline constexpr SampleReactionGrade kSampleReactionGrades[3] = {{10, 8.0f}, {14, 14.0f}, {18, 20.0f}};
inline constexpr uint16_t kSampleReactionKeys = kSampleReactionGrades[0].keys;
inline constexpr float kSampleReactionJolt = kSampleReactionGrades[0].jolt;
inline constexpr uint16_t kSampleFinishKeys = 20;
inline constexpr float kSampleFinishJolt = 24.0f;
struct SampleReactionBlock {
  uint16_t first, last;
};
inline constexpr SampleReactionBlock kSampleReactionBlocks[] = {{2100, 2129}, {2150, 2157}, {2160, 2160}};
inline constexpr SampleReactionBlock kSampleFinishBlock = {2130, 2139};
// The grade a reaction id plays: its block's for 2100..2129, the light
// one's for the others.
constexpr SampleReactionGrade SampleReactionGradeOf(uint16_t action) {
  if (action >= 2100 && action <= 2129) return kSampleReactionGrades[(action - 2100) / 10];
  return kSampleReactionGrades[0];
}

// --- the guard ----------------------------------------------------------------
// LT held stands the fighter in its guard (the navigator's hold, pad
// command 43): the plain guard (kSampleGuardMotion) holds both gloves up
// before the face (kSampleGuardRaise); with the stick down (the hold's
// first sector) while the other's blow comes near it is the close guard
// (kSampleCloseGuardMotion), the gloves forward and lower over the body. A blow from a stance the guard meets
// is guarded: the guarding fighter plays its guarded motion (2000..2005, by the guard's side, 2002 and 2003
// for a blow from an odd stance), its gloves up and its hips driven back (kSampleGuardedBack, further for the
// odd stances) over kSampleGuardedKeys keys, and takes the blow on its guard, which softens it (the condition
// records' guard defence, sample_data.h). A blow from the other side beats the guard and lands as on an open
// fighter.
inline constexpr uint16_t kSampleThrowIds[] = {2000, 2001, 2002, 2003, 2004, 2005};
inline constexpr uint16_t kSampleGuardedKeys = 12;
inline constexpr float kSampleGuardedBack[2] = {6.0f, 12.0f};  // 2000 and 2001; the others
inline constexpr uint16_t kSampleGuardMotion = 20502;
inline constexpr uint16_t kSampleCloseGuardMotion = 20503;
inline constexpr float kSampleGuardRaise = 30.0f;
inline constexpr float kSampleCloseGuardForward = 12.0f;
inline constexpr float kSampleCloseGuardRaise = 10.0f;

// --- the follow-up and the hook -----------------------------------------------
// The follow-up carries the punching arm's chain out to kSampleCrossReach
// over kSampleCrossOutKeys keys and holds it to kSampleCrossHoldLastKey; the
// hook brings it from kSampleHookSwing out to the side round to
// kSampleHookReach in front over kSampleHookOutKeys keys and holds it to
// kSampleHookHoldLastKey. Their move-table entries open the punching arm's
// spheres (the jab's) over attack windows later than the jab's and give
// their hit data: their damage and what each costs its thrower's arms
// (parts 3 and 4).
inline constexpr uint16_t kSampleCrossKeys = 18;
inline constexpr float kSampleCrossReach = 42.0f;
inline constexpr uint16_t kSampleCrossOutKeys = 3;
inline constexpr uint16_t kSampleCrossHoldLastKey = 8;
inline constexpr uint16_t kSampleCrossFlagFrame = 8;
inline constexpr uint16_t kSampleCrossClearFrame = 16;
// The follow-up's own timing window lies at its end: a tilted stick hands
// the fighter back only once the follow-up has been thrown.
inline constexpr uint16_t kSampleCrossChainStartFrame = 30;
inline constexpr uint16_t kSampleCrossChainEndFrame = 34;
inline constexpr uint16_t kSampleCrossPart3Damage = 4;
inline constexpr uint16_t kSampleCrossPart4Damage = 2;
inline constexpr uint16_t kSampleHookKeys = 20;
inline constexpr float kSampleHookReach = 30.0f;
inline constexpr float kSampleHookSwing = 25.0f;
inline constexpr uint16_t kSampleHookOutKeys = 5;
inline constexpr uint16_t kSampleHookHoldLastKey = 10;
inline constexpr uint16_t kSampleHookFlagFrame = 10;
inline constexpr uint16_t kSampleHookClearFrame = 20;
inline constexpr uint16_t kSampleHookPart3Damage = 5;
inline constexpr uint16_t kSampleHookPart4Damage = 2;

// --- the kick's attack ------------------------------------------------------
// The kick (kSampleKickAction) carries the right leg's chain out along the
// fighter's front by kSampleKickReach and up by kSampleKickLift over
// kSampleKickOutKeys keys, holds it to key kSampleKickHoldLastKey and takes
// it back as fast: the slowest of the blows, and the one that reaches
// furthest. Its move-table entry gives it an attack window from
// kSampleKickFlagFrame to kSampleKickClearFrame (frames) on the second leg's
// sphere, which the items hang on the kicking foot (kSampleKickSphereJoint,
// the bone table's slot B, kSampleKickSphereDrop below the leg's bone,
// radius kSampleKickSphereRadius), and its hit data: a landed kick costs the
// struck fighter kSampleKickDamage and the kicker
// kSampleKickPart3Damage and kSampleKickPart4Damage off its parts 3 and 4.
inline constexpr float kSampleKickReach = 40.0f;
inline constexpr float kSampleKickLift = 30.0f;
inline constexpr uint16_t kSampleKickOutKeys = 6;
inline constexpr uint16_t kSampleKickHoldLastKey = 12;
inline constexpr uint16_t kSampleKickFlagFrame = 12;
inline constexpr uint16_t kSampleKickClearFrame = 24;
inline constexpr int32_t kSampleKickSphere = 5;  // the attack set's element the fourth limb flag opens
inline constexpr int32_t kSampleKickSphereJoint = 20;
inline constexpr float kSampleKickSphereDrop = 35.0f;
inline constexpr float kSampleKickSphereRadius = 12.0f;
inline constexpr uint16_t kSampleKickDamage = kSampleKickBlowDamage;
inline constexpr uint16_t kSampleKickCeilingDamage = 1;
inline constexpr uint16_t kSampleKickPart3Damage = 2;
inline constexpr uint16_t kSampleKickPart4Damage = 2;

// --- the grab and its throw -------------------------------------------------
// A fresh press of LB (pad word bit 10) requests entry 3 of the fighter's
// action-id table, the grab (kSampleGrabAction, outside the attack blocks
// 2300..2799: the thrown fighter plays the grab's action too, and a
// computer control that saw one of those blocks would wait for its own
// attack to land): both arms' chains reach out by kSampleGrabReach over
// kSampleGrabOutKeys keys, hold to key kSampleGrabHoldLastKey and come
// back, kSampleGrabKeys keys in all. Its move-table entry opens the
// punching arm's spheres from kSampleGrabFlagFrame to kSampleGrabClearFrame,
// with the hit data of a light blow (kSampleGrabDamage); its power puts it
// at the first grade (the grab is outside the attack blocks, so it strikes
// at the damage floor; a special hit would end the contact before its guard
// test).
// The grab's records also hold its pairing motions (bank kSamplePairingId,
// the pairing id of the plain contact), so a grab that lands on a fighter
// in front of the grabber, both on their feet, guard or none, is no blow:
// the contact's guard test turns it into the pair's throw, which both play
// kSampleThrowKeys keys long, the grabber in variant 0 (its arms raised to
// kSampleThrowLift, then swung down) and the thrown fighter in variant 1
// (lifted kSampleThrowLift, turned over onto the mat, lying, and up again
// over the last kSampleThrowRiseKeys keys).
inline constexpr uint16_t kSampleGrabAction = 2240;
inline constexpr uint16_t kSampleGrabKeys = 20;
inline constexpr float kSampleGrabReach = 30.0f;
inline constexpr uint16_t kSampleGrabOutKeys = 4;
inline constexpr uint16_t kSampleGrabHoldLastKey = 10;
inline constexpr uint16_t kSampleGrabFlagFrame = 8;
inline constexpr uint16_t kSampleGrabClearFrame = 20;
inline constexpr uint16_t kSampleGrabDamage = kSampleGrabBlowDamage;
inline constexpr uint8_t kSamplePairingId = 30;
inline constexpr uint16_t kSampleThrowKeys = 48;
inline constexpr float kSampleThrowLift = 30.0f;
inline constexpr uint16_t kSampleThrowRiseKeys = 10;

}  // namespace sample_data
