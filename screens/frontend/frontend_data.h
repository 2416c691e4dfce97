// Values of the front-end objects that the game's data holds and the
// screens leave open, each chosen once here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/records/record_layouts.h"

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
// The controller phase (its counted closes) from which a done controller
// counts as finished: the frames its last queued draw may still run in.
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
// The entry search's list and detail screens draw on the online screens'
// scene (the display hub's entry 12).
inline constexpr int32_t kEntrySearchDisplaySlot = 12;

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

namespace frontend_data {

// The command object: frame group 3, with the screens.
inline constexpr int32_t kCommandObjectGroup = 3;
// The failure class of each error word 0..8 of the online layer; other
// words and a layer that is not ready give class 6, whose notice is 30201.
inline constexpr int32_t kFailureClassByError[9] = {0, 1, 2, 3, 4, 5, 2, 0, 7};
// The classes by what a failed command does to the screen: none moves it
// nowhere; back to idle; the failure notice; a notice, then back; the
// join-failed notice; the entry question.
inline constexpr int32_t kFailureClassNone = 0;
inline constexpr int32_t kFailureClassResume = 1;
inline constexpr int32_t kFailureClassNotice = 2;
inline constexpr int32_t kFailureClassNoticeThenBack = 3;
inline constexpr int32_t kFailureClassJoinFailed = 4;
inline constexpr int32_t kFailureClassEntryQuestion = 5;
inline constexpr int32_t kFailureClassNotReady = 6;
// The class whose failure only shows the online layer's notice.
inline constexpr int32_t kFailureClassNoticeOnly = 7;
inline constexpr int32_t kFailureTextNotReady = 30201;

}  // namespace frontend_data

