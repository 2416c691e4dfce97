/*
 * Builds the final root class in given memory and destroys it again; without bit 0 only the
 * destructor runs and the caller keeps the memory.
 */
#include "screens/manager/states/hmcl_root_class.h"

#include <new>

#include "engine/core/heap_object.h"

HmclRoot::HmclRoot(int32_t mode, const HmclRootParams* params) : HmclRootBase(mode, params) {}
HmclRoot::~HmclRoot() = default;

HmclRoot* ConstructHmclRoot(void* memory, int32_t mode, const HmclRootParams* params) {
  return memory != nullptr ? new (memory) HmclRoot(mode, params) : nullptr;
}

HmclRoot* DestroyHmclRoot(HmclRoot* root, uint32_t flags) {
  if (root == nullptr) return nullptr;
  if ((flags & 1) != 0) return DeleteHeapObject(root, 1);
  root->~HmclRoot();
  return root;
}
