// Routines both screen sets' panels share: one service request in flight at
// a time through the request hub (`SubmitPanelServiceRequest` of set A =
// `SubmitPanelRequest` of set B), and the release of the images of the
// elements a panel registered in its slot table (`ClearSlotElementImages` =
// `ReleaseSlotTableImages`).
#pragma once

#include <cstdint>

class Object2D;
struct ServiceRequest;

// 0 when a request is pending (the pending tag is not `noTag`); else the
// tag stored, and with a hub: the hub prepared, a fresh request with the
// caller's copied over it submitted, 1. Without a hub the tag stays stored
// and 0 is answered.
uint32_t SubmitOneHubRequest(uint32_t* pendingTag, uint32_t noTag, const ServiceRequest* request,
                             uint32_t tag);
// The image of each element of the table, in order, up to the first -1 (at
// most count entries), cleared.
void ReleaseSlotImages(Object2D* display, const int32_t* table, int32_t count);
