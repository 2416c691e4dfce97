// The stage configuration object: the stage's list of texture names and the
// render mode each is created with. It is built from a buffer that holds a
// nested pack whose first entry is a line-oriented text:
//
//   # comment
//   <name> <mode>
//
// one entry per line; a name keeps at most 30 characters (longer names are
// cut), a mode is a decimal number 0..255. Lines that do not read as an
// entry are skipped. The text is read with a bounded scanner: at most
// kStageConfigTextLimit bytes, at most kStageConfigEntryLimit entries.
#pragma once

#include <cstdint>

inline constexpr uint32_t kStageConfigTextLimit = 64u * 1024u;
inline constexpr int32_t kStageConfigEntryLimit = 512;

// 32 bytes: a zero-terminated name in the first 31 bytes, the render mode last.
struct StageConfigEntry {
  char name[31];
  uint8_t renderMode;
};
static_assert(sizeof(StageConfigEntry) == 32);

struct StageConfig {
  int32_t count = 0;
  StageConfigEntry* entries = nullptr;  // array kind, count entries
  virtual ~StageConfig();
};

// ConstructStageConfig: an empty object when the buffer holds no pack or
// its first entry no text.
StageConfig* ConstructStageConfig(StageConfig* object, const uint8_t* buffer, uint32_t size);
// Reads the text into the object's entries (the earlier ones are freed).
void ParseStageConfigText(StageConfig* object, const char* text, uint32_t length);
// The entry of that name, or null.
const StageConfigEntry* FindStageConfigEntry(const StageConfig* object, const char* name);
