/*
 * Answers questions about the request hub from its state word and passes new requests on to the
 * service code.
 */
#include "screens/manager/match_hub.h"

#include "screens/manager/hmcl_root.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/service_operations.h"
#include "screens/service_request.h"

int32_t RequestHubStatus(const RequestHub* hub) {
  if (hub == nullptr) return 0;
  return (hub->state == 0 || hub->state == 5) ? 1 : 0;
}

// Without a hub this answers 1 where RequestHubStatus answers 0, so a flow that waits for its
// request to finish is not held when there is no hub.
int32_t IsHubRequestFinished(const RequestHub* hub) {
  if (hub == nullptr) return 1;
  return (hub->state == 0 || hub->state == 5) ? 1 : 0;
}

int32_t WasHubRequestAnswered(const RequestHub* hub) { return hub != nullptr && hub->state == 5 ? 1 : 0; }

int32_t HubRequestWord(const RequestHub* hub) { return hub != nullptr ? hub->textId : kServiceNoText; }

RequestHub* EnsureRequestHub(int32_t, int32_t jobGroup) {
  if (gRequestHub == nullptr) CreateRequestHub(jobGroup);
  return gRequestHub;
}

void StartHubRequest(RequestHub* hub, ServiceRequest* request) { AcceptServiceRequest(hub, request); }

void IssueOnlineMessage(int32_t messageId) { IssueServiceRequest(messageId, nullptr); }
