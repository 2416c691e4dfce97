// The skeleton model: the model object of an actor (and of its attached
// sub-models) that knows its bones by name and holds their matrices: what
// the match code reads of it, and the answers of a model without bones.
// Loading a model from its resource and drawing it are not part of the
// game yet (LoadResource, DrawAll and DrawPart do nothing): models are
// built in memory by the code that makes them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "engine/math/math_types.h"

// A bone of the model: its rest position, its rotation (Euler angles x, y, z
// and an unused fourth value), its parent's index (-1 for a root bone) and
// its name (the key under which another model finds the same bone).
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

class SkeletonModel {
 public:
  // The root matrix starts as the identity; no bones, no matrix arrays.
  SkeletonModel();
  virtual ~SkeletonModel();

  // The bone index of `boneName`, -1 when the model has no such bone.
  virtual int32_t FindBoneByName(const char* boneName);
  virtual int32_t BoneCount();
  // Bone `index`'s record; null outside 0..BoneCount()-1.
  virtual const SkeletonBone* GetBone(int32_t index);
  // Draws the whole model / one part of it.
  virtual void DrawAll();
  virtual void DrawPart(int32_t index);
  // Called after `rootMatrix` was rewritten.
  virtual void OnRootTransformChanged();
  // Called once per frame after the motion code wrote the pose into
  // `localMatrices`: world[b] = local[b] x world[parent] (x `rootMatrix` for
  // a root bone, parents before children as the bone order gives them) and
  // skin[b] = inverseBind[b] x world[b], for the arrays that exist.
  virtual void PostPoseUpdate();
  // The set-up steps a new attached model takes once (the descriptor's word,
  // then the two preparations); the model side's work, nothing here.
  virtual void SetDescriptorWord(uint32_t word);
  // Loads the model from a resource reference with a render-node record;
  // the model side's work, nothing here.
  virtual void LoadResource(uint32_t resourceWord, const void* record);
  virtual void PrepareNodes();
  virtual void FinishSetup();
  // The model's material table (model data; render/models/model_params.h):
  // the bytes `materialData` names; empty while the model has none.
  virtual ByteView GetMaterialTable();

  SkeletonModel(const SkeletonModel&) = delete;
  SkeletonModel& operator=(const SkeletonModel&) = delete;

  // Row vectors, translation in the last row.
  Matrix4 rootMatrix;       // used where a bone index is -1
  Matrix4 placementMatrix;  // the model's placement, apart from the root matrix
  // Per-bone arrays, indexed by bone (null while the model has no bones);
  // skinMatrices[b] = inverseBindMatrices[b] x worldMatrices[b].
  Matrix4* localMatrices = nullptr;
  Matrix4* worldMatrices = nullptr;
  Matrix4* skinMatrices = nullptr;
  Matrix4* inverseBindMatrices = nullptr;
  // How the model draws; attached models are made with 2 and drawn with 0
  // for one entry kind.
  uint32_t drawMode = 0;
  // The material table the model's resource holds, and the parameters
  // that read from override buffers.
  const uint8_t* materialData = nullptr;
  uint32_t materialDataSize = 0;
  std::vector<ModelParamOverride> paramOverrides;
};

// Deleting destructor: bit 0 of flags frees the model's block.
SkeletonModel* DeleteSkeletonModel(SkeletonModel* model, uint32_t flags);
