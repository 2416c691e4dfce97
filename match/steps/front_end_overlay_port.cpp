/*
 * Keeps one port pointer without owning it; with none set, calls reach a do-nothing object, so
 * callers skip null checks.
 */
#include "match/steps/front_end_overlay_port.h"

namespace {

FrontEndOverlayPort gNoOverlay;
FrontEndOverlayPort* gOverlayPort = nullptr;

}  // namespace

FrontEndOverlayPort& FrontEndOverlay() { return gOverlayPort != nullptr ? *gOverlayPort : gNoOverlay; }

void SetFrontEndOverlayPort(FrontEndOverlayPort* port) { gOverlayPort = port; }

bool FrontEndOverlayPortInstalled() { return gOverlayPort != nullptr; }
