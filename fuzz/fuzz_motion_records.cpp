// Motion-record packs: the input is a 4-byte big-endian length, a block
// table pack entry of that length, then a bare table pack entry. Every motion
// found is sampled at several frames (with every track mapped), and its
// event track is walked by the blender's and the ring models' dispatchers;
// every event track is also played as a camera event (its opcodes and the
// camera keys of the same key) for a few frames; keys from the input are
// looked up by every walk and test of the tables.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "match/camera/match_camera.h"
#include "match/data/packed_record_tables.h"
#include "match/motion/motion_pose_sampler.h"
#include "match/motion/task_lmog.h"
#include "match/motion/task_mots.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t split = LoadBE32(data);
  if (split > size - 4) return 0;
  const std::vector<uint8_t> block(data + 4, data + 4 + split);
  const std::vector<uint8_t> bare(data + 4 + split, data + size);
  static PackedRecordTables tables;
  ConstructPackedRecordTables(&tables);
  AttachBlockTable(&tables, ByteView(block), 0);
  AttachBareTable(&tables, ByteView(bare), 0);
  gPackedRecordTables = &tables;
  // The walks and tests over keys taken from the input's bytes (and their
  // neighbours), with and without a view.
  for (size_t at = 0; at + 4 <= size && at < 64; at += 4) {
    const uint32_t key = LoadBE32(data + at);
    for (uint32_t delta : {0u, 1u, 0x100u, 0x10000u}) {
      const uint32_t k = key + delta;
      PackedRecordView walked;
      (void)PackedRecordWalk(&tables, k >> 16, (k >> 8) & 0xFF, k & 0xFF, &walked);
      (void)BareRecordWalk(&tables, k >> 16, (k >> 8) & 0xFF, k & 0xFF, &walked);
      (void)TestPackedRecord(&tables, k >> 16, (k >> 8) & 0xFF, k & 0xFF);
      (void)IsBelowRecordLimit(&tables, k >> 16, (k >> 8) & 0xFF, k & 0xFF, int32_t(k));
    }
  }

  int16_t slots[kLibraryTrackIds];
  for (uint32_t k = 0; k < kLibraryTrackIds; ++k) slots[k] = int16_t(k % 130);  // 128 and 129 unusable
  static TasklMoG lmog(nullptr, nullptr);
  static TaskMotS mots(nullptr, 0);
  static PoseBlock pose;
  const ByteView bytes = tables.blockTables[0];
  const auto offset = bytes.BE16(0);
  if (offset) {
    const auto count = bytes.BE32(*offset);
    const uint32_t n = count ? (*count < 32 ? *count : 32) : 0;
    for (uint32_t e = 0; e < n; ++e) {
      const auto key = bytes.BE32(size_t(*offset) + 4 + size_t(e) * kPackedEntryBytes);
      if (!key) break;
      ChannelBlock channel;
      InitFloatBlockC(&channel);
      channel.motionId = uint16_t(*key >> 16);
      channel.motionBank = uint8_t(*key >> 8);
      channel.motionVariant = uint8_t(*key);
      if (PackedRecordWalk(&tables, channel.motionId, channel.motionBank, channel.motionVariant,
                           &channel.motionRef) == 0)
        continue;
      for (float t : {0.0f, 1.5f, 7.0f, 64.0f, 1e9f, -3.0f}) {
        channel.frame = t;
        InitFloatBlockB(&pose);
        SampleMotionPose(slots, channel, &pose);
        channel.prevFrame = t < 0.0f ? -1.0f : 0.0f;
        DispatchDominantEvents(&lmog, &channel);
        DispatchMotSEvents(&mots, &channel);
      }
      DispatchStartEvents(&lmog, &channel);
      RunMotSStartEvents(&mots, &channel);
    }
  }
  static MatchCamera camera;
  const ByteView firstBareTable = tables.bareTables[0];
  const auto events = firstBareTable.BE32(0);
  const uint32_t m = events ? (*events < 16 ? *events : 16) : 0;
  for (uint32_t e = 0; e < m; ++e) {
    const auto key = firstBareTable.BE32(4 + size_t(e) * kPackedEntryBytes);
    if (!key) break;
    const CameraEventRecord record{int32_t((*key >> 16) & 0x7FFF), int32_t((*key >> 8) & 0xFF),
                                   int32_t(*key & 0xFF), 0.0f};
    camera.StartCameraEvent(record, &tables, -1, 1);
    for (int frame = 0; frame < 8 && camera.holdTrack == 0; ++frame) camera.RunFrame();
  }
  gPackedRecordTables = nullptr;
  return 0;
}
