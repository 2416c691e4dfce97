// The sample's fight moves beyond the punch and the kick's forms: the
// struck fighter's reactions, the hold's throw, the kick's attack, the grab
// and its throw. Named for the writers and for the tests that check what a
// fight shows (sample_data.h has the rest; sample_count.h the hold on the
// mat).
#pragma once

#include <cstdint>

namespace sample_data {

// --- reactions ---------------------------------------------------------------
// Every landed blow is decided (the condition's first grade starts at 0),
// so the struck fighter plays the reaction the hit resolution chose: a
// motion of kSampleReactionKeys keys for each of the ids it chooses (the
// three blocks 2100..2129, the guard and part reactions 2150..2157 and the
// hit from behind, 2160), whose hips jolt kSampleReactionJolt away from the
// blow (back for the front, sideways for a side, forward for the back) and
// come back; each hands the fighter back at its last key. A finishing blow's
// reactions (2130..2139) reel further (kSampleFinishJolt) for
// kSampleFinishKeys keys before a spent fighter goes down.
inline constexpr uint16_t kSampleReactionKeys = 12;
inline constexpr float kSampleReactionJolt = 10.0f;
inline constexpr uint16_t kSampleFinishKeys = 16;
inline constexpr float kSampleFinishJolt = 18.0f;
struct SampleReactionBlock {
  uint16_t first, last;
};
inline constexpr SampleReactionBlock kSampleReactionBlocks[] = {{2100, 2129}, {2150, 2157}, {2160, 2160}};
inline constexpr SampleReactionBlock kSampleFinishBlock = {2130, 2139};

// --- the hold's throw -------------------------------------------------------
// A fighter holding B stands in its hold (the navigator's hold, pad command
// 43). A blow that lands on a fighter in its hold is decided as a throw
// (2000; 2002 and 2004 for attacker stances and moves the sample has none
// of), and the fighter is thrown back: its hips are driven
// kSampleThrownBack back and kSampleThrownDrop down over the first third of
// kSampleThrownKeys keys and come back up, and the fighter is handed back.
inline constexpr uint16_t kSampleThrowIds[] = {2000, 2001, 2002, 2003, 2004, 2005};
inline constexpr uint16_t kSampleThrownKeys = 30;
inline constexpr float kSampleThrownBack = 24.0f;
inline constexpr float kSampleThrownDrop = 30.0f;

// --- the kick's attack ------------------------------------------------------
// The kick (kSampleKickAction) carries the right leg's chain out along the
// fighter's front by kSampleKickReach and up by kSampleKickLift over
// kSampleKickOutKeys keys, holds it to key kSampleKickHoldLastKey and takes
// it back as fast. Its move-table entry gives it an attack window from
// kSampleKickFlagFrame to kSampleKickClearFrame (frames) on the second leg's
// sphere, which the items hang on the kicking foot (kSampleKickSphereJoint,
// the bone table's slot B, kSampleKickSphereDrop below the leg's bone,
// radius kSampleKickSphereRadius), and its hit data: a landed kick costs the
// struck fighter kSampleKickDamage and the kicker kSampleKickPart3Damage and
// kSampleKickPart4Damage off its parts 3 and 4. The kick is a little harder
// than the punch (kSamplePunchDamage, a twentieth of a fresh fighter's
// condition), so a fight of kicks lasts as one of punches does.
inline constexpr float kSampleKickReach = 40.0f;
inline constexpr float kSampleKickLift = 30.0f;
inline constexpr uint16_t kSampleKickOutKeys = 4;
inline constexpr uint16_t kSampleKickHoldLastKey = 10;
inline constexpr uint16_t kSampleKickFlagFrame = 8;
inline constexpr uint16_t kSampleKickClearFrame = 20;
inline constexpr int32_t kSampleKickSphere = 5;  // the attack set's element the fourth limb flag opens
inline constexpr int32_t kSampleKickSphereJoint = 20;
inline constexpr float kSampleKickSphereDrop = 35.0f;
inline constexpr float kSampleKickSphereRadius = 12.0f;
inline constexpr uint16_t kSampleKickDamage = 24;
inline constexpr uint16_t kSampleKickCeilingDamage = 2;  // a twelfth stays, about the punch's tenth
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
// with the hit data of a light blow (kSampleGrabDamage). The grab's records
// also hold its pairing motions (bank kSamplePairingId, the pairing id of
// the plain contact), so a grab that lands on a fighter in front of the
// grabber that is not in its hold, both on their feet, is no blow: the
// contact's guard turns it into the pair's throw, which both play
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
inline constexpr uint16_t kSampleGrabDamage = 8;
inline constexpr uint8_t kSamplePairingId = 30;
inline constexpr uint16_t kSampleThrowKeys = 48;
inline constexpr float kSampleThrowLift = 30.0f;
inline constexpr uint16_t kSampleThrowRiseKeys = 10;

}  // namespace sample_data