namespace frontend_data {

// The screen base: frame group 3 for the state object and its parameters,
// job group 46 for the drawing, two parameters in use, the navigation
// part's group 2.
inline constexpr int32_t kScreenFrameGroup = 3;
inline constexpr int32_t kScreenJobGroup = 46;
inline constexpr int32_t kScreenParamsInUse = 2;
inline constexpr int32_t kScreenNavigationGroup = 2;
// The screen's material: a black, opaque layer placed at the origin with
// its pivot in the middle (the screens tint and fade it themselves).
inline constexpr float kScreenMaterialPivot[2] = {0.5f, 0.5f};
inline constexpr float kScreenMaterialPosition[3] = {0.0f, 0.0f, 0.0f};
inline constexpr int32_t kScreenMaterialColour[4] = {0, 0, 0, 255};
// The display scale constant: the resource records hold colour components
// 0..255, as the game manager's records do. (The fade curves run 0..1, so a
// part's opacity is the fade value itself.)
inline constexpr float kDisplayScale = 1.0f / 255.0f;
// The button masks of the navigation part's twelve feedback operations.
inline constexpr uint32_t kScreenButtonFeedbackMasks[12] = {0x40,  0x80,   0x100,  0x400,  0x1000, 0x200,
                                                            0x800, 0x2000, 0x4000, 0x8000, 0x10,   0x20};
// The step codes the base knows (`stepCode`; 0, 2, 3, 6 and 7 do nothing).
inline constexpr int32_t kStepFirst = 1;
inline constexpr int32_t kStepClaimed = 4;
inline constexpr int32_t kStepForced = 5;
inline constexpr int32_t kStepFailureNotice = 8;
inline constexpr int32_t kStepProfileNotice = 9;
inline constexpr int32_t kStepIdle = 10;
// A service message, until it has gone; then resume and back to idle.
inline constexpr int32_t kStepServiceMessage = 11;
inline constexpr int32_t kStepMessageGone = 12;
// A notice, then back (screen state 4) once the notice has gone.
inline constexpr int32_t kStepNoticeThenBack = 13;
inline constexpr int32_t kStepBackAfterNotice = 14;
// A notice, then leave once the notice has gone.
inline constexpr int32_t kStepNoticeThenLeave = 15;
inline constexpr int32_t kStepLeaveAfterNotice = 16;
// The four command waits and the check flow's: each waits on the command
// object, then its "done" code goes to the derived screen.
inline constexpr int32_t kStepCommandWaitA = 17;
inline constexpr int32_t kStepCommandDoneA = 18;
inline constexpr int32_t kStepCommandWaitB = 19;
inline constexpr int32_t kStepCommandDoneB = 20;
inline constexpr int32_t kStepCommandWaitC = 21;
inline constexpr int32_t kStepCommandDoneC = 22;
inline constexpr int32_t kStepCheckFlowWait = 23;
inline constexpr int32_t kStepCheckFlowDone = 24;
inline constexpr int32_t kStepCommandWaitD = 25;
inline constexpr int32_t kStepCommandDoneD = 26;
// The session confirm's command wait, then the user operation it starts.
inline constexpr int32_t kStepUserOpWait = 27;
inline constexpr int32_t kStepUserOpRunning = 28;
// The entry flow's join wait, its question and notice, and its end.
inline constexpr int32_t kStepEntryJoinWait = 29;
inline constexpr int32_t kStepEntryQuestion = 30;
inline constexpr int32_t kStepJoinFailedNotice = 31;
inline constexpr int32_t kStepSessionEntryReady = 32;
// The confirm question and its refusal.
inline constexpr int32_t kStepConfirmQuestion = 33;
inline constexpr int32_t kStepConfirmDeclined = 34;
// The wait panel, open and closed; the screen notice and its answer.
inline constexpr int32_t kStepWaitPanelOpen = 35;
inline constexpr int32_t kStepWaitPanelClosed = 36;
inline constexpr int32_t kStepScreenNotice = 37;
// The system interfaces: each waits until its interface has closed, then
// goes on to the code after it.
inline constexpr int32_t kStepPlayerUi = 38;
inline constexpr int32_t kStepPlayerUiClosed = 39;
inline constexpr int32_t kStepProfileUi = 40;
inline constexpr int32_t kStepProfileUiClosed = 41;
inline constexpr int32_t kStepProfileRequestA = 42;
inline constexpr int32_t kStepProfileRequestAClosed = 43;
inline constexpr int32_t kStepProfileRequestB = 44;
inline constexpr int32_t kStepProfileRequestBClosed = 45;
inline constexpr int32_t kStepLast = kStepProfileRequestBClosed;
// Panel and notice texts.
inline constexpr int32_t kPanelTextCheck = 16001;
inline constexpr int32_t kPanelTextCheckPlain = 16002;
inline constexpr int32_t kPanelTextSession = 16004;
inline constexpr int32_t kPanelTextEntry = 16005;
inline constexpr int32_t kPanelTextWait = 16006;
inline constexpr int32_t kPanelTextRecord = 16007;
inline constexpr int32_t kPanelTextRecordSession = 16008;
inline constexpr int32_t kNoticeFailure = 30200;
inline constexpr int32_t kQuestionEntry = 30202;
inline constexpr int32_t kNoticeJoinFailed = 30203;
inline constexpr int32_t kNoticeProfile = 30213;
inline constexpr int32_t kQuestionConfirm = 30214;
inline constexpr int32_t kQuestionConfirmSession = 30215;
// ShowScreenNotice's texts by reason 0..5.
inline constexpr int32_t kScreenNoticeTexts[6] = {30216, 30203, 30217, 30218, 30534, 30533};
// Frames without drawing before the owner takes a left screen.
inline constexpr int32_t kScreenSettledFrames = 2;
// Routing a failure of class 0, 6 or 7 (which move the screen nowhere) is
// given up after this many frames as class 3 (a notice, then back).
inline constexpr int32_t kFailureReroutesMax = 300;

}  // namespace frontend_data

namespace frontend_data {

// The user commands set the per-user table's option words B and C to 2.
inline constexpr int32_t kUserCommandOptionWord = 2;

}  // namespace frontend_data

