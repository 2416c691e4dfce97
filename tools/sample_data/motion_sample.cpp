// Sample game data of the fighters' motion data: the match data pack whose
// tables the packed record tables take (pack key 0 the block table of the
// motions' keys, key 100 the bare table of their event tracks; key 201 the
// 'CMOP' tracks' key-stream bank, key_stream_sample.cpp), holding the
// camera events of the actions a bout ends with. The winner's victory
// action opens the winner screen as it starts (camera opcode 163, code 101)
// and moves it on once the victory has been shown (code 1); a knocked-out
// loser's finishing actions hide the fight's HUD as the camera takes over
// (code 2), and the victory's camera also begins a short pale colour fade
// (the stage effect command, code 2). The fighters' own actions play
// from the same tables: the stance, the punch and the kick, and the
// round-end action, each a motion of its own length whose event track may
// hand the fighter back to navigation at its last key (FighterMotions()
// below).
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "match/fighter/control_record.h"
#include "match/fighter/keyed_tables.h"
#include "match/flow/flow_data.h"
#include "match/joints/joint_element_data.h"
#include "match/motion/task_atts.h"
#include "match/ring/task_ring.h"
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
  lengths[kSampleCmopStreamOpcode] = 6;    // the opcode, the track, the stream, the delay
  lengths[kSampleCmopModeOpcode] = 2;      // the opcode and the mode
  lengths[kSampleStageEffectOpcode] = 3;   // the opcode, the code, the duration
  // The ropes' layer commands: the code and its operands.
  lengths[kAttsCodeStartMotionByte] = 2;
  lengths[kAttsCodeStartMotion] = 3;
  lengths[kAttsCodeSetTime] = 2;
  lengths[kAttsCodeSetTimeScaled] = 3;
  lengths[kAttsCodeFadeOutToEnd] = 1;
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
  uint8_t bank = 0;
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

const std::vector<FighterMotionEvent> kNoEvents = {};

std::vector<FighterMotion> FighterMotions() {
  std::vector<FighterMotion> motions = {
      {kSampleStanceAction, kSampleStanceKeys, kStanceEvents},
      {kSamplePunchAction, kSamplePunchKeys, kPunchEvents},
      {kSampleKickAction, kSampleKickKeys, kKickEvents},
      {kSampleRoundEndAction, kSampleRoundEndKeys, kRoundEndEvents},
      {uint16_t(kDefaultVictoryAction), kSampleVictoryKeys, kNoEvents},
  };
  // The introduction's solo motion of each fighter and the pair's motion.
  for (uint32_t fighter = 0; fighter < 2; ++fighter) {
    motions.push_back({uint16_t(kIntroSoloBase + fighter), kSampleIntroSoloKeys, kNoEvents});
    motions.push_back({uint16_t(kIntroPairBase + fighter), kSampleIntroPairKeys, kNoEvents});
  }
  // A knocked-out fighter's finishing actions, in every bank the fall
  // takes (the blow chooses it): it falls and stays down.
  for (uint16_t action : kSampleFinishingActions)
    for (uint8_t bank = 0; bank < kSampleFallBanks; ++bank)
      motions.push_back({action, kSampleFallKeys, kNoEvents, bank});
  return motions;
}

// The key streams' joints, the block table's names: the hips first (the
// figure's root, track 0), then the punching arm's chain, shoulder to fist.
const std::vector<std::string> kMotionJoints = {"Hips",         "RightShoulder", "RightArm",
                                                "RightForeArm", "RightHand",     "RightHandIndex1"};
constexpr uint16_t kFirstArmJoint = 1;

