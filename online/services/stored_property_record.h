// PayloadElement: the by-value copy of a named property record that
// the request operations keep in their arrays (the payload element). Its
// copy from any named record goes field by field through the source's
// schema, so fields the copy's own schema lacks are added to it.
#pragma once

#include <cstdint>

#include "online/element_lists.h"
#include "online/values/named_property_record.h"

// Clears this record's values, then takes every typed field of the
// source's schema (added where this record lacks it) with its value and
// the fixed members. false (and no values, the fixed members as they were)
// when a field cannot be added or a value cannot be stored.
bool AssignFromNamedRecord(NamedPropertyRecord* record, const NamedPropertyRecord* source);
// Constructs a stored record in `memory` as a copy of the named record
// (an empty record when the copy fails).
PayloadElement* StoredPropertyRecordFromNamed(void* memory, const NamedPropertyRecord* source);
