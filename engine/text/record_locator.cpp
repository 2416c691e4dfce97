#include "engine/text/record_locator.h"

RecordLocator* gRecordLocator = nullptr;

RecordLocator::~RecordLocator() = default;

uint32_t RecordLocator::ServesId(uint32_t) { return 1; }
