// The decoding of motion key streams into the joints of a 'MoHo' task.
//
// A motion frame's bytes come in one of two encodings: byte-coded opcodes
// (root and joint translation keys, single-joint rotation keys and whole or
// masked poses) or bit-packed frames (streamMode 1). At 60 Hz
// DecodeMotionStep installs the keys as the joints' current transitions; at
// 50 Hz PlayPendingEventBlock installs them as pending follow-ups, which the
// motion holder hands over when the running transitions end.
//
// Stream data is little-endian. Every read is bounded by the bytes given:
// an item that runs past them, a joint number the holder does not have, or
// a frame byte that makes no progress ends the step's decoding.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

class TaskMoDt;

// Vector readers: three little-endian signed 16-bit values, or three
// little-endian floats, each times kFixedStep (single precision).
void ReadScaledShortVector(const uint8_t* src, float out[3]);
void ReadScaledFloatVector(const uint8_t* src, float out[3]);
// The bytes a vector item occupies from its code to the end of its three
// values; 0 for a code that carries no vector.
uint32_t VectorItemExtent(uint8_t code);
// Reads the item's three values as its code says (0x50..0x5F floats at 1,
// 0x60..0x6F shorts at 1, 0x75/0x7C/0x7E shorts at 2, 0x7A/0x7D/0x7F floats
// at 2, 0x7B shorts at 3); mirror negates out[0] for every code but 0x7B.
// Other codes leave out unchanged. `available` bounds the read: an item
// that does not fit leaves out unchanged and answers false.
bool DecodeVectorItem(const uint8_t* item, uint32_t available, int32_t mirror, float out[3]);
// `DecodeEventPosition`: the same on a 4-float vector (w untouched).
bool DecodeEventPosition(const uint8_t* event, uint32_t available, int32_t mirror, Vector4* out);

// Key bytes of one joint by its kind: 1 for kind 10, 2 for kinds 2, 4, 14,
// 4 for kinds 3 and 6, 6 for every other kind.
uint32_t JointKeyBytes(uint8_t kind);
// Rewrites a key (three little-endian 16-bit values; in and out may be the
// same) for the joint on the other side of the body and answers that joint
// (`MirrorJointKey`). Channels above 20 come back unchanged and nothing is
// written. figureKind is the holder's skeleton mode (3 mirrors joints 15
// and 19 as two-value keys).
int32_t MirrorChannelKey(int32_t channel, const uint8_t* in, uint8_t* out, int32_t figureKind);
// Installs the joint's next rotation as its pending key (`DecodeChannelKey`)
// when it has none and frames is not 0 (its low 16 bits, signed, are the
// duration); mirrored when the 'MCTL' task asks for it. While the
// motion-data step plays a frame with its stamp (TaskMoDt::delivery), a key
// is taken once per joint and frame, and a key that finds the slot taken
// either waits (its frame is marked refused) or, when the running transition
// has ended, takes the slot after the waiting key's hand-over. Answers the byte
// count of the (mirrored) joint's kind, 0 when the joint does not exist or
// its key does not fit in `available`.
uint32_t ReadJointRotationKey(TaskMoDt* task, int32_t jointIndex, const uint8_t* keyBytes, uint32_t available,
                              int32_t frames);
// Installs the key as the joint's current rotation (phase 0, duration cut
// to signed 16 bits, pending rotation dropped) and prepares it. Answers the
// byte count, 0 when the joint does not exist or the key does not fit.
uint32_t ApplyJointRotationKey(TaskMoDt* task, int32_t joint, const uint8_t* key, uint32_t available,
                               int32_t duration);

// The byte-coded (or, with streamMode 1, bit-packed) step at 60 Hz: -1 when
// nothing is left after the leading script header, else 0. fixedCount -1
// keeps each key's own count; slowFactor multiplies the durations.
int32_t DecodeMotionStep(TaskMoDt* task, const uint8_t* data, uint32_t length, int32_t motionFrame,
                         int32_t fixedCount, int32_t slowFactor);
// One bit-packed frame at data + pos (length bytes in all): the position
// after it, or pos itself for the end byte 0x3E, a byte that is no frame, a
// frame that does not fit, or one that names joints the holder does not
// have. With pending set the keys go to the joints' pending transitions
// (the 50 Hz path's compact events).
uint32_t DecodeBitPackedFrame(TaskMoDt* task, const uint8_t* data, uint32_t length, uint32_t pos,
                              int32_t mirror, int32_t motionFrame, int32_t fixedCount, int32_t slowFactor,
                              bool pending = false);
// The 50 Hz block interpreter: position keys and channel keys become pending
// follow-ups of joints that have none (under the stamps of the frame the
// motion-data step plays, as ReadJointRotationKey says). Always 0.
int32_t PlayPendingEventBlock(TaskMoDt* task, const uint8_t* block, uint32_t length, int32_t frame,
                              int32_t forcedCount, int32_t durationFactor);
// One event of the compact (bit-packed) encoding on the 50 Hz path: the
// offset after it (its own offset when it makes no progress).
uint32_t PlayCompactEvent(TaskMoDt* task, const uint8_t* events, uint32_t length, uint32_t offset,
                          int32_t mirror, int32_t frame, int32_t forcedCount, int32_t durationFactor);
