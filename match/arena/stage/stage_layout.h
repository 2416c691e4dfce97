// The stage layout text (pack entry 50001): one line per stage object, an id
// and up to ten one-letter options that set the flag bits, keys, placement
// and object parameter of the object's StagePartRecord; and the stage's key
// registry set-up (pack entry 30000). Read once per build, on the thread
// that builds the stage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/blob.h"

class TaskgSTG;
struct PachHandle;

// The lines of a layout text by the reading rules: line breaks end lines
// (empty ones are not kept), '/' ends the text, ';' starts a comment, control
// characters and characters above 'z' are dropped, leading blanks too. A
// line in progress at the end is lost. At most kLayoutLineCount lines of
// kLayoutLineBytes - 1 characters are kept; longer lines are cut.
std::vector<std::string> SplitStageLayoutLines(ByteView text);
// Applies one stored line to the stage's records.
void ApplyStageLayoutLine(TaskgSTG* stage, const std::string& line);
// Splits and applies a whole text.
void ApplyStageLayoutText(TaskgSTG* stage, ByteView text);
// Reads pack entry 50001 (unpacked into a buffer of the last heap) and
// applies it; a missing entry leaves the records as they are.
void LoadPartRecords(TaskgSTG* stage, const PachHandle* pack);
// With the key registry ('CMOL' object) present and pack entry 30000 in the
// pack: the registry is rebuilt from the entry (it keeps the records) and
// every `registryIndex` becomes the index of the default key.
void LoadStageRegistry(TaskgSTG* stage, const PachHandle* pack);