namespace frontend_data {

// The three-choice menu: its button and marker node groups, the records of
// the normal and the dimmed look, its two display parts, the game-manager
// state and targets, the locked choices' notices, the accepted buttons (the
// default ones and 0x40, the profile button).
inline constexpr int32_t kChoiceButtonGroups[3] = {74, 75, 76};
inline constexpr int32_t kChoiceMarkerGroups[3] = {77, 78, 79};
inline constexpr int32_t kChoiceRecordNormal = 0;
inline constexpr int32_t kChoiceRecordDimmed = 2;
inline constexpr int32_t kChoiceMenuParts[2] = {370, 380};
inline constexpr int32_t kChoiceMenuHmclState = 102;
inline constexpr int32_t kChoiceTargetIds[3] = {16200, 16201, 16202};
inline constexpr int32_t kChoiceNoticeMultiplayer = 30512;
inline constexpr int32_t kChoiceNoticeContent = 30513;
inline constexpr uint32_t kChoiceMenuButtons = 0x00FF007Fu;
inline constexpr int32_t kChoiceCount = 3;
inline constexpr int32_t kItemLocked = 2;
// The error feedback of a refused confirmation.
inline constexpr int32_t kErrorFeedback = 3;

}  // namespace frontend_data

namespace frontend_data {

// The session exchange screen: its panel text, its notices (with and
// without a choice offered by the session), its message, and the stored
// rules' records byte that asks for the records sign-in check.
inline constexpr int32_t kExchangePanelText = 16009;
inline constexpr int32_t kExchangeNoticeChoice = 30234;
inline constexpr int32_t kExchangeNotice = 30235;
inline constexpr int32_t kExchangeMessage = 30548;
// Its notice when the online service went away before the match's
// statistics were all written (none of them is kept then).
inline constexpr int32_t kExchangeResultLost = 30212;
inline constexpr size_t kStoredRulesRecordsByte = 71;
inline constexpr int32_t kExchangePhaseLast = 11;

}  // namespace frontend_data

namespace frontend_data {

// The session join screen: the panel text while the settings are fetched,
// the notice of a failed join, and the settings kind a join accepts.
inline constexpr int32_t kJoinPanelText = 16011;
inline constexpr int32_t kJoinFailedNotice = 30203;
inline constexpr int32_t kJoinSettingsKind = 9;

}  // namespace frontend_data

namespace frontend_data {

// The id-list request's limit, and the largest score an online record
// keeps.
inline constexpr int32_t kIdListLimit = 45;
inline constexpr int32_t kRecordScoreMax = 9999999;

}  // namespace frontend_data

namespace frontend_data {

// A joinable entry's ranking (a float the online layer fills, lower is
// better): the value of an entry that has not answered, which sorts last;
// the four grade thresholds tested in order (grade 0 at or above the
// first); the name of an entry without a record.
inline constexpr float kDefaultRankingValue = 2011.0f;
inline constexpr float kGradeThresholds[4] = {1500.0f, 1000.0f, 500.0f, 100.0f};
inline constexpr const char* kDefaultHeldName = "---";

// The entry search screen: its two required checks (user record table
// state words 0 and 1), menu node groups, attribute records, parts, target
// ids, texts, the label marker and factors, and its room for results.
inline constexpr int32_t kRequiredCheckIds[2] = {0, 1};
inline constexpr int32_t kSearchButtonGroups[4] = {80, 81, 82, 83};
inline constexpr int32_t kSearchMarkerGroups[4] = {84, 85, 86, 87};
inline constexpr int32_t kSearchFrameParts[2] = {371, 370};  // other variants, variant 1
inline constexpr int32_t kSearchSecondPart = 381;
inline constexpr int32_t kSearchTargetIds[4] = {16203, 16204, 16205, 16206};
inline constexpr int32_t kSearchItemCount = 4;
inline constexpr int32_t kSearchPanelText = 16010;
inline constexpr int32_t kSearchRetryQuestion = 30220;
inline constexpr int32_t kSearchEndedNotice = 30206;
inline constexpr int32_t kSearchHmclMenuState = 9;
// A label whose node name holds the marker is drawn wider: the factors
// scale the label's nodes.
inline constexpr const char* kLabelMarker = "#wide";
inline constexpr float kButtonFactor = 1.0f;
inline constexpr float kMarkerFactor = 1.0f;
inline constexpr float kMarkedButtonFactor = 0.8f;
inline constexpr float kMarkedMarkerFactor = 0.8f;
inline constexpr int32_t kSearchResultRoom = 20;
// Frames the gathering waits for the listed sessions' replies before it
// names the ones still silent in the log (it goes on waiting).
inline constexpr int32_t kSearchReplyNameFrames = 600;

}  // namespace frontend_data

