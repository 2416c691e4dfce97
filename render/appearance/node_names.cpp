/*
 * Builds the fixed node name table at compile time and answers lookups between names, node
 * numbers, a model's node indices and parts. Names are compared as two whole 64-bit words, so both
 * sides need 16 readable bytes with zeros after the text. The part functions only read constant
 * tables and turn an out-of-range part into the "none" value.
 */
#include "render/appearance/node_names.h"

#include <cstring>

#include "render/scene/render_node_b.h"

namespace {

// Each number first gets a generated name, such as bn057 for 57; the entries of kNamedBones then
// replace theirs.
constexpr std::array<NodeName, kNodeNameCount> MakeNodeNames() {
  std::array<NodeName, kNodeNameCount> t{};
  for (int32_t g = 0; g < kNodeNameCount; ++g) {
    char* n = t[size_t(g)].bytes;
    n[0] = 'b';
    n[1] = 'n';
    n[2] = char('0' + g / 100);
    n[3] = char('0' + g / 10 % 10);
    n[4] = char('0' + g % 10);
  }
  for (const NamedBone& b : kNamedBones) {
    char* n = t[b.index].bytes;
    // Clearing first removes the generated digits behind a shorter name. The copy leaves the last
    // byte zero, so 15 characters fit.
    for (uint32_t i = 0; i < kBoneNameBytes; ++i) n[i] = 0;
    for (uint32_t i = 0; i + 1 < kBoneNameBytes && b.name[i] != 0; ++i) n[i] = b.name[i];
  }
  return t;
}

// memcpy lets the name stand at any alignment.
uint64_t Word(const void* p, int half) {
  uint64_t w;
  std::memcpy(&w, static_cast<const uint8_t*>(p) + 8 * half, 8);
  return w;
}

bool SameName(const void* a, const void* b) { return Word(a, 0) == Word(b, 0) && Word(a, 1) == Word(b, 1); }

}  // namespace

constinit const std::array<NodeName, kNodeNameCount> NodeNameTable = MakeNodeNames();

const NodeName* GetNodeNameEntry(int32_t k) {
  return k >= 0 && k < kNodeNameCount ? &NodeNameTable[size_t(k)] : nullptr;
}

NodeIndexMap* InitNodeIndexMap(NodeIndexMap* map) {
  if (map == nullptr) return nullptr;
  for (int32_t& e : map->entries) e = -1;
  return map;
}

void BuildNodeIndexMap(NodeIndexMap* map, RenderNodeB* model) {
  if (map == nullptr) return;
  const uint8_t* first = model != nullptr ? model->ElementA(0) : nullptr;
  const int32_t n = first != nullptr ? model->CountA() : 0;
  for (int32_t k = 0; k < kNodeNameCount; ++k) {
    map->entries[k] = -1;
    for (int32_t j = 0; j < n; ++j) {
      // The name is at the start of the element. The break makes the lowest index win when a model
      // repeats a name.
      if (SameName(first + size_t(j) * kNodeElementBytesA, NodeNameTable[size_t(k)].bytes)) {
        map->entries[k] = j;
        break;
      }
    }
  }
}

int32_t FindNodeNameIndex(const char* name) {
  if (name == nullptr) return -1;
  for (int32_t k = 0; k < kNodeNameCount; ++k)
    if (SameName(name, NodeNameTable[size_t(k)].bytes)) return k;
  return -1;
}

// Without a match, out is left as it was.
int32_t FindPartRecord(PartTableRecord* out, int32_t id) {
  for (const PartTableRecord& record : kPartRecordTable) {
    if (record.id != id) continue;
    if (out != nullptr) *out = record;
    return 1;
  }
  return 0;
}

int32_t PartNodeIndex(int32_t part) {
  return part >= 0 && part < kPartCount ? kPartNodeTable[part] : kNoNode;
}

int32_t IsPartAncestor(int32_t part, int32_t target) {
  int32_t a = part;
  // The chain is followed at most once around the table, so a table with a
  // loop ends too.
  for (int32_t step = 0; step <= kPartCount; ++step) {
    a = a >= 0 && a < kPartCount ? kPartParentTable[a] : kNoPart;
    // The target is tested before the end of the chain, which is what lets kNoPart itself be found
    // as a target. An out-of-range part goes straight to kNoPart.
    if (a == target) return 1;
    if (a == kNoPart) return 0;
  }
  return 0;
}

// Bytes 3 and 4 are free, so cyB01_n passes. The name needs seven readable bytes.
int32_t IsMarkedNodeName(const char* n) {
  return n != nullptr && n[0] == 'c' && n[1] == 'y' && n[5] == '_' && n[6] == 'n' && n[2] == 'B' ? 1 : 0;
}
