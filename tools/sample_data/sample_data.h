// The sample game-data folder: each area contributes one writer (in its own
// file) and one line in the list of sample_writers.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/static_tables_data.h"
#include "match/navigation/navigation_data.h"
#include "screens/frontend/frontend_data.h"
#include "tools/fixtures/cmif_writer.h"
#include "tools/fixtures/disc_writer.h"
#include "tools/fixtures/font_writer.h"
#include "tools/fixtures/game_data_writer.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/resource_table_writer.h"
#include "tools/sample_data/sample_count.h"
#include "tools/sample_data/sample_moves.h"
#include "tools/sample_data/sample_values.h"
#include "ui/draw2d/draw2d_data.h"

namespace sample_data {

// The writers.
// The title storage's files (the title-storage stand-in serves the game
// data's folder): the news block, its version and a few records.
bool WriteTitleStorageSample(const std::filesystem::path& folder, std::string& error);
inline constexpr const char* kSampleTitleStorageFolder = "title_storage";
inline constexpr const char* kSampleTitleNewsFile = "title_news.bin";
// The news announces no data newer than the content installed (version 0,
// not above any content entry's level): the mode menu asks nothing first.
inline constexpr uint16_t kSampleTitleDataVersion = 0;
inline constexpr size_t kSampleTitleNewsRecords = 3;
// The catalogue's entry kinds: those the menu hub's items need (the
// registry, the catalogue lists, the motion preview's 3) and one of the
// gallery's; each entry's value is its position times the step.
inline constexpr int32_t kSampleCatalogueKinds[] = {21, 13, 11, 15, 17, 12, 18, 3, 1};
inline constexpr int32_t kSampleCatalogueValueStep = 100;
// The registry's entry (the first kind's) is keyed to an item record of its
// own, after the others: its values 0..9 are the items that the slots
// 1..10 take when the registry list commits the entry, item
// kSampleRegistryItem of each of the catalogue's row 0 slots.
inline constexpr uint32_t kSampleRegistryRecordKey = kSampleItemRecordFirstKey + kSampleItemRecords;
inline constexpr int32_t kSampleRegistryItem = 0;
inline constexpr uint16_t SampleRegistryItemId(int32_t slot) {
  return SampleCatalogueItemId(0, slot, kSampleRegistryItem);
}
// The first catalogue list's category (the hub's second item) holds these
// entries besides its kind's one above, listed after the kinds' entries
// (their values go on from those), each keyed to an item record of its own
// (that one's is the second): a list to move through and sort.
struct SampleCatalogueListEntry {
  const char* name;
  uint32_t key;
};
inline constexpr int32_t kSampleCatalogueListCategory = 13;
inline constexpr SampleCatalogueListEntry kSampleCatalogueListEntries[] = {
    {"Rowan", kSampleItemRecordFirstKey},
    {"Alder", kSampleItemRecordFirstKey + 2},
    {"Maple", kSampleItemRecordFirstKey + 3}};
inline constexpr size_t kSampleCatalogueEntryCount =
    std::size(kSampleCatalogueKinds) + std::size(kSampleCatalogueListEntries);
// The motion preview's entry (kind 3) and the motion record it names: the
// first value of the item record the entry is keyed to, which holds that
// record's position among the item records.
inline constexpr size_t kSamplePreviewCatalogueIndex = 7;
inline constexpr uint16_t kSamplePreviewMotionAction =
    uint16_t(kSamplePreviewCatalogueIndex % kSampleItemRecords);
bool WriteDefaultXex(const std::filesystem::path& folder, std::string& error);
bool WriteFilesSample(const std::filesystem::path& folder, std::string& error);
// Writes one file of the sample (its folders made first); false and the
// error text when it cannot.
bool WriteSampleFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                     std::string& error);
// The bout rules of every sample mode (the mode rules' round-length and
// round-count bytes): one-minute rounds, two of them, so a match ends at
// the final bell after 7,200 frames at 60 Hz, short enough for a scripted
// run, long enough for an exchange of blows.
inline constexpr uint8_t kSampleRoundMinutes = 1;
inline constexpr uint8_t kSampleRoundCount = 2;
// The rules' count limit: a fighter who stays down for a count of ten is
// knocked out (the bout outcome counts one a second).
inline constexpr uint8_t kSampleCountLimit = 10;
// The points a match pays into the player's balance (the mode rules' win
// and loss words, big-endian like the statics that take them): a win pays
// enough for the dear items of the first slots' shops, a loss nothing. The
// set-up clears the top bit of every rules byte, so no byte of a reward may
// use it.
inline constexpr int32_t kSampleWinReward = 600;
inline constexpr int32_t kSampleLossReward = 0;
// The game data's item values by grade: a level of an item is worth its
// grade's value times its price, scaled twice by the slots' modifier scale,
// so a level of a dear item of the first slots' shops (grade 0) costs a
// few points of the balance, and the free items' levels cost nothing.
inline constexpr int32_t kSampleGradeValues[5] = {1000, 1100, 1200, 1300, 1400};
// The fight's scored event beside the game data fixture's own scoring rows:
// a fighter that settles out of a walk as it takes its stance (event 15)
// scores kSampleSettlePoints in category kSampleSettleCategory, which its
// gauge panel shows as a notice under the text kSampleSettleNoticeText.
inline constexpr int16_t kSampleSettleEvent = 15;
inline constexpr uint16_t kSampleSettleCategory = 3;
inline constexpr int32_t kSampleSettlePoints = 4;
inline constexpr uint32_t kSampleSettleNoticeText = 30600;
// The move table's attack: the pad's punch, the jab (action 2300), and its
// hit data, the lightest of the blows' (kSampleJabDamage, sample_moves.h):
// a landed jab on an open fighter takes half as much again (the condition
// records' factors, below), about one hundredth of a fresh fighter's
// condition, and grades below the first grade: the struck fighter flinches
// and fights on. The other blows (the follow-up, the hook, the kick) hit
// harder and grade higher (sample_moves.h). The move is never listed by
// the front end's category lists (list kind 1).
inline constexpr uint16_t kSamplePunchAction = kSampleJabAction;
inline constexpr uint16_t kSamplePunchDamage = kSampleJabDamage;
// What a landed jab takes off the struck fighter's ceiling (the hit
// record's ceiling damage): none; the heavier blows' costs stay (some a
// tenth of their damage). Getting up from a count and a round's break give
// the condition back only up to the ceiling, so a fighter beaten down
// carries the cost through the match, and a round of heavy blows taken
// costs the next round a little.
inline constexpr uint16_t kSamplePunchCeilingDamage = 0;
// What the punch costs the one who throws it, on its own arms (the hit
// record's part-3 and part-4 damages, which the thrower's condition takes
// off its parts 3 and 4 at every landed blow): the punching arm more than
// the guarding one. Small against a part of kSampleConditionPartValue, so
// that a round's punches tire the arms without grading them down at once.
inline constexpr uint16_t kSamplePunchPart3Damage = 4;
inline constexpr uint16_t kSamplePunchPart4Damage = 2;
// The punch's attack window in its motion's frames: the punching arm's
// spheres (the second arm flag) are on from the flag frame until the clear
// frame.
inline constexpr uint16_t kSamplePunchFlagFrame = 6;
inline constexpr uint16_t kSamplePunchClearFrame = 12;
// The punch's follow-up window (its record's timing window): a click of
// the right stick throws the punch and opens the fighter's 'CCBO' window on
// it; a pad condition of the CCBO command table that holds once the motion
// time reaches the start frame starts the row's follow-up, the action of
// the fighter's action-id table entry the row's step word names (the first
// row's: the follow-up, sample_moves.h). The window starts once the jab's
// attack window has closed, so that the follow-up's own can land on the
// fighter the jab struck. Past the end frame a tilted stick hands the
// fighter back to navigation.
inline constexpr uint16_t kSamplePunchChainStartFrame = 13;
inline constexpr uint16_t kSamplePunchChainEndFrame = 24;
// The moves the profile's category lists offer (none of them named by a
// fighter's action table, none with a motion of its own): two stances
// (category 3, the stance list), two walk-ins (category 5, the walk-in
// list, lookup keys 1 and 2) and the bow that goes with the second walk-in
// (category 4, lookup key 2), each with a name text.
struct SampleListedMove {
  uint16_t id;
  uint16_t category;
  uint16_t lookupKey;
  uint32_t nameText;
  const char* name;
};
inline constexpr uint32_t kSampleMoveNameTexts = 29840;
inline constexpr uint16_t kSampleStanceCategory = 3, kSampleWalkInCategory = 5, kSampleBowCategory = 4;
inline constexpr SampleListedMove kSampleListedMoves[] = {
    {2601, kSampleStanceCategory, 0, kSampleMoveNameTexts + 0, "LOW GUARD"},
    {2602, kSampleStanceCategory, 0, kSampleMoveNameTexts + 1, "HIGH GUARD"},
    {2611, kSampleWalkInCategory, 1, kSampleMoveNameTexts + 2, "SLOW WALK-IN"},
    {2612, kSampleWalkInCategory, 2, kSampleMoveNameTexts + 3, "FAST WALK-IN"},
    {2621, kSampleBowCategory, 2, kSampleMoveNameTexts + 4, "DEEP BOW"},
};
// The moves of the catalogue shop's second category (the shop menu's
// catalogue page's second row; its first category lists nothing): one with
// no requirements, which the front end's unlock refresh makes the player's
// from the start, and one that needs level kSampleCatalogueMoveLevel of
// the fifth level row alone, which neither a new player nor the locked
// goods' test's save (which has the first locked item's level) has, so the
// shop lists it locked and no road's notices announce it. Both free; their
// names follow the listed moves'.
struct SampleCatalogueMove {
  uint16_t id;
  uint32_t nameText;
  const char* name;
  std::array<uint8_t, 6> requirements;
};
inline constexpr uint16_t kSampleCatalogueMoveCategory = 2;
inline constexpr uint8_t kSampleCatalogueMoveLevel = kSampleLockedLevel + 5;
inline constexpr SampleCatalogueMove kSampleCatalogueMoves[] = {
    {2631, kSampleMoveNameTexts + 10, "OPEN STANCE", {0, 0, 0, 0, 0, 0}},
    {2632, kSampleMoveNameTexts + 11, "CROSS STEP", {0, 0, 0, 0, 0, kSampleCatalogueMoveLevel}},
};
// The move table's entries.
std::vector<uint8_t> SampleMoveTable();
// The fighters' own condition records (game data entry 6), one per fighter
// keyed by the fighter's id category (0: the fighters' id word is 0) and its
// slot (the fighter's number): parts 0, 2, 3 and 4 of
// kSampleConditionPartValue each (a condition of 400), the attack value
// kSampleConditionAttack on parts 3 to 6 and the defence value
// kSampleConditionDefence on parts 0, 3 and 4, every rate 1, and gauge
// shares of kSampleGaugeShare on those four parts: a gauge of 100, the
// wind the fights' roads were timed with. Each part's word is the fighter's
// number (the condition only keeps it). Part 2 is what a blow on an open
// fighter lands on (contact kind 0) and part 0 what a guarded one does (the
// guard's contact kinds, match/condition_data.h): the open part's low
// defence kSampleConditionOpenDefence makes a blow's damage on an open
// fighter half again its hit data's (the condition's damage factor is a
// tenth of the blow's two attack values less the defence; parts 5 and 6
// hold no condition, so they count at a quarter: (20 + 5 - 10) / 10 =
// 1.5), the guard's full defence leaves a guarded blow the damage floor
// (0.6 of its hit data's): a guard takes off three fifths.
inline constexpr int32_t kSampleConditionCategory = 0;
inline constexpr float kSampleConditionPartValue = 100.0f;
inline constexpr float kSampleConditionAttack = 20.0f;
inline constexpr float kSampleConditionDefence = 100.0f;
inline constexpr float kSampleConditionOpenDefence = 10.0f;
inline constexpr int32_t kSampleOpenPart = 2;
inline constexpr float kSampleGaugeShare = 25.0f;
inline constexpr int32_t kSampleConditionParts[] = {0, 2, 3, 4};
// The gauge is the fighter's wind: every blow takes its power out of it as
// it starts (the level rows' cost scale kSampleBlowCostScale, at
// kSampleLevelCostScale in each row), and it comes back at
// kSampleWindRecovery a second (the record's rate kSampleWindRate) while the
// fighter throws nothing. A winded fighter (its gauge empty) throws no blow
// until the gauge is full again: one who kicks at every chance is winded
// after five or six kicks and stands open for five seconds.
inline constexpr int32_t kSampleWindRate = 6;
inline constexpr size_t kSampleLevelCostScale = 5;
inline constexpr float kSampleBlowCostScale = 1.0f;
inline constexpr float kSampleWindRecovery = 20.0f;
// The gauge a fighter's record gives it: the sum of its shares.
inline constexpr float kSampleFighterGauge = kSampleGaugeShare * float(std::size(kSampleConditionParts));
std::vector<ConditionRecord> SampleConditionRecords();
// A placeholder mesh: a box about its centre with half its extent on each
// axis, in one colour (red, green, blue, alpha), hung from a bone (-1: the
// node's own matrix places it).
struct SampleBox {
  float centre[3];
  float half[3];
  float colour[4];
  int32_t bone = -1;
};
// The colours of the ring's ropes, its canvas and apron, the hall's floor
// and back wall and the fighters' skin: a picture of the fight shows them
// (lit by the faces' slopes).
inline constexpr float kSampleRopeColour[4] = {0.85f, 0.1f, 0.1f, 1.0f};
inline constexpr float kSampleCanvasColour[4] = {0.75f, 0.75f, 0.7f, 1.0f};
inline constexpr float kSampleApronColour[4] = {0.15f, 0.2f, 0.45f, 1.0f};
inline constexpr float kSampleHallFloorColour[4] = {0.2f, 0.2f, 0.22f, 1.0f};
inline constexpr float kSampleHallWallColour[4] = {0.35f, 0.25f, 0.2f, 1.0f};
inline constexpr float kSampleSkinColour[4] = {0.85f, 0.65f, 0.5f, 1.0f};
// The box as one batch of the shared material (its colour the batch's
// material colour), and a node data file of such batches.
fixtures::ModelBatchSpec SampleBoxBatch(const SampleBox& box);
std::vector<uint8_t> SampleBoxModel(std::initializer_list<SampleBox> boxes);
// The sample's world is the game's: y grows downward. The floor is y 0 and
// a point h above it lies at y -h (the fighters' floor test keeps their
// bodies at negative y, and the camera's projection turns -y up on the
// screen). The placeholder meshes are laid out upright and placed with
// SampleHeight.
constexpr float SampleHeight(float above) { return -above; }
// The ring's sides as the rope's fading numbers them (side 0 at -z, then a
// quarter turn each: -x, +z, +x), as directions from the centre: the rope
// set's model k holds the ropes of side k, so a side the camera looks past
// from outside it fades out of the picture.
inline constexpr float kSampleRopeSideXZ[4][2] = {{0.0f, -1.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}};
// The ring's corner posts: boxes kSampleCornerPostHalfWidth wide each way of
// their place, kSampleCornerPostHeight tall (just above the top rope), the
// ring's post inset in from its corner along both sides (where the game
// places its posts). They are the stage's side set, whose fades the ring's
// corners drive: the post of corner k stands where the sides k and k + 1
// meet, so that a post the camera looks past from beyond its corner fades
// out of the picture.
inline constexpr float kSampleCornerPostHalfWidth = 7.0f;
inline constexpr float kSampleCornerPostHeight = 124.0f;
inline constexpr float kSampleCornerPostXZ[4][2] = {
    {-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
inline constexpr float kSampleCornerPostDistance = kRingHalfWidth * kRingRopeSpacing - kRingPostInset;
// The stage's crowd: figures in rows beyond the ring's two long sides
// (distances in ring half-sizes from its centre), each facing the ring (the
// yaw of the far side; the near side's is its negative).
inline constexpr int32_t kSampleCrowdNearFigures = 4;
inline constexpr int32_t kSampleCrowdFarFigures = 8;
inline constexpr float kSampleCrowdNearDistance = 1.5f;
inline constexpr float kSampleCrowdFarDistance = 2.0f;
inline constexpr float kSampleCrowdYaw = 3.1415927f;
// The fighters' figure: a node data file with every bone of the fighters'
// bone table and the body's boxes, each hung from its bone: the hips in
// the trunks and the chest, the head, both arms with their gloves and both
// legs. Bone places are relative to the hips, which stand kSampleHipHeight
// above the floor; the punching arm's chain stands kSampleGuardReach
// forward in the guard, and the punch carries it on to kSampleArmReach. A
// fighter whose figure record holds no figure of its own (the second
// placeholder fighter) wears it, in the figure's trunks and gloves.
inline constexpr float kSampleHipHeight = 90.0f;
inline constexpr float kSampleGuardReach = 20.0f;
inline constexpr float kSampleArmReach = 35.0f;
inline constexpr float kSamplePlainTrunks[4] = {0.2f, 0.3f, 0.75f, 1.0f};
inline constexpr float kSamplePlainGloves[4] = {0.9f, 0.9f, 0.9f, 1.0f};
std::vector<uint8_t> SampleFighterFigure();
// The created fighters' parts (game_data_files' parts file): a pack of
// three node data files with the figure's bones, keyed as a figure record's
// parts: the body (its skin), the trunks and the gloves, the last two in
// the items' colours. A created fighter (the player's) is drawn as these
// parts, so it wears other trunks and gloves than the figure's. Its own
// model, the figure with the figure's trunks and gloves, is drawn in the
// same list as the parts, after them: each part's box is larger than the
// figure's box of its place by kSamplePartMargin on every side, so the
// parts are worn over the figure and hide it.
inline constexpr float kSamplePartMargin = 0.5f;
inline constexpr uint16_t kSampleBodyPartKey = 1;
inline constexpr uint16_t kSampleTrunksPartKey = 10000;
inline constexpr uint16_t kSampleGlovesPartKey = 10001;
inline constexpr float kSampleItemTrunks[4] = {0.2f, 0.7f, 0.25f, 1.0f};
inline constexpr float kSampleItemGloves[4] = {0.95f, 0.75f, 0.15f, 1.0f};
std::vector<uint8_t> SampleFighterParts();
struct SampleBonePlace {
  float at[3];
};
// The place of the bone in slot B `slot` of the fighters' bone table in
// the world's y (-1: a bone outside slot B, at the hips): the hips' own
// place in the figure, any other bone's from the hips.
SampleBonePlace SampleFighterBonePlace(int32_t slot);
// The placement data: record 0 puts fighter 0 kSampleFighterStartZ before
// the ring's centre on the near side and fighter 1 as far behind it, facing
// each other (angles in 4096 units a turn; 0 faces along -z).
inline constexpr int16_t kSampleFighterStartZ = 150;
inline constexpr int16_t kSampleFighterStartAngle[2] = {2048, 0};
std::vector<uint8_t> SamplePlacementData();
// Sample modes 0..kSampleModeCount-1: the first three use each stage rule;
// mode 14 is the automatic match's (service_data's set-up slot record) and
// the last the online match's, the record id a fresh selection block stores
// (the online session's choice commits it).
// The records list's bout definition (the front end's records-list screen
// begins its record with it).
inline constexpr size_t kSampleRecordsListMode = 14;
// The ladder's bout (mode 0) names its record screen and the notice the
// screen shows before the choosing (the entry's third and fourth words).
inline constexpr uint32_t kSampleLadderBoutTitleText = 16102, kSampleLadderBoutNoticeText = 16103;
inline constexpr size_t kSampleOnlineMode = size_t(frontend_data::kSelectionRecordIdStored);
inline constexpr size_t kSampleModeCount = kSampleOnlineMode + 1;
// The online match's rules: one round of kSampleRoundMinutes, so its end
// comes at the first bell.
inline constexpr uint8_t kSampleOnlineRoundCount = 1;
// The record store's per-id records pack (front_end_helpers_data's
// "IDRC/RECORDS", in the disc index): for the opponent's id, the automatic
// match's second fighter (kSampleAutomaticFighterId) and the default profile id a
// fighter's action-id table, 64 halfwords stored little-endian (the loader
// turns them into the store's big-endian order), then a closing word.
// Entry 0 is the fighter's stance (the navigator's idle range), entry 1 its
// follow-up, 2 its kick, 3 its grab, 4 its jab and 5 its hook
// (sample_moves.h): the pad reaction rows request the jab for Y, the kick
// for A, the hook for the D-pad's up and down, and the follow-up window's
// first row the follow-up (the jab is the move table's, above).
inline constexpr uint16_t kSampleStanceAction = 20500;
inline constexpr uint16_t kSampleKickAction = 2400;
// The action record banks (one bank): a record (sub-keys 0, 0; no events)
// for the stance and for each of the fighters' blows, whose words give the
// blow's power and stances (kSampleBlowWords, sample_moves.h), which the
// action setter then finds (the other sub-states of an id take its record
// as their fallback).
inline constexpr SampleBlowWords kSampleBlowWords[] = {
    {kSamplePunchAction, kSampleJabPower, 0, 2}, {kSampleCrossAction, kSampleCrossPower, 1, 3},
    {kSampleHookAction, kSampleHookPower, 2, 0}, {kSampleKickAction, kSampleKickPower, 3, 1},
    {kSampleGrabAction, kSampleGrabPower, 2, 2},
};
inline constexpr SampleBlowWords kSampleStanceWords = {kSampleStanceAction, 0, 0, 0};
// The records' words in the bank's order (by action id).
std::vector<SampleBlowWords> SampleActionRecordWords();
std::vector<uint8_t> SampleActionBanks();
// The click move: the kick (kSampleKickAction) in sub-state
// kClickMoveSubState, its own motion (the motion's bank), which a click of
// the left stick requests (the computer control never sets that button).
// Its motion's events lock and free a limb, set the fighter's event value,
// make the other fighter its partner and start and end contacts on it,
// hold the rope and let it go, set the motion time to key
// kSampleClickJumpKey, turn the fighter by kSampleClickMoveTurn (16-bit
// angle units) as its sub-state is reset, restart it in the next sub-state
// and ask for its follow-through at the last key. Its camera event
// (variant kSampleCameraVariant) frames the opponent, the pair and the
// default again, and asks for the blur over kSampleClickBlurFrames frames
// (the scene's blur task takes it: the picture softens for twice as many).
inline constexpr uint16_t kSampleClickMoveAction = kSampleKickAction;
inline constexpr uint8_t kSampleClickMoveSubState = uint8_t(kClickMoveSubState);
inline constexpr uint16_t kSampleClickMoveKeys = 24;
// Its last key asks for the follow-through (sub-state
// kSampleClickFollowSubState, kSampleClickPartKeys keys), which asks for the
// last part (kSampleClickLastSubState), which hands the fighter back to
// navigation at its last key.
inline constexpr uint8_t kSampleClickFollowSubState = kSampleClickMoveSubState + 2;
inline constexpr uint8_t kSampleClickLastSubState = kSampleClickMoveSubState + 3;
inline constexpr uint16_t kSampleClickPartKeys = 8;
inline constexpr uint8_t kSampleClickJumpKey = 8;
inline constexpr uint8_t kSampleClickEventValue = 7;
inline constexpr uint8_t kSampleClickLimb = 1;
inline constexpr uint8_t kSampleClickRopeLevel = 0;  // the top rope, the one with nodes to press
inline constexpr uint8_t kSampleClickRopePoint = 1;  // the data's point byte: body point 0
inline constexpr int16_t kSampleClickMoveTurn = 2048;
inline constexpr uint8_t kSampleClickVibration = 0;
inline constexpr uint8_t kSampleClickBlurFrames = 20;
// The trigger move: the kick (kSampleKickAction) in sub-state
// kSampleTriggerMoveSubState, its own motion, which a fresh pull of the
// right trigger requests (no other road's player pulls it). Its motion's
// events at key 2 give the fighter its preset (code kSampleTriggerPreset,
// the preset table's first values), ask the record host's facade for an
// action and an action word and post an effect (item
// kSampleTriggerEffectItem of bank kSampleTriggerEffectBank, which holds no
// set: it starts nothing and its request ends the next frame) hung on the
// fighter's bone slot kSampleTriggerEffectSlot, and the same at an offset
// from it; at key 4 they
// turn the fighter by kSampleTriggerTurn (16-bit angle units), at key 6
// move it kSampleTriggerStep (tenths) towards its front and at key 8 turn
// it back. Its last key asks for its second part (sub-state
// kSampleTriggerMoveSubState + 1, kSampleTriggerPartKeys keys), which at
// its last key asks for the step back (kSampleTriggerStepAction, a motion
// id of one byte) at time 2 x kSampleTriggerStepFrames; the step back at
// its last key asks for the settle (kSampleTriggerSettleAction), which
// hands the fighter back to navigation at its last key.
inline constexpr uint8_t kSampleTriggerMoveSubState = uint8_t(kTriggerMoveSubState);
inline constexpr uint16_t kSampleTriggerMoveKeys = 12;
inline constexpr uint16_t kSampleTriggerPartKeys = 8;
inline constexpr uint8_t kSampleTriggerPreset = 5;
inline constexpr uint8_t kSampleTriggerEffectBank = 3;
inline constexpr uint8_t kSampleTriggerEffectItem = 1;
inline constexpr uint8_t kSampleTriggerEffectSlot = 0;
inline constexpr int16_t kSampleTriggerTurn = 1024;
inline constexpr int16_t kSampleTriggerStep = -50;
inline constexpr uint8_t kSampleTriggerStepAction = 204;
inline constexpr uint8_t kSampleTriggerSettleAction = 205;
inline constexpr uint8_t kSampleTriggerStepFrames = 4;
inline constexpr int32_t kSampleDefaultProfileId = 201;
inline constexpr int32_t kSampleAutomaticFighterId = 100;
// The id records' profiles pack (front_end_helpers_data's
// "IDRC/PROFILES", in the disc index): the names the fight's HUD and the
// end-of-match screens show for the fighters of those ids (our own
// placeholder names), every other value of the profile 0.
struct SampleFighterName {
  int32_t id;
  const char* name;
  const char* second;
};
inline constexpr SampleFighterName kSampleFighterNames[] = {
    {kSampleAutomaticFighterId, "IRONJAW", "THE SAMPLE'S FIRST"},
    {kSampleOpponentCategory, "GRAVEL", "THE SAMPLE'S SECOND"},
    {kSampleDefaultProfileId, "ROOKIE", "A NEW PROFILE"},
};
std::vector<uint8_t> SampleIdProfilesPack();
std::vector<uint8_t> SampleIdRecordsPack();
fixtures::DiscDirectorySpec SampleIdRecordsDirectory();
bool WriteRecordsSample(const std::filesystem::path& folder, std::string& error);
bool WriteArenaSample(const std::filesystem::path& folder, std::string& error);
// The streaming wave bank (the sound pack is in the disc index).
bool WriteSoundSample(const std::filesystem::path& folder, std::string& error);
// The pad vibration patterns (front_end_helpers_data::kVibrationPackFile).
bool WriteVibrationSample(const std::filesystem::path& folder, std::string& error);
std::vector<uint8_t> SampleSoundPack();
// The disc index's directory of the sound pack (boot_data::kSoundPackName).
fixtures::DiscDirectorySpec SampleSoundDirectory();
bool WriteGameDataSample(const std::filesystem::path& folder, std::string& error);
// The sample's stages: a stage file for every code of the stage table
// (records_sample's SampleStages, which a mode can offer), each hall in its
// own floor and back-wall colours (the ring is the same in each). Stage 1's
// are kSampleHallFloorColour and kSampleHallWallColour.
struct SampleStageLook {
  int32_t code;
  float floor[4];
  float wall[4];
};
inline constexpr SampleStageLook kSampleStageLooks[] = {
    {1,
     {kSampleHallFloorColour[0], kSampleHallFloorColour[1], kSampleHallFloorColour[2],
      kSampleHallFloorColour[3]},
     {kSampleHallWallColour[0], kSampleHallWallColour[1], kSampleHallWallColour[2],
      kSampleHallWallColour[3]}},
    {2, {0.1f, 0.32f, 0.16f, 1.0f}, {0.2f, 0.25f, 0.45f, 1.0f}},
    {3, {0.42f, 0.12f, 0.1f, 1.0f}, {0.3f, 0.3f, 0.32f, 1.0f}},
};
inline constexpr int32_t kSampleFirstStage = 1;
// The look of a stage code (stage 1's for a code without a stage file).
const SampleStageLook& SampleStageLookOf(int32_t code);
// The stage's models by pack key: the four objects (the hall's floor and
// back wall in the stage's colours, a glass pane with a morph target
// kSamplePaneBow further out, the spot), the ring base with its settle joint,
// the ropes of each side and the four corner posts.
std::vector<std::pair<uint16_t, std::vector<uint8_t>>> SampleStageModels(int32_t code = kSampleFirstStage);
inline constexpr float kSamplePaneBow = 6.0f;
// A sample stage's pack (stage 1 unless another code is given). Its 'TRIP'
// shape data holds one collision region: a triangle kSampleTripRegionDepth
// under the floor, reaching kSampleTripRegionHalf either way, so the
// collision pass tests the fighters' bodies against it and none comes near
// enough to be moved.
inline constexpr float kSampleTripRegionDepth = 1000.0f;
inline constexpr float kSampleTripRegionHalf = 2000.0f;
// Stage kSampleRegionStage's shape data holds two more regions before that
// one, which the fighters' spheres reach as they stand on the canvas:
// - first, a plane kSampleOutsideRegionHeight over the canvas whose square
//   covers the ring and whose triangle lies far outside it: the spheres of
//   the fighters' legs lie within its reach, over its square but not its
//   triangle, so they are tested against its corners and edges (and, being
//   more than a radius from its plane, never moved);
// - then a slope of kind kSampleSlopeRegionKind (a sphere it sets onto its
//   plane keeps the moved x and z) and group kSampleSlopeRegionGroup (a hit
//   gives the region task its up direction): its plane rises by
//   kSampleSlopeRegionRise for every unit toward -z and passes
//   kSampleSlopeRegionDrop under fighter 0's start place
//   (kSampleFighterStartZ before the ring's centre), its triangle and
//   square kSampleSlopeRegionHalf about that point. The
//   sphere under fighter 0's feet lies within its reach, over its
//   triangle, and is set onto its plane along its up direction: that moves
//   it toward -z as well, so the collision pass moves fighter 0 out toward
//   its ropes until the moves are too small to count; it then stands
//   kSampleSlopeRegionHalf or less from where it started.
inline constexpr int32_t kSampleRegionStage = 3;
inline constexpr float kSampleOutsideRegionHeight = 27.0f;
inline constexpr uint8_t kSampleSlopeRegionKind = 3;
inline constexpr uint8_t kSampleSlopeRegionGroup = 1;
inline constexpr float kSampleSlopeRegionRise = 1.0f;
inline constexpr float kSampleSlopeRegionDrop = 4.0f;
inline constexpr float kSampleSlopeRegionHalf = 40.0f;
std::vector<uint8_t> SampleStagePack(int32_t code = kSampleFirstStage);
// Stage kSampleSkinnedFigureStage's figure pack also holds a skinned mesh
// for the first group of figure kind kSampleSkinnedFigureKind (the kind of
// the crowd's figures, whose model node the plain action bends and turns):
// one sub-mesh for each influence count of kSampleSkinnedFigureInfluences,
// each a panel of kSampleSkinnedPanelColumns x 2 vertices in one strip,
// kSampleSkinnedPanelWidth wide, side by side about the figure's centre,
// from the hips' height up to kSampleSkinnedPanelTop. Its palette is the
// figure skeleton's three bones (hips, spine, head); the lower vertices
// hang from the hips and the spine, the upper ones from the spine and the
// head, with the weights of kSampleSkinnedWeights (the last influence takes
// what they leave), so every kernel blends bones that move. Only the stage
// the stage-choice road plays second holds it.
inline constexpr int32_t kSampleSkinnedFigureStage = kSampleRegionStage;
inline constexpr int32_t kSampleSkinnedFigureKind = 0;
inline constexpr int32_t kSampleSkinnedFigureInfluences[] = {1, 2, 3, 4};
inline constexpr int32_t kSampleSkinnedPanelColumns = 3;
inline constexpr float kSampleSkinnedPanelWidth = 10.0f;
inline constexpr float kSampleSkinnedPanelTop = 140.0f;
inline constexpr float kSampleSkinnedWeights[3] = {0.5f, 0.25f, 0.125f};
std::vector<uint8_t> SampleSkinnedFigureMesh();
// The stage figures' effect (shaders_sample.cpp) draws them in this colour,
// lit by each face's slope as the models are: a violet that no stage,
// ring or fighter colour comes near.
inline constexpr float kSampleStageFigureColour[4] = {0.6f, 0.2f, 0.8f, 1.0f};
// Their directory of the disc index (the stage file name's directory): one
// file for each code of kSampleStageLooks.
fixtures::DiscDirectorySpec SampleStageDirectory();
// The stage's textures: a DXT1 texture container of a checker of the two
// colours (0xAARRGGBB) and a PNG of a ring, kSampleStageTextureSize texels
// square, squares of kSampleStageTextureSquare.
inline constexpr uint32_t kSampleStageTextureSize = 32, kSampleStageTextureSquare = 8;
std::vector<uint8_t> SampleStageTexture(uint32_t dark, uint32_t light);
std::vector<uint8_t> SampleStageLogo();
// The spot map's map resource (kSpotMapName, with the stage's textures): a
// white disc fading out to its edge, a PNG of kSampleStageTextureSize texels.
std::vector<uint8_t> SampleSpotMapTexture();
// The stage's registry records (pack entry 30000): light tracks of the
// stage objects' light set (the default key) and of the plain spot set,
// whose first kSampleStageSpots spots are lit.
inline constexpr uint32_t kSampleStageSpots = 2;
// Two light sets (the spot set's and the stage objects') of these tracks:
// the spots' and the stage objects' two (channel codes 0 and 1).
inline constexpr uint32_t kSampleStageLightSets = 2;
inline constexpr uint32_t kSampleStageLightTracks = kSampleStageSpots + 2;
std::vector<uint8_t> SampleStageLightRecords();
// The stage prop: stage object kSampleStagePropObject (its model under the
// same pack key) with an animator, a model of bones only (nothing of it is
// drawn, so no road's pictures change): its root, its first part and its
// third (the animator's node keys "root", "pt01" and "pt03"; its second
// part's key is not in the model, so that element stays unbound). Its
// animation kSampleStagePropAnimation lies in the object records (pack
// entry 30001): a block every kSampleStagePropFrameStep frames, in its last
// frame a jump back to frame 0. The blocks' commands: the first part moves
// up and the root turns by kSampleStagePropTurn (frame 0), the root moves
// by the two other position commands (the next block), turns back the
// short way round (the third) and the parts move back (the fourth).
inline constexpr int32_t kSampleStagePropObject = 4;
inline constexpr uint16_t kSampleStagePropAnimation = 41;
inline constexpr int32_t kSampleStagePropFrameStep = 30;
inline constexpr int32_t kSampleStagePropFrames = 4 * kSampleStagePropFrameStep;
inline constexpr float kSampleStagePropTurn = 3.0f;
std::vector<uint8_t> SampleStagePropModel();
std::vector<uint8_t> SampleStagePropRecords();
// The stage light table (render/services/stage_tables.h, its pack the
// game data's kStageLightFile): one record, for the key of every match (the
// sample's modes leave the statics' stage key word 0), applied to the
// shadow maps' light: it follows the camera's heading, 0.9 radians down
// (a negative angle turns the light's axis toward +y, the world's down)
// and 0.4 round, at full level (the table's thousandths), so the fighters
// cast their shadows across the canvas beside them.
inline constexpr int32_t kSampleStageLightKey = 0;
inline constexpr int32_t kSampleStageLightAngleA = -900;
inline constexpr int32_t kSampleStageLightAngleB = 400;
inline constexpr int32_t kSampleStageLightLevel = 1000;
std::vector<uint8_t> SampleStageLightPack();
// The stage figures' reaction data (the stage pack's nested reaction pack,
// kStageMotionTablesKey): the settings, whose first count set makes every
// primary group kind 0, and five range tables of fighter 0's actions. Table
// 0 (for groups in state 0) holds the fighter's solo introduction motion and
// hands every group reacting to it the first new state (1, a cheer);
// table 1 (groups in state 1) holds the pair's motions and hands them state
// 4. Tables 2..4 hold no records. Every record takes all the candidates
// (kSampleReactionShare percent, each group's chance the same).
inline constexpr int8_t kSampleReactionKindCounts[5] = {20, 0, 0, 0, 0};
inline constexpr int8_t kSampleReactionShare = 100;
inline constexpr int16_t kSampleCheerState = 1;
inline constexpr int16_t kSampleCheerToState = 4;
std::vector<std::vector<uint8_t>> SampleFigureReactionTables();

// The common effect set (one effect item per draw mode) and the disc
// directory and file names of an effect set path ("EFCT/COMMON").
std::vector<uint8_t> SampleCommonEffectSet();
// The hit sparks (items kSparkFirstItem on) by their look: the most quads
// the spark's first look draws in a frame (its items times its trail's
// copies and itself), and whether the spark carries second layers, whose
// items it draws besides.
struct SampleSparkLook {
  uint32_t firstLookQuads;
  bool layered;
};
inline constexpr SampleSparkLook kSampleSparkLooks[10] = {
    {24 * 3, false}, {20, true},         {2, true},  {24 * 4, true}, {6, true},
    {10, true},      {2 + 16 * 3, true}, {16, true}, {12, false},    {8, true}};
std::string SampleEffectDirectoryName();
std::string SampleEffectFileName(const char* path);

// The records of the boot pack's resource table entry.
std::vector<fixtures::ResourceTableRecord> SampleResourceRecords();

// The computer control's data in the disc's computer-control directory:
// the data pack, the content table (one row, the behaviour of both fighter
// slots: item 0 from the behaviour files its records name, item 1 from the
// data pack) and the behaviour files. The records' eight characters are
// the directory and the file of the file they name.
inline constexpr const char* kSampleCmifRoutineRecord = "CMIFRT00";
inline constexpr const char* kSampleCmifScriptRecord = "CMIFSC00";
inline constexpr const char* kSampleCmifStoreRecord = "CMIFPACK";
// The behaviour's first routine, the fight: trigger kSampleCmifTrigger (of
// the second group, always holding) and its response slots, each asking
// about the fight, in priority order (kSampleCmifFightSlots); the first
// slot that holds plays its script (kSampleCmifScripts), a few steps of
// sequence nodes, and once the script has played the fighter decides
// again. A step is a move code, held by its gate record's counter for the
// frames kSampleCmifFightMoves gives it (the moves the answers below also
// play keep the answers' records), or a pause (step code
// kSampleCmifPauseStep for the step's third value in frames, no move). The
// fighters face each other, so every move is taken relative to the
// opponent. The moves: walk at the opponent (101, the stick along the
// fighter's facing, a long beat, which the far answer below walks too; 100
// the same, a short one), back off (102 steers it against the facing, a short step),
// step around the opponent (106 and 107, a quarter turn either side of the
// facing), the guard (51 to 54: the left trigger held, pad command 43, with
// the stick forward, back or a quarter turn aside; a fighter in its guard
// stands, so they keep it where it is: the plain guard, which softens the
// opponent's jabs and follow-ups, or the close one when the stick aside
// points down as the opponent's hook or kick comes near, which softens
// those), the punch (12, the punch's button with the stick forward, held
// until the punch has played; 10, the punch's button alone, a jab where it
// stands), the D-pad's mix (55: a direction drawn at random, up and down
// throw the hook, left and right the kick), the kick (17, the kick's
// button), the kick's third form (60, the right trigger: a turning kick
// with a step) and the stance command at the opponent (19, the kick's
// button with the stick forward, whose banks are the guard states
// conditions 107 to 109 ask about). Against an opponent holding its guard
// it throws the D-pad's mix and the kick, side blows that beat the
// plain guard. Slots that hold in the same situation
// are told apart by a chance (a draw of the game's random byte table: the
// same fight plays the same way under the same presses), so the fighter
// mixes its repertoire. The computer's level (the profile level, 0 the
// easiest) changes the fight too: its reaction delays (the delay table)
// and, at level 0 alone, slots that take a single blow and back off and
// that ease off an opponent it has hurt.
struct SampleCmifMove {
  uint16_t moveCode;
  uint16_t passes;  // its gate counter (code 1), frames
};
inline constexpr uint32_t kSampleCmifTrigger = 3;
inline constexpr uint8_t kSampleCmifAlways = 2;
// The break record that lets a step start at once.
inline constexpr uint16_t kSampleCmifStartAtOnce = 1;
inline constexpr uint16_t kSampleCmifPauseStep = 6;
inline constexpr SampleCmifMove kSampleCmifFightMoves[] = {{101, 30}, {51, 30},  {100, 16}, {102, 12},
                                                           {52, 30},  {106, 20}, {107, 20}, {12, 34},
                                                           {55, 38},  {17, 44},  {60, 76},  {103, 14}};
// The frames a move that shares the answers' shorter record (the jab, the
// guard) leaves its motion to end before a script's next step.
inline constexpr uint16_t kSampleCmifSettle = 14;
inline constexpr uint16_t kSampleCmifWalkInMove = 101;
inline constexpr uint16_t kSampleCmifCloseInMove = 100;
inline constexpr uint16_t kSampleCmifPunchMove = 12;
inline constexpr uint16_t kSampleCmifJabMove = 10;
inline constexpr uint16_t kSampleCmifMixMove = 55;
inline constexpr uint16_t kSampleCmifKickMove = 17;
inline constexpr uint16_t kSampleCmifTurningKickMove = 60;
inline constexpr uint16_t kSampleCmifCircleMove = 106;
inline constexpr uint16_t kSampleCmifCircleBackMove = 107;
inline constexpr uint16_t kSampleCmifGuardAsideMove = 53;
inline constexpr uint16_t kSampleCmifGuardOtherAsideMove = 54;
inline constexpr uint16_t kSampleCmifBackOffMove = 102;
inline constexpr uint16_t kSampleCmifStepBackMove = 103;
inline constexpr uint16_t kSampleCmifGuardBackMove = 52;
inline constexpr uint16_t kSampleCmifGuardForwardMove = 51;
inline constexpr uint16_t kSampleCmifGuardMove = 19;
// The moves that kick (the D-pad's mix may kick as well).
inline constexpr uint16_t kSampleCmifKickMoves[] = {kSampleCmifKickMove, kSampleCmifTurningKickMove};
// A step of a script: a move code, or the pause and its frames.
struct SampleCmifStep {
  uint16_t code;
  uint16_t argument = 0;
};
// A script: up to eight steps (four a node), code 0 ends it.
struct SampleCmifScript {
  SampleCmifStep steps[8];
};
inline constexpr SampleCmifStep kSampleCmifSettleStep = {kSampleCmifPauseStep, kSampleCmifSettle};
inline constexpr SampleCmifScript kSampleCmifScripts[] = {
    {{{kSampleCmifPauseStep, 30}}},                                      // 0 wait
    {{{101}}},                                                           // 1 walk at the opponent
    {{{100}}},                                                           // 2 close in
    {{{12}, {10}, kSampleCmifSettleStep, {103}}},                        // 3 one-two, a step back
    {{{12}, {55}, {12}}},                                                // 4 punch, the D-pad's mix, punch
    {{{55}, {17}}},                                                      // 5 the D-pad's mix and kick
    {{{19}, kSampleCmifSettleStep, {12}, {10}, kSampleCmifSettleStep}},  // 6 guard, then a one-two
    {{{106}, {12}, {107}, {12}}},                             // 7 step around, punch, step back round, punch
    {{{53}, {12}, {54}}},                                     // 8 guard aside, punch, guard the other way
    {{{102}, {102}, {52}}},                                   // 9 back off, guard
    {{{102}, {kSampleCmifPauseStep, 20}}},                    // 10 keep away
    {{{100}, {60}}},                                          // 11 close in, the turning kick
    {{{100}, {19}, kSampleCmifSettleStep}},                   // 12 stand over: close in, guard
    {{{12}, {103}}},                                          // 13 one blow, a step back
    {{{12}, {12}, {55}, {12}, {10}, kSampleCmifSettleStep}},  // 14 all out: a flurry
    {{{12}, {10}, kSampleCmifSettleStep, {12}}},              // 15 pressing: one-two, punch
    {{{51}, {12}, {10}, kSampleCmifSettleStep}},              // 16 guard, then a one-two
    {{{54}, {55}}},                                           // 17 guard aside, the D-pad's mix
};
// The slots: up to four condition codes (all hold), then the parameter
// tests: the distance (nearer than, farther than; 0 none), in world units,
// and the chance in percent (0: no draw); then the script.
struct SampleCmifSlot {
  uint16_t conditions[4];
  uint16_t nearerThan;
  uint16_t fartherThan;
  uint16_t chance;
  uint16_t script;
};
// The parameter tests' codes, the distances (the punch's reach and the
// range within which the fighter no longer walks in with long beats) and
// the level conditions of the easiest and the hardest level.
inline constexpr uint16_t kSampleCmifChance = 2;
inline constexpr uint16_t kSampleCmifNearerThan = 3;
inline constexpr uint16_t kSampleCmifFartherThan = 4;
inline constexpr uint16_t kSampleCmifPunchReach = 80;
inline constexpr uint16_t kSampleCmifCloseRange = 170;
inline constexpr uint16_t kSampleCmifEasiestLevel = 20;
inline constexpr uint16_t kSampleCmifHardestLevel = 24;
inline constexpr SampleCmifSlot kSampleCmifFightSlots[] = {
    // The opponent winded (200: its gauge empty, so it throws nothing):
    // it walks in and lands its heaviest blows, the D-pad's mix and the
    // kick. (A fighter down is held by its engagement on the mat, and the
    // computer decides nothing for its fighter meanwhile.)
    {{200}, kSampleCmifPunchReach, 0, 0, 5},
    {{200}, 0, 0, 0, 2},
    // The opponent in its round-end action (202): wait.
    {{202}, 0, 0, 0, 0},
    // Its own wind spent (300) or low (301): it keeps away, or backs off
    // to its guard, while the wind comes back, rather than stand winded
    // within reach.
    {{300}, 0, 0, 0, 10},
    {{301}, 0, 0, 0, 9},
    // Its own condition low (321): now and then it backs off to guard
    // (at the hardest level it fights on).
    {{321, kSampleCmifHardestLevel}, kSampleCmifCloseRange, 0, 0, 15},
    {{321}, kSampleCmifCloseRange, 0, 40, 9},
    // At the easiest level it eases off an opponent it has hurt (223) now
    // and then, and often takes a single blow and steps back; at the
    // hardest it presses within reach with its heaviest blows, the D-pad's
    // mix and the kick, which wear a fighter who stands and takes them down
    // within the first round.
    {{223, kSampleCmifEasiestLevel}, kSampleCmifCloseRange, 0, 25, 10},
    {{kSampleCmifEasiestLevel}, kSampleCmifPunchReach, 0, 30, 13},
    {{kSampleCmifHardestLevel}, kSampleCmifPunchReach, 0, 60, 5},
    // The opponent holding its guard (103) within reach: side blows.
    {{103}, kSampleCmifPunchReach, 0, 50, 5},
    // Within reach: its combinations, chosen by chance, the flurry against
    // an opponent it has hurt (223).
    {{223}, kSampleCmifPunchReach, 0, 40, 14},
    // Within reach it guards now and then, and answers.
    {{}, kSampleCmifPunchReach, 0, 20, 16},
    {{}, kSampleCmifPunchReach, 0, 15, 17},
    {{}, kSampleCmifPunchReach, 0, 30, 3},
    {{}, kSampleCmifPunchReach, 0, 30, 5},
    {{}, kSampleCmifPunchReach, 0, 35, 4},
    {{}, kSampleCmifPunchReach, 0, 30, 6},
    {{}, kSampleCmifPunchReach, 0, 40, 8},
    {{}, kSampleCmifPunchReach, 0, 0, 7},
    // Close: close in, now and then with the turning kick (not at the
    // hardest level, which closes in at once); farther: walk at the
    // opponent.
    {{kSampleCmifHardestLevel}, kSampleCmifCloseRange, 0, 0, 2},
    {{}, kSampleCmifCloseRange, 0, 15, 11},
    {{}, kSampleCmifCloseRange, 0, 0, 2},
    {{kSampleCmifAlways}, 0, 0, 0, 1},
};
// The slots beyond a trigger's sixteen go to the next trigger (of the same
// group, always holding): slot k is slot k % 16 of trigger
// kSampleCmifTrigger + k / 16.
// The behaviour's second routine, its answer to the player's stance command
// thrown with the stick held down: trigger kSampleCmifAnswerTrigger (of the
// first group, which the decisions look at before every other and which
// takes over a running script) holds while the player's fighter stands in
// that command (condition kSampleCmifAnswerCondition, the command's bank
// the stick held down gives, which no other road's player takes). Its slots
// ask the fighter's own state too (its tally one short of its threshold,
// its gauge at most the first ratio, its condition above it) and start the answer's script (its
// first node kSampleCmifAnswerNode, after node 0, which no command names;
// the fight's scripts follow the answers' nodes): a wait
// node whose break groups choose the answer by the distance (within or
// beyond kSampleCmifAnswerReach), then a sequence of steps, each started
// by its break group and ended by its gate group's counter and waits. Near:
// a punch where it stands (ended once its pad command is played and it is
// out of the round-end action), the kick's button with the stick towards
// the player (its own stance command when it stands; ended once played),
// its guard with the stick aside each way, as long as each other (a
// fighter in its guard stands where it stood). Far: a walk at the player
// (move 101, the stick along its facing), then the same punch.
struct SampleCmifAnswerStep {
  uint16_t moveCode;
  uint16_t breakCode;
  uint16_t passes;   // its gate counter (code 1), frames
  uint8_t waits[4];  // its gate waits, 0 ends
};
// The game's codes the answer uses: the wait node's kind, the break tests
// within and beyond their distance, the gate waits for the played pad
// command and for leaving the round-end action.
inline constexpr uint16_t kSampleCmifWaitNodeKind = 4;
inline constexpr uint16_t kSampleCmifNearerTest = 1;
inline constexpr uint16_t kSampleCmifFartherTest = 2;
inline constexpr uint8_t kSampleCmifPlayedWait = 1;
inline constexpr uint8_t kSampleCmifOutOfRoundEndWait = 100;
inline constexpr uint32_t kSampleCmifAnswerTrigger = 0;
inline constexpr uint16_t kSampleCmifAnswerCondition = 108;
inline constexpr uint16_t kSampleCmifAnswerTallyCondition = 304;
inline constexpr uint16_t kSampleCmifAnswerGaugeCondition = 301;
inline constexpr uint16_t kSampleCmifAnswerHealthyCondition = 320;
inline constexpr uint16_t kSampleCmifAnswerNode = 1;
inline constexpr uint16_t kSampleCmifAnswerReach = 200;
// Break records: the near and far choices, each a distance test.
inline constexpr uint16_t kSampleCmifAnswerNearBreak = 2;
inline constexpr uint16_t kSampleCmifAnswerFarBreak = 3;
inline constexpr SampleCmifAnswerStep kSampleCmifAnswerNear[] = {
    {10, kSampleCmifStartAtOnce, 20, {kSampleCmifPlayedWait, kSampleCmifOutOfRoundEndWait, 0}},
    {19, kSampleCmifStartAtOnce, 20, {kSampleCmifPlayedWait, 0, 0}},
    {53, kSampleCmifStartAtOnce, 30, {0, 0, 0}},
    {54, kSampleCmifStartAtOnce, 30, {0, 0, 0}}};
inline constexpr SampleCmifAnswerStep kSampleCmifAnswerFar[] = {
    {101, kSampleCmifStartAtOnce, 30, {0, 0, 0}},
    {10, kSampleCmifStartAtOnce, 20, {kSampleCmifPlayedWait, kSampleCmifOutOfRoundEndWait, 0}}};
// The behaviour's third routine, its answer to the stance command thrown
// with the stick held up (the command's bank 0, condition
// kSampleCmifHoldCondition, which no other road's player takes): the
// answer's trigger's slot kSampleCmifHoldSlot starts node kSampleCmifHoldNode,
// one step: the fighter holds its ground (move kSampleCmifHoldMove, no
// stick, the trigger's button, which no pad command reads), its gate group
// waiting for its fighter's word A to clear and be set again, for word A,
// for an exchange (its own action a punch, kick or 27xx one, then the
// opponent's event from it, then its own follow-up window's start or end)
// and for its test word B at 2, then the opponent past its action mark.
// The sample's fights set no word A, so the hold lasts until another
// decision takes over, as the answer to the command's down bank does: its
// slots lie before the hold's, so a decision seeks them while the hold runs.
inline constexpr uint8_t kSampleCmifWordAToggleWait = 10;
inline constexpr uint8_t kSampleCmifWordAWait = 2;
inline constexpr uint8_t kSampleCmifExchangeWait = 50;
inline constexpr uint8_t kSampleCmifActionMarkWait = 51;
inline constexpr uint16_t kSampleCmifHoldCondition = 107;
inline constexpr uint32_t kSampleCmifHoldSlot = 4;
inline constexpr uint16_t kSampleCmifHoldNode = 4;
inline constexpr uint16_t kSampleCmifHoldMove = 50;
inline constexpr SampleCmifAnswerStep kSampleCmifHold[] = {
    {kSampleCmifHoldMove,
     kSampleCmifStartAtOnce,
     20,
     {kSampleCmifWordAToggleWait, kSampleCmifWordAWait, kSampleCmifExchangeWait, kSampleCmifActionMarkWait}}};
fixtures::CmifSampleSet SampleCmifBehaviour();
std::vector<uint8_t> SampleCmifDataPack();
std::vector<uint8_t> SampleCmifContentTable();
fixtures::DiscDirectorySpec SampleCmifDirectory();

}  // namespace sample_data
