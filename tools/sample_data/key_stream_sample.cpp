// Sample game data of the shared key-stream banks (match data pack keys
// 200..202): the streams the fighters' 'CMOP' tracks play onto their
// joint elements. Track 0 plays the face stream every fighter starts with,
// tracks 1 and 2 the hand streams a round's reset picks. Each stream writes
// every kind of key item the tracks read (single keys, the three masked
// runs, position keys) and loops through a jump in its last entry's command
// header. The keys the fighters' bound elements take (head, neck, jaw,
// chest) hold their rest pose, so the figures look as they did; the other
// keys name elements the sample's figures do not have (the eyes, the hands)
// and carry placeholder angles.
#include <vector>

#include "match/fighter/action_request.h"
#include "match/figures/figure_data.h"
#include "match/joints/joint_element_data.h"
#include "match/match_scene_data.h"
#include "match/motion/motion_data.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

// Header command codes and their lengths (the bank's length table): a jump
// to an entry by a byte or a 16-bit value, and the character command.
constexpr uint8_t kJumpByte = 0x01;
constexpr uint8_t kJumpWord = 0x0a;
constexpr uint8_t kCharacterCommand = 0x3f;

// Item opcodes of the tracks: runs of keys for the elements of a 16-bit
// mask from element 0, 15 or (32-bit mask) 30, and a position key.
constexpr uint8_t kRunLow = 0x79;
constexpr uint8_t kRunHigh = 0x78;
constexpr uint8_t kRunWide = 0x77;
constexpr uint8_t kPositionItem = 0x7b;

// The face elements the fighters' skeletons bind (head, neck, jaw, chest),
// whose keys hold the rest pose, and the jaw, which also takes positions.
constexpr uint16_t kBoundFaceMask = 0x000F;
constexpr uint8_t kJawElement = 2;

using KeyBytes = std::vector<uint8_t>;