namespace frontend_data {

// The player record session: the record screen's kinds by mode (15, 16, 17
// for modes 1 to 3, 135 otherwise), the name text that replaces a rejected
// name, the record statics' signed byte per user handed to the record query
// (position 2356 + user), the frame group of its verification request.
inline constexpr int32_t kSessionScreenKinds[3] = {15, 16, 17};
inline constexpr int32_t kSessionScreenKindOther = 135;
inline constexpr uint32_t kDefaultNameTextId = 16209;
inline constexpr size_t kQueryUserBytes = 2356;
inline constexpr int32_t kSessionRequestGroup = 3;
inline constexpr int32_t kSessionPersistentGroup = 3;

}  // namespace frontend_data

namespace frontend_data {

// The record selection screen: its job group, accepted buttons, the
// overlay animation it plays, its caption texts, the game-manager states by
// the number of usable records, and the cue of an ended record screen.
inline constexpr int32_t kRecordSelectJobGroup = 84;
inline constexpr uint32_t kRecordSelectButtons = 0x00000C00u;
// The overlay plays kind 1 (an intro that ends in a hold) in job group 89,
// as the front end's other screens play it.
inline constexpr int32_t kRecordSelectOverlayJobGroup = 89;
inline constexpr int32_t kRecordSelectOverlayKind = 1;
inline constexpr int32_t kRecordSelectCaptionOpen = 16210;
inline constexpr int32_t kRecordSelectCaptionDone = 16211;
inline constexpr int32_t kRecordSelectFewState = 117;
inline constexpr int32_t kRecordSelectManyState = 101;
inline constexpr uint32_t kRecordScreenEndedCue = 10001;
// The overlay objects on the display hub's slot-1 scene: the countdown,
// the timed banner and the fading element.
// The countdown's phase elements (intro, outro, counting): the overlay
// scene's three countdown animations, just below its number element.
inline constexpr int32_t kCountdownPhaseElements[3] = {222, 223, 224};
inline constexpr int32_t kCountdownNumberElement = 225;
inline constexpr int32_t kCountdownNode = 75;
// The banner's message element, node, texts (variant 0, non-zero) and
// hold in seconds; the format puts the subject first, the text second.
inline constexpr int32_t kTimedBannerElement = 219;
inline constexpr int32_t kTimedBannerNode = 73;
inline constexpr int32_t kTimedBannerText = 16208;
inline constexpr int32_t kTimedBannerTextVariant = 16207;
inline constexpr int32_t kTimedBannerHoldSeconds = 4;
inline constexpr uint32_t kTimedBannerMessageBytes = 256;
// A space between the two texts: the subject reads as the sentence's start.
inline constexpr const char* kTimedBannerFormat = "%s %s";
// The fading element's text element and its two nodes.
inline constexpr int32_t kFadeElementText = 221;
inline constexpr int32_t kFadeElementNodeA = 74;
inline constexpr int32_t kFadeElementNodeB = 76;
// The overlays' opacity: the fades run 0..1, so the scale is 1 and any
// visible value (above 0) draws.
inline constexpr float kOverlayOpacityScale = 1.0f;
inline constexpr float kOverlayOpacityThreshold = 0.0f;
// The frame group of the overlays' handlers and fades.
inline constexpr int32_t kOverlayFrameGroup = 3;

}  // namespace frontend_data

