// Title data of the match scene: values that live in the game's data image,
// each chosen here once with the reason for the choice. Tests read them from
// here.
#pragma once

#include <array>
#include <cstdint>

// ---- 'S4AT' event records -----------------------------------------------
// An event record is an opcode byte followed by its operand bytes; its
// length (opcode included) is the length table's entry for the opcode, and a
// length of 0 ends a stream. The motion code hands RunS4atEvents this table.
//
// Which operation serves which opcode is the title's choice; the call form of
// each opcode is fixed by the event runner (match/events/s4at_event_runner.cpp).
// The opcodes of the runner's terminal plain form (1-5, 10, 48, 50-52, 55,
// 88-90, 110) hold the motion requests, since a walk ends after them; the
// opcodes the event gate lets through while a motion plays (1-4, 10, 48,
// 50-55, 71, 89, 90, 110, 192, 193) hold the operations that act on the
// motion itself. Opcodes whose slot has no operation of its own run
// ReturnTrue.
enum S4atOpcode : uint8_t {
  kS4atOpNoOperation = 0,           // ReturnTrue
  kS4atOpRequestAction = 1,         // EventRequestAction (rec[1])
  kS4atOpRequestActionTimed = 2,    // EventRequestActionTimed (rec[1], rec[2])
  kS4atOpRequestActionWord = 3,     // EventRequestActionWordTimed (w(1), rec[3], rec[4])
  kS4atOpRequestMotion = 4,         // ScriptRequestMotion (u16(1), b3)
  kS4atOpRestartMotion = 5,         // ScriptRestartMotion
  kS4atOpSetControlWord1 = 7,       // EventSetControlWord1
  kS4atOpClearControlWord30 = 8,    // EventClearControlWord30
  kS4atOpRequestMotionB = 10,       // ScriptRequestMotionB (u16(1), b3, b4)
  kS4atOpControlEntry = 13,         // EventControlEntry (rec[1])
  kS4atOpPhaseRate = 14,            // the runner's own: phaseRate, phaseRateFrames (rec[1], rec[2])
  kS4atOpSetControlBits = 15,       // EventSetControlBits (rec[1])
  kS4atOpActorPreset = 16,          // EventActorPreset (rec[1])
  kS4atOpSetGratEntry = 18,         // EventSetGratEntry (rec[1], rec[2])
  kS4atOpClearGratEntry = 21,       // EventClearGratEntry (rec[1])
  kS4atOpManageYNav = 23,           // EventManageYNav
  kS4atOpApplyToSelf = 26,          // EventApplyToSelf
  kS4atOpApplyToTarget = 27,        // EventApplyToTarget
  kS4atOpSetPartnerSlot = 32,       // EventSetPartnerSlot (rec[1])
  kS4atOpCountRequest = 33,         // EventCountRequest
  kS4atOpFacadeAction = 34,         // EventFacadeAction (rec[1])
  kS4atOpFacadeActionWord = 35,     // EventFacadeActionWord (w(1))
  kS4atOpPostCue = 36,              // EventPostCue (rec[1..3])
  kS4atOpPostCueAt = 40,            // EventPostCueAt (rec[1..3], s(4), s(6), s(8))
  kS4atOpSetValue = 41,             // EventSetValue (rec[1])
  kS4atOpSubStateReset = 48,        // EventSubStateReset (rec[1])
  kS4atOpActionById = 49,           // the runner's id form (rec[1] + 256 rec[2]): ReturnTrue
  kS4atOpSetRequestState = 53,      // EventSetRequestState (rec[1], rec[2])
  kS4atOpPassPartner = 54,          // EventPassPartner (rec[1]); its answer ends the walk
  kS4atOpSetSwitch = 56,            // EventSetSwitch (rec[1])
  kS4atOpClearSwitch = 57,          // EventClearSwitch (rec[1])
  kS4atOpSetPendingTurn = 58,       // EventSetPendingTurn (s(1))
  kS4atOpCmopParam = 65,            // EventCmopParam (rec[1], s(2), s(4))
  kS4atOpContact = 67,              // OnEvent67: partner contact (rec[1..10])
  kS4atOpEndContact = 68,           // EventEndContact (rec[1], rec[2])
  kS4atOpIkTargetFromData = 69,     // EventIkTargetFromData (rec[1])
  kS4atOpIkOpponentChain = 70,      // EventIkOpponentChain (rec[1..3])
  kS4atOpSetActionFrames = 71,      // EventSetActionFrames (w(1))
  kS4atOpTargetContact = 74,        // OnEvent67: contact on a chosen target, or an 'IKTE' chain value
  kS4atOpIkTableChain = 76,         // EventIkTableChain (rec[1], rec[2])
  kS4atOpClearWordA = 78,           // ClearS4atWord7
  kS4atOpClearGate = 79,            // ClearS4atOverride
  kS4atOpPostActorEvent = 80,       // ScriptPostActorEvent (b1, b3)
  kS4atOpAddActorFloat = 81,        // ScriptAddActorFloat (b1)
  kS4atOpSetOwnerWord = 82,         // ScriptSetOwnerWord (b1)
  kS4atOpRequestVibration = 84,     // ScriptRequestVibration (b1)
  kS4atOpSetActorFlags = 86,        // ScriptSetActorFlags
  kS4atOpSaraStep = 87,             // ScriptSaraStep
  kS4atOpScriptCmopParam = 92,      // ScriptCmopParam (b1, s16(2))
  kS4atOpScriptCmopParams = 94,     // ScriptCmopParams (s16(1), s16(3), s16(5), b7)
  kS4atOpCmopSelect = 95,           // ScriptCmopSelect (b1)
  kS4atOpSubModelFollow = 107,      // ScriptSetSubModelFollow (u16(1), b3)
  kS4atOpSubModelVisible = 108,     // ScriptSetSubModelVisible (u16(1), b3)
  kS4atOpIkteStep = 109,            // ScriptIkteStep (b1, b2)
  kS4atOpSpawnCobl = 111,           // ScriptSpawnCobl (b1..b7)
  kS4atOpLook = 139,                // OnEvent139 (rec[1..3])
  kS4atOpLookAlt = 140,             // the runner's byte form (rec[1]): ReturnTrue
  kS4atOpSetMotionTime = 192,       // ScriptSetMotionTime (b1)
  kS4atOpSetThirdActionWord = 193,  // ScriptSetThirdActionWord (b1)
  kS4atOpClearContactTarget = 229,  // OnEvent67: the slot's target back to the partner
};

