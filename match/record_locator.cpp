/*
 * Defines the global locator pointer, null at start, and the locator's destructor.
 */
#include "match/record_locator.h"

RecordLocator* gRecordLocator = nullptr;

RecordLocator::~RecordLocator() = default;
