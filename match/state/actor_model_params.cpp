/*
 * Walks an actor's models to read or override one material parameter, picked by material id and
 * name. Both calls share VisitMatches and differ in the visitor they hand it: the reader stops at
 * the first match, the binder goes on through the last one. LookupMaterialId stands apart and
 * turns a key pair into a material id.
 */
#include "match/state/actor_model_params.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/text/string_utils.h"
#include "match/actors/actor.h"
#include "match/contacts/task_subm.h"
#include "match/state/state_data.h"
#include "match/task_tags.h"
#include "render/models/model_params.h"
#include "render/models/skeleton_model.h"

namespace {

// Calls visit(model, table, param) for each matching parameter in visit
// order until it answers false.
template <typename Visit>
void VisitMatches(Actor* actor, uint32_t materialId, const char* name, Visit visit) {
  if (!actor || !name) return;
  TaskSUBM* root = GetTaskSUBM(&actor->taskRoot);
  if (!root) return;
  const int32_t n = int32_t(root->EntryCount());
  // Runs one step past the entries: with 3 entries, i = 0 to 2 are the entries and i = 3 is the
  // actor's own model.
  for (int32_t i = 0; i <= n; ++i) {
    SkeletonModel* model = i < n ? root->begin[i].skeleton : actor->skeletonModel;
    if (!model) continue;
    const ByteView table = model->GetMaterialTable();
    if (table.empty()) continue;
    for (int32_t r = 0; r < MaterialRecordCount(table); ++r) {
      if (MaterialRecordId(table, r) != materialId) continue;
      for (int32_t j = 0; j < MaterialParamCount(table, r); ++j) {
        const auto param = FindMaterialParam(table, r, j);
        if (!param) continue;
        if (CompareStrings(std::string(param->name).c_str(), name) != 0) continue;
        if (!visit(model, *param)) return;
      }
    }
  }
}

}  // namespace

uint32_t GetActorModelParam(void* dest, uint32_t size, Actor* actor, uint32_t materialId, const char* name) {
  uint32_t found = 0;
  VisitMatches(actor, materialId, name, [&](SkeletonModel*, const MaterialParam& param) {
    const ByteView value = param.bytes.From(MaterialParamLayout::kValue);
    // A null dest only asks whether the parameter exists.
    if (dest) std::memcpy(dest, value.data(), std::min<size_t>(size, value.size()));
    found = 1;
    return false;
  });
  return found;
}

uint32_t BindActorModelParam(Actor* actor, uint32_t materialId, const char* name, const ParamBuffer* holder) {
  VisitMatches(actor, materialId, name, [&](SkeletonModel* model, const MaterialParam& param) {
    void* value = nullptr;
    // A holder without data counts as no holder: value stays null.
    if (holder && holder->data) {
      // A parameter larger than the buffer would overrun it: not bound.
      if (param.bytes.size() > holder->size) return true;
      // All matches share this one buffer, so after several matches it holds the last one copied.
      std::memcpy(holder->data, param.bytes.data(), param.bytes.size());
      value = holder->data;
    }
    SetModelParamOverride(model, param.record, param.index, value);
    return true;
  });
  return 0;
}

uint32_t LookupMaterialId(uint32_t keyA, uint32_t keyB) {
  for (const state_data::MaterialKey& k : state_data::kMaterialKeyTable)
    if (k.keyA == keyA && k.keyB == keyB) return k.materialId;
  return state_data::kDefaultMaterialId;
}
