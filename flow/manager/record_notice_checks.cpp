/*
 * Passes the three notice checks to one shared hook as numbers 0 to 2 and returns its answer
 * unchanged; with a null hook each answers 0.
 */
#include "flow/manager/record_notice_checks.h"

namespace {

RecordNoticeCheckHook gHook = nullptr;

int32_t Ask(int32_t check, ServiceRequest* request) { return gHook != nullptr ? gHook(check, request) : 0; }

}  // namespace

int32_t RecordNoticeCheckA(ServiceRequest* request) { return Ask(0, request); }
int32_t RecordNoticeCheckB(ServiceRequest* request) { return Ask(1, request); }
int32_t RecordNoticeCheckC(ServiceRequest* request) { return Ask(2, request); }

void SetRecordNoticeCheckHook(RecordNoticeCheckHook hook) { gHook = hook; }