inline constexpr uint32_t kS4atOpcodeCount = 256;
// Opcodes 230 and above reach no event operation.
inline constexpr uint32_t kS4atFirstUnhandledOpcode = 230;

namespace scene_data_detail {
struct S4atLength {
  uint8_t opcode;
  uint8_t length;
};
// The opcodes with an operation and their lengths (opcode included): each
// operation's operand bytes, and 1 for the slots that run ReturnTrue.
inline constexpr S4atLength kS4atLengthList[] = {
    {0, 1},   {1, 2},    {2, 3},   {3, 5},   {4, 4},   {5, 1},   {7, 1},   {8, 1},   {10, 5},  {13, 2},
    {14, 3},  {15, 2},   {16, 2},  {18, 3},  {21, 2},  {23, 1},  {26, 1},  {27, 1},  {32, 2},  {33, 1},
    {34, 2},  {35, 3},   {36, 4},  {40, 10}, {41, 2},  {42, 1},  {43, 1},  {44, 1},  {45, 1},  {46, 1},
    {48, 2},  {49, 3},   {50, 1},  {51, 1},  {52, 1},  {53, 3},  {54, 2},  {55, 1},  {56, 2},  {57, 2},
    {58, 3},  {62, 1},   {63, 1},  {65, 6},  {66, 1},  {67, 11}, {68, 3},  {69, 2},  {70, 4},  {71, 3},
    {74, 11}, {75, 1},   {76, 3},  {78, 1},  {79, 1},  {80, 4},  {81, 2},  {82, 2},  {84, 2},  {86, 1},
    {87, 1},  {88, 1},   {89, 1},  {90, 1},  {92, 4},  {94, 8},  {95, 2},  {96, 1},  {97, 1},  {98, 1},
    {99, 1},  {100, 1},  {101, 1}, {102, 1}, {103, 1}, {105, 1}, {107, 4}, {108, 4}, {109, 3}, {110, 1},
    {111, 8}, {114, 1},  {117, 1}, {118, 1}, {120, 1}, {121, 1}, {122, 1}, {124, 1}, {125, 1}, {126, 1},
    {134, 1}, {137, 1},  {138, 1}, {139, 4}, {140, 2}, {141, 1}, {142, 1}, {143, 1}, {148, 1}, {149, 1},
    {150, 1}, {151, 1},  {153, 1}, {154, 1}, {155, 1}, {156, 1}, {157, 1}, {162, 1}, {166, 1}, {167, 1},
    {171, 1}, {173, 1},  {179, 1}, {180, 1}, {181, 1}, {182, 1}, {183, 1}, {184, 1}, {185, 1}, {186, 1},
    {187, 1}, {188, 1},  {189, 1}, {190, 1}, {191, 1}, {192, 2}, {193, 2}, {224, 1}, {225, 1}, {227, 1},
    {228, 1}, {229, 11},
};
constexpr std::array<uint8_t, kS4atOpcodeCount> BuildS4atLengths() {
  std::array<uint8_t, kS4atOpcodeCount> table{};
  for (const S4atLength& e : kS4atLengthList) table[e.opcode] = e.length;
  return table;
}
}  // namespace scene_data_detail

// The length table: every other opcode (no operation, or 230 and above) has
// length 0, so an unknown opcode ends the stream.
inline constexpr std::array<uint8_t, kS4atOpcodeCount> kS4atRecordLengths =
    scene_data_detail::BuildS4atLengths();
// ---- end of the 'S4AT' event records -------------------------------------