// A track of position keys (three floats a key) without rotations (keys of
// a format the sampler takes as none): for the hips the position itself,
// for another joint its offset from its rest place.
constexpr uint8_t kNoRotationFormat = 4;
constexpr size_t kNoRotationKeyBytes = 4;
fixtures::MotionTrackSpec PositionTrack(uint16_t joint, const std::vector<std::array<float, 3>>& keys) {
  fixtures::MotionTrackSpec track;
  track.id = joint;
  track.rotationFormat = kNoRotationFormat;
  track.positionType = 2;
  track.floatKeys = keys;
  track.rotationKeys.assign(keys.size(), std::vector<uint8_t>(kNoRotationKeyBytes, 0));
  return track;
}

// The hips standing at the figure's hip height on every key (x and z the
// step of a walk).
fixtures::MotionTrackSpec StandingHips(uint16_t keys, float x = 0.0f, float z = 0.0f) {
  return PositionTrack(0, std::vector<std::array<float, 3>>(keys, {x, SampleHeight(kSampleHipHeight), z}));
}

// The punching arm's chain: out from the guard to the full reach over the
// first keys, held there through the attack window (and a key either side
// of it), then back to the guard.
std::vector<fixtures::MotionTrackSpec> PunchingArm(uint16_t keys) {
  const float full = kSampleGuardReach - kSampleArmReach;  // forward is -z
  std::vector<std::array<float, 3>> offsets(keys, {0.0f, 0.0f, 0.0f});
  for (uint16_t k = 0; k < keys; ++k) {
    float share = 0.0f;
    if (k < kSamplePunchOutKeys)
      share = float(k) / float(kSamplePunchOutKeys);
    else if (k <= kSamplePunchHoldLastKey)
      share = 1.0f;
    else if (k < kSamplePunchHoldLastKey + kSamplePunchOutKeys)
      share = 1.0f - float(k - kSamplePunchHoldLastKey) / float(kSamplePunchOutKeys);
    offsets[k][2] = full * share;
  }
  std::vector<fixtures::MotionTrackSpec> tracks;
  for (uint16_t joint = kFirstArmJoint; joint < kMotionJoints.size(); ++joint)
    tracks.push_back(PositionTrack(joint, offsets));
  return tracks;
}

// The victory: the punching arm raised above the head.
std::vector<fixtures::MotionTrackSpec> RaisedArm(uint16_t keys) {
  std::vector<fixtures::MotionTrackSpec> tracks;
  const std::array<float, 3> up{0.0f, SampleHeight(kSampleRaisedArm), kSampleGuardReach};
  for (uint16_t joint = kFirstArmJoint; joint < kMotionJoints.size(); ++joint)
    tracks.push_back(PositionTrack(joint, std::vector<std::array<float, 3>>(keys, up)));
  return tracks;
}

// The fall: the hips turn a quarter turn about the fighter's own x axis
// while they sink to the floor, over the first keys, and then lie there;
// every other bone hangs from the hips.
fixtures::MotionTrackSpec FallingHips(uint16_t keys) {
  fixtures::MotionTrackSpec hips;
  hips.id = 0;
  hips.rotationFormat = 2;
  hips.positionType = 2;
  for (uint16_t k = 0; k < keys; ++k) {
    const float t = k < kSampleFallingKeys ? float(k) / float(kSampleFallingKeys) : 1.0f;
    const float height = kSampleHipHeight + (kSampleLyingHipHeight - kSampleHipHeight) * t;
    hips.floatKeys.push_back({0.0f, SampleHeight(height), 0.0f});
    hips.rotationKeys.push_back(fixtures::RotationKeyFormat2(0, 0, int16_t(float(kSampleFallAngle) * t)));
  }
  return hips;
}

