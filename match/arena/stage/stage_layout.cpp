/*
 * Turns the stage's layout text into flag bits, keys and placements on its part records, and
 * rebuilds the light set registry from its own pack entry. The unpacked text is split into lines;
 * the number that leads a line selects a record, and the words behind it are applied in order.
 * Apart from the plain 'l(n)', words only add flag bits, so lines for the same id build on each
 * other. LoadStageRegistry resets every registryIndex to the default, so it has to run before the
 * layout text, whose 'l' words set single entries.
 */
#include "match/arena/stage/stage_layout.h"

#include <cstring>
#include <optional>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "match/arena/arena_data.h"
#include "match/arena/stage/task_gstg.h"
#include "match/light_set_registry.h"

namespace {

constexpr uint32_t kLayoutEntryKey = 50001;
constexpr uint32_t kRegistryEntryKey = 30000;

// A decimal integer as a formatted read takes it: blanks skipped, an
// optional sign, at least one digit; saturated at the 32-bit range.
std::optional<int32_t> ReadInt(const char*& p) {
  while (*p == ' ') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return std::nullopt;
  int64_t value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p++ - '0');
    // Clamping at each digit keeps the 64-bit value from overflowing on long digit runs. The limit
    // is one above INT32_MAX so that the lowest negative value survives: 99999999999 ends as
    // 2147483647, and with a minus sign as -2147483648.
    if (value > 0x80000000LL) value = 0x80000000LL;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return int32_t(value);
}

bool Expect(const char*& p, char c) {
  if (*p != c) return false;
  ++p;
  return true;
}

// "(n)" behind the word's prefix.
std::optional<int32_t> ReadOneArgument(const char* p) {
  if (!Expect(p, '(')) return std::nullopt;
  std::optional<int32_t> n = ReadInt(p);
  if (!n || !Expect(p, ')')) return std::nullopt;
  return n;
}

// FindRegistryKey: the key's index in the key registry. Without a registry
// no index is found; the key and flags still count.
int32_t FindKey(uint32_t key) { return LockedListIndexOf(gBootRegistry, key); }

// The first letter selects the case, and a word whose arguments do not parse changes nothing.
void ApplyWord(TaskgSTG* stage, int32_t id, StagePartRecord* r, const std::string& word) {
  const size_t length = word.size();
  const char second = length >= 2 ? word[1] : '\0';
  const char third = length >= 3 ? word[2] : '\0';
  // The per-object tables have entries for ids 0..398 only: on a special
  // record's line the placement and index parts are left out.
  const bool ordinary = id >= 0 && id < kStageObjectCount;
  switch (word[0]) {
    case 'a':
      r->flagsA |= 0x40;
      break;
    case 'b':
      r->flagsB |= 0x01;
      break;
    case 'c':
      r->flagsB |= 0x40;
      break;
    case 'd':
      r->flagsC |= 0x20;
      break;
    case 'e':
      r->gateFlags |= 0x01;
      break;
    case 'f': {
      if (length < 2 || second != '(') break;
      const char* p = word.c_str() + 2;
      std::optional<int32_t> a = ReadInt(p);
      if (!a || !Expect(p, ',')) break;
      std::optional<int32_t> b = ReadInt(p);
      if (!b || !Expect(p, ',')) break;
      std::optional<int32_t> c = ReadInt(p);
      if (!c) break;
      // The text gives the height last: f(100,200,50) puts 100 and 200 in the first and third
      // components with the XZ scale, and 50 in the second with the Y scale.
      if (ordinary)
        stage->placement[id] =
            Vector4{float(*a) * kLayoutPlacementScaleXZ, float(*c) * kLayoutPlacementScaleY,
                    float(*b) * kLayoutPlacementScaleXZ, kLayoutPlacementW};
      r->flagsC |= 0x10;
      break;
    }
    case 'g':
      r->gateFlags |= 0x08;
      break;
    case 'h':
      r->gateFlags |= 0x04;
      break;
    case 'i':
      r->flagsC |= 0x08;
      break;
    case 'j':
      r->flagsC |= 0x04;
      break;
    case 'k':
      r->flagsA |= 0x10;
      break;
    case 'l': {
      std::optional<int32_t> n;
      if (length >= 2 && second == '(') {
        if (!(n = ReadOneArgument(word.c_str() + 1))) break;
        r->keyA = uint16_t(*n);
        // 0x30 covers the marks of 'le' (0x20) and 'lg' (0x10), so a plain 'l' later on the line
        // takes them back, while an earlier one does not.
        r->flagsB &= uint8_t(~0x30);
      } else if (second == 'e' && third == '(') {
        if (!(n = ReadOneArgument(word.c_str() + 2))) break;
        r->keyB = uint16_t(*n);
        r->flagsB |= 0x20;
      } else if (second == 'g' && third == '(') {
        if (!(n = ReadOneArgument(word.c_str() + 2))) break;
        r->keyA = uint16_t(*n);
        r->flagsB |= 0x10;
      } else {
        break;
      }
      // An object has one index, shared by the three forms, so the last 'l' word that parses
      // decides it.
      if (ordinary) stage->registryIndex[id] = FindKey(uint32_t(*n));
      break;
    }
    case 'm': {
      if (std::optional<int32_t> n = ReadOneArgument(word.c_str() + 1)) r->objectParam = uint16_t(*n);
      break;
    }
    case 'n':
      r->flagsA |= 0x04;
      break;
    case 'o':
      r->flagsC |= 0x02;
      break;
    case 'p':
      // Bare 'p' is 'pg' and 'pe' together (0x04 | 0x02); another second letter sets nothing. 'x'
      // works the same way with 0x80 and 0x40.
      if (length < 2)
        r->flagsB |= 0x06;
      else if (second == 'g')
        r->flagsB |= 0x04;
      else if (second == 'e')
        r->flagsB |= 0x02;
      break;
    case 'r':
      r->flagsA |= 0x02;
      break;
    case 's':
      r->flagsA |= 0x20;
      break;
    case 't':
      r->flagsD |= 0x80;
      break;
    case 'w':
      if (length < 2) r->gateFlags |= 0x02;
      break;
    case 'x':
      if (length < 2)
        r->flagsC |= 0xC0;
      else if (second == 'g')
        r->flagsC |= 0x80;
      else if (second == 'e')
        r->flagsC |= 0x40;
      break;
    case 'y':
      r->flagsA |= 0x01;
      break;
    case 'z':
      r->flagsA |= 0x08;
      break;
    default:
      break;  // q, u, v and anything not a lowercase letter
  }
}

}  // namespace

