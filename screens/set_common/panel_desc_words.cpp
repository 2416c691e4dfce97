/*
 * Fills and copies panel descriptors as flat arrays of words; a buffer too short for the words
 * touched by name is left unchanged.
 */
#include "screens/set_common/panel_desc_words.h"

#include <cstring>

#include "screens/set_common/screen_set_common_data.h"

namespace panel_desc_words {

namespace scd = screen_set_common_data;

void InitPanelDescWords(int32_t* w, int32_t count) {
  if (w == nullptr || count < kSharedWords) return;
  std::memset(w, 0, sizeof(int32_t) * size_t(kSharedWords));
  w[kFrameGroup] = scd::kDescFrameGroup;
  w[kParamArgA] = scd::kDescParamArgA;
  w[kParamArgB] = -1;
  w[kJobGroup] = scd::kDescJobGroup;
  w[kPreviousKind] = -1;
  w[kKind] = -1;
  w[kChildKind] = -1;
  w[kArgD] = -1;
  w[kHeapIndex] = scd::kDescHeap;
}

void CopyPanelDescWords(int32_t* d, const int32_t* s, int32_t count) {
  if (d == nullptr || s == nullptr || count <= kArgB) return;
  // Saved before the move overwrites them. The highest kept word is kArgB, 8, so the guard asks
  // for at least 9 words. All count words are moved, including those past the shared 45.
  const int32_t keptFrameGroup = d[kFrameGroup], keptParamArgA = d[kParamArgA], keptJobGroup = d[kJobGroup],
                keptArgB = d[kArgB];
  std::memmove(d, s, sizeof(int32_t) * size_t(count));
  d[kFrameGroup] = keptFrameGroup;
  d[kParamArgA] = keptParamArgA;
  d[kJobGroup] = keptJobGroup;
  d[kArgB] = keptArgB;
}

}  // namespace panel_desc_words
