/*
 * Registers a callback with the record store that copies an unlock notice's fields into a service
 * request.
 */
#include "screens/unlock_notice_writer.h"

#include "engine/records/record_store_ports.h"
#include "screens/service_request.h"

// userIndex is copied untranslated, so both values must agree.
static_assert(kUnlockNoticeAnyUser == kServiceAnyUser);

namespace {

void WriteUnlockNotice(ServiceRequest* request, const UnlockNoticeFields& fields) {
  request->kind = fields.kind;
  request->textId = fields.textId;
  request->waitMode = fields.waitMode;
  request->userIndex = fields.userIndex;
  // Without argument texts the request keeps the ones it already holds.
  if (fields.argTexts) request->argTexts = fields.argTexts;
}

}  // namespace

void InstallUnlockNoticeWriter() { SetUnlockNoticeWriter(&WriteUnlockNotice); }

void RemoveUnlockNoticeWriter() { SetUnlockNoticeWriter(nullptr); }
