// The event runner of the 'S4AT' task (TaskS4AT::RunS4atEvents) and the
// game-wide motion pace that its opcode 14 sets.
//
// RunS4atEvents(length, stream, lengthTable, filterOpcode, allRecords) walks
// a stream of event records: each record starts with its opcode and is
// lengthTable[opcode] bytes long (0 ends the stream). filterOpcode -1 takes
// every record, another value only records of that opcode (the others are
// stepped over by their length); allRecords 0 looks at one record only. For
// each record that passes the filter: OnEventRecord; then a hook of the
// game-wide hook table when its entry is in use (an answer of 0 ends the
// walk with 0), else, when the event gate allows the opcode and it is below
// 230, the opcode's event operation in its call form. Terminal opcodes end
// the walk with 0 after their operation (54 with the operation's answer);
// opcode 14 sets the motion pace. A normal end answers 1.
//
// The stream is data from the motion files: a walk reads nothing of a
// stream whose length is 0 or less, and a record longer than the bytes left
// ends the walk (answer 1) before it is read.
#pragma once

#include <cstdint>

// The motion pace: the unit value except while opcode 14 set it for
// `phaseRateFrames` frames (the motion code counts them down).
extern float phaseRate;
extern int32_t phaseRateFrames;
