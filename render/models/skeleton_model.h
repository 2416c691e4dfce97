// The skeleton model: the model render node (render/passes/node/
// model_render_node.h) as the match code uses it, the model object of an
// actor, of its attached sub-models and of the stage figures. It is what
// AllocRenderNodeA makes. Its creator sets it up from a data node
// (SetupModelRenderNode, position 14): the node's bones are the data
// node's 80-byte bone records, and the set-up gives every bone its rest
// pose in the node's four matrix arrays. The model knows its bones by name
// and answers their records; the motion tasks write the bones' local
// matrices, and PostPoseUpdate brings the world and skin matrices up to
// date from them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "engine/math/math_types.h"
#include "render/passes/node/model_render_node.h"
#include "render/scene/model_translation.h"

// A bone of the model: its rest position (translation, w 1), its rotation
// (Euler angles x, y, z and an unused fourth value 0), its parent's index
// (-1 for a root bone) and its name (the key under which another model
// finds the same bone).
struct SkeletonBone {
  Vector4 position;
  Vector4 rotation;
  int32_t parent;
  const char* name = nullptr;
};

// A material parameter the renderer reads from a buffer instead of the
// model data (render/models/model_params.h).
struct ModelParamOverride {
  int32_t record;     // material record index
  int32_t parameter;  // parameter index within the record
  void* value;        // the buffer
};

class SkeletonModel : public ModelRenderNode {
 public:
  // The render node's construction; no bones until it is set up.
  SkeletonModel();
  ~SkeletonModel() override;

  // Position 14: the render node's set-up from the data node, then the
  // bone records read from the data node's bone array.
  void SetupModelRenderNode(RenderNodeB* owner, const RenderNodePlayRecord* record) override;

  // The bone index of `boneName` (its first 16 characters), -1 when the
  // model has no such bone.
  virtual int32_t FindBoneByName(const char* boneName);
  // The bones that have matrices: the data node's bone count, 0 without a
  // data node or when the matrices could not be had.
  virtual int32_t BoneCount();
  // Bone `index`'s record; null outside 0..BoneCount()-1.
  virtual const SkeletonBone* GetBone(int32_t index);
  // Draws the whole model (its batches of group 0) / one part of it (the
  // batches of that group) into the calling thread's command buffer, with
  // the pass the thread's render words choose; nothing without a view on
  // the thread.
  virtual void DrawAll();
  virtual void DrawPart(int32_t index);
  // Called after `rootMatrix` was rewritten.
  virtual void OnRootTransformChanged();
  // Called once per frame after the motion code wrote the pose into
  // `localMatrices`: the placement (world) matrix from the root matrix as
  // the sprite node's update makes it, then world[b] = local[b] x
  // world[parent] (x `placementMatrix` for a root bone, parents before
  // children as the bone order gives them) and skin[b] = inverseBind[b] x
  // world[b], for the arrays that exist.
  virtual void PostPoseUpdate();
  // Position 16: the descriptor's model word; the node keeps nothing of it.
  virtual void SetDescriptorWord(uint32_t word);
  // Position 20: nothing to prepare once the set-up ran.
  virtual void PrepareNodes();
  // Positions 18 and 19: a shared object the model draws with (the game
  // data's resource objects, the stage's model word) is attached / taken
  // off again; the model keeps the last one attached in `sharedObject`
  // (detaching another leaves it).
  virtual void AttachSharedObject(const void* object);
  virtual void DetachSharedObject(const void* object);
  // Position 11: skin = inverse bind x world for every bone.
  virtual void FinishSetup();
  // The model's material table (model data; render/models/model_params.h):
  // the bytes `materialData` names; empty while the model has none.
  virtual ByteView GetMaterialTable();

  // The sprite node's own transform is the model's root matrix (used where
  // a bone index is -1), and its world matrix the placement matrix that
  // root bones hang from. Row vectors, translation in the last row.
  Matrix4& rootMatrix = localMatrix;
  Matrix4& placementMatrix = worldMatrix;
  // The per-bone arrays are the sprite node's: `localMatrices`,
  // `worldMatrices`, `skinMatrices` and `inverseBindMatrices`, indexed by
  // bone (null while the model has no bones).

  // How the model draws; attached models are made with 2 and drawn with 0
  // for one entry kind.
  uint32_t drawMode = 0;
  const void* sharedObject = nullptr;
  // The material table the model's resource holds, and the parameters
  // that read from override buffers.
  const uint8_t* materialData = nullptr;
  uint32_t materialDataSize = 0;
  std::vector<ModelParamOverride> paramOverrides;
  // The value records an item's tint gave its batches
  // (render/appearance/item_tint.h), which the batches' parameter sets point to.
  std::vector<std::vector<uint8_t>> tintRecords;

  // What a push of the collision pass moves within the frame
  // (TranslateModelMatrices): the placement's position and the world and
  // skin arrays, one matrix a bone. PostPoseUpdate brings the fields up to
  // date, so a push after the frame's pose moves what is drawn.
  ModelTransformFields transformFields{};

 private:
  // The transform fields' skeleton: the model's bone count.
  class BoneCounter : public ModelSkeleton {
   public:
    explicit BoneCounter(SkeletonModel* model) : model_(model) {}
    int32_t MatrixCount(const Vector3*) override { return model_->BoneCount(); }

   private:
    SkeletonModel* model_;
  };
  BoneCounter boneCounter_{this};

  // The bone records read at set-up, with their zero-terminated names.
  void ReadBones();
  std::vector<SkeletonBone> bones_;
  std::vector<char> boneNames_;  // 17 bytes a bone
};

// Constructs a model in memory of sizeof(SkeletonModel) bytes.
SkeletonModel* ConstructSkeletonModel(void* memory);
// Deleting destructor: bit 0 of flags frees the model's block.
SkeletonModel* DeleteSkeletonModel(SkeletonModel* model, uint32_t flags);