// The motion's key streams: the hips in every one (the figure's root keeps
// its height), the punch's arm, the victory's raised arm, the fall.
fixtures::MotionRecordSpec FighterKeys(const FighterMotion& m) {
  fixtures::MotionRecordSpec keys;
  keys.id = m.action;
  keys.bank = m.bank;
  keys.baseKeys = m.keys;
  bool falls = false;
  for (uint16_t action : kSampleFinishingActions) falls = falls || action == m.action;
  keys.tracks = {falls ? FallingHips(m.keys) : StandingHips(m.keys)};
  std::vector<fixtures::MotionTrackSpec> more;
  if (m.action == kSamplePunchAction) more = PunchingArm(m.keys);
  if (m.action == kDefaultVictoryAction) more = RaisedArm(m.keys);
  if (m.action == kIntroSoloBase || m.action == kIntroSoloBase + 1) more = RaisedArm(m.keys);
  keys.tracks.insert(keys.tracks.end(), more.begin(), more.end());
  return keys;
}

fixtures::EventTrackSpec FighterTrack(const FighterMotion& m) {
  fixtures::EventTrackSpec track;
  track.id = m.action;
  for (const FighterMotionEvent& e : m.events) track.records.push_back({e.time, e.events});
  return track;
}

// The navigator's stand and its eight walks: the stand's hips stand still,
// each walk's hips hold the step of its direction on every key (at the hip
// height), with no turn.
std::vector<fixtures::MotionRecordSpec> NavigationMotions() {
  fixtures::MotionRecordSpec stand;
  stand.id = kSampleStanceAction;
  stand.bank = kSampleStandBank;
  stand.baseKeys = kSampleStanceKeys;
  stand.tracks = {StandingHips(kSampleStanceKeys)};
  std::vector<fixtures::MotionRecordSpec> motions = {stand};
  for (uint8_t sector = 0; sector < kSampleWalkBankCount; ++sector) {
    const double r = double(sector) * 2.0 * std::numbers::pi / double(kSampleWalkBankCount);
    const float x = float(-std::sin(r)) * kSampleWalkStep;
    const float z = float(-std::cos(r)) * kSampleWalkStep;
    fixtures::MotionRecordSpec walk;
    walk.id = kSampleStanceAction;
    walk.bank = uint8_t(kSampleStandBank + 1 + sector);
    walk.baseKeys = kSampleStanceKeys;
    walk.rootMotion = 1;
    walk.tracks = {StandingHips(kSampleStanceKeys, x, z)};
    motions.push_back(walk);
  }
  return motions;
}

// A still camera: the same shot on every key, in the frame of the fighter
// the camera follows: beside it and above it, a little in front, turned
// across its front and looking down (the shot's angles, its field of view,
// then its place), so that the ground in front of the fighter, where an
// opponent it has knocked down lies, is in the picture.
fixtures::MotionRecordSpec CameraKeys(uint16_t action) {
  fixtures::MotionRecordSpec keys;
  keys.id = action;
  keys.bank = 0;
  keys.variant = uint8_t(kSampleCameraVariant);
  for (int k = 0; k < kSampleCameraKeys; ++k)
    keys.cameraKeys.push_back({kSampleShotPitch, kSampleShotYaw, 0.0f, kSampleShotFieldOfView,
                               kSampleShotSide, SampleHeight(kSampleShotHeight), kSampleShotAhead});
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
  // The ropes' layer motion (its length is what its fade reads) and the
  // still motion it hands the layer to.
  for (uint16_t id : {kSampleRingLayerMotion, uint16_t(kSampleRingStillMotion)}) {
    fixtures::MotionRecordSpec ropeLayer;
    ropeLayer.id = id;
    ropeLayer.baseKeys = kSampleRingLayerKeys;
    ropeLayer.tracks = {StandingHips(kSampleRingLayerKeys)};
    motions.push_back(ropeLayer);
  }
  return fixtures::WriteMotionBlockTable(kMotionJoints, motions);
}

