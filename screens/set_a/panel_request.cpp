/*
 * Initialises and copies panel requests by treating them as flat arrays of 32-bit words, which the
 * shared descriptor functions work on.
 */
#include "screens/set_a/panel_request.h"

#include <cstring>

#include "screens/set_a/set_a_data.h"
#include "screens/set_common/panel_desc_words.h"

namespace sad = set_a_data;
namespace pdw = panel_desc_words;

namespace {

constexpr int32_t kRequestWords = int32_t(sizeof(PanelRequest) / sizeof(int32_t));

}  // namespace

void InitPanelRequest(PanelRequest* r) {
  if (r == nullptr) return;
  int32_t words[kRequestWords] = {};
  pdw::InitPanelDescWords(words, kRequestWords);
  std::memcpy(r, words, sizeof(*r));
  // Set after the memcpy, which would otherwise overwrite both defaults.
  r->argD = -1;
  r->argE = sad::kDefaultArgE;
}

void CopyPanelRequest(PanelRequest* d, const PanelRequest* s) {
  if (d == nullptr || s == nullptr) return;
  int32_t to[kRequestWords], from[kRequestWords];
  // The destination is loaded first, so that any word CopyPanelDescWords leaves alone keeps its
  // old value.
  std::memcpy(to, d, sizeof(to));
  std::memcpy(from, s, sizeof(from));
  pdw::CopyPanelDescWords(to, from, kRequestWords);
  std::memcpy(d, to, sizeof(*d));
}
