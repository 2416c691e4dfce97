// How match control and the online sequences talk to the request hub (the
// game's system message panel, screens/manager/request_hub.h): the hub is free
// while it shows nothing (states 0 and 5); a request it showed and closed
// waits in state 5 until its issuer takes the answer (the close here puts
// the hub back to state 0). Every call tests the hub for null.
#pragma once

#include <cstdint>

#include "screens/manager/request_hub.h"
#include "screens/manager/service_operations.h"

class RequestHub;
struct ServiceRequest;

// Non-zero while the hub is free (`RequestHubStatus`); 0 without the hub.
int32_t RequestHubStatus(const RequestHub* hub);
// The hub's current request is finished (the same test; 1 without the hub).
int32_t IsHubRequestFinished(const RequestHub* hub);
// The finished request was shown and answered (state 5).
int32_t WasHubRequestAnswered(const RequestHub* hub);
// The text of the request the hub holds (99999 when none is pending).
int32_t HubRequestWord(const RequestHub* hub);
// Creates the hub (job group given) when it does not exist; answers it.
RequestHub* EnsureRequestHub(int32_t unused, int32_t jobGroup);
// Hands the request to the hub (`StartHubRequest`).
void StartHubRequest(RequestHub* hub, ServiceRequest* request);
// A message of the front end's service layer for its id (kind 1 for the
// active user), as the record and online screens issue them.
void IssueOnlineMessage(int32_t messageId);