namespace frontend_data {

// The session statistics: the points a result counts for at most, and the
// achievements of count 2 (ids and the counts that unlock them).
inline constexpr int32_t kResultPointsMax = 1260;
inline constexpr int32_t kCountAchievementIds[4] = {4, 5, 6, 7};
inline constexpr int32_t kCountAchievementThresholds[4] = {1, 10, 50, 100};
// The submitter's session kinds that apply no statistics (standings only).
inline constexpr int32_t kStandingsOnlyModes[2] = {2, 3};

// The online session screen: job group, accepted buttons (0x40, 0x400,
// 0x800), the overlay it plays while no record was handed on, the cue of a
// refused player interface, and the game-manager menu states it routes to.
inline constexpr int32_t kSessionScreenJobGroup = 84;
inline constexpr uint32_t kSessionScreenButtons = 0x00000C40u;
inline constexpr int32_t kSessionScreenOverlayKind = 89;
inline constexpr uint32_t kSessionPlayerUiRefusedCue = 10002;
inline constexpr int32_t kSessionRouteMatch = 1;         // states 16 and above
inline constexpr int32_t kSessionRouteWaitOthers = 116;  // states 11 to 13
inline constexpr int32_t kSessionRouteAllWaiting = 108;
inline constexpr int32_t kSessionRouteAll = 109;
inline constexpr int32_t kSessionRouteSoloWaiting = 106;
inline constexpr int32_t kSessionRouteSolo = 107;
inline constexpr int32_t kSessionRoutePartyWaiting = 104;
inline constexpr int32_t kSessionRouteParty = 105;
inline constexpr int32_t kSessionRoutePartyOutsideWaiting = 118;
inline constexpr int32_t kSessionRoutePartyOutside = 119;
// The session states (`sessionState`), one handler each; a state outside
// 0..34 calls nothing. The lobby's entry into the session:
inline constexpr int32_t kSessionStateOpenRecordScreen = 0;
inline constexpr int32_t kSessionStateRecordScreenOpening = 1;
inline constexpr int32_t kSessionStateStartEntry = 2;
inline constexpr int32_t kSessionStateEntryWait = 3;
inline constexpr int32_t kSessionStateSelectEntry = 4;
inline constexpr int32_t kSessionStateReloadRecordScreen = 5;
inline constexpr int32_t kSessionStateSelected = 6;  // the record handed on
// Notices, then the entry again or the lobby.
inline constexpr int32_t kSessionStateNoticeThenRetry = 7;
inline constexpr int32_t kSessionStateNoticeThenLobby = 8;
// The lobby: its operation, waiting, the other players awaited.
inline constexpr int32_t kSessionStateLobbyOpWait = 9;
inline constexpr int32_t kSessionStateWaiting = 10;
inline constexpr int32_t kSessionStatePlayersReadyWait = 11;
inline constexpr int32_t kSessionStatePlayersJoinedWait = 12;
inline constexpr int32_t kSessionStateMatchReadyWait = 13;
// The session's sub-steps (`sessionSubState`) and the countdown.
inline constexpr int32_t kSessionStateSubSteps = 14;
inline constexpr int32_t kSessionStateCountdown = 15;
// The roster: after the countdown ended and the entry was reset, its
// request, its panel, a retry, the confirm and the panel's close.
inline constexpr int32_t kSessionStateRoster = 16;
inline constexpr int32_t kSessionStateRosterRequestWait = 17;
inline constexpr int32_t kSessionStateRosterPanel = 18;
inline constexpr int32_t kSessionStateRosterRetryWait = 19;
inline constexpr int32_t kSessionStateRosterPanelWait = 20;
inline constexpr int32_t kSessionStateRosterConfirm = 21;
inline constexpr int32_t kSessionStateRosterPanelClose = 22;
// The match start after the restart: the record screen's close awaited,
// the persistent records settled, the actor slots reset, the match
// prepared once both slots are released.
inline constexpr int32_t kSessionStateRestart = 23;
inline constexpr int32_t kSessionStateRecordScreenWait = 24;
inline constexpr int32_t kSessionStateRecordsSettle = 25;
inline constexpr int32_t kSessionStateActorSlotsReset = 26;
inline constexpr int32_t kSessionStateMatchPrepare = 27;
// The back leave's rebuild of slot 0: the selection committed, the slot
// released, its set-up, its wait.
inline constexpr int32_t kSessionStateRelease = 28;
inline constexpr int32_t kSessionStateReleaseSlot = 29;
inline constexpr int32_t kSessionStateReleaseWait = 30;
inline constexpr int32_t kSessionStateSlotSetUp = 31;
inline constexpr int32_t kSessionStateSlotWait = 32;
inline constexpr int32_t kSessionStateSlotRebuild = 33;
inline constexpr int32_t kSessionStateSlotRebuildWait = 34;
inline constexpr int32_t kSessionStateCount = 35;
// The table's online operations and list places the session states use.
inline constexpr int32_t kSessionOpEnter = 2;
inline constexpr int32_t kSessionOpRetry = 5;
inline constexpr int32_t kSessionListEnter = 10;
inline constexpr int32_t kSessionOpOthers = 9;
inline constexpr int32_t kSessionListAwaitOthers = 24;
inline constexpr int32_t kSessionListRoster = 29;
inline constexpr int32_t kSessionListGiveUp = 26;
inline constexpr int32_t kSessionListPanelReady = 34;
inline constexpr int32_t kSessionOpRoster = 11;
// The sub-step of state 14 that leaves the session.
inline constexpr int32_t kSessionSubStateLeave = 6;
inline constexpr int32_t kSessionListSessionReady = 18;
inline constexpr int32_t kSessionListRetry = 14;
inline constexpr int32_t kSessionListCountdown = 28;
inline constexpr int32_t kSessionListRosterReady = 33;
inline constexpr int32_t kSessionListRosterRetry = 31;
inline constexpr int32_t kSessionListEntriesReady = 35;
inline constexpr int32_t kSessionListPanelClose = 36;
inline constexpr int32_t kSessionOpLeave = 10;
inline constexpr int32_t kSessionOpRosterRetry = 12;
// The sub-steps of state 14: the countdown and the wait after a leave.
inline constexpr int32_t kSessionSubStateCountdown = 1;
inline constexpr int32_t kSessionSubStateLeft = 7;
// The countdown panel shows for nine seconds of frames.
inline constexpr int32_t kSessionCountdownSeconds = 9;
// The table's user states: below 9 the user has not entered yet; up to 10
// the others are still awaited.
inline constexpr int32_t kSessionUserEntered = 9;
inline constexpr int32_t kSessionUserAwaiting = 10;
// Online operation 2 failed; the record's name was replaced; the user
// entries could not be read.
inline constexpr int32_t kNoticeSessionEnterFailed = 30221;
inline constexpr int32_t kNoticeSessionNameReplaced = 30502;
inline constexpr int32_t kNoticeSessionEntriesFailed = 30222;
// The lobby's and the join's notice once the session's host is gone while
// they wait (on the host, its library left the session on its own): the
// notice of a session that could not be joined, as a refused member update
// shows.
inline constexpr int32_t kNoticeSessionLost = 30203;
// The joining console's notice once the session's host left it:
// kNoticeHostLeft (online/frontend/online_frontend_data.h).
// The countdown's sub-steps after the fighters: the match prepared, the
// record checked, the host idle.
inline constexpr int32_t kSessionSubStatePrepare = 2;
inline constexpr int32_t kSessionSubStateCheck = 3;
inline constexpr int32_t kSessionSubStateIdleWait = 4;
inline constexpr int32_t kSessionSubStateReady = 5;
// Both fighters' slot records of a session commit: the record value and the
// flag the slot assignment takes (as the online scene's commit passes).
inline constexpr int32_t kSessionSlotRecordValue = 2;
inline constexpr int32_t kSessionSlotFlag = 1;
// The id record's two size values the slot-0 scales are made from: a signed
// 16-bit value and, right behind it, an unsigned one (big-endian, as the
// match participants read the first).
inline constexpr size_t kIdRecordFirstSize = IdRecordLayout::kScaledValue;
inline constexpr size_t kIdRecordSecondSize = IdRecordLayout::kScaledValue + 2;
// The participants' scale constant (the id record's 16-bit size field is
// in hundredths), which match control's participants take as well.
inline constexpr float kParticipantScale = 0.01f;
// The rebuilt slot-0 actor's value and force for the actor rebuild.
inline constexpr int32_t kSlotZeroRebuildValue = 1;
inline constexpr int32_t kSlotZeroRebuildForce = 1;

}  // namespace frontend_data

