// Records the contacts the rope holds make instead of pressing the rope, so
// that a test or a benchmark sees the side, level and point of each one.
#pragma once

#include <cstdint>
#include <vector>

#include "match/motion/task_grat.h"

struct RopeContact {
  TaskROPE* rope;
  int32_t side;   // 0..3
  int32_t level;  // 0..2, 0 the top rope
  float along;    // the coordinate along the rope
  float height;   // the point's height above the rope
  float depth;    // how far the point is past the rope line
};

// While it lives, every contact lands in `contacts`; one at a time.
class RopeContactRecorder {
 public:
  RopeContactRecorder() : saved_(gRopeContactSink) {
    current_ = this;
    gRopeContactSink = &Record;
  }
  ~RopeContactRecorder() {
    gRopeContactSink = saved_;
    current_ = nullptr;
  }
  RopeContactRecorder(const RopeContactRecorder&) = delete;
  RopeContactRecorder& operator=(const RopeContactRecorder&) = delete;

  std::vector<RopeContact> contacts;

 private:
  static void Record(TaskROPE* rope, int32_t side, int32_t level, float along, float height, float depth) {
    if (current_ != nullptr) current_->contacts.push_back({rope, side, level, along, height, depth});
  }
  static inline RopeContactRecorder* current_ = nullptr;
  RopeContactSink saved_;
};
