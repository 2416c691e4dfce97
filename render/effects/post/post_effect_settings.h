// Where each post effect finds its words in the scene effect settings
// (render/scene/scene_effect_settings.h, the effects' PostEffectSettings),
// by the block's field numbers. Every effect reads its fields in the
// order the block holds them; the choice below keeps each effect's words
// in that order, gives switch words the block's integer fields and values
// its float fields, and keeps every effect off under the block's defaults
// except the scene blur's first switch and the view effect's copy step,
// the two switches the defaults leave on.
//
//   scene blur:      40 main switch (== 1), 41 variant, 42 paired switch,
//                    47 measure switch, 63 extra switch, 67 mode
//   screen filter:   40, 42, 47 (the blur's switches), 65 and 66 (the rest
//                    of its suppressing combination), 68 its enable
//   copy filter:     48 enable, 49-51 S0..S2
//   view material:   52-62, the centred effect group (enable, S, x, y, V,
//                    the colour words, M, the copy-after-draw switch)
//   material fill:   43-46 the fill colour (w is the enable)
//   colour matrix:   69 enable, 70 scalar, 73-76 colour (the match menu's
//                    screen tint, render/services/match_render_words.h)
//   screen offset:   77 enable, 78 pixel offset
//   composite:       80 enable, 81-86 textures, 89-92 constant
//   post-process:    93 range enable, 94-100 range scalars a..g, 101 bloom
//                    enable, 102 adaptation A, 103 adaptation B, 104-105
//                    bloom scalars p and q, 106 downsample scalar, 107
//                    colour enable, 108-110 r, s, t, 111-115 m0..m4
//   bloom streaks:   117 the rotation
//
// Each accessor answers the field itself (const for a const block), so the
// effects read it and tests set it by the same name; words that hold a
// float in an integer field are read through AsFloat and set through
// SetFloat. The block is read without a lock; the words that the game
// thread writes while the drawing jobs run (the stage's bloom words,
// render/services/stage_bloom_words.h) are read through Load, as relaxed
// atomics.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>

#include "render/scene/scene_effect_settings.h"

namespace post_settings {

inline float AsFloat(uint32_t w) { return std::bit_cast<float>(w); }
inline void SetFloat(uint32_t& w, float f) { w = std::bit_cast<uint32_t>(f); }
template <class T>
T Load(const T& field) {
  return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_relaxed);
}
template <class T>
void Store(T& field, T value) {
  std::atomic_ref<T>(field).store(value, std::memory_order_relaxed);
}

// Scene blur and screen filter. Each of the four blur switches asks for the
// blurred capture when it is 1: the main one (on under the defaults), the
// one paired with it in the screen filter's suppressing combination, the
// one that also runs the bloom chain's brightness measure, and an extra one
// that asks for the blur alone.
template <class S>
auto& BlurSwitchMain(S& s) {
  return s.switchA;
}
template <class S>
auto& BlurVariant(S& s) {
  return s.switchB;
}
template <class S>
auto& BlurSwitchPaired(S& s) {
  return s.integerD;
}
template <class S>
auto& BlurSwitchMeasure(S& s) {
  return s.wordB;
}
template <class S>
auto& BlurSwitchExtra(S& s) {
  return s.switchD;
}
template <class S>
auto& BlurMode(S& s) {
  return s.wordsD[2];
}
// The two words of the screen filter's suppressing combination besides the
// blur switches: the filter is off while the first is 0 and the second 1
// (with the blur switches 1, 1, 0).
template <class S>
auto& FilterSuppressWordA(S& s) {
  return s.wordsD[0];
}
template <class S>
auto& FilterSuppressWordB(S& s) {
  return s.wordsD[1];
}
template <class S>
auto& FilterEnable(S& s) {
  return s.switchE;
}

// Copy filter: S0..S2 are the three consecutive floats.
template <class S>
auto& CopyFilterEnable(S& s) {
  return s.switchC;
}
template <class S>
auto& CopyFilterScalars(S& s) {
  return s.scalarsF;
}

// View material: the centred effect group.
template <class S>
auto& View(S& s) {
  return s.centred;
}

// Material fill: the colour's four floats (w read as a signed integer).
template <class S>
auto& FillColour(S& s) {
  return s.scalarsE;
}

// Colour matrix.
template <class S>
auto& ColourMatrixEnable(S& s) {
  return s.switchF;
}
template <class S>
auto& ColourMatrixScalar(S& s) {
  return s.scalarG;
}
template <class S>
auto& ColourMatrixColour(S& s) {
  return s.scalarsH;
}

// Post-process composite and bloom chain. Range scalars a..g are 0..6.
template <class S>
auto& RangeEnable(S& s) {
  return s.switchG;
}
template <class S>
auto& RangeScalar(S& s, int i) {
  return i == 0 ? s.wordH : s.wordsI[i - 1];
}
template <class S>
auto& BloomEnable(S& s) {
  return s.wordsI[6];
}
template <class S>
auto& AdaptationA(S& s) {
  return s.wordsI[7];
}
template <class S>
auto& AdaptationB(S& s) {
  return s.wordsI[8];
}
template <class S>
auto& BloomScalarP(S& s) {
  return s.wordJ;
}
template <class S>
auto& BloomScalarQ(S& s) {
  return s.wordsK[0];
}
template <class S>
auto& DownsampleScalar(S& s) {
  return s.wordsK[1];
}
template <class S>
auto& ColourBlockEnable(S& s) {
  return s.wordsK[2];
}
template <class S>
auto& ColourBlockScalar(S& s, int i) {
  return s.wordsK[3 + i];
}
// Words m0..m4.
template <class S>
auto& ColourBlockWord(S& s, int i) {
  switch (i) {
    case 0:
      return s.wordsK[6];
    case 1:
      return s.wordsK[7];
    case 2:
      return s.wordL;
    case 3:
      return s.wordsM[0];
    default:
      return s.wordsM[1];
  }
}
template <class S>
auto& StreakRotation(S& s) {
  return s.wordO;
}

}  // namespace post_settings
