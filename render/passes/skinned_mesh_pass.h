// The skinned-mesh passes of a pass object (a model render node), drawn
// under the object's effect handle (skinnedHandle):
//   - RunSkinnedMeshPass: the full pass of one object: pass values A and B,
//     then every item whose selection word is not -1 with its effect pass
//     begun or kept (by the effect and the state key), the shared state,
//     variant flags and variant declaration, material parameters with their
//     overrides, item scalar, thread-dependent state, bone palette and draw;
//   - DrawSkinnedMeshPassList / DrawSkinnedMeshPassGroup: the reduced
//     passes (one technique by name, variant flags, variant declaration and
//     bone palette only), for a list of objects or one object's group; they
//     raise the thread's render counter afterwards;
//   - PrepareSkinnedMeshPassState: the state of the first item without a
//     draw;
//   - the drivers that pick a pass variant by the thread's render words.
// Items whose effect does not resolve are skipped; so are (mended) items
// whose bones or variant the object does not have.
//
// All run on the recording thread and take no lock.
#pragma once

#include <cstdint>

class ModelRenderNode;

// Always 1.
uint32_t RunSkinnedMeshPass(ModelRenderNode* pass);
void DrawSkinnedMeshPassList(ModelRenderNode* const* list, uint32_t count);
// 1 after drawing; 0 when the effect handle does not resolve (the four
// context words are given back).
uint32_t DrawSkinnedMeshPassGroup(ModelRenderNode* pass, uint32_t group);
// 0 without a render object A; mended: 0 (nothing written) when the pass
// has no items or its first item's variant code is not one of the ten.
uint32_t PrepareSkinnedMeshPassState(ModelRenderNode* pass);

// The drivers. The list driver: nothing without a render object A or
// items; render word B: the reduced list pass; else word D: the variant-D
// list pass; else the full list pass.
void DrawSkinnedMeshPassListForThread(ModelRenderNode* const* list, uint32_t count);
// The own-key pass while the thread has a render object A; always 0.
uint32_t DrawSkinnedMeshPassWhenViewSet(ModelRenderNode* pass);
// 1 when the pass's value B is below the skip threshold; 0 without a
// render object A; else the group pass the words choose (group 0).
uint32_t DrawSkinnedMeshPassForThread(ModelRenderNode* pass);
