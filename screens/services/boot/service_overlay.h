// The service overlay: the part bundle of 21 parts that the system-service
// screens share, made once by whichever start-up step or service first
// needs it and kept in a one-word holder; its parts are bound once per run
// of the game.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/files/part_bundle.h"

class ServiceOverlay final : public PartBundle {
 public:
  ServiceOverlay();
  // ServiceOverlayLoaded: the parts are bound unless they were already;
  // answers 0.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;
};

struct ServiceOverlayHolder {
  ServiceOverlay* overlay;
};

// The boot's holder (made with no overlay); null while absent.
extern ServiceOverlayHolder* gServiceOverlayHolder;
// 1 once the overlay's parts have been bound; never cleared.
extern std::atomic<uint32_t> ServiceOverlayBound;

// Makes the overlay on heap 0 (the caller's heap restored) and starts its
// pack (the 4:3 frame's variant when the renderer draws one), unless its
// parts are bound already or the holder has one whose load is under way
// (that one is kept rather than leaked). A failed allocation leaves the
// holder's word null. Nothing without a holder.
void EnsureServiceOverlay(ServiceOverlayHolder* holder);
uint32_t IsServiceOverlayBound();
// The sizes of the overlay's parts as they were bound (0: missing), for the
// screens that will read them.
uint32_t ServiceOverlayPartSize(int32_t part);

// The boot's holder, and its shutdown (the overlay deleted).
void CreateServiceOverlayHolder();
void DestroyServiceOverlayHolder();
