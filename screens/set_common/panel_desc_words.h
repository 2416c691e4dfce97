// The panel descriptor both screen sets hand to every panel constructor:
// its first 45 words have one layout and one set of defaults in both sets
// (set A's `PanelRequest` adds two more words at its end). Word numbers,
// the defaults and the copy that keeps a panel's own handler groups.
#pragma once

#include <cstdint>

namespace panel_desc_words {

inline constexpr int32_t kFrameGroup = 0, kParamArgA = 1, kParamArgB = 2, kJobGroup = 3;
inline constexpr int32_t kPreviousKind = 4, kKind = 5, kChildKind = 6;
inline constexpr int32_t kArgA = 7, kArgB = 8, kArgC = 9, kPanelData = 10, kPanelDataWords = 32;
inline constexpr int32_t kArgD = 42, kHeapIndex = 43, kPanelId = 44;
inline constexpr int32_t kSharedWords = 45;

// Defaults: groups 3, 2 and 51, paramArgB, the kinds and argD -1, heap 47,
// every other word of the first 45 zero; words past them are left alone.
void InitPanelDescWords(int32_t* words, int32_t count);
// The descriptor copy: every word of source except words 0, 1, 3 and 8
// (the destination keeps its own groups and its argB).
void CopyPanelDescWords(int32_t* destination, const int32_t* source, int32_t count);

}  // namespace panel_desc_words
