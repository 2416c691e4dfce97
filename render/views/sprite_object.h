// The sprite object: the node of a transform tree. Each node has a local
// matrix relative to the matrix its parent gives it, a world matrix built
// from the two, and intrusive links to its parent, its first child and its
// next sibling. The renderer's drawable nodes (the view camera among them)
// derive from it and add their fields after these.
//
// Matrices are for row vectors with the translation in the last row; A x B
// applies A first. A node is used by one thread at a time; nothing locks.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

// The virtual operations in table order: the destructor (SpriteObjectDelete
// is its deleting form), GetAttachMatrix, Update, SpriteGetLocalMatrix.
class SpriteObject {
 public:
  // Runs SpriteObjectInit.
  SpriteObject();
  // Runs SpriteObjectDestroy, after the derived classes' own clean-up.
  virtual ~SpriteObject();
  SpriteObject(const SpriteObject&) = delete;
  SpriteObject& operator=(const SpriteObject&) = delete;

  // The matrix a child attached at attachIndex inherits; the base gives its
  // world matrix whatever the index (SpriteGetWorldMatrix). Classes with
  // attachment points (bones) answer that point's matrix.
  virtual void GetAttachMatrix(Matrix4* out, int32_t attachIndex);
  // The per-frame update of the node and its subtree. Overrides run
  // SpriteMatrixUpdate first, their own work, then SpriteChildWalk.
  virtual void Update();
  // Copies the local matrix.
  virtual void SpriteGetLocalMatrix(Matrix4* out) const;

  SpriteObject* parent = nullptr;
  SpriteObject* firstChild = nullptr;
  SpriteObject* nextSibling = nullptr;
  Matrix4 localMatrix;
  Matrix4 worldMatrix;       // valid after SpriteMatrixUpdate
  int32_t attachIndex = -1;  // the parent's attachment point; -1: its own matrix
};

// The constructor's set-up: no links, identity matrices, attach index -1.
void SpriteObjectInit(SpriteObject* node);
// The destructor body: every child becomes a root (its matrices kept), and
// the node leaves its parent's list.
void SpriteObjectDestroy(SpriteObject* node);
// The deleting destructor: the destructors (SpriteObjectDestroy last), then
// HeapFree(node, 1) when bit 0 of flags is set; answers the node either way.
SpriteObject* SpriteObjectDelete(SpriteObject* node, uint32_t flags);

// Links child as the last of parent's children (a child already in a list
// leaves it first). Derived classes and owners build their trees with it.
void SpriteObjectAttach(SpriteObject* parent, SpriteObject* child);

// worldMatrix = localMatrix without a parent, else localMatrix x the
// parent's GetAttachMatrix(attachIndex). Not recursive: parents first.
void SpriteMatrixUpdate(SpriteObject* node);
// The Update of each direct child, in list order; it does not descend.
void SpriteChildWalk(SpriteObject* node);
// The matrix accessors (64 bytes each). Setting the local matrix leaves the
// world matrix until the next SpriteMatrixUpdate.
void SpriteGetLocalMatrix(const SpriteObject* node, Matrix4* out);
void SpriteSetLocalMatrix(SpriteObject* node, const Matrix4* in);
void SpriteGetWorldMatrix(const SpriteObject* node, Matrix4* out);
