// Values of the front-end objects that the game's data holds and the
// screens leave open, each chosen once here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace frontend_data {

// Text verification: the frame group and the wait before a request is
// cancelled (ten seconds at sixty frames).
inline constexpr int32_t kTextVerifyGroup = 3;
inline constexpr int32_t kTextVerifyWaitFrames = 600;
// The text buffer of a request, in UTF-16 units with the terminator.
inline constexpr size_t kTextVerifyUnits = 256;
inline constexpr int32_t kTextVerifyResultBytes = 10;
// The locale name the request carries: the game ships with English texts.
inline constexpr const char* kTextVerifyLocale = "en-us";

}  // namespace frontend_data

namespace frontend_data {

// Mode set-up context: the words meaning "nothing chosen yet" and the values
// a fresh selection block stores.
inline constexpr int32_t kNoRecordId = 135;      // the record id of no choice
inline constexpr int32_t kDefaultCategory = 20;  // the category of no choice
inline constexpr int32_t kNoUserWord = 512;      // a player without an online user record
inline constexpr int32_t kNoSide = -1;           // a player without a side
inline constexpr int32_t kSelectionModeDefault = 2;
inline constexpr int32_t kSelectionOptionBStored = 9;
inline constexpr int32_t kSelectionRecordIdStored = 15;
inline constexpr int32_t kSelectionCategoryStored = 1;
// The other players' side once the players are filled.
inline constexpr int32_t kOtherPlayerSide = 2;
// Bytes of the rules record: cleared, set to 2, copied from the stored rules,
// the per-user bytes (one kept: the active user's), and the rest.
inline constexpr size_t kRulesBytes = 76;
inline constexpr uint8_t kRulesClearedBytes[] = {1, 8, 25, 16, 15, 17, 26, 27, 30};
inline constexpr size_t kRulesTwoFirst = 31;
inline constexpr size_t kRulesTwoLast = 36;
inline constexpr uint8_t kRulesStoredBytes[] = {37, 45, 46, 47, 48, 49, 50, 53};
inline constexpr size_t kRulesUserBytes = 54;  // 54 + user index, for users 0..5
inline constexpr int32_t kRulesUserByteCount = 6;
inline constexpr size_t kRulesOneByte = 66;
inline constexpr uint8_t kRulesZeroLateBytes[] = {4, 7};
inline constexpr uint8_t kRulesStoredLateBytes[] = {67, 72, 73, 74, 75};
// The player block after the context record: ten slot records and the state
// record.
inline constexpr size_t kModeSetupPlayerBlockBytes = 1100;
inline constexpr size_t kModeSetupStateRecordOffset = 1000;

}  // namespace frontend_data

namespace frontend_data {

// The value at which a screen's float parameter counts as at its end: the
// screens' tweens run from 0 to 1.
inline constexpr float kParamEndValue = 1.0f;
// The controller phase from which a done controller counts as finished.
inline constexpr int32_t kControllerFinishedPhase = 3;
// The screens' parameter arrays run two elements.
inline constexpr int32_t kScreenParamCount = 2;

}  // namespace frontend_data

namespace frontend_data {

// The own-user index the front end reads while the online layer has no
// per-user table: no user of the two.
inline constexpr int32_t kNoOnlineTableUser = 2;

}  // namespace frontend_data

namespace frontend_data {

// The busy mark: its job group, its node of the front end's display object
// and the part of that object that holds it.
inline constexpr int32_t kBusyIndicatorJobGroup = 88;
inline constexpr int32_t kBusyIndicatorNode = 1179;
inline constexpr int32_t kBusyIndicatorPart = 398;
// The display slot whose 2D object the front-end objects draw on: the hub's
// first.
inline constexpr int32_t kFrontEndDisplaySlot = 0;

}  // namespace frontend_data

namespace frontend_data {

// The status panel: its two value nodes, its four state nodes (opening,
// closing, open, closed; the display layout puts them beside the value
// nodes), the part of the display object that holds them and the value of
// no choice.
inline constexpr int32_t kPanelValueNodes[2] = {1184, 1185};
inline constexpr int32_t kStateNodeTable[4] = {1180, 1181, 1182, 1183};
inline constexpr int32_t kListStatePanelPart = 397;
inline constexpr int32_t kListStatePanelNoValue = 99999;

}  // namespace frontend_data
