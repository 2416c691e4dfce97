// The panel factory of screen set A: the class of each PanelKind built from
// its request on the current heap.
#include "engine/core/heap_object.h"
#include "ui/screen_set_a/panel_host.h"
#include "ui/screen_set_a/panel_kind0.h"

ScreenSetAPanel* NewScreenSetAPanel(int32_t kind, const PanelRequest* request) {
  switch (kind) {
    case 0:
      return NewHeapObject<ScreenSetAPanelKind0>(request);
    default:
      return nullptr;
  }
}