std::vector<uint8_t> SampleMotionEventTable() {
  const uint8_t op = kSampleCameraFlowOpcode;
  std::vector<fixtures::EventTrackSpec> tracks = {
      Track(uint16_t(kDefaultVictoryAction),
            {op, kSampleWinnerScreenCode, kSampleStageEffectOpcode, kSampleStageEffectCode,
             kSampleStageEffectFrames},
            {{kSampleVictoryShownTime, {op, kSampleMoveOnCode}}})};
  for (uint16_t action : kSampleFinishingActions)
    tracks.push_back(Track(action, {op, kSampleHideHudCode}, {}));
  for (const FighterMotion& m : FighterMotions())
    if (!m.events.empty()) tracks.push_back(FighterTrack(m));
  fixtures::EventTrackSpec stand;
  stand.id = kSampleStanceAction;
  stand.bank = kSampleStandBank;
  stand.records = {{kSampleControlEntryTime, {kSampleControlEntryOpcode, uint8_t(kControlEnabled)}}};
  // The stand (and the introduction's motions, below) also starts the
  // fighter's 'CMOP' tracks: the face stream and the two hand streams
  // (key_stream_sample.cpp), and the eyes' fixed mode.
  std::vector<uint8_t>& standEvents = stand.records[0].events;
  const int32_t streams[3] = {kCmopFaceStream, kCmopHandStreamsA[0], kCmopHandStreamsB[0]};
  for (uint8_t track = 0; track < 3; ++track) {
    const uint16_t id = uint16_t(streams[track]);
    standEvents.insert(standEvents.end(),
                       {kSampleCmopStreamOpcode, track, uint8_t(id), uint8_t(id >> 8), 0, 0});
  }
  standEvents.insert(standEvents.end(), {kSampleCmopModeOpcode, kSampleCmopEyeMode});
  tracks.push_back(stand);
  // The introduction's motions hand the fighter's control over as the stand
  // does: the fight after them opens with the fighters' contacts on.
  for (uint32_t fighter = 0; fighter < 2; ++fighter) {
    for (uint32_t base : {kIntroSoloBase, kIntroPairBase}) {
      fixtures::EventTrackSpec intro;
      intro.id = uint16_t(base + fighter);
      intro.records = stand.records;
      tracks.push_back(intro);
    }
  }
  // The ring's motion on the ropes starts their layer motion (the bank the
  // ring plays on this stage); that motion's commands act on the layer.
  fixtures::EventTrackSpec ring;
  ring.id = uint16_t(kRingMotionId);
  ring.bank = 1;
  ring.startEvents = {kAttsCodeStartMotion, uint8_t(kSampleRingLayerMotion & 0xFF),
                      uint8_t(kSampleRingLayerMotion >> 8)};
  tracks.push_back(ring);
  fixtures::EventTrackSpec ropeLayer;
  ropeLayer.id = kSampleRingLayerMotion;
  ropeLayer.records = {{kSampleRingLayerJumpAt, {kAttsCodeSetTime, kSampleRingLayerJumpKey}},
                       {kSampleRingLayerScaledAt,
                        {kAttsCodeSetTimeScaled, uint8_t(kSampleRingLayerScaledTime & 0xFF),
                         uint8_t(kSampleRingLayerScaledTime >> 8)}},
                       {kSampleRingLayerFadeAt, {kAttsCodeFadeOutToEnd}},
                       {kSampleRingLayerStillAt, {kAttsCodeStartMotionByte, kSampleRingStillMotion}}};
  tracks.push_back(ropeLayer);
  return fixtures::WriteEventBareTable(SampleEventLengths(), tracks);
}

std::vector<uint8_t> SampleMatchDataPack() {
  fixtures::MatchDataPackSpec pack;
  pack.tables[0] = SampleMotionBlockTable();
  pack.tableB = SampleMotionEventTable();
  pack.keyStreamBanks[kCmopKeyStreamBank] = SampleCmopKeyStreamBank();
  return fixtures::WriteMatchDataPack(pack);
}

fixtures::DiscDirectorySpec SampleMatchDataDirectory() {
  return fixtures::MatchDataDirectory({{0, SampleMatchDataPack()}}, {});
}

}  // namespace sample_data
