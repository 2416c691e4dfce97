// Sample game data of the fighters' motion data: the match data pack whose
// tables the packed record tables take (pack key 0 the block table of the
// motions' keys, key 100 the bare table of their event tracks), holding the
// camera events of the actions a bout ends with. The winner's victory
// action opens the winner screen as it starts (camera opcode 163, code 101)
// and moves it on once the victory has been shown (code 1); a knocked-out
// loser's finishing actions hide the fight's HUD as the camera takes over
// (code 2). The fighters' own actions play from the same tables: the stance,
// the punch and the kick, and the round-end action, each a motion of its own
// length whose event track may hand the fighter back to navigation at its
// last key (FighterMotions() below).
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "match/fighter/control_record.h"
#include "match/flow/flow_data.h"
#include "tools/fixtures/match_data_writer.h"
#include "tools/fixtures/motion_record_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

std::array<uint8_t, 256> SampleEventLengths() {
  std::array<uint8_t, 256> lengths{};
  lengths[kSampleCameraFlowOpcode] = 2;    // the opcode and its code
  lengths[kSampleHandBackOpcode] = 1;      // the opcode alone
  lengths[kSampleControlEntryOpcode] = 2;  // the opcode and its field number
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
struct FighterMotion {
  uint16_t action;
  uint16_t keys;
  std::vector<FighterMotionEvent> events;
};

const std::vector<FighterMotionEvent> kStanceEvents = {};
const std::vector<FighterMotionEvent> kPunchEvents = {
    {kSamplePunchKeys, {kSampleHandBackOpcode}},
};
const std::vector<FighterMotionEvent> kKickEvents = {
    {kSampleKickKeys, {kSampleHandBackOpcode}},
};
const std::vector<FighterMotionEvent> kRoundEndEvents = {
    {kSampleRoundEndKeys, {kSampleHandBackOpcode}},
};

std::vector<FighterMotion> FighterMotions() {
  return {
      {kSampleStanceAction, kSampleStanceKeys, kStanceEvents},
      {kSamplePunchAction, kSamplePunchKeys, kPunchEvents},
      {kSampleKickAction, kSampleKickKeys, kKickEvents},
      {kSampleRoundEndAction, kSampleRoundEndKeys, kRoundEndEvents},
  };
}

// A motion with no key streams: its length alone (the fighters' poses come
// from their figure's rest pose).
fixtures::MotionRecordSpec FighterKeys(const FighterMotion& m) {
  fixtures::MotionRecordSpec keys;
  keys.id = m.action;
  keys.baseKeys = m.keys;
  return keys;
}

fixtures::EventTrackSpec FighterTrack(const FighterMotion& m) {
  fixtures::EventTrackSpec track;
  track.id = m.action;
  for (const FighterMotionEvent& e : m.events) track.records.push_back({e.time, e.events});
  return track;
}

// The navigator's stand (no key streams) and its eight walks: each walk's
// hips hold the step of its direction on every key, with no turn (rotation
// keys of a format the sampler takes as none).
constexpr uint8_t kNoRotationFormat = 4;
constexpr size_t kNoRotationKeyBytes = 4;
std::vector<fixtures::MotionRecordSpec> NavigationMotions() {
  fixtures::MotionRecordSpec stand;
  stand.id = kSampleStanceAction;
  stand.bank = kSampleStandBank;
  stand.baseKeys = kSampleStanceKeys;
  std::vector<fixtures::MotionRecordSpec> motions = {stand};
  for (uint8_t sector = 0; sector < kSampleWalkBankCount; ++sector) {
    const double r = double(sector) * 2.0 * std::numbers::pi / double(kSampleWalkBankCount);
    const float x = float(-std::sin(r)) * kSampleWalkStep;
    const float z = float(-std::cos(r)) * kSampleWalkStep;
    fixtures::MotionTrackSpec hips;
    hips.id = 0;  // the block table's joint 0, the hips
    hips.rotationFormat = kNoRotationFormat;
    hips.positionType = 2;
    hips.floatKeys.assign(kSampleStanceKeys, {x, 0.0f, z});
    hips.rotationKeys.assign(kSampleStanceKeys, std::vector<uint8_t>(kNoRotationKeyBytes, 0));
    fixtures::MotionRecordSpec walk;
    walk.id = kSampleStanceAction;
    walk.bank = uint8_t(kSampleStandBank + 1 + sector);
    walk.baseKeys = kSampleStanceKeys;
    walk.rootMotion = 1;
    walk.tracks = {hips};
    motions.push_back(walk);
  }
  return motions;
}

// A still camera: the same shot on every key.
fixtures::MotionRecordSpec CameraKeys(uint16_t action) {
  fixtures::MotionRecordSpec keys;
  keys.id = action;
  keys.bank = 0;
  keys.variant = uint8_t(kSampleCameraVariant);
  for (int k = 0; k < kSampleCameraKeys; ++k)
    keys.cameraKeys.push_back({0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 10.0f});
  return keys;
}

fixtures::EventTrackSpec Track(uint16_t action, std::vector<uint8_t> start,
                               std::vector<fixtures::EventRecordSpec> records) {
  fixtures::EventTrackSpec track;
  track.id = action;
  track.bank = 0;
  track.variant = uint8_t(kSampleCameraVariant);
  track.startEvents = std::move(start);
  track.records = std::move(records);
  return track;
}

}  // namespace

std::vector<uint8_t> SampleMotionBlockTable() {
  std::vector<fixtures::MotionRecordSpec> motions = {CameraKeys(uint16_t(kDefaultVictoryAction))};
  for (uint16_t action : kSampleFinishingActions) motions.push_back(CameraKeys(action));
  for (const FighterMotion& m : FighterMotions()) motions.push_back(FighterKeys(m));
  for (const fixtures::MotionRecordSpec& m : NavigationMotions()) motions.push_back(m);
  return fixtures::WriteMotionBlockTable({"Hips"}, motions);
}

std::vector<uint8_t> SampleMotionEventTable() {
  const uint8_t op = kSampleCameraFlowOpcode;
  std::vector<fixtures::EventTrackSpec> tracks = {
      Track(uint16_t(kDefaultVictoryAction), {op, kSampleWinnerScreenCode},
            {{kSampleVictoryShownTime, {op, kSampleMoveOnCode}}})};
  for (uint16_t action : kSampleFinishingActions)
    tracks.push_back(Track(action, {op, kSampleHideHudCode}, {}));
  for (const FighterMotion& m : FighterMotions())
    if (!m.events.empty()) tracks.push_back(FighterTrack(m));
  fixtures::EventTrackSpec stand;
  stand.id = kSampleStanceAction;
  stand.bank = kSampleStandBank;
  stand.records = {{kSampleControlEntryTime, {kSampleControlEntryOpcode, uint8_t(kControlEnabled)}}};
  tracks.push_back(stand);
  return fixtures::WriteEventBareTable(SampleEventLengths(), tracks);
}

std::vector<uint8_t> SampleMatchDataPack() {
  fixtures::MatchDataPackSpec pack;
  pack.tables[0] = SampleMotionBlockTable();
  pack.tableB = SampleMotionEventTable();
  return fixtures::WriteMatchDataPack(pack);
}

fixtures::DiscDirectorySpec SampleMatchDataDirectory() {
  return fixtures::MatchDataDirectory({{0, SampleMatchDataPack()}}, {});
}

}  // namespace sample_data
