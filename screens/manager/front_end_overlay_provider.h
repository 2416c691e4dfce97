// The overlay's side of the match's port (match/steps/front_end_overlay_port.h):
// each entry runs the overlay's own operation on gOverlayAnim, nothing while
// it is absent. The boot's screen seams install it.
#pragma once

class FrontEndOverlayPort;

FrontEndOverlayPort* FrontEndOverlayProvider();
