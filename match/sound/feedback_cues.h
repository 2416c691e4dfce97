// The sound system's names for the front end's feedback table and sink
// (ui/input/feedback_table.h): the sound system fills the table and installs its
// feedback player as the sink when it is made.
#pragma once

#include <cstdint>

#include "ui/input/feedback_table.h"

inline constexpr uint32_t kFeedbackIdCount = uint32_t(kFeedbackKinds);
using FeedbackCuePlayer = FeedbackSinkFn;
