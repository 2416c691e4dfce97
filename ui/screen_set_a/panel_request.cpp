/*
 * Fills a panel request with its starting values, and copies one request over another while the
 * target keeps four words of its own.
 */
#include "ui/screen_set_a/panel_request.h"

#include <cstring>

#include "ui/screen_set_a/set_a_data.h"

namespace sad = set_a_data;

void InitPanelRequest(PanelRequest* r) {
  if (r == nullptr) return;
  std::memset(r, 0, sizeof(*r));
  r->header0 = sad::kRequestFrameGroup;
  r->header1 = sad::kRequestInputGroup;
  r->ownerWord = -1;
  r->header3 = sad::kRequestHeader3;
  r->previousKind = -1;
  r->kind = -1;
  r->requestWord6 = -1;
  r->direction = -1;
  r->heapId = sad::kRequestHeap;
  r->requestWord45 = -1;
  r->requestWord46 = sad::kRequestWord46;
}

void CopyPanelRequest(PanelRequest* d, const PanelRequest* s) {
  if (d == nullptr || s == nullptr) return;
  const int32_t keep0 = d->header0, keep1 = d->header1, keep3 = d->header3, keep8 = d->requestWord8;
  // This overwrites the whole struct, so the four words saved above have to be written back
  // afterwards.
  std::memcpy(d, s, sizeof(*d));
  d->header0 = keep0;
  d->header1 = keep1;
  d->header3 = keep3;
  d->requestWord8 = keep8;
}