namespace frontend_data {

// The ratio texts of the statistics page and the summary card: a
// percentage with one decimal (8 bytes hold "100.0%"), 0 with no results.
inline constexpr uint32_t kStatsRatioTextBytes = 8;
inline constexpr float kStatsRatioScale = 100.0f;
inline constexpr float kStatsEmptyRatio = 0.0f;
inline constexpr const char* kStatsRatioFormat = "%.1f%%";

// The online entries: the pair text shows values 2 and 3 as "a-b"; an entry
// without data has the held name's default and the default ranking, and
// its level bands are the search's grade thresholds: one rating, one set of
// values (an entry without an answer sorts last in the search).
inline constexpr uint32_t kOnlineEntryPairBytes = 8;
inline constexpr const char* kOnlineEntryPairFormat = "%d-%d";
inline constexpr const char* kOnlineEntryDefaultName = kDefaultHeldName;
inline constexpr float kOnlineEntryDefaultRating = kDefaultRankingValue;
inline constexpr const float (&kOnlineEntryLevelThresholds)[4] = kGradeThresholds;

// The summary card's texts.
inline constexpr int32_t kSummaryCardNameBytes = 16;
inline constexpr uint32_t kSummaryCardNumberBytes = 16;

}  // namespace frontend_data

namespace frontend_data {

// The statistics page's elements (indices into its 2D object's element
// table) and texts.
inline constexpr int32_t kStatsSignInElements[2] = {1198, 1199};
inline constexpr int32_t kStatsSourceLabelElement = 1200;
inline constexpr int32_t kStatsSourceTexts[2] = {501, 502};
inline constexpr int32_t kStatsNameElement = 1201;
inline constexpr int32_t kStatsCountElements[3] = {1211, 1212, 1213};
inline constexpr int32_t kStatsRatioElement = 1214;
inline constexpr int32_t kStatsBalanceElement = 1217;
inline constexpr int32_t kStatsCountedElement = 1220;
inline constexpr int32_t kStatsMeterLevelElement = 1229;
inline constexpr int32_t kStatsMeterBarElement = 1230;
inline constexpr int32_t kStatsMeterValueElement = 1232;
inline constexpr int32_t kStatsMeterRowStride = 7;
inline constexpr int32_t kStatsMeterRows = 5;
// The statistics group in the order it is hidden and shown.
inline constexpr int32_t kStatsGroupElements[21] = {1211, 1212, 1213, 1214, 1217, 1220, 1229,
                                                    1236, 1243, 1250, 1257, 1230, 1237, 1244,
                                                    1251, 1258, 1232, 1239, 1246, 1253, 1260};
// The counted entry the page shows.
inline constexpr uint16_t kStatsCountedKey = 0;
// A meter runs 0..999 points: the bar is full at 1,000 (scale A), drawn at
// its own size (scale B).
inline constexpr float kStatsMeterScaleA = 0.001f;
inline constexpr float kStatsMeterScaleB = 1.0f;
// The balance text's buffer and its prefix (the currency symbol in front).
inline constexpr uint32_t kStatsNumberTextBytes = 32;

}  // namespace frontend_data

