// The shape checks of the data files read whole at boot: what a file must
// hold before its loader is given it. Each answers what failed, in words
// for the log, or an empty text when the file passes.
#pragma once

#include <cstdint>
#include <string>

#include "base/blob.h"

// A 'PACH' pack: the magic, a directory that fits the file and every
// entry's bytes inside it (a compressed entry's header too).
std::string PackFault(ByteView bytes);
// A node data file: its data chunk and relocation table, as the node loader
// reads them.
std::string NodeDataFault(ByteView bytes);
// A file of whole fixed-size records (no records is a valid file).
std::string RecordArrayFault(ByteView bytes, uint32_t recordBytes);
// The rule set's record tables as their loader reads them: a pack whose
// every entry is its key, its record count and that many 112-byte records,
// no byte more or fewer, with at least one record (the ladder's opponents).
std::string RecordTablesFault(ByteView bytes);
