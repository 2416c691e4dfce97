/*
 * Keeps four process-wide function pointers through which other modules lend their services to the
 * record store. Each setter replaces the previous pointer, and passing null removes it. The
 * atomics make each swap whole across threads, but a caller should load once, test that copy and
 * call it.
 */
#include "engine/records/record_store_ports.h"

#include <atomic>

namespace {
std::atomic<VariantFileNameHook> gVariantFileName{nullptr};
std::atomic<RecordLocatorTextHook> gRecordLocatorText{nullptr};
std::atomic<ActorResultHook> gActorResult{nullptr};
std::atomic<UnlockNoticeWriter> gUnlockNoticeWriter{nullptr};
}  // namespace

void SetVariantFileNameHook(VariantFileNameHook hook) { gVariantFileName.store(hook); }
VariantFileNameHook GetVariantFileNameHook() { return gVariantFileName.load(); }

void SetRecordLocatorTextHook(RecordLocatorTextHook hook) { gRecordLocatorText.store(hook); }
RecordLocatorTextHook GetRecordLocatorTextHook() { return gRecordLocatorText.load(); }

void SetActorResultHook(ActorResultHook hook) { gActorResult.store(hook); }
ActorResultHook GetActorResultHook() { return gActorResult.load(); }

void SetUnlockNoticeWriter(UnlockNoticeWriter writer) { gUnlockNoticeWriter.store(writer); }
UnlockNoticeWriter GetUnlockNoticeWriter() { return gUnlockNoticeWriter.load(); }
