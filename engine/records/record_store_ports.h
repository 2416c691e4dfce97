// What the record store asks of the game folders above it: the match
// module's data-file names of variant codes, the record locator's texts, the
// actor table's results and the front
// end's request record. The match and the flow install their parts at boot
// (InstallRecordStoreMatchPorts, InstallUnlockNoticeWriter), so the store
// never depends on them. Each port is null until installed; the store then
// answers as it does when the thing it asks about does not exist.
#pragma once

#include <cstdint>

struct ServiceRequest;

// BuildIdFileName: writes the data-file name of a variant code into out
// (outSize bytes, zero-terminated). Without it no variant has a file.
using VariantFileNameHook = void (*)(char* out, uint32_t outSize, uint32_t code);
void SetVariantFileNameHook(VariantFileNameHook hook);
VariantFileNameHook GetVariantFileNameHook();

// The record locator's text of a record id; null while no locator exists.
// Without the hook there is no locator.
using RecordLocatorTextHook = const char* (*)(uint32_t id);
void SetRecordLocatorTextHook(RecordLocatorTextHook hook);
RecordLocatorTextHook GetRecordLocatorTextHook();

// The match result byte of the actor in slot k of the actor table; false
// while the slot holds no actor. Without the hook every slot is empty.
using ActorResultHook = bool (*)(int32_t slot, uint8_t* resultByte);
void SetActorResultHook(ActorResultHook hook);
ActorResultHook GetActorResultHook();

// The user index a notice names when no game root says who plays: the
// request record's "any user".
inline constexpr int32_t kUnlockNoticeAnyUser = -1;

// The fields of the front end's request record (ServiceRequest) that an
// unlock notice sets; the caller has initialised the rest.
struct UnlockNoticeFields {
  int32_t kind;
  int32_t textId;
  int32_t waitMode;
  int32_t userIndex;
  const char* const* argTexts;  // the texts of a list notice; null: the field is left as it is
};
// Writes the fields into the request. Without the writer the notices have
// no request to fill: each answers 0 and announces nothing.
using UnlockNoticeWriter = void (*)(ServiceRequest* request, const UnlockNoticeFields& fields);
void SetUnlockNoticeWriter(UnlockNoticeWriter writer);
UnlockNoticeWriter GetUnlockNoticeWriter();
