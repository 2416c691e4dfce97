/*
 * Initialises and copies panel descriptors as plain runs of 32-bit words, so that the shared word
 * routines need not know the struct.
 */
#include "screens/set_b/panels/panel_desc.h"

#include <cstring>

#include "screens/set_common/panel_desc_words.h"

namespace {

constexpr int32_t kDescWords = int32_t(sizeof(PanelDesc) / sizeof(int32_t));

}  // namespace

void PanelDescInit(PanelDesc* desc) {
  if (desc == nullptr) return;
  int32_t words[kDescWords] = {};
  panel_desc_words::InitPanelDescWords(words, kDescWords);
  std::memcpy(desc, words, sizeof(*desc));
}

void CopyPanelDesc(PanelDesc* d, const PanelDesc* s) {
  if (d == nullptr || s == nullptr) return;
  int32_t to[kDescWords], from[kDescWords];
  // The destination is loaded first because the words the copy skips are written back from this
  // array.
  std::memcpy(to, d, sizeof(to));
  std::memcpy(from, s, sizeof(from));
  panel_desc_words::CopyPanelDescWords(to, from, kDescWords);
  std::memcpy(d, to, sizeof(*d));
}
