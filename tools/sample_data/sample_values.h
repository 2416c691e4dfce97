// The sample game data's values: what each area's files hold, named for
// the tests and tools that check them (the writers are in sample_data.h).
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

#include "match/match_scene_data.h"
#include "match/navigation/navigation_data.h"
#include "screens/frontend/frontend_data.h"
#include "tools/fixtures/cmif_writer.h"
#include "tools/fixtures/disc_writer.h"
#include "tools/fixtures/font_writer.h"
#include "tools/fixtures/game_data_writer.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/resource_table_writer.h"
#include "tools/sample_data/sample_item_colours.h"
#include "ui/draw2d/draw2d_data.h"

namespace sample_data {

// Writes the area's files into the game-data folder; false with a message.
using WriterFunction = bool (*)(const std::filesystem::path& folder, std::string& error);

struct SampleWriter {
  const char* name;
  WriterFunction write;
};

std::span<const SampleWriter> SampleWriters();
// Runs every writer; answers 0, or 1 after the first failure (message in
// `error`).
int GenerateSampleData(const std::filesystem::path& folder, std::string& error);

// Downloadable content: the game data's downloads folder the storage
// stand-in lists on the default device, the two packages and their
// catalogs' order keys, and the level both have (1: no content pack is
// loaded, so the start-up shows no loading indicator).
inline constexpr const char* kSampleDownloadsFolder = "downloads";
inline constexpr const char* kSampleContentPackage = "SAMPLE_PACK";
inline constexpr const char* kSampleExtraContentPackage = "SAMPLE_EXTRA";
inline constexpr uint8_t kSampleContentOrderKey = 1;
inline constexpr uint8_t kSampleContentLevel = 1;
inline constexpr uint8_t kSampleExtraContentOrderKey = 2;
// A package on its way (the game data's arrivals folder, which the storage
// stand-in installs on the default device when the content_arrival_scan
// flag says): of level 2, so a scan that finds it loads its content pack
// (both pack names, the named files of its two segments) and shows the
// loading indicator.
inline constexpr const char* kSampleArrivalsFolder = "arrivals";
inline constexpr const char* kSampleArrivingPackage = "SAMPLE_ARRIVAL";
inline constexpr uint8_t kSampleArrivingOrderKey = 4;
inline constexpr uint8_t kSampleArrivingLevel = 2;
inline constexpr const char* kSampleArrivingFiles[] = {"arrival_arena.bin", "arrival_look.bin"};
// One of the writers: the start-up's content scan finds and reads these
// packages for a player signed in online.
bool WriteContentSample(const std::filesystem::path& folder, std::string& error);

// The 2D layer's front-end pack and the key of its scene entry.
inline constexpr const char* kSampleFrontEndPack = "frontend.pak";
inline constexpr uint16_t kSampleFrontEndSceneKey = 1;
// The boot pack "boot.pak" (the renderer's entries, the colour records,
// the routine table).
std::vector<uint8_t> SampleBootPack();
std::vector<uint8_t> SampleFrontEndScene();
// The scene's images, beside the scene in the same pack: a 2D asset bank
// pack whose texture set kSampleFrontEndPictureSet holds the pictures (page
// k is picture k of kSampleFrontEndPictures) and whose data entry
// kSampleFrontEndAnimationTable is a pack of 'AG2D' animations (key k is
// animation k of kSampleFrontEndAnimations). The names are those the
// scene's picture and animation elements give; the image list that pairs
// them with the pages is made by whoever loads the scene.
inline constexpr uint16_t kSampleFrontEndImagesKey = 2;
inline constexpr uint16_t kSampleFrontEndPictureSet = 0;
inline constexpr uint16_t kSampleFrontEndAnimationTable = 10000;
// Pictures 0-8 are the nine pieces of the panel frame, in the order the
// nine-slice frames take them (left to right, top to bottom).
inline constexpr const char* kSampleFrontEndPictures[] = {"panel0", "panel1", "panel2", "panel3", "panel4",
                                                          "panel5", "panel6", "panel7", "panel8", "logo"};
inline constexpr const char* kSampleFrontEndAnimations[] = {"spin"};
inline constexpr uint32_t kSampleFrontEndLogoWidth = 64, kSampleFrontEndLogoHeight = 32;
inline constexpr uint32_t kSampleFrontEndPanelPieceSize = 16;
inline constexpr int32_t kSampleFrontEndSpinFrames = 30;
std::vector<uint8_t> SampleFrontEndImages();
// The whole pack as the writer writes it (the scene and its images).
std::vector<uint8_t> SampleFrontEndPack();
bool WriteFrontEndSample(const std::filesystem::path& folder, std::string& error);

// The in-game screens' packs and scenes, in this folder of the game data.
inline constexpr const char* kSampleInGameFolder = "ingame";
bool WriteInGameSample(const std::filesystem::path& folder, std::string& error);
// The in-game flow's pack set (its shared resource, loose in the in-game
// folder and in the disc index): the gauge screen's layouts, the view
// pictures of texture set 90 (the fight HUD's: page 0 the round clock's
// glyph strip of eleven kSampleClockCellWidth x kSampleClockCellHeight cells,
// digits drawn at kSampleClockGlyphScale, pages 1 and 12 its plates, 3 to 7
// the engagement's gauge screen's plate, title strip (kSampleGaugeScreenStrip),
// bar frame, badge and bar, 13 to 21 the gauge panels' plates, bars and
// body-part marks, 30 and 31 their pop-ups, the others blank) and the
// sample font as its three text styles.
inline constexpr size_t kSampleFlowViewPictures = 32;
inline constexpr uint32_t kSampleGaugeScreenStrip = 0xFF2890C8u;  // ARGB: a clear blue
// The results screen's choices side by side: their centres on the 1280 x
// 720 frame and their size (the lit one's frame drawn in gold).
inline constexpr float kSampleResultsChoiceX[3] = {440.0f, 640.0f, 840.0f};
inline constexpr float kSampleResultsChoiceY = 590.0f;
inline constexpr float kSampleResultsChoiceSize[2] = {176.0f, 40.0f};
// The knock-down count over the fight: the number of each count (1 to 20)
// in white, a finishing count (5, 10, 20) in red, on a see-through dark
// plate of kSampleCountBox centred on this point of the 1280 x 720 frame
// (the picture's glyphs kSampleCountGlyphScale texels square, shown at half
// their texel size).
inline constexpr float kSampleCountCentre[2] = {640.0f, 230.0f};
inline constexpr int32_t kSampleCountBox[2] = {176, 120};
inline constexpr int32_t kSampleCountGlyphScale = 30;
inline constexpr uint32_t kSampleCountPlate = 0xB0101828u;
inline constexpr uint32_t kSampleCountColour = 0xFFFFFFFFu;
inline constexpr uint32_t kSampleCountFinishColour = 0xFFE83C28u;
inline constexpr uint32_t kSampleClockCellWidth = 24, kSampleClockCellHeight = 36;
inline constexpr int32_t kSampleClockGlyphScale = 6;
std::vector<std::vector<uint8_t>> SampleFlowViewPictures();
std::vector<uint8_t> SampleFlowPackSet();
// The 2D scenes the display slot hub's loaders find in the disc index: a
// loader's scene pack (its scene and its object table's entries) as two
// files of the scene directory, under the file names of the loader's
// graphics resource and of its object table's plain name.
inline constexpr int32_t kScreenSetASceneLoader = 2, kScreenSetBSceneLoader = 3;
std::vector<fixtures::DiscFileSpec> SampleSceneFiles(int32_t loader, const std::vector<uint8_t>& pack);
// The file part of a disc path ("DIR/FILE" -> "FILE").
std::string DiscFileName(const char* path);
// The directory index keeps eight characters of a file's name.
inline constexpr size_t kDiscIndexFileNameChars = 8;
// The file part as the directory index's lookup reads it: its first eight
// characters ("HMCL/PAIRA.BIN" -> "PAIRA.BI").
std::string DiscIndexFileName(const char* path);
// The overlay's scene (display slot 3, loader 1): kSampleOverlayElements
// numbered elements (the overlay kinds' intro, hold and outro elements are
// among them), each playing the image list's one animation, which ends
// after kSampleOverlayAnimationFrames frames (a quarter second). Kind 0's
// layer is the title screen: a backdrop, a band with the game's name
// (text kSampleGameNameText) and the overlay's first text record.
inline constexpr int32_t kOverlaySceneLoader = 1;
inline constexpr uint32_t kSampleOverlayElements = 16;
inline constexpr uint32_t kSampleOverlayNodes = 10;
inline constexpr uint32_t kSampleOverlayBackdrop = 11, kSampleOverlayBand = 12, kSampleOverlayTitle = 13;
inline constexpr uint32_t kSampleGameNameText = 29900;
inline constexpr int32_t kSampleOverlayAnimationFrames = 15;
// The overlay's animation is written in the older 'AG2D' layout (typed key
// tracks; ui/ag2d/ag2d_asset.h), with tracks of these types; it draws as
// SampleOneEntryAnimation of the same length does.
inline constexpr uint32_t kSampleLegacyPositionTrack = 0, kSampleLegacyScaleTrack = 1,
                          kSampleLegacyColourTrack = 2, kSampleLegacyRotationTrack = 3;
std::vector<uint8_t> SampleOverlayAnimation();
// An animation of one entry, entryName, whose one channel runs for the given
// number of frames (the overlay's and the glow's).
std::vector<uint8_t> SampleOneEntryAnimation(const char* entryName, int32_t frames);
std::vector<uint8_t> SampleOverlayScenePack();
std::vector<fixtures::DiscFileSpec> SampleOverlaySceneFiles();
// The fighters' motion data (motion_sample.cpp): match data pack 0 of the
// disc's match data directory, its key 0 the motions' block table, its key
// 100 the event tracks. The camera events of the actions a bout ends with,
// each under variant kSampleCameraVariant (the first of the variants 60..66
// the actor frame step picks an action's camera event from), with a still
// camera of kSampleCameraKeys keys (a key a frame: the event outlasts its
// codes): the victory action (9100) opens the winner screen at its start
// (opcode 163, code 101) and moves it on at event time
// kSampleVictoryShownTime (code 1; event times count two frames each, so
// two seconds of the victory are shown, less than the screen's own shown
// time); between them, at event time kSampleWinnerReplayTime (code 100),
// it asks the winner screen to play its intro again, which leaves the
// screen's still banner up;
// the finishing action of a knocked-out loser (2089) frames it on the
// floor and hides the fight's HUD at its start (code 2, any code but 1);
// the down action and the held action (2050, 2051) in their first bank,
// which every knock-down plays and a fighter may get up from, have no shot
// of their own: the fight's camera keeps the ring in view, and the HUD
// stays (nothing would show it again).
inline constexpr int32_t kSampleCameraVariant = 60;
inline constexpr int32_t kSampleCameraKeys = 150;
inline constexpr uint8_t kSampleCameraFlowOpcode = 163;
inline constexpr uint8_t kSampleWinnerScreenCode = 101;
inline constexpr uint8_t kSampleMoveOnCode = 1;
inline constexpr uint8_t kSampleHideHudCode = 2;
inline constexpr uint32_t kSampleVictoryShownTime = 60;
inline constexpr uint8_t kSampleWinnerReplayCode = 100;
inline constexpr uint32_t kSampleWinnerReplayTime = 30;
inline constexpr uint16_t kSampleFinishingActions[] = {2050, 2051, 2089};
constexpr bool IsSampleKnockDownCamera(uint16_t action) { return action == 2050 || action == 2051; }
// The victory's camera event also starts the stage effect command (opcode
// 58) with code 2, the 'COBL' colour fade, over kSampleStageEffectFrames
// frames (a quarter of them in, three quarters out): a short pale wash as
// the winner is shown (its task runs; the renderer draws no screen effect
// yet, so the picture keeps its colours).
inline constexpr uint8_t kSampleStageEffectOpcode = 58;
inline constexpr uint8_t kSampleStageEffectCode = 2;
inline constexpr uint8_t kSampleStageEffectFrames = 32;
// The ropes' layer motion: the ring's motion (on every rope's 'MotS' task)
// starts it on the ropes' event layer as it starts; its event track then
// moves its own time forward twice (to kSampleRingLayerJumpKey, then to
// kSampleRingLayerScaledTime x the command time scale), fades the layer out
// towards its end and starts the ropes' still motion (a motion id of one
// byte, with no events), each time the ring is reset. The ropes carry no
// joints the motions key, so they stand still.
inline constexpr uint16_t kSampleRingLayerMotion = 120;
inline constexpr uint8_t kSampleRingStillMotion = 121;
inline constexpr uint16_t kSampleRingLayerKeys = 40;
inline constexpr uint32_t kSampleRingLayerJumpAt = 2;
inline constexpr uint8_t kSampleRingLayerJumpKey = 8;
inline constexpr uint32_t kSampleRingLayerScaledAt = 10;
inline constexpr uint16_t kSampleRingLayerScaledTime = 1600;
inline constexpr uint32_t kSampleRingLayerFadeAt = 18;
inline constexpr uint32_t kSampleRingLayerStillAt = 20;
// Their shot (every key the same): kSampleShotSide beside
// the fighter the camera follows, kSampleShotAhead in front of it and
// kSampleShotHeight above the floor, turned kSampleShotYaw (radians) across
// its front and pitched kSampleShotPitch down.
inline constexpr float kSampleShotSide = 230.0f;
inline constexpr float kSampleShotAhead = -60.0f;
inline constexpr float kSampleShotHeight = 200.0f;
inline constexpr float kSampleShotYaw = 1.5707964f;
inline constexpr float kSampleShotPitch = 0.7f;
inline constexpr float kSampleShotFieldOfView = 1.0f;
// The victory's shot is theirs pitched less far down, so that the winner
// standing, its raised arm too, is in the picture (theirs, made for a
// fighter on the floor, cut the winner off at the top of the screen).
inline constexpr float kSampleVictoryShotPitch = 0.35f;
// The fighters' motions in the same tables (bank 0, variant 0, no key
// streams): each is as long as its key count (a key every two frames; the
// motion holds its last key). The punch, the kick and the round-end action
// (2081, which a fighter takes when the bell has asked for it) end with the
// 'S4AT' event kSampleHandBackOpcode (EventManageYNav) at their last key,
// which hands the fighter back to navigation and so to its stance. The
// punch's attack window (kSamplePunchFlagFrame .. kSamplePunchClearFrame,
// when the move table names it) lies inside its frames.
inline constexpr uint8_t kSampleHandBackOpcode = kS4atOpManageYNav;
inline constexpr uint16_t kSampleStanceKeys = 40;
inline constexpr uint16_t kSamplePunchKeys = 16;
inline constexpr uint16_t kSampleKickKeys = 20;
inline constexpr uint16_t kSampleRoundEndAction = 2081;
inline constexpr uint16_t kSampleRoundEndKeys = 16;
// The stance command's move (A held with the stick tilted): action 2020, its
// bank the stick's quarter around the fighter's facing (0..3), each as long
// as the punch and ending the same way.
inline constexpr uint16_t kSampleCommandAction = 2020;
inline constexpr uint16_t kSampleCommandKeys = 16;
inline constexpr uint8_t kSampleCommandBanks = 4;
// The stance command taken with the stick held back (bank
// kSampleGroundBank, which no other road's fighter takes) is a drop to the
// mat: at key kSampleGroundKey its event (kS4atOpActionWithAlternate) puts
// the fighter down (action 2050 in sub-state 0, stored directly), which
// starts its engagement with the other fighter ('DWMG'): the fighter takes
// the held action and, since it does not hold it, the engagement leaves its
// hold at once and is over once the held action's motion (a fall of
// kSampleFallKeys keys) has played. The fighter then lies as a knocked-out
// one does.
inline constexpr uint8_t kSampleGroundBank = 3;
inline constexpr uint32_t kSampleGroundKey = 4;
inline constexpr uint16_t kSampleGroundAction = 2050;
// The fighters' poses: every fighter motion keys the hips at the figure's
// hip height (the figure's root has no height of its own in a pose). The
// punch carries the punching arm's chain out to kSampleArmReach over
// kSamplePunchOutKeys keys, holds it there to key kSamplePunchHoldLastKey
// (its attack window lies inside) and brings it back as fast; the victory
// raises it kSampleRaisedArm above the hips. A knocked-out fighter's
// finishing actions (in each of their banks) turn the hips a quarter turn (kSampleFallAngle, 16-bit
// angle units) down to kSampleLyingHipHeight over kSampleFallingKeys keys:
// the figure lies on the floor and stays there.
inline constexpr uint16_t kSamplePunchOutKeys = 2;
inline constexpr uint16_t kSamplePunchHoldLastKey = 7;
inline constexpr uint16_t kSampleVictoryKeys = 60;
// The match introduction's motions (the actions it asks for when the
// fighters' action table names none): each fighter's solo motion raises its
// arm for kSampleIntroSoloKeys keys, then both stand kSampleIntroPairKeys
// keys before the round's caption.
inline constexpr uint16_t kSampleIntroSoloKeys = 45;
// The first fighter's solo motion has a camera event (variant
// kSampleCameraVariant, a still camera on the fighter; the second fighter's
// solo has none and keeps the default view). It shows the fighter's info
// plate as it starts (opcode kSamplePlateOpcode, code kSamplePlateShowCode)
// and hides it at event time kSamplePlateHideTime (code
// kSamplePlateHideCode), before the motion ends, so its fade out is seen.
inline constexpr uint8_t kSamplePlateOpcode = 164;
inline constexpr uint8_t kSamplePlateShowCode = 1;
inline constexpr uint8_t kSamplePlateHideCode = 0;
inline constexpr uint32_t kSamplePlateHideTime = 30;
// The plate's banner (layouts of the flow's scene 0, which play from the
// plate's origin): a see-through plate of kSamplePlateBannerSize on the
// frame behind the fighter's lines, its centre kSamplePlateBannerOffset
// from fighter 0's origin (mirrored for fighter 1, whose plate reaches
// leftwards from its origin), with a tab of kSamplePlateBannerTab at its
// outer edge. A show state slides it in by kSamplePlateBannerSlide from its
// side as it fades in over kSamplePlateBannerFrames frames; a hide state
// slides it back out as it fades away. Its picture has two texels to a
// pixel of the frame.
inline constexpr int32_t kSamplePlateBannerSize[2] = {456, 132};
inline constexpr float kSamplePlateBannerOffset[2] = {204.0f, 3.0f};
inline constexpr uint32_t kSamplePlateBannerTab = 0xFFC83C28u;
inline constexpr float kSamplePlateBannerSlide = 96.0f;
inline constexpr int32_t kSamplePlateBannerFrames = 15;
// That camera's shot: kSampleIntroShotAhead from the fighter along its own
// frame and kSampleIntroShotHeight above the floor, facing it and pitched
// kSampleIntroShotPitch down: the whole figure, its raised glove too.
inline constexpr float kSampleIntroShotAhead = 320.0f;
inline constexpr float kSampleIntroShotHeight = 130.0f;
inline constexpr float kSampleIntroShotPitch = 0.15f;
inline constexpr uint16_t kSampleIntroPairKeys = 20;
inline constexpr float kSampleRaisedArm = 70.0f;
inline constexpr uint16_t kSampleFallKeys = 40;
inline constexpr uint8_t kSampleFallBanks = 16;  // the banks a blow sends the fall to
inline constexpr uint16_t kSampleFallingKeys = 10;
inline constexpr float kSampleLyingHipHeight = 12.0f;
inline constexpr int16_t kSampleFallAngle = -16384;
// The navigator's motions of the stance (the fighter's action-id table's
// entry 0): the navigator plays the stance in the bank of a direction code,
// the undirected stand in bank 10 and the eight walks in banks 11..18 (the
// sector of the stick around the fighter's facing, counted from straight
// ahead). A walk is a root-motion motion of kSampleStanceKeys keys whose
// hips keep one offset, the step a frame in the fighter's own frame (0
// faces along -z) scaled by the root motion's factors; the stand has no
// key streams. kSampleWalkStep is chosen so that a walk ahead from the
// placement's spots closes the gap between the fighters within a few
// seconds.
inline constexpr uint8_t kSampleStandBank = 10;
inline constexpr uint8_t kSampleWalkBankCount = 8;
inline constexpr float kSampleWalkStep = 4.0f;
// The stand's first keys turn the fighter's control on (the 'S4AT' event
// kSampleControlEntryOpcode with the control record's field 0, at key
// kSampleControlEntryTime, the first key a playing stand passes), so the
// slot walks of the match's start let its attack and hurt shapes take part.
inline constexpr uint8_t kSampleControlEntryOpcode = kS4atOpControlEntry;
inline constexpr uint32_t kSampleControlEntryTime = 2;
// With it the stand starts the fighter's 'CMOP' tracks (the 'S4AT' event
// kSampleCmopStreamOpcode, EventCmopParam: track, stream id, delay) and
// sets their mode (kSampleCmopModeOpcode, ScriptCmopSelect): the eyes held
// in place (a mode without the random flip).
inline constexpr uint8_t kSampleCmopStreamOpcode = kS4atOpCmopParam;
inline constexpr uint8_t kSampleCmopModeOpcode = kS4atOpCmopSelect;
inline constexpr uint8_t kSampleCmopEyeMode = 2;
std::vector<uint8_t> SampleMotionBlockTable();
std::vector<uint8_t> SampleMotionEventTable();
std::vector<uint8_t> SampleMatchDataPack();
// The second shared key-stream bank (match data pack key 201): the streams
// the fighters' 'CMOP' tracks play.
std::vector<uint8_t> SampleCmopKeyStreamBank();
// The first shared key-stream bank (match data pack key 200, the match's
// default motion table): the 'MoDt' key stream of the stage figures' plain
// action (kFigurePlainActionId, which every figure plays from its build),
// which sets the figures' joint rotations and translations with every
// byte-coded opcode on the keys of kSampleFigureStreamStepKeys: the spine
// bent forward by kSampleFigureStreamBendAngle (16-bit angle units) about
// its joint's y axis and straightened again, the head turned by
// kSampleFigureStreamHeadAngle and back, the spine moved a little, the hips
// kept at the figure's hip height (kSampleFigureHipHeight, the height of the
// figures' skeleton's hips bone), and the rest pose at the last of them,
// kSampleFigureStreamKeys keys in all. (The sample's figures are not drawn:
// their scene data keeps drawing off.)
inline constexpr float kSampleFigureHipHeight = 90.0f;
inline constexpr uint16_t kSampleFigureStreamKeys = 14;
inline constexpr uint16_t kSampleFigureStreamStepKeys[] = {0, 2, 4, 6, 8, 10, 12};
inline constexpr int16_t kSampleFigureStreamBendAngle = 8192;
inline constexpr int16_t kSampleFigureStreamHeadAngle = 4096;
// The joints it turns and moves (the motion holder's joint numbers, the
// joints the figures' skeleton has bones for): the spine and the head.
inline constexpr uint8_t kSampleFigureStreamSpineJoint = 1;
inline constexpr uint8_t kSampleFigureStreamHeadJoint = 4;
// After its last step the plain action's stream asks for the figures'
// turn (kSampleFigureTurnAction, played mirrored: the 'S4AT' event
// kS4atOpRequestActionWord on key kSampleFigureTurnRequestKey), a motion of
// kSampleFigureTurnKeys keys whose one step turns joint
// kSampleFigureTurnJoint by kSampleFigureStreamHeadAngle; mirrored, the key
// lands on that joint's other side. The figure keeps playing its actions
// mirrored from then on.
inline constexpr uint16_t kSampleFigureTurnAction = 14002;
inline constexpr uint16_t kSampleFigureTurnRequestKey = 13;
inline constexpr uint16_t kSampleFigureTurnKeys = 4;
inline constexpr uint8_t kSampleFigureTurnJoint = 5;
std::vector<uint8_t> SampleFigureKeyStreamBank();
fixtures::DiscDirectorySpec SampleMatchDataDirectory();
// The match session's menu-entry table (the match menu's resource slot 0).
fixtures::DiscDirectorySpec SampleMatchMenuDirectory();
// The values of its page's second and third entries: one that closes the
// fight's operation and places the fighters again, one that stores the
// record values and places them again.
inline constexpr int32_t kSampleMenuPlaceAgainId = 1314;
inline constexpr int32_t kSampleMenuStoreValuesId = 1321;
// The in-game screens' scenes on the disc: display slot 10 (loader 4, the
// fighter choice screen) and slot 11 (loader 5, the end-of-match screens:
// judging, statistics, results, winner), each with its keyed elements'
// animation in its image list, ending after kSampleMarkAnimationFrames
// frames (a quarter second, so the marks and intros end soon).
inline constexpr int32_t kChoiceSceneLoader = 4, kEndOfMatchSceneLoader = 5;
inline constexpr int32_t kSampleMarkAnimationFrames = 15;
std::vector<fixtures::DiscFileSpec> SampleInGameSceneFiles();
// The end-of-match screens' scene file (display slot 11, laid out for the
// 1280 x 720 frame): the scene, its pictures and its image list, whose
// result marks and winner's banner end after markFrames frames.
std::vector<uint8_t> SampleEndOfMatchScenePack(int32_t markFrames);
// The fighter choice screen's scene file (display slot 10, laid out for the
// 1280 x 720 frame): the scene, its pictures and its image list, whose
// waiting and time-up marks end after markFrames frames.
std::vector<uint8_t> SampleChoiceScenePack(int32_t markFrames);
// The online screens' scene on the disc: display slot 12 (loader 6;
// online_sample.cpp): the entry search's online entry list (its panel,
// column captions, arrows and rows: five tall rows of players, or twelve
// short ones) and the summary card over it (its panel, the player's name,
// level mark, figures and the two options), for the 1280 x 720 frame. The
// rows stand on kSampleEntryRowFill, a level mark on kSampleGradeFills by
// level, the card on kSampleCardFill (0xAARRGGBB).
inline constexpr int32_t kOnlineSceneLoader = 6;
inline constexpr uint32_t kSampleOnlineElements = 320, kSampleOnlineNodes = 400;
inline constexpr float kSampleEntryListLeft = 240.0f, kSampleEntryListTop = 120.0f;
inline constexpr float kSampleEntryListWidth = 800.0f, kSampleEntryListHeight = 500.0f;
inline constexpr float kSampleEntryRowsTop = 216.0f, kSampleEntryRowLeft = 264.0f;
inline constexpr float kSampleEntryRowWidth = 700.0f;
inline constexpr float kSampleEntryRowPitch = 76.0f, kSampleEntryRowHeight = 70.0f;      // five rows
inline constexpr float kSampleEntryShortPitch = 32.0f, kSampleEntryShortHeight = 28.0f;  // twelve rows
inline constexpr float kSampleCardLeft = 390.0f, kSampleCardTop = 210.0f;
inline constexpr float kSampleCardWidth = 500.0f, kSampleCardHeight = 300.0f;
inline constexpr uint32_t kSampleEntryRowFill = 0xFF2E6E62u, kSampleCardFill = 0xFF4A2E66u;
// The list's title, its column captions (name, ranking, record, level),
// the card's figure captions (ranking, wins, losses, draws, ratio) and its
// options' texts (join, back).
inline constexpr uint32_t kSampleEntryListTitleText = 29600, kSampleEntryColumnTexts = 29601;
inline constexpr uint32_t kSampleCardCaptionTexts = 29605, kSampleCardOptionTexts = 29610;
// The entry search's question once a search found no session: yes searches
// again, no goes back to the search's menu.
inline constexpr const char* kSampleSearchAgainText = "NO SESSION WAS FOUND. SEARCH AGAIN?";
std::vector<uint8_t> SampleOnlineScene();
std::vector<fixtures::DiscFileSpec> SampleOnlineSceneFiles();
// The boot pack's resource table: colour records the front end tints with.
inline constexpr uint32_t kSampleColourRecords = 40;
// The record screen's scene (display slot 1, loader 0;
// record_screen_sample.cpp): the backdrop and banner (its three mode texts
// and the panel title), the option cells, each side's markers, box, header,
// values and prompt, and the panel's caption, for the 1280 x 720 frame;
// and the online screens' overlay on it: the banner, the caption and the
// countdown with its animated phases.
inline constexpr int32_t kRecordScreenSceneLoader = 0;
// The overlay's caption: one line centred across the frame at this height.
inline constexpr float kSampleOverlayCaptionY = 100.0f;
inline constexpr uint32_t kSampleRecordBannerTexts = 29990, kSampleRecordPromptText = 29993;
inline constexpr uint32_t kSampleRecordMarkerTexts = 29994;  // choosing, ready, locked
std::vector<uint8_t> SampleRecordScreenScene();
std::vector<fixtures::DiscFileSpec> SampleRecordScreenSceneFiles();
// Screen set A's and set B's scene files.
std::vector<fixtures::DiscFileSpec> SampleScreenSetASceneFiles();
std::vector<fixtures::DiscFileSpec> SampleScreenSetBSceneFiles();
// Screen set B's scene (screen_set_b_sample.cpp): the new player's
// screens for the 1280 x 720 frame: the backdrop layer, the statistics
// strip, the item-set shop, the shop's and the owned items' category menus
// (their sub-pages the groups of their page layers) and the entry menu; menus in a main and a sub
// column of rows from kSampleSetBTop. Its decoration elements (backdrop,
// band, heading; the strip; each panel's box and title; the figures' box
// and labels) lie after the elements the panels address.
inline constexpr uint32_t kSampleSetBElements = 760, kSampleSetBNodes = 160;
inline constexpr uint32_t kSampleSetBBackdrop = 724, kSampleSetBBand = 725, kSampleSetBHeading = 726;
inline constexpr uint32_t kSampleSetBStrip = 727, kSampleSetBShopBox = 728, kSampleSetBShopTitle = 729;
inline constexpr uint32_t kSampleSetBMenuBox = 730, kSampleSetBMenuTitle = 731;
inline constexpr uint32_t kSampleSetBEntryBox = 732, kSampleSetBEntryTitle = 733;
inline constexpr uint32_t kSampleSetBOwnedBox = 736, kSampleSetBOwnedTitle = 737;
inline constexpr uint32_t kSampleSetBFiguresBox = 740, kSampleSetBFigureLabels = 741;
// The item lists' boxes (the paired shops' and sell lists', the item
// shops' and pick lists').
inline constexpr uint32_t kSampleSetBPairedListBox = 734, kSampleSetBItemListBox = 735;
inline constexpr float kSampleSetBTop = 200.0f, kSampleSetBRowHeight = 44.0f;
inline constexpr float kSampleSetBMainLeft = 96.0f, kSampleSetBSubLeft = 680.0f;
inline constexpr float kSampleSetBColumnWidth = 480.0f;
inline constexpr uint32_t kSampleNewPlayerText = 29950, kSampleItemSetsText = 29951,
                          kSampleShopMenuText = 29952, kSampleOwnedMenuText = 29953;
inline constexpr uint32_t kSampleFigureTexts = 29960;  // eleven figure labels
// The gallery (the layer of kind 40): its list in a box drawn as a
// nine-slice frame, the list's rows clipped to the list's column, a note
// drawn twice under the rows (once clipped with them, once whole after the
// clip ends) and, in a second frame, the placeholder sheet's second cell
// (the sample's entries have no pictures of their own). Both frames are the
// object's own: their nine pieces are the pictures of elements 0 to 8, one
// colour each (0xAARRGGBB), row by row from the top left, as many texels
// square as the 2D layer draws a piece until the data give another size.
inline constexpr uint32_t kSampleFramePieceSize = uint32_t(draw2d_data::kDefaultPieceSize);
inline constexpr const char* kSampleFramePieceNames[9] = {
    "frame_tl", "frame_t", "frame_tr", "frame_l", "frame_c", "frame_r", "frame_bl", "frame_b", "frame_br"};
inline constexpr uint32_t kSampleFramePieceColours[9] = {0xFFE04040u, 0xFFD0D0D0u, 0xFF40C040u,
                                                         0xFF40C0C0u, 0xFF182048u, 0xFFC040C0u,
                                                         0xFF4060E0u, 0xFFA08040u, 0xFFE0C040u};
// The placeholder sheet: two cells side by side, each kSampleGallerySheetCell
// texels square, in their own colours.
inline constexpr const char* kSampleGallerySheetName = "gallery_sheet";
inline constexpr uint32_t kSampleGallerySheetCell = 32;
inline constexpr uint32_t kSampleGallerySheetColours[2] = {0xFF8A4A20u, 0xFF305070u};
inline constexpr uint32_t kSampleSetBGalleryClip = 752, kSampleSetBGalleryClipEnd = 753;
inline constexpr uint32_t kSampleSetBGalleryNotes[2] = {754, 755};  // clipped, whole
inline constexpr uint32_t kSampleSetBGalleryListFrame = 756, kSampleSetBGalleryPictureFrame = 757;
inline constexpr uint32_t kSampleSetBGalleryPlaceholder = 758;
inline constexpr uint32_t kSampleGalleryNoteText = 29954;
// The glows of the two screen sets: an animation of the set's image list
// whose one entry carries the sets' special name
// (screens/set_common/screen_set_common_data.h), drawn with the set's
// pictures of the special picture names, each kSampleGlowWidth x
// kSampleGlowHeight texels of one colour (0xAARRGGBB). Set B's gallery has
// the first three: its pass shows the first's red, the second's green and
// the third's blue. Set A's place list has all four: its pass shows the
// same tinted by the fourth. The animation loops, so a glow stays while
// its layer is shown; the frame shows it centred on its place at half its
// texels' size, as the screens' views draw their pictures.
inline constexpr const char* kSampleGlowAnimation = "glowmark";
inline constexpr uint32_t kSampleGlowWidth = 96, kSampleGlowHeight = 64;
inline constexpr uint32_t kSampleGlowShownWidth = kSampleGlowWidth / 2;
inline constexpr uint32_t kSampleGlowShownHeight = kSampleGlowHeight / 2;
inline constexpr int32_t kSampleGlowFrames = 30;
// Set B's, under the gallery's picture frame.
inline constexpr uint32_t kSampleSetBGalleryGlow = 759;
inline constexpr uint32_t kSampleGalleryGlowColours[3] = {0xFFC03020u, 0xFF20A030u, 0xFF302090u};
inline constexpr float kSampleGalleryGlowX = 860, kSampleGalleryGlowY = 560;
// Set A's, under the place list's item menu.
inline constexpr uint32_t kSampleSetAPlaceGlow = 759;
inline constexpr uint32_t kSampleSetAGlowColours[4] = {0xFFD04010u, 0xFF10B040u, 0xFF4010A0u, 0xFFFF80FFu};
inline constexpr float kSampleSetAGlowX = 860, kSampleSetAGlowY = 620;
// The glows' animation: its one entry under the special name, standing
// still.
std::vector<uint8_t> SampleGlowAnimation();
struct SampleRect {
  float x, y, w, h;
};
inline constexpr SampleRect kSampleGalleryListFrameBox{72, 120, 560, 432};
// The box of the figures beside the item sets (the set shop's and the
// registry list's eleven figures, labels and values).
inline constexpr SampleRect kSampleSetBFiguresArea{
    kSampleSetBSubLeft - 16, kSampleSetBTop - 72, kSampleSetBColumnWidth + 32, kSampleSetBRowHeight * 6 + 96};
inline constexpr SampleRect kSampleGalleryClipBox{88, 176, 150, 360};
inline constexpr SampleRect kSampleGalleryPictureFrameBox{700, 160, 420, 340};
inline constexpr SampleRect kSampleGalleryPictureBox{716, 176, 388, 308};
inline constexpr float kSampleGalleryNoteX = 96, kSampleGalleryNoteY[2] = {484, 516};
std::vector<uint8_t> SampleScreenSetBScene();
// Screen set A's scene (screen_set_a_sample.cpp): the profile's screens
// for the 1280 x 720 frame: the backdrop layer, the statistics strip, the
// slot menu (its sub-menus the groups of their nodes) and the profile menu,
// in the same columns as set B's; its decoration elements after the ones
// the panels address.
inline constexpr uint32_t kSampleSetAElements = 760, kSampleSetANodes = 160;
inline constexpr uint32_t kSampleSetABackdrop = 711, kSampleSetABand = 712, kSampleSetAHeading = 713;
inline constexpr uint32_t kSampleSetAStrip = 714, kSampleSetASlotBox = 715;
inline constexpr uint32_t kSampleSetAProfileBox = 716, kSampleSetAProfileTitle = 717;
inline constexpr float kSampleSetATop = kSampleSetBTop, kSampleSetARowHeight = kSampleSetBRowHeight;
inline constexpr float kSampleSetAMainLeft = kSampleSetBMainLeft, kSampleSetASubLeft = kSampleSetBSubLeft;
inline constexpr float kSampleSetAColumnWidth = kSampleSetBColumnWidth;
inline constexpr uint32_t kSampleProfileText = 29980, kSampleProfileItemTexts = 29981;  // seven labels
// The slot item list (the layer of kinds 2..9) in the main column, the
// owned item menu of kind 9 with the chosen item's block beside it; the
// menu's four option labels.
inline constexpr uint32_t kSampleSetAListBox = 718, kSampleSetAItemMenuBox = 719;
inline constexpr uint32_t kSampleItemMenuTexts = 29975;
std::vector<uint8_t> SampleScreenSetAScene();
// Screen set B's item registry's directory: the item record table with a
// few records keyed from 1 (and the registry entry's, below), and the item
// graphics set.
inline constexpr uint32_t kSampleItemRecords = 4, kSampleItemRecordFirstKey = 1;
fixtures::DiscDirectorySpec SampleItemRegistryDirectory();

// The effect archive: a resource set of compiled effects whose shaders
// carry GLSL for the GPU plug-in, one per effect name the drawn frames look
// up. The boot pack carries it as the renderer's start-up entry.
std::vector<uint8_t> SampleEffectArchive();
// The archive's quad passes as the quad views begin them (effect name,
// technique name, sampled or not): registers 0 (2 / width, 2 / height) and
// 1 (the colour), positions in pixels.
struct SampleQuadPass {
  const char* effect;
  const char* technique;
  bool textured;
};
std::vector<SampleQuadPass> SampleQuadPasses();
// The effects of the match scene's rendering services (shadow_glare_sample
// .cpp): the model nodes' shadow casters ("modelskinned", the reduced
// technique) and fixed pass ("modelfixedpass", the fighter alone for its
// glare), the glare's star, composite and quarter programs and the merge,
// (the scene post-process composite that lays the fighters' glare and
// afterimage over the frame is with the bloom's, sample_bloom.h). The
// fighters' composite has one pass per combination of its three sources,
// the scene's one per combination of its six switches; a shaded point keeps this share of its
// light; the frame takes the glare and afterimage at this share, so they
// light the ring round the fighters faintly, without tinting the fight.
inline constexpr uint32_t kSampleCompositeVariants = 8;
inline constexpr uint32_t kSampleSceneCompositeVariants = 64;
inline constexpr float kSampleShadowLight = 0.55f;
// The depth a receiver must lie behind the map's before it is shaded, in
// the light's projected depth (about four world units at the light's
// distance): a fighter's own faces, which the map holds, do not shade
// themselves in speckles.
inline constexpr float kSampleShadowDepthBias = 0.004f;
inline constexpr float kSampleGlareShare = 0.06f;
std::vector<fixtures::ResourceSetEntrySpec> SampleRenderServiceEffects();
// The scene blur and the colour matrix, which draw the match menu's tint.
std::vector<fixtures::ResourceSetEntrySpec> SampleScreenTintEffects();
// The GLSL the shared material's shadow-receiving passes (2 and 3, begun
// while the shadow maps are on) add to its model shaders: the vertex
// shader's outputs and the step that fills them from the named world
// position, the pixel shader's inputs and the step that scales the named
// light when the point lies behind what the map holds.
std::string ShadowReceiverVertexDeclarations();
std::string ShadowReceiverVertexStep(const char* world);
std::string ShadowReceiverPixelDeclarations();
std::string ShadowReceiverPixelStep(const char* light);

// The title's first screens' pictures (system_screens_sample.cpp): the
// light and the dark logo (kSampleLogoWidth x kSampleLogoHeight) and the
// notice, PNG images in the packs the logo and notice screens load
// (directory SYS of the disc index), each a plate with a border of
// kSamplePictureBorder texels and lines of text in the font's bitmap. The
// screens' views draw a picture at half its size.
inline constexpr uint32_t kSampleLogoWidth = 1024, kSampleLogoHeight = 512;
inline constexpr uint32_t kSampleNoticeWidth = 1536, kSampleNoticeHeight = 768;
inline constexpr uint32_t kSamplePictureBorder = 8;
std::vector<uint8_t> SampleLogoPicture(bool light);
std::vector<uint8_t> SampleNoticePicture();
fixtures::DiscDirectorySpec SampleSystemScreensDirectory();

// The sample font (asset 0 of the font pack "FONT/FONTS" in the disc
// index): ASCII 32-126 of our own 3 x 5 bitmap font, each glyph drawn at
// kSampleFontScale in a cell of its own on one square ARGB8 page, its box
// one column and one row wider than the bitmap for spacing.
inline constexpr uint32_t kSampleFontFirstCode = 32, kSampleFontLastCode = 126;
// Drawn eight times its size: the screens' views draw texts and pictures at
// half their size, so a line of the font at scale 1 shows 24 pixels high,
// readable on the 1280 x 720 frame.
inline constexpr uint32_t kSampleFontScale = 8;
inline constexpr uint32_t kSampleFontCellWidth = 32, kSampleFontCellHeight = 48;
inline constexpr uint16_t kSampleFontPageSize = 512;
// The in-game flow's text styles draw at the frame's own size, so they take
// the font drawn twice its size (its page a quarter of the side).
inline constexpr uint32_t kSampleHudFontScale = 2;
// A line of the font at scale 1 as the screens' half-size views draw it:
// half its glyphs' boxes' height.
inline constexpr float kSampleFontLineHeight = float(3 * kSampleFontScale);
inline constexpr const char* kSampleFontDirectory = "FONT";
inline constexpr const char* kSampleFontFile = "FONTS";
std::vector<uint8_t> SampleFontPack();
// The sample font as one font of a font pack, its page under pageKey and
// its font file under pageKey + 1, drawn at scale (cells and page grow
// with it).
fixtures::FontPackFontSpec SampleFont(uint16_t pageKey, uint32_t scale = kSampleFontScale);
// The page's texture container: white texels, alpha 0xFF where a glyph's
// bitmap is set and 0 elsewhere.
std::vector<uint8_t> SampleFontPageTexture(uint32_t scale = kSampleFontScale);
// Whether texel (x, y) of a glyph's 3 x 5 bitmap is set, and the top-left
// texel of the glyph's cell on the page.
bool SampleGlyphTexel(uint32_t code, uint32_t x, uint32_t y);
void SampleGlyphCell(uint32_t code, uint32_t* x, uint32_t* y, uint32_t scale = kSampleFontScale);

// The placeholder fighters: per fighter one phase-0 item pack of category
// kSampleFighterCategory, pack kSampleFighterPacks[fighter], in the disc
// index under the name an item entry opens ("ITMA/00100001", ...). Parts
// 0-3 each carry packed model data of one material (the category's
// material of that part) with the four tint colours and the level. No
// sample record names these items yet: the match's sample records
// (catalogue and stored item sets) will give them to the fighters.
inline constexpr uint32_t kSampleFighterCategory = 1;  // the first fixed place of a set
inline constexpr uint32_t kSampleFighterPacks[] = {1, 2};
inline constexpr uint32_t kSampleFighterParts = 4;  // the category's four materials
inline constexpr float kSampleFighterLevel = 0.5f;
fixtures::ModelDataSpec SampleFighterPartModel(uint32_t fighter, uint32_t k);
std::vector<uint8_t> SampleFighterPartPack(uint32_t fighter);
// "ITMA/" and the file name, as the item entry formats it.
std::string SampleFighterPackName(uint32_t fighter);

// The slot catalogue (game_data_files' catalogue file): in both rows,
// slots kSampleCatalogueFirstSlot..kSampleCatalogueLastSlot each hold
// kSampleCatalogueItemsPerCell items, and row 0's kSampleLockedSlot the
// locked goods after them (no extra records, no block). Items
// name no packs, except in row 0's fighter place (kSampleFighterCategory),
// where item k names fighter k's part pack as its phase-0 pack.
inline constexpr int32_t kSampleCatalogueRows = 2;
inline constexpr int32_t kSampleCatalogueFirstSlot = 1, kSampleCatalogueLastSlot = 10;
inline constexpr int32_t kSampleCatalogueItemsPerCell = 2;
// Item ids: 1000 x (row + 1) + 10 x slot + k + 1, so an id shows its place.
inline constexpr int32_t kSampleCatalogueIdBase = 1000, kSampleCatalogueIdStride = 10;
inline constexpr uint16_t kSampleCatalogueNoPack = 0xFFFF;
inline constexpr uint16_t SampleCatalogueItemId(int32_t row, int32_t slot, int32_t k) {
  return uint16_t(kSampleCatalogueIdBase * (row + 1) + kSampleCatalogueIdStride * slot + k + 1);
}
// The catalogue's block: the colour editor's presets, for each of the
// first three edit modes (rows) ten colours (columns), each opaque, alpha
// first.
inline constexpr uint32_t kSamplePresetRows = 3, kSamplePresetColumns = 10;
inline constexpr uint32_t SamplePresetColour(uint32_t row, uint32_t column) {
  return 0xFF000000u | (20 + 25 * column) << 16 | (200 - 15 * column) << 8 | (60 + 60 * row);
}
// The shops' goods: row 0's items carry a name text
// (kSampleItemNameTexts + kSampleCatalogueItemsPerCell x (slot - 1) + k),
// and a price in the slot-item table; the first kSampleCatalogueItemsPerCell
// of a slot are offered without an unlock. Item 0 of a slot (what the starting set gives) is free, so a new
// player, who has no money, can buy the starting set and a second copy of
// its items; the others cost kSampleItemPriceStep x slot, except the
// first locked item (below), which is free too.
inline constexpr uint32_t kSampleItemNameTexts = 29800;
inline constexpr int32_t kSampleItemPriceStep = 100;
uint32_t SampleItemNameText(int32_t slot, int32_t k);
int32_t SampleItemPrice(int32_t slot, int32_t k);
// The locked goods: past the two items of kSampleLockedSlot (the shop
// menu's first row's category, whose shop no other road opens), items
// k = kSampleCatalogueItemsPerCell.. that carry requirements and no
// always-available mark, so the shop lists them but offers them only once
// the player's progress meets them. Neither is met by a new player, whose
// level rows stand at 1 and whose condition words are not 0: the first
// needs level kSampleLockedLevel of the third level row alone (and is
// free, so a player who has that level can take it with a new player's
// money); the second the first ladder's wins (requirement 0, condition
// word 0 at 0) and level kSampleLockedLevel + 5 of the fifth row, at the
// place's dear price. Their names follow the shops' other goods'.
inline constexpr int32_t kSampleLockedSlot = 3;
inline constexpr int32_t kSampleLockedItems = 2;
inline constexpr uint32_t kSampleLockedItemNameTexts = 29830;
inline constexpr uint8_t kSampleLockedLevel = 4;
inline constexpr std::array<uint8_t, 6> kSampleLockedRequirements[kSampleLockedItems] = {
    {0, 0, 0, kSampleLockedLevel, 0, 0}, {1, 0, 0, 0, 0, uint8_t(kSampleLockedLevel + 5)}};
inline constexpr uint16_t SampleLockedItemId(int32_t n) {
  return SampleCatalogueItemId(0, kSampleLockedSlot, kSampleCatalogueItemsPerCell + n);
}
// The starting item of kSamplePartsItemSlot (the place of the profile's
// slot menu's first row) has kSamplePartsItemParts parts: its extra
// record's part numbers are 1, 2, ..., so its owned item menu's edit row
// opens the part menu. The item names no packs, so nothing is painted from
// them.
inline constexpr int32_t kSamplePartsItemSlot = kSampleLockedSlot;
inline constexpr int32_t kSamplePartsItemParts = 2;
// The arriving package's trunks (downloaded content unlocks items of the
// places whose kinds the unlock store asks the system hub about): its
// catalog makes the first locked item available, so once its download has
// finished the shop offers it whatever the player's progress; the second
// it only lists (the record names an order key no package has), so that
// one stays locked.
inline constexpr uint16_t kSampleContentItemType = 3;
inline constexpr uint16_t kSampleArrivingOfferedItem = SampleLockedItemId(0);
inline constexpr uint16_t kSampleArrivingListedItem = SampleLockedItemId(1);
inline constexpr uint8_t kSampleAbsentOrderKey = 9;
// The items a slot of row 0 holds: the two, and the locked ones in theirs.
inline constexpr int32_t SampleSlotItemCount(int32_t slot) {
  return kSampleCatalogueItemsPerCell + (slot == kSampleLockedSlot ? kSampleLockedItems : 0);
}
// The item sets of the game data pack (its presets), the keys set B's set
// shop sells: set n takes, in every slot of the catalogue's row 0, item
// n % kSampleCatalogueItemsPerCell, so each set fills every category; and
// the template a record started anew takes (item 0 of every slot).
std::vector<fixtures::GameDataPresetRow> SampleItemSets();
std::vector<uint8_t> SampleCatalogueBlob();
// The slot-item table (game_data_files' slot items file, a pack of one slot
// pack): in row 0, every slot holds one record per catalogue item, in the
// catalogue's order, with the item's price (SampleItemPrice); the records
// of the slots the fighters' collision bodies read carry the bodies. A fighter whose
// record names no item in a slot wears the slot's first item, so item 0 is
// every sample fighter's body; item 1 a heavier build. Each record's four
// body shapes: joint (slot A of the fighters' bone table, -1 none), size and
// offset x, y, z in item units (64 a world unit; y grows downward). The body keeps within the
// template's trunk in front (a straight punch must still reach it) and
// leaves the punching hand (slot 6) off.
inline constexpr int32_t kSampleBodySlots[] = {3, 1, 4, 5, 6, 7};
inline constexpr int32_t kSampleBodyItems = 2;
struct SampleBodyShape {
  int16_t joint, size, x, y, z;
};
inline constexpr SampleBodyShape kSampleNoBodyShape{-1, 0, 0, 0, 0};
// [item][slot index in kSampleBodySlots][shape]
inline constexpr SampleBodyShape kSampleBodyShapes[kSampleBodyItems][6][4] = {
    {
        {{0, 1024, 0, -1024, 0},
         kSampleNoBodyShape,
         kSampleNoBodyShape,
         kSampleNoBodyShape},  // slot 3: trunk
        {{18, 768, 0, 0, 0},
         {3, 384, 0, 0, 0},
         {4, 512, 0, 0, 0},
         kSampleNoBodyShape},  // slot 1: chest, neck, head
        {{13, 384, 0, 0, 0},
         {14, 320, 0, 0, 0},
         {20, 256, 0, 0, 0},
         kSampleNoBodyShape},                                                            // slot 4: right leg
        {{8, 384, 0, 0, 0}, {9, 320, 0, 0, 0}, {16, 256, 0, 0, 0}, kSampleNoBodyShape},  // slot 5: left leg
        {kSampleNoBodyShape, kSampleNoBodyShape, kSampleNoBodyShape,
         kSampleNoBodyShape},  // slot 6: punching hand
        {{15, 256, 0, 0, 0},
         kSampleNoBodyShape,
         kSampleNoBodyShape,
         kSampleNoBodyShape},  // slot 7: guarding hand
    },
    {
        {{0, 1088, 0, -1088, 0}, kSampleNoBodyShape, kSampleNoBodyShape, kSampleNoBodyShape},
        {{18, 832, 0, 0, 0}, {3, 416, 0, 0, 0}, {4, 576, 0, -64, 0}, kSampleNoBodyShape},
        {{13, 448, 0, 0, 0}, {14, 384, 0, 0, 0}, {20, 320, 0, 0, 0}, kSampleNoBodyShape},
        {{8, 448, 0, 0, 0}, {9, 384, 0, 0, 0}, {16, 320, 0, 0, 0}, kSampleNoBodyShape},
        {kSampleNoBodyShape, kSampleNoBodyShape, kSampleNoBodyShape, kSampleNoBodyShape},
        {{15, 320, 0, 0, 0}, kSampleNoBodyShape, kSampleNoBodyShape, kSampleNoBodyShape},
    },
};
// The same records' eight hit spheres (probe spheres in sub-entries 0..3,
// target spheres in 4..7): each the actor shape set's template sphere that
// sub-entry stands in for, its radius times growth / 16 for item k, so the
// default item hits and is hit as a fighter without items would be.
inline constexpr int32_t kSampleHitSphereGrowth[kSampleBodyItems] = {16, 17};
std::vector<uint8_t> SampleSlotItemsBlob();
bool WriteFighterDataSample(const std::filesystem::path& folder, std::string& error);
// A new player's appearance names pack 0 of every place (1..10) in its three
// kinds: the item packs of phase 0 (parts), 1 (base assets) and 2-5
// (variant assets), one disc directory per kind. Each is an empty pack of
// its kind, except the fighter place's parts: fighter 0's part pack.
inline constexpr uint32_t kSampleDefaultItemPack = 0;
// The skin of the second place's item 0 (what every sample fighter wears
// there): its appearance selects the palette painter (the place is its
// descriptor's mode), and its base-asset pack kSampleSkinBasePack holds
// skin component kSampleSkinComponent's palette image, its variant pack
// kSampleSkinLayerId one overlay layer. The layer id is that of item
// kSampleSkinLayerItem of the catalogue's row 1 in the same place, whose
// extra record names the layer's combine rule (replace); the place's other
// row-1 item, the one an unknown id would fall back to, names multiply.
// Both images have the component's preset size.
// The base image's texel (x, y) is palette index x; entry i of its
// palette is kSampleSkinBaseEntry(i), opaque up to kSampleSkinRangeEnd and
// kSampleSkinTailAlpha after it. The catalogue's extra record gives one
// base range, indices 0..kSampleSkinRangeEnd, with colour
// kSampleSkinBaseColour (the tint of each channel: value x colour / 255),
// the indices after it flattened (its recolour method bits
// kSampleSkinRecolourMethods: over the base colour, each channel k + (value
// - k) x alpha / 255 with k the base colour's channel scaled by the
// drawing's background scale, and opaque), and an opaque recolouring.
// The layer's upper half is index 1 (kSampleSkinLayerColour, opaque), its
// lower half index 0 (transparent): the layer lies on the base range, so
// the upper half shows the layer's colour under the base's alpha where the
// base range is (the left half), the flattened base right of it; the lower
// half shows the tinted base on the left, the flattened base on the right.
inline constexpr uint32_t kSampleSkinCategory = 2;
inline constexpr uint16_t kSampleSkinBasePack = 1;
inline constexpr int32_t kSampleSkinLayerItem = 1;
inline constexpr uint16_t kSampleSkinLayerId =
    SampleCatalogueItemId(1, int32_t(kSampleSkinCategory), kSampleSkinLayerItem);
inline constexpr uint32_t kSampleSkinComponent = 0;
inline constexpr uint32_t kSampleSkinSize = 256;  // component 0's preset: 256 x 256
inline constexpr uint32_t kSampleSkinRangeEnd = 127;
inline constexpr uint32_t kSampleSkinTailAlpha = 0x80;
inline constexpr uint8_t kSampleSkinRecolourMethods = 0x10;  // bit 4: the tail flattened
inline constexpr uint32_t SampleSkinBaseEntry(uint32_t i) {
  return (i > kSampleSkinRangeEnd ? kSampleSkinTailAlpha : 0xFFu) << 24 | i << 16 | (255 - i / 2) << 8 |
         0x80u;
}
inline constexpr uint32_t kSampleSkinBaseColour = 0xFFFF80FFu;  // alpha, red, green, blue
inline constexpr uint32_t kSampleSkinLayerColour = 0xFF1428C8u;
std::vector<uint8_t> SampleSkinBasePack();
std::vector<uint8_t> SampleSkinLayerPack();
// The two placeholder fighters' data files, at the paths of the first two
// rows of the fighter-data table (fighter_data.h), in the disc index: each
// a model pack of every key the model pack loader reads, the fighters'
// entries of different sizes so that the two files differ. Entry 0, the
// model's own data, is the fighters' figure (SampleFighterFigure). The graphics
// resource sets 10, 12 and 20 hold small textures, which a model slot's
// graphics holder takes in its creation order (set 10, then 12, then 20:
// kSampleModelTextures); the held block 80 has kSampleModelHeldBytes bytes.
inline constexpr uint32_t kSampleFighterCount = 2;
inline constexpr uint32_t kSampleFighterDataEntryBytes[kSampleFighterCount] = {8, 12};
inline constexpr const char* kSampleModelTextures[] = {"skin", "face", "eyes", "hair"};
inline constexpr uint32_t kSampleModelHeldBytes = 600;
std::vector<uint8_t> SampleFighterDataFile(uint32_t fighter);

// The rule set's record tables (game data member 1): the front end's first
// category's ladder, a rule record (its rank and key words) for each
// opponent the player can choose, in the ladder's order: the second
// placeholder fighter first, the first placeholder fighter
// (kSampleAutomaticFighterId) last. The computer plays the ladder's first
// opponent at its easiest level, its last at its hardest.
inline constexpr size_t kSampleRuleRankOffset = 0;
inline constexpr size_t kSampleRuleKeyOffset = 4;
inline constexpr int32_t kSampleOpponentCategory = 101;
inline constexpr int32_t kSampleLastOpponentCategory = 100;
inline constexpr int32_t kSampleLadderOpponents[] = {kSampleOpponentCategory, kSampleLastOpponentCategory};
std::vector<uint8_t> SampleRuleTables();
// The rule set's record grid (game data member 3): its first cell (row 0,
// column 0) holds one entry of kSampleGridRecords grid records, whose value
// word is kSampleGridEntryValue; the other three cells are absent.
inline constexpr uint8_t kSampleGridRecords = 2;
inline constexpr uint16_t kSampleGridEntryValue = 1;
std::vector<uint8_t> SampleRecordGrid();
fixtures::DiscDirectorySpec SampleFighterDataDirectory();
std::vector<fixtures::DiscDirectorySpec> SampleDefaultItemDirectories();

// The game manager's pair files (kind A: a graphics set of three resources,
// kind B: one), each resource a few placeholder entries keyed from 1: the
// root is ready once both have loaded; what their entries hold is read only
// by the record screen's option lists and entry counts.
inline constexpr uint16_t kSampleManagerPairAResources = 3;
inline constexpr uint16_t kSampleManagerPairEntries = 4;
inline constexpr uint16_t kSampleManagerPairFirstKey = 1;
std::vector<uint8_t> SampleManagerPairA();
std::vector<uint8_t> SampleManagerPairB();
// The fighters' placement pack (records_sample.cpp), also in the manager's directory.
std::vector<uint8_t> SamplePlacementPack();
// The preview's light data pack (records_sample.cpp), in the same directory:
// one light track under the special light set's id.
inline constexpr uint16_t kSampleSpecialLightId = 10010;
std::vector<uint8_t> SampleLightPack();
// Their directory of the disc index.
fixtures::DiscDirectorySpec SampleManagerDirectory();
// The display slot hub's base scene (slot 0, "FEBASE" in the scene
// directory; hub_base_sample.cpp): the front end's shared layout of the
// request hub's dialogs, the caption, the state row's backdrop, the
// paired-host display, the main and fight menus over the menu panels and
// the keyboard, the record chooser and its statistics panel, for the 1280 x
// 720 frame; its first object table holds the statistics panel's pictures,
// the second is empty. The decoration elements (the
// row's backdrop, the host box, the menu panels by row count from
// kSampleMenuPanels + 1, the menus' titles, the keyboard's panel and
// field, the sign-in prompt's panel and line) lie after the elements the
// screens address.
inline constexpr uint32_t kSampleHubElements = 1402, kSampleHubNodes = 420;
// The front end's sign-in prompt: its panel and its line (drawn as one
// entry), and the line's text.
inline constexpr uint32_t kSampleSignInPanel = 1400, kSampleSignInLine = 1401;
inline constexpr uint32_t kSampleSignInText = 29878;
inline constexpr uint32_t kSampleRowBackdrop = 1190, kSampleHostBox = 1191, kSampleMenuPanels = 1192;
inline constexpr uint32_t kSampleMainMenuTitle = 1202, kSampleFightMenuTitle = 1203;
inline constexpr uint32_t kSampleKeyboardPanel = 1204, kSampleKeyboardField = 1205;
inline constexpr uint32_t kSampleLadderBox = 1206, kSampleLadderTitle = 1207;
// The pause menu's panel and title (the rows' highlights and texts are the
// elements the menu addresses).
inline constexpr uint32_t kSamplePausePanel = 1208, kSamplePauseTitle = 1209;
inline constexpr uint32_t kSamplePauseTitleText = 29940;
// The record chooser's two panels and its list's title; its title and the
// three actions' texts.
inline constexpr uint32_t kSampleChooserPanel = 1210, kSampleChooserTitle = 1211,
                          kSampleChooserActionPanel = 1212;
inline constexpr uint32_t kSampleChooserTitleText = 29941, kSampleChooserActionTexts = 29942;
// The record statistics panel beside the chooser: its backdrop, the band
// under its page title, the captions of its figures (rating, ratio, the
// three counters, then the seven statistics; texts from
// kSampleStatsCaptionTexts) and its pictures in the hub's object table: a
// grade mark per statistic and grade, kSampleGradeMarkSize square and
// filled by grade with kSampleGradeFills (0xAARRGGBB), and a portrait per
// player record, kSamplePortraitSize square on kSamplePortraitFill.
inline constexpr uint32_t kSampleStatsPanel = 1213, kSampleStatsPageBand = 1214, kSampleStatsCaptions = 1215;
inline constexpr uint32_t kSampleStatsCaptionCount = 12, kSampleStatsCaptionTexts = 29700;
inline constexpr float kSampleStatsLeft = 680.0f, kSampleStatsTop = 130.0f, kSampleStatsWidth = 536.0f;
inline constexpr uint32_t kSampleGradeMarkSize = 32, kSamplePortraitSize = 96;
inline constexpr uint32_t kSampleGradeFills[5] = {0xFF5A5A64u, 0xFF3C8C50u, 0xFF2E78B4u, 0xFF9650B4u,
                                                  0xFFD2A028u};
inline constexpr uint32_t kSamplePortraitFill = 0xFF466E8Cu;
// The leaderboard's panel over the pause menu (its rows' names, positions
// and ratios are the elements the screen addresses), its place and its
// rows' height.
inline constexpr uint32_t kSampleLeaderboardPanel = 1230;
inline constexpr float kSampleLeaderboardLeft = 340.0f, kSampleLeaderboardTop = 100.0f,
                       kSampleLeaderboardWidth = 600.0f, kSampleLeaderboardRowHeight = 30.0f;
inline constexpr float kSamplePauseLeft = 440.0f, kSamplePauseTop = 230.0f, kSamplePauseWidth = 400.0f;
// The pause's settings page (the sub-panel menu over the pause panel's
// place): its panel and title, the placings of its item, label and help
// parts; the paged text panels' backdrop; the settings panel's backdrop,
// title and the placings of its row and arrow parts. Texts: the menu's
// title, the settings panel's title and its six row names.
inline constexpr uint32_t kSampleSubPanelPanel = 1231, kSampleSubPanelTitle = 1232,
                          kSampleSubPanelPlacings = 1233;  // the help part, then the six item parts
inline constexpr uint32_t kSamplePagedPanel = 1240;
inline constexpr uint32_t kSampleSettingsPanel = 1241, kSampleSettingsRowPlacing = 1242,
                          kSampleSettingsArrowPlacing = 1243, kSampleSettingsTitle = 1244;
// The settings panel's place, its first row's top and its value column's
// centre (the rows are kSampleMenuRowHeight apart).
inline constexpr float kSampleSettingsLeft = 280.0f, kSampleSettingsTop = 150.0f,
                       kSampleSettingsWidth = 720.0f;
inline constexpr float kSampleSettingsFirstRow = kSampleSettingsTop + 88.0f;
inline constexpr float kSampleSettingsValueX = kSampleSettingsLeft + 560.0f;
inline constexpr uint32_t kSampleSubPanelTitleText = 29870, kSampleSettingsTitleText = 29871,
                          kSampleSettingsRowTexts = 29872;  // six row names
inline constexpr float kSampleLadderLeft = 680.0f;
inline constexpr uint32_t kSampleLadderText = 29928;
inline constexpr float kSampleDialogLineWidth = 620.0f;
// The request hub's dialog panel, and the band across the question's top.
inline constexpr float kSampleDialogLeft = 290.0f, kSampleDialogTop = 200.0f, kSampleDialogWidth = 700.0f;
inline constexpr float kSampleDialogHeight = 320.0f, kSampleQuestionBandHeight = 36.0f;
// The special panel's prompt under its lines.
inline constexpr uint32_t kSampleSpecialPanelPromptText = 20037;
inline constexpr float kSampleMenuLeft = 96.0f, kSampleMenuTop = 190.0f, kSampleMenuWidth = 520.0f;
inline constexpr float kSampleMenuRowHeight = 48.0f;
inline constexpr float kSampleKeyWidth = 64.0f, kSampleKeyHeight = 60.0f;
inline constexpr float kSampleKeyboardLeft = 640.0f - 7.0f * kSampleKeyWidth, kSampleKeyboardTop = 300.0f;
// The menus' texts: the main menu's nine labels and title, the fight
// menu's eight labels and title.
inline constexpr uint32_t kSampleMainMenuTexts = 29910, kSampleMainMenuTitleText = 29920;
inline constexpr uint32_t kSampleFightMenuTexts = 29930, kSampleFightMenuTitleText = 29929;
std::vector<uint8_t> SampleHubBaseScene();
std::vector<uint8_t> SampleHubBasePack();
fixtures::DiscFileSpec SampleHubBaseFile();
// The match menu's banner: one small scene under each variant's table name
// and under the 2D object's resource name, in the front end's directory.
inline constexpr uint32_t kSampleBannerElements = 8;
inline constexpr uint32_t kSampleBannerParts = 6;
std::vector<uint8_t> SampleBannerPack();
std::vector<fixtures::DiscFileSpec> SampleBannerFiles();

}  // namespace sample_data
