// The 'AG2D' player's binding, update, channel evaluation and drawing.
//
// Binding (ag2d_bind.cpp) makes one channel record per descriptor and, for
// the magic layout, the bind pose from each channel's start key. Each
// update evaluates every channel at the current time, then advances the
// time and handles the end: loop, replay up to the play limit, or rest on
// the last frame (ag2d_update.cpp). Channels go to the evaluator of their
// kind: kind 1 or less (ag2d_bind_pose_channels.cpp), kind 2 (ag2d_segment_channels.cpp), 3 or more
// (ag2d_track.cpp); legacy assets to ag2d_legacy.cpp. Ag2dDraw
// (ag2d_draw.cpp) hands each channel's state to the object attached to its
// entry.
//
// Arithmetic is single precision in each step's order; where a sum of
// products is rounded once it is a std::fma. Every read of the image goes
// through its bounds-checked view; the image was validated when it was
// prepared, and every channel and parent index is checked before use.
#pragma once

#include <cstdint>

#include "ui/ag2d/ag2d_asset.h"
#include "ui/ag2d/ag2d_instance.h"

// 1 when a holder was given and bound, 0 for a null holder (nothing changes).
int32_t Ag2dBindAsset(Ag2dInstance* instance, Ag2dAssetHolder* holder);
void Ag2dBindChannels(Ag2dInstance* instance, Ag2dAssetHolder* holder);
void Ag2dBindLegacyAsset(Ag2dInstance* instance, Ag2dAssetHolder* holder);

// Evaluate at the current time, then advance.
void Ag2dUpdate(Ag2dInstance* instance);
void Ag2dEvaluateChannels(Ag2dInstance* instance);
void Ag2dEvaluateKind1Channel(Ag2dInstance* instance, int32_t channel);
void Ag2dEvaluateKind2Channel(Ag2dInstance* instance, int32_t channel);
void Ag2dEvaluateTrackChannel(Ag2dInstance* instance, int32_t channel);

// The legacy layout: typed key tracks per channel. The key searches answer
// a key's offset in the image, or 0.
void Ag2dEvaluateLegacyChannels(Ag2dInstance* instance);
// The 8-byte value of a track type at a time.
void Ag2dEvaluateLegacyTrack(const Ag2dImage& image, uint32_t descriptor, uint8_t out[8], uint32_t type,
                             float time);
uint32_t Ag2dFindNextKey(const Ag2dImage& image, uint32_t descriptor, uint32_t type, float time);
uint32_t Ag2dFindPreviousKey(const Ag2dImage& image, uint32_t descriptor, uint32_t type, float time);

// Hands every channel's state to its entry's object.
void Ag2dDraw(Ag2dInstance* instance);
