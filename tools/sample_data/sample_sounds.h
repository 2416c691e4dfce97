// The sample's sound data: what each cue index of the sound pack plays.
// A cue id reaches its index as id mod 10000 (so 50132 and 30132 share
// index 132); the cue names and the remap table are sound_sample.cpp's.
// Most indices play one of the plain tones; the ones a fight makes heard
// have sounds of their own, synthesised by the writer: the ring bell, the
// blows, a quiet crowd bed and soft music under everything.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/fixtures/sound_pack_writer.h"

namespace sample_data {

inline constexpr uint32_t kSampleCueCount = 222;     // every index the game's cue ids name
inline constexpr uint32_t kSampleSoundRate = 48000;  // the mixer's rate: no resampling
// The crowd and the music are low sounds: a quarter of the mixer's rate
// carries them and keeps the wave bank well within the sound heap.
inline constexpr uint32_t kSampleBedRate = 12000;

// --- the plain tones --------------------------------------------------------
// Index i plays tone i mod kSampleTones, 220 Hz x (1 + that): a short blip
// for a menu move, a called number or a cheer.
inline constexpr uint32_t kSampleTones = 8;
inline constexpr float kSampleToneBaseHz = 220.0f;
inline constexpr uint32_t kSampleToneFrames = 7200;  // 0.15 s
inline constexpr float kSampleToneAmplitude = 0.5f;
// A timed stop's release: short, so a stopped sound is gone at once.
inline constexpr uint32_t kSampleReleaseMs = 100;

// --- the ring bell ----------------------------------------------------------
// Cue 50132 rings at every round's start and at time up: one strike of a
// small bell, a decaying sum of inharmonic partials (a bell's are not whole
// multiples of its lowest), loud over the bed and long enough to be heard
// as a bell rather than a blip.
inline constexpr uint16_t kSampleBellIndex = 132;
inline constexpr float kSampleBellHz = 880.0f;        // the strike's lowest partial
inline constexpr uint32_t kSampleBellFrames = 57600;  // 1.2 s: the ring dies away within it
inline constexpr float kSampleBellPeak = 0.8f;        // of full scale: the loudest sound of the pack
struct SampleBellPartial {
  float ratio;      // of kSampleBellHz
  float amplitude;  // before the peak is set
  float decaySeconds;
};
// A small struck bell's partials: the higher ones die away faster.
inline constexpr SampleBellPartial kSampleBellPartials[] = {
    {1.0f, 1.0f, 0.5f}, {2.32f, 0.6f, 0.3f}, {4.25f, 0.35f, 0.18f}, {6.63f, 0.2f, 0.1f}};
// The ring's last tenth of a second fades out: the wave ends without a click.
inline constexpr uint32_t kSampleBellFadeFrames = 4800;

// --- the blows --------------------------------------------------------------
// A landed blow (30090, played as the struck fighter's hit flash starts) is
// a thump whose pitch falls, under a burst of noise: short and percussive,
// so a flurry of blows stays a row of separate hits.
inline constexpr uint16_t kSampleBlowIndex = 90;
inline constexpr uint32_t kSampleBlowFrames = 5760;  // 0.12 s
inline constexpr float kSampleBlowPeak = 0.9f;
inline constexpr float kSampleBlowThumpStartHz = 140.0f;
inline constexpr float kSampleBlowThumpEndHz = 60.0f;
inline constexpr float kSampleBlowThumpDecaySeconds = 0.04f;
inline constexpr float kSampleBlowNoiseDecaySeconds = 0.012f;
// A guarded blow (30083 to 30086, the guard's contacts): the same thump,
// duller (no noise burst) and softer than one that lands.
inline constexpr uint16_t kSampleGuardedBlowIndices[] = {83, 84, 85, 86};
inline constexpr float kSampleGuardedBlowPeak = 0.45f;

// --- the crowd bed ----------------------------------------------------------
// The crowd loops (40117 for the quiet crowd, 40097 to 40106 for its livelier
// bands) murmur: noise smoothed into a rumble, swelling gently. Quiet, so the
// bell and the blows stand well out of it; a livelier band is a little
// louder (the stage flag's second list, 40102 to 40106, sounds as the
// first).
inline constexpr uint16_t kSampleCrowdBaseIndex = 117;
inline constexpr uint16_t kSampleCrowdBandFirst = 97;
inline constexpr uint16_t kSampleCrowdBandLast = 106;
inline constexpr uint32_t kSampleCrowdFrames = 24000;  // 2 s at the bed's rate, looped
inline constexpr float kSampleCrowdLevel = 0.05f;      // the quiet crowd's mean amplitude
inline constexpr float kSampleCrowdBandStep = 0.006f;  // added per band of liveliness
inline constexpr float kSampleCrowdSwellHz = 0.5f;     // one swell a loop: the loop joins seamlessly
inline constexpr float kSampleCrowdSwellDepth = 0.3f;
inline constexpr float kSampleCrowdSmoothing = 0.2f;  // a one-pole low-pass: a murmur, not a hiss

// --- the actors' loops ------------------------------------------------------
// 30091 to 30093 loop while the fighter's action lasts (the fighter down,
// in its corner between rounds; their stop is the actor sound table's): a
// fighter's heavy breathing, as quiet as the crowd, so a bell rung over a
// fighter in its corner still stands out.
inline constexpr uint16_t kSampleActorLoopIndices[] = {91, 92, 93};
inline constexpr uint32_t kSampleBreathFrames = 24000;  // 2 s at the bed's rate, looped
inline constexpr float kSampleBreathLevel = 0.04f;      // mean amplitude
inline constexpr float kSampleBreathHz = 1.0f;          // breaths a second: two a loop
inline constexpr float kSampleBreathSmoothing = 0.5f;   // brighter than the crowd: a hiss of breath

// --- the music --------------------------------------------------------------
// The music requests (70175 to 70179: the menus, the fight, the result) play
// a soft chord that swells in and out; the request starts it again each time
// it ends, so it plays on under the menus and the fight without a seam.
inline constexpr uint16_t kSampleMusicFirstIndex = 175;
inline constexpr uint16_t kSampleMusicLastIndex = 179;
inline constexpr uint32_t kSampleMusicFrames = 28800;      // 2.4 s at the bed's rate
inline constexpr uint32_t kSampleMusicSwellFrames = 3600;  // 0.3 s in and out
inline constexpr float kSampleMusicAmplitude = 0.05f;      // each of the chord's three notes
// Each request's chord: a root and two notes above it (frequency ratios).
inline constexpr float kSampleMusicRootsHz[] = {220.0f, 246.9f, 196.0f, 174.6f, 261.6f};
inline constexpr float kSampleMusicChord[] = {1.0f, 1.26f, 1.5f};

// The count's calls (60149 to 60168) and every other index play once:
// nothing stops the count's cues, so a looping one would sound for ever.
// The indices that loop: the actors' and the crowd's.
std::vector<uint16_t> SampleLoopingCueIndices();
// The in-memory wave bank's waves (the plain tones first, then the bell,
// the blows, the crowd, the music and the breathing) and each cue index's
// wave.
std::vector<fixtures::ToneSpec> SampleSoundWaves();
uint16_t SampleCueWave(uint16_t index);

}  // namespace sample_data
