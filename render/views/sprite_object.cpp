/*
 * Keeps a tree of nodes, each with a local matrix and a world matrix derived from its parent.
 * Children hang in a singly linked sibling list in the order they were attached. An update
 * computes a node's world matrix and then updates its children, so one call on a root refreshes
 * the whole tree, parents first.
 */
#include "render/views/sprite_object.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"

namespace {

// Takes node out of parent's child list (the list must hold it).
void Unlink(SpriteObject* parent, SpriteObject* node) {
  // The first child has no previous sibling to patch, so the parent's own pointer moves on
  // instead.
  if (parent->firstChild == node) {
    parent->firstChild = node->nextSibling;
    return;
  }
  for (SpriteObject* p = parent->firstChild; p; p = p->nextSibling) {
    if (p->nextSibling == node) {
      p->nextSibling = node->nextSibling;
      return;
    }
  }
}

}  // namespace

SpriteObject::SpriteObject() { SpriteObjectInit(this); }

SpriteObject::~SpriteObject() { SpriteObjectDestroy(this); }

void SpriteObject::GetAttachMatrix(Matrix4* out, int32_t) { SpriteGetWorldMatrix(this, out); }
void SpriteObject::Update() {
  // The node's matrix has to come first, because the children read it through GetAttachMatrix
  // during the walk.
  SpriteMatrixUpdate(this);
  SpriteChildWalk(this);
}
void SpriteObject::SpriteGetLocalMatrix(Matrix4* out) const { *out = localMatrix; }

void SpriteObjectInit(SpriteObject* node) {
  node->parent = nullptr;
  node->firstChild = nullptr;
  node->nextSibling = nullptr;
  MatrixIdentity(&node->localMatrix);
  MatrixIdentity(&node->worldMatrix);
  node->attachIndex = -1;
}

// Children are detached, not deleted: each becomes a root with its own subtree intact.
void SpriteObjectDestroy(SpriteObject* node) {
  for (SpriteObject* child = node->firstChild; child;) {
    // Saved now because the child's sibling pointer is cleared below.
    SpriteObject* next = child->nextSibling;
    if (child->parent) Unlink(child->parent, child);
    child->nextSibling = nullptr;
    child->parent = nullptr;
    child = next;
  }
  // Unlinking reads the node's sibling pointer to close the gap, so it must run before that
  // pointer is cleared.
  if (node->parent) Unlink(node->parent, node);
  node->nextSibling = nullptr;
  node->parent = nullptr;
}
SpriteObject* SpriteObjectDelete(SpriteObject* node, uint32_t flags) { return DeleteHeapObject(node, flags); }

void SpriteObjectAttach(SpriteObject* parent, SpriteObject* child) {
  if (!parent || !child || child == parent) return;
  // A child that already hangs under this same parent is taken out too, and so moves to the end of
  // the list.
  if (child->parent) Unlink(child->parent, child);
  child->parent = parent;
  child->nextSibling = nullptr;
  SpriteObject** link = &parent->firstChild;
  while (*link) link = &(*link)->nextSibling;
  *link = child;
}

void SpriteMatrixUpdate(SpriteObject* node) {
  if (!node->parent) {
    node->worldMatrix = node->localMatrix;
    return;
  }
  // The world matrix holds the inherited matrix for a moment; the product
  // reads both operands before it writes.
  node->parent->GetAttachMatrix(&node->worldMatrix, node->attachIndex);
  // The copy keeps the operand apart from the matrix being written.
  const Matrix4 inherited = node->worldMatrix;
  SdkMatrixMultiply(&node->worldMatrix, node->localMatrix, inherited);
}

void SpriteChildWalk(SpriteObject* node) {
  for (SpriteObject* child = node->firstChild; child; child = child->nextSibling) child->Update();
}

void SpriteGetLocalMatrix(const SpriteObject* node, Matrix4* out) { node->SpriteGetLocalMatrix(out); }
void SpriteSetLocalMatrix(SpriteObject* node, const Matrix4* in) { node->localMatrix = *in; }
void SpriteGetWorldMatrix(const SpriteObject* node, Matrix4* out) { *out = node->worldMatrix; }
