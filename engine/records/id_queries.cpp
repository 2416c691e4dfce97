#include "engine/records/id_queries.h"

#include "engine/files/file_lookup.h"
#include "engine/records/id_records.h"
#include "match/match_records.h"

namespace {

constexpr uint32_t kNameBufferSize = 64;

bool VariantExists(uint32_t code) {
  char name[kNameBufferSize] = {};
  VariantFileName(nullptr, name, sizeof name, code);
  return LookupFileByName(name, nullptr) != 0;
}

}  // namespace

uint32_t ResolveVariantCode(int32_t id, int32_t variant, int32_t flag) {
  uint32_t c = (uint32_t(id) * 10u + uint32_t(variant)) * 10u;
  if (IsValidCategory(id)) return c;
  const uint32_t candidates[2] = {flag ? c + 2 : c + 6, flag ? 0u : c + 5};
  for (uint32_t candidate : candidates) {
    if (candidate != 0 && VariantExists(candidate)) return candidate;
  }
  if (variant == 0) return c;
  if (VariantExists(c)) return c;
  return ResolveVariantCode(id, 0, flag);
}
