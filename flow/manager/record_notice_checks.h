// Least forms of the record store's three notice checks that the front-end
// sequence asks before its menus: each may fill a service request with a
// notice for the user and answers non-zero when it did. Until the record
// store's checks exist they answer what the test hook says (0 by default).
#pragma once

#include <cstdint>

#include "flow/service_request.h"

int32_t RecordNoticeCheckA(ServiceRequest* request);
int32_t RecordNoticeCheckB(ServiceRequest* request);
int32_t RecordNoticeCheckC(ServiceRequest* request);

// The test hook: check 0..2 answers through it when set.
using RecordNoticeCheckHook = int32_t (*)(int32_t check, ServiceRequest* request);
void SetRecordNoticeCheckHook(RecordNoticeCheckHook hook);
