/*
 * Lets one service request at a time through to the hub, guarded by a tag the caller owns, and
 * clears the images of a panel's slot table.
 */
#include "screens/set_common/panel_requests.h"

#include "screens/manager/request_hub.h"
#include "screens/service_request.h"
#include "screens/set_common/panel_elements.h"

uint32_t SubmitOneHubRequest(uint32_t* pendingTag, uint32_t noTag, const ServiceRequest* request,
                             uint32_t tag) {
  if (pendingTag == nullptr || *pendingTag != noTag) return 0;
  *pendingTag = tag;
  RequestHub* hub = gRequestHub;
  if (hub == nullptr) return 0;
  hub->Prepare();
  ServiceRequest copy;
  InitServiceRequest(&copy);
  if (request != nullptr) copy = *request;
  hub->Accept(&copy);
  return 1;
}

void ReleaseSlotImages(Object2D* display, const int32_t* table, int32_t count) {
  if (table == nullptr) return;
  for (int32_t i = 0; i < count; ++i) {
    if (table[i] == -1) break;
    panel_elements::SetImage(display, table[i], nullptr);
  }
}
