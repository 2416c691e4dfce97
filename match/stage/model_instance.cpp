/*
 * Adapts one sprite node to the model interface through a raw pointer that the class does not
 * delete. Callers write the local matrices and the world matrix first, then call the update, and
 * only then read the two derived arrays. Without a node the lookups return -1, 0, false or null
 * and the update does nothing.
 */
#include "match/stage/model_instance.h"

#include "base/blob.h"
#include "render/scene/sprite_node.h"

namespace {

bool SpriteModelHasNode(SpriteNode* node, int32_t j) {
  if (node == nullptr || j < 0) return false;
  const int32_t count = node->SpriteNodeEntryCount();
  // An index must lie below both the entry count and the matrix count. NodeCount applies the same
  // limit by taking the smaller, so 20 entries with 16 matrices give nodes 0 to 15.
  return j < count && uint32_t(j) < node->matrixCount;
}

Vector4 ReadBEVector(const uint8_t* p) {
  return {LoadBEFloat(p), LoadBEFloat(p + 4), LoadBEFloat(p + 8), LoadBEFloat(p + 12)};
}

}  // namespace

int32_t SpriteModelInstance::FindNodeByKey(uint32_t key) {
  if (node_ == nullptr) return -1;
  uint8_t name[kSpriteEntryNameBytes] = {};
  StoreBE32(name, key);
  return SpriteNodeFindEntryByKey(node_, name);
}

int32_t SpriteModelInstance::NodeCount() {
  if (node_ == nullptr) return 0;
  const int32_t count = node_->SpriteNodeEntryCount();
  if (count <= 0) return 0;
  return uint32_t(count) < node_->matrixCount ? count : int32_t(node_->matrixCount);
}

bool SpriteModelInstance::NodeRestRecord(int32_t j, Vector4* restPosition, Vector4* restAngles) {
  // Both false returns leave the two outputs untouched.
  if (!SpriteModelHasNode(node_, j)) return false;
  const uint8_t* entries = node_->SpriteNodeEntries();
  if (entries == nullptr) return false;
  const uint8_t* record = entries + size_t(j) * kSpriteEntryBytes;
  *restPosition = ReadBEVector(record + 16);
  *restAngles = ReadBEVector(record + 32);
  return true;
}

void SpriteModelInstance::UpdateNodeMatrices() {
  if (node_ != nullptr) SpriteNodeUpdateHierarchy(node_);
}

// The node's own transform: the update carries it into its world matrix,
// which the root entries hang from.
Matrix4* SpriteModelInstance::WorldMatrix() { return node_ != nullptr ? &node_->localMatrix : nullptr; }

Matrix4* SpriteModelInstance::LocalMatrices() { return node_ != nullptr ? node_->localMatrices : nullptr; }

const Matrix4* SpriteModelInstance::NodeMatricesB() {
  return node_ != nullptr ? node_->worldMatrices : nullptr;
}

const Matrix4* SpriteModelInstance::NodeMatricesA() {
  return node_ != nullptr ? node_->skinMatrices : nullptr;
}
