#include "engine/text/record_locator.h"

RecordLocator* gRecordLocator = nullptr;

RecordLocator::~RecordLocator() = default;

uint32_t RecordLocator::ServesId(uint32_t) { return 1; }

uint32_t RecordLocator::LookupObject(int32_t) { return 0; }