namespace frontend_data {

// The summary card dialog over a list page.
inline constexpr uint32_t kSummaryCardButtons = 0x00FF001Fu;
inline constexpr int32_t kSummaryCardOptions = 2;
inline constexpr int32_t kSummaryCardNameElement = 7;
inline constexpr int32_t kSummaryCardFirstIcon = 8;  // icons 8..12, one per level
inline constexpr int32_t kSummaryCardIconCount = 5;
inline constexpr int32_t kSummaryCardNumberElement = 22;
inline constexpr int32_t kSummaryCardCountElements[3] = {31, 32, 33};
inline constexpr int32_t kSummaryCardRatioElement = 34;
inline constexpr int32_t kSummaryCardKindNode[2] = {38, 39};  // kind 1; kinds 2 and 3
inline constexpr int32_t kSummaryCardFrameNode = 40;
inline constexpr int32_t kSummaryCardHmclState = 2;
// Opacities: the fade runs 0..1 and is drawn as it stands; at 0 nothing is
// drawn. The pulse key is read as an integer, so it runs over grey levels
// (threshold to 255) in one second of 60 Hz frames; the item's pulse value
// is that level.
inline constexpr float kSummaryCardOpacityScale = 1.0f;
inline constexpr float kSummaryCardOpacityThreshold = 0.0f;
inline constexpr float kSummaryCardPulseEnd = 255.0f;
inline constexpr int32_t kSummaryCardPulseFrames = 60;

}  // namespace frontend_data