void AppendKeyBytes(KeyBytes& out, const KeyBytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// A packed angle key (four bytes): rest for a bound element, else a
// placeholder turn.
KeyBytes FaceKey(uint32_t element) {
  if (element < 16 && ((kBoundFaceMask >> element) & 1u) != 0) return {0, 0, 0, 0};
  return {uint8_t(0x10 + element), 0x42, uint8_t(0x80 | element), 0x07};
}

// A byte angle key (three bytes) of a hand element.
KeyBytes HandKey(uint32_t element) { return {uint8_t(element * 9), uint8_t(0x100 - element * 5), 0x20}; }

// A run item: opcode, key count, mask (two bytes, four for the wide run),
// then a key for each set bit.
KeyBytes KeyRun(uint8_t op, uint8_t count, uint32_t mask, KeyBytes (*key)(uint32_t)) {
  const uint32_t base = op == kRunLow ? 0 : (op == kRunHigh ? 15 : 30);
  // The wide run walks 37 elements, its mask's bits again from the 33rd.
  const uint32_t steps = op == kRunWide ? 37 : 16;
  KeyBytes out = {op, count, uint8_t(mask), uint8_t(mask >> 8)};
  if (op == kRunWide) AppendKeyBytes(out, {uint8_t(mask >> 16), uint8_t(mask >> 24)});
  for (uint32_t k = 0; k < steps; ++k)
    if (((mask >> (k % 32)) & 1u) != 0) AppendKeyBytes(out, key(base + k));
  return out;
}

KeyBytes SingleKey(uint8_t element, uint8_t count, KeyBytes (*key)(uint32_t)) {
  KeyBytes out = {element, count};
  AppendKeyBytes(out, key(element));
  return out;
}

// A position key: opcode, element, count, three 16-bit offsets (the jaw's
// zero: it stays at rest).
KeyBytes PositionKey(uint8_t element, uint8_t count) {
  const int16_t v = element == kJawElement ? 0 : int16_t(64 * element);
  return {kPositionItem,
          element,
          count,
          uint8_t(v),
          uint8_t(v >> 8),
          uint8_t(-v),
          uint8_t(uint16_t(-v) >> 8),
          uint8_t(v / 2),
          uint8_t(v >> 9)};
}

// An entry with a command header (0x80 | its length) before its items.
KeyBytes EntryWithHeader(const KeyBytes& commands, const KeyBytes& items) {
  KeyBytes out = {uint8_t(0x80 | commands.size())};
  AppendKeyBytes(out, commands);
  AppendKeyBytes(out, items);
  return out;
}

// The face stream (track 0, list A): the character command, the three runs,
// positions, single keys, then the jump back to its first entry.
fixtures::MotionSpec FaceStream() {
  fixtures::MotionSpec s;
  s.id = uint16_t(kCmopFaceStream);
  KeyBytes low = KeyRun(kRunLow, 7, kBoundFaceMask | (1u << 5) | (1u << 9), &FaceKey);
  s.blocks[0] = EntryWithHeader({kCharacterCommand, 0}, low);
  s.blocks[1] = KeyRun(kRunHigh, 3, (1u << 1) | (1u << 4), &FaceKey);
  s.blocks[2] = KeyRun(kRunWide, 0, (1u << 2) | (1u << 3) | (1u << 10), &FaceKey);
  KeyBytes positions = PositionKey(kJawElement, 5);
  AppendKeyBytes(positions, PositionKey(7, 5));
  s.blocks[3] = positions;
  KeyBytes singles = SingleKey(5, 1, &FaceKey);
  AppendKeyBytes(singles, SingleKey(12, 0, &FaceKey));
  s.blocks[4] = singles;
  s.blocks[5] = EntryWithHeader({kJumpByte, 0}, {});
  s.frameCount = 6;
  return s;
}

// A hand stream (tracks 1 and 2, list B): single byte keys, a run, a
// position item (a list-A key, passed over here), then a 16-bit jump back.
fixtures::MotionSpec HandStream(uint16_t id, uint8_t op) {
  fixtures::MotionSpec s;
  s.id = id;
  KeyBytes first = SingleKey(0, 2, &HandKey);
  AppendKeyBytes(first, SingleKey(3, 2, &HandKey));
  s.blocks[0] = first;
  KeyBytes run = KeyRun(op, 4, 0x003F, &HandKey);
  AppendKeyBytes(run, PositionKey(1, 1));
  s.blocks[2] = run;
  s.blocks[3] = EntryWithHeader({kJumpWord, 0, 0}, {});
  s.frameCount = 4;
  return s;
}

// ---------------------------------------------------------------------------
// The stage figures' 'MoDt' stream.

// The kinds the motion holder gives its joints (skeleton mode 1): the table's,
// joints 15 and 19 free, the compact kinds widened (10 to 2, 14 to 6).
std::vector<uint8_t> HolderJointKinds() {
  std::vector<uint8_t> kinds(kJointKindTable, kJointKindTable + kMoHoJointCount);
  for (int32_t i = 0; i < kMoHoJointCount; ++i) {
    if (i == 15 || i == 19) kinds[i] = 23;
    if (kinds[i] == 10) kinds[i] = 2;
    if (kinds[i] == 14) kinds[i] = 6;
  }
  return kinds;
}

// Lengths in the data's fixed step (1/64 unit): the hips' height and the
// spine's small offset from its rest place.
int16_t FixedUnits(float v) { return int16_t(v / kFixedStep); }
constexpr float kStreamSpineOffset = 4.0f;

// The spine bent by a share (in quarters) of the full bend.
fixtures::JointAngles SpineBent(int16_t quarters) {
  fixtures::JointAngles a;
  a.y = uint16_t(int32_t(kSampleFigureStreamBendAngle) * quarters / 4);
  return a;
}

// One opcode form after another, a step on each of
// kSampleFigureStreamStepKeys: a whole pose (16-bit root; the spine bent, the
// head turned), a masked pose (float root) and one with a 16-bit root
// straightening the spine, the spine's translation with a skipped item and
// the head's single key back to rest, a root translation and the spine's
// translation from the key buffer, the compact masked and whole poses, and
// the rest pose again (float root); then the request for the mirrored
// turn. The root keeps the hips' height.
fixtures::MotionSpec FigureStream() {
  const std::vector<uint8_t> kinds = HolderJointKinds();
  const int16_t hip = FixedUnits(SampleHeight(kSampleFigureHipHeight));
  std::vector<fixtures::JointAngles> rest(kMoHoJointCount);
  std::vector<fixtures::JointAngles> bent = rest;
  bent[kSampleFigureStreamSpineJoint] = SpineBent(4);
  bent[kSampleFigureStreamHeadJoint].y = uint16_t(kSampleFigureStreamHeadAngle);
  const uint32_t mask = (1u << kSampleFigureStreamSpineJoint) | (1u << kSampleFigureStreamHeadJoint);
  const fixtures::JointAngles turned = bent[kSampleFigureStreamHeadJoint];
  fixtures::MotionSpec s;
  s.id = uint16_t(kFigurePlainActionId);
  s.frameCount = kSampleFigureStreamKeys;
  auto step = [&](size_t i, const fixtures::MotionStepWriter& w) {
    std::vector<uint8_t> bytes = w.bytes();
    // The decoder never reads a step's last byte.
    bytes.push_back(0xFF);
    s.blocks[kSampleFigureStreamStepKeys[i]] = bytes;
  };
  fixtures::MotionStepWriter w0(kinds);
  w0.PoseShort(0, 0, hip, 0, bent);
  step(0, w0);
  fixtures::MotionStepWriter w1(kinds);
  w1.MaskedFloat(1, 0.0f, float(hip), 0.0f, mask, {SpineBent(3), turned});
  step(1, w1);
  fixtures::MotionStepWriter w2(kinds);
  w2.MaskedShort(1, 0, hip, 0, mask, {SpineBent(2), turned});
  step(2, w2);
  fixtures::MotionStepWriter w3(kinds);
  w3.JointShort(kSampleFigureStreamSpineJoint, 1, 0, FixedUnits(SampleHeight(kStreamSpineOffset)), 0)
      .Skip(1, 1)
      .JointKey(kSampleFigureStreamHeadJoint, 1, {});
  step(3, w3);
  fixtures::MotionStepWriter w4(kinds);
  w4.RootShort(1, 0, hip, 0).JointBuffer(kSampleFigureStreamSpineJoint, 1);
  step(4, w4);
  fixtures::MotionStepWriter w5(kinds);
  w5.MaskedFloat(1, 0.0f, float(hip), 0.0f, mask, {SpineBent(1), {}}, true)
      .PoseShort(1, 0, hip, 0, rest, true);
  step(5, w5);
  fixtures::MotionStepWriter w6(kinds);
  w6.PoseFloat(1, 0.0f, float(hip), 0.0f, rest);
  step(6, w6);
  // The request for the mirrored turn: a header and no keys.
  const uint16_t turn = uint16_t(kSampleFigureTurnAction | kActionMirrorBit);
  fixtures::MotionStepWriter request(kinds);
  request.ScriptHeader({uint8_t(kS4atOpRequestActionWord), uint8_t(turn), uint8_t(turn >> 8), 0, 0});
  std::vector<uint8_t> bytes = request.bytes();
  bytes.push_back(0xFF);
  s.blocks[kSampleFigureTurnRequestKey] = bytes;
  return s;
}

// The figures' turn: one joint's key on its first key.
fixtures::MotionSpec FigureTurnStream() {
  const std::vector<uint8_t> kinds = HolderJointKinds();
  fixtures::MotionSpec s;
  s.id = kSampleFigureTurnAction;
  s.frameCount = kSampleFigureTurnKeys;
  fixtures::MotionStepWriter w(kinds);
  w.JointKey(kSampleFigureTurnJoint, 1, {0, uint16_t(kSampleFigureStreamHeadAngle), 0});
  std::vector<uint8_t> bytes = w.bytes();
  bytes.push_back(0xFF);
  s.blocks[0] = bytes;
  return s;
}

}  // namespace

std::vector<uint8_t> SampleFigureKeyStreamBank() {
  fixtures::MotionBankSpec bank;
  bank.lengthTable.assign(256, 0);
  // The action request: the opcode, the 16-bit request word, the state byte
  // and the frames.
  bank.lengthTable[kS4atOpRequestActionWord] = 5;
  bank.motions = {FigureStream(), FigureTurnStream()};
  return fixtures::WriteMotionBank(bank);
}

std::vector<uint8_t> SampleCmopKeyStreamBank() {
  fixtures::MotionBankSpec bank;
  bank.lengthTable.assign(256, 0);
  bank.lengthTable[kJumpByte] = 2;
  bank.lengthTable[kJumpWord] = 3;
  bank.lengthTable[kCharacterCommand] = 2;
  bank.motions = {FaceStream()};
  for (int32_t id : kCmopHandStreamsA) bank.motions.push_back(HandStream(uint16_t(id), kRunLow));
  for (int32_t id : kCmopHandStreamsB) bank.motions.push_back(HandStream(uint16_t(id), kRunHigh));
  return fixtures::WriteMotionBank(bank);
}

}  // namespace sample_data
