/*
 * Zeroes a request, then sets the fields whose neutral value is not 0.
 */
#include "screens/service_request.h"

void InitServiceRequest(ServiceRequest* request) {
  if (!request) return;
  *request = ServiceRequest{};
  request->textId = kServiceNoText;
  request->userIndex = kServiceAnyUser;
  request->displayTime = kServiceDefaultDisplayTime;
}