namespace frontend_data {

// The online entry list screen.
inline constexpr uint32_t kEntryListButtons = 0x00FF00BFu;
inline constexpr int32_t kEntryListRows = 5;
inline constexpr int32_t kEntryListShortRows = 12;
inline constexpr int32_t kEntryListFirstGroup = 10;
inline constexpr int32_t kEntryListShortFirstGroup = 15;
inline constexpr int32_t kEntryListHighlightElement = 1;
inline constexpr int32_t kEntryListNameElement = 2;
inline constexpr int32_t kEntryListFirstLevelIcon = 3;  // icons 3..7
inline constexpr int32_t kEntryListLevelIcons = 5;
inline constexpr int32_t kEntryListNumberElement = 10;
inline constexpr int32_t kEntryListTripleElement = 13;
inline constexpr int32_t kEntryListFrameNode = 41;
inline constexpr int32_t kEntryListKind1Node = 42;
inline constexpr int32_t kEntryListKind23Node = 43;
inline constexpr int32_t kEntryListHmclState = 100;
inline constexpr int32_t kEntryListNumberBytes = 16;
inline constexpr int32_t kEntryListTripleBytes = 32;
// Three counts of at most five digits, as the row's text has room for.
inline constexpr const char* kEntryListTripleFormat = "%d/%d/%d";
inline constexpr int32_t kEntryListTripleMax = 99999;
// The arrow indicators: row 0 above the list (up), row 1 below (down);
// columns 0..3 are the indicator's rest, pressed-in, idle and moved
// elements of the list's scene (elements past the row groups' numbers).
inline constexpr int32_t kEntryListIndicators[2][4] = {{50, 51, 52, 53}, {54, 55, 56, 57}};
inline constexpr int32_t kEntryListIndicatorIdle = 2;
inline constexpr int32_t kEntryListIndicatorMoved = 3;
// The fade and the pulse as the summary card's: the fade drawn as it
// stands, the pulse over grey levels from 0 to 255 in 60 frames, written as
// the highlight's alpha (scale 1/255).
inline constexpr float kEntryListOpacityScale = 1.0f;
inline constexpr float kEntryListOpacityThreshold = 0.0f;
inline constexpr float kEntryListPulseStart = 0.0f;
inline constexpr float kEntryListPulseEnd = 255.0f;
inline constexpr int32_t kEntryListPulseFrames = 60;
inline constexpr float kEntryListPulseScale = 1.0f / 255.0f;

}  // namespace frontend_data

namespace frontend_data {

// The statistics page controller: its frame and job groups, the pad block's
// buttons (back 0x20, previous 0x100, next 0x200), the HMCl state it holds
// while open, the page node its job draws, the opacity scale and the
// threshold at or below which nothing is drawn (the fade runs 0..1), the
// values handed to the online user manager on opening and closing (the
// page's two ends) and the failure notice of one user entry. The counted
// closes before an owner may delete it are kControllerFinishedPhase.
inline constexpr int32_t kStatsControllerGroup = 3;
inline constexpr int32_t kStatsControllerJobGroup = 46;
inline constexpr uint32_t kStatsControllerButtons = 0x320;
inline constexpr int32_t kStatsControllerHmclState = 6;
inline constexpr int32_t kStatsPageNode = 399;
inline constexpr float kStatsOpacityScale = 1.0f;
inline constexpr float kStatsVisibleThreshold = 0.0f;
inline constexpr float kStatsOpeningManagerValue = 1.0f;
inline constexpr float kStatsClosingManagerValue = 0.0f;
inline constexpr int32_t kStatsFailureNotice = 30200;

}  // namespace frontend_data
