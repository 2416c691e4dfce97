/*
 * Defines the cue id table, zeroed, and the player callback, null.
 */
#include "ui/feedback_cues.h"

int32_t FeedbackIdTable[kFeedbackIdCount] = {};
FeedbackCuePlayer FeedbackCueCallback = nullptr;
