// Values of the engine core that live in the game's data image and are not
// given: names of events and the default sequence name. Chosen once here.
#pragma once

// Name of a sequence constructed without one; says what it is.
inline constexpr char kDefaultSequenceName[] = "Sequence";

// Frame barrier event names, from the participant's name; short enough that
// any name up to 40 characters fits the 64-byte fields.
inline constexpr char kBarrierArrivalPattern[] = "Barrier_%s_Arrive";
inline constexpr char kBarrierReleasePattern[] = "Barrier_%s_Release";

// Job worker event names: pattern, text and worker index give one distinct
// name per event and worker.
inline constexpr char kJobWorkerEventPattern[] = "JobWorker%s%u";
inline constexpr char kJobWorkerStartText[] = "Start";
inline constexpr char kJobWorkerDoneText[] = "Done";

// Merge event of a thread update queue; one name serves every queue.
inline constexpr char kThreadQueueMergeEventName[] = "ThreadUpdateQueueMerge";