std::vector<std::string> SplitStageLayoutLines(ByteView text) {
  std::vector<std::string> lines;
  std::string current;
  bool comment = false;
  for (uint8_t c : text) {
    if (c == 10 || c == 13) {
      // A CR LF pair stores the line at the CR and finds nothing to store at the LF. Lines past
      // the limit are dropped.
      if (!current.empty() && int32_t(lines.size()) < kLayoutLineCount) lines.push_back(current);
      current.clear();
      comment = false;
      continue;
    }
    // Tested before the comment state, so a '/' behind a ';' ends the text as well. Lines already
    // stored are kept.
    if (c == '/') break;
    if (c < 32 || c > 'z' || comment) continue;
    if (c == ' ' && current.empty()) continue;
    if (c == ';') {
      comment = true;
      continue;
    }
    // Lines longer than a row of the store are cut.
    if (int32_t(current.size()) < kLayoutLineBytes - 1) current.push_back(char(c));
  }
  return lines;
}

void ApplyStageLayoutLine(TaskgSTG* stage, const std::string& line) {
  const char* p = line.c_str();
  std::optional<int32_t> id = ReadInt(p);
  if (!id) return;
  StagePartRecord* record = ClassifyIndex(stage, *id);
  if (record == nullptr) return;
  for (int32_t w = 0; w < kLayoutWordLimit; ++w) {
    while (*p == ' ') ++p;
    if (*p == '\0') break;
    std::string word;
    // Words end at a blank even inside brackets, so arguments must be written without blanks:
    // "f(1, 2, 3)" becomes three words, none of which has an effect, and uses up three of the
    // line's word limit.
    while (*p != '\0' && *p != ' ') {
      // Words longer than the reader's field are cut.
      if (int32_t(word.size()) < kLayoutWordBytes - 1) word.push_back(*p);
      ++p;
    }
    ApplyWord(stage, *id, record, word);
  }
}

void ApplyStageLayoutText(TaskgSTG* stage, ByteView text) {
  if (stage == nullptr) return;
  for (const std::string& line : SplitStageLayoutLines(text)) ApplyStageLayoutLine(stage, line);
}

void LoadPartRecords(TaskgSTG* stage, const PachHandle* pack) {
  if (stage == nullptr || pack == nullptr) return;
  int32_t index = PachFindEntry(pack, kLayoutEntryKey);
  if (index < 0 || PachEntryData(pack, index) == nullptr) return;
  uint32_t size = PachEntryUnpackedSize(pack, index);
  if (size == 0) return;
  uint32_t previous = GetThreadHeap();
  // Only the text buffer comes from the last heap; the caller's heap is current again before
  // unpacking and applying.
  SetThreadHeap(LastHeapIndex());
  auto* text = static_cast<uint8_t*>(AllocHeapBlock(size, kAllocArray));
  SetThreadHeap(previous);
  if (text == nullptr) return;
  std::memset(text, 0, size);
  // An entry that does not unpack whole is not read.
  if (PachUnpackEntry(pack, text, index, size) != 0) ApplyStageLayoutText(stage, ByteView(text, size));
  HeapFree(text, kAllocArray);
}

void LoadStageRegistry(TaskgSTG* stage, const PachHandle* pack) {
  LightSetRegistry* registry = gLightSetRegistry;
  if (stage == nullptr || pack == nullptr || registry == nullptr) return;
  int32_t index = PachFindEntry(pack, kRegistryEntryKey);
  if (index < 0 || PachEntryData(pack, index) == nullptr) return;
  uint32_t size = PachEntryUnpackedSize(pack, index);
  // An empty entry still gets a 16-byte block, so CmolBuild receives a real pointer along with
  // size 0.
  auto* records = static_cast<uint8_t*>(AllocHeapBlock(size != 0 ? size : 16, kAllocArray));
  if (records == nullptr) return;
  std::memset(records, 0, size);
  // Records that do not unpack whole are no bank: they build no light set.
  if (size != 0 && PachUnpackEntry(pack, records, index, size) == 0) {
    EngineLog().warn("stage registry records ({} bytes) do not unpack; no light sets", size);
    // Clears whatever the failed unpack may have written, so the build sees only zeros.
    std::memset(records, 0, size);
  }
  // The registry keeps the records and builds its light sets from them.
  CmolBuild(registry, records, size);
  int32_t defaultIndex = FindKey(kStageRegistryDefaultKey);
  for (int32_t& entry : stage->registryIndex) entry = defaultIndex;
}
