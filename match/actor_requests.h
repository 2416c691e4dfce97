// The request manager's and the cue service's entry points that the 'S4AT'
// event operations call with their task. Every request is dropped: none is
// handed to the effect request queue (render/effects/effect_request_queue.h)
// or its end and stop commands, so these events show no effect or cue.
#pragma once

#include <cstdint>

class TaskS4AT;

// A request {kind, id, variant, the owner's actor slot, ...} for the request
// manager: dropped.
void PostActorEvent(TaskS4AT* owner, int32_t kind, int32_t id, int32_t variant);
// A cue request for the task's character from three operand bytes (254 and
// 255 in a select two other paths): dropped.
void PostCueRequest(TaskS4AT* task, int32_t a, int32_t b, int32_t c);
// The same with a position offset of three floats: dropped.
void PostCueRequestAt(TaskS4AT* task, int32_t a, int32_t b, int32_t c, const float offset[3]);
