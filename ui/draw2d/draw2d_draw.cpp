// Draw2DObject and the walk of the node tree (Draw2DNode, Draw2DElement).
#include <atomic>
#include <cmath>

#include "engine/foundation/heap_new.h"
#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/draw2d_data.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/empty_boot_object.h"
#include "ui/scene2d/clip_rect_2d.h"
#include "ui/scene2d/scene2d_resource.h"

using namespace draw2d_data;

namespace {

// Null while no observer is set. The pointer is atomic because it may be stored from another
// thread than the one that draws; the release store and acquire load make what the setter wrote
// beforehand visible to the call.
std::atomic<Draw2DObjectObserver> gDraw2DObjectObserver{nullptr};

// The render-context states of 2D drawing: alpha blend on, alpha test on,
// alpha function and reference, sampler 0's filter; put back in the order
// they are set.
ScopedRenderState SaveContext() {
  // These five words must cover every state SetUpContext changes: one set there but not named here
  // would stay changed for whatever is drawn after the 2D object.
  return ScopedRenderState(RenderWord::kAlphaBlendEnable, RenderWord::kAlphaTestEnable,
                           RenderWord::kAlphaFunc, RenderWord::kAlphaRef, PixelSamplerFilterWord(0));
}

void SetUpContext(RenderInterface* ri) {
  SetAlphaBlendEnable(ri, kContextAlphaBlend);
  SetAlphaTestEnable(ri, kContextAlphaTest);
  SetAlphaFunc(ri, kContextAlphaFunc);
  SetAlphaRef(ri, kContextAlphaRef);
  SetPixelSamplerFilter(ri, 0, kContextSamplerFilter);
}

void DrawSlotFrames(Object2D* o, Scene2DElement* e) {
  // The table is required on both paths, so an object without one draws no slot frames even when
  // frame objects are in use.
  if (!o->slotTable) return;
  for (int32_t s = 0; s < kObject2DFrameSlots; ++s) {
    // The loop goes on after a match, so two slots carrying the same id both draw at this element.
    if (o->slotIds[s] != int32_t(e->node->id)) continue;
    if (o->slotDrawingFlag == 0) {
      const NineSliceDefinition& d = o->slotTable[s];
      Draw2DSlotFrameElement(o, e, d.elementIndices, d.pieceWidths, d.pieceHeights);
    } else {
      Draw2DFrameObjectElement(o, e, s);
    }
  }
}

void DrawGroupInstance(Object2D* o, Scene2DElement* e, int32_t layer, bool current) {
  // Scene data may place a group inside itself: deeper placements draw
  // nothing.
  if (o->groupDepth >= kMaxGroupNesting) return;
  // Nor may placements that branch at each level multiply without end.
  if (o->groupInstancesDrawn >= kMaxGroupInstancesPerDraw) return;
  // Counts placements over the whole draw and is not lowered on the way out, unlike groupDepth;
  // Draw2DObject sets it back to 0.
  ++o->groupInstancesDrawn;
  // Draw2DNode puts back only its own changes, so what this placement adds has to be saved here,
  // anchorSize included, or it would move the elements that follow the group.
  const Vector4 translation = o->accumulatedTranslation;
  const Vector4 scale = o->accumulatedScale;
  const Vector4 anchor = o->anchorSize;
  float colours[4];
  for (int k = 0; k < 4; ++k) colours[k] = o->colourFactors[k];
  o->anchorSize.x = kOriginConstant;
  o->anchorSize.y = kOriginConstant;
  if (current) o->currentGroupElement = e;
  Vector4& t = o->accumulatedTranslation;
  // The outer scale applies to the element's position but not to its animated offset: translation
  // 100, offset 5, position 20 and scale 2 give 145.
  t.x = std::fma(e->positionX, scale.x, t.x + e->animatedOffset.x);
  t.y = std::fma(e->positionY, scale.y, t.y + e->animatedOffset.y);
  t.z = std::fma(e->depth, scale.z, t.z + e->animatedOffset.z);
  // Only mode 4 hands its size on; the element routines shift the contents by a share of it. In
  // the other modes the contents see a zero anchor size.
  if (e->anchorMode == 4) {
    o->anchorSize.x = e->width;
    o->anchorSize.y = e->height;
  }
  Vector4& s = o->accumulatedScale;
  s.x = s.x * e->animatedScale.x * e->scaleX;
  s.y = s.y * e->animatedScale.y * e->scaleY;
  s.z = s.z * e->animatedScale.z;
  for (int k = 0; k < 4; ++k) o->colourFactors[k] *= e->tint[k];
  ++o->groupDepth;
  Draw2DNode(o, e->node, layer);
  --o->groupDepth;
  for (int k = 0; k < 4; ++k) o->colourFactors[k] = colours[k];
  o->accumulatedTranslation = translation;
  o->accumulatedScale = scale;
  o->anchorSize = anchor;
  o->currentGroupElement = nullptr;
}

}  // namespace

void Draw2DObject(Object2D* object, int32_t nodeIndex, int32_t advance, int32_t layer) {
  // A null or unbuilt object returns before the render context is touched, so there is nothing to
  // put back.
  if (!object) return;
  Build2DObjectFromResource(object, 0, 0);
  if (object->builtFlag == 0) return;
  // Has to be made before SetUpContext changes the states. It lives to the end of the function, so
  // the observer still runs under the 2D states.
  ScopedRenderState saved = SaveContext();
  SetUpContext(gRenderInterface);
  if (advance != 0) {
    const float step = gDisplayTiming.frameStep;
    // With createInstances 1 the instances belong to the image lists, and the linked object's list
    // needs the step too because kind-6 elements draw from it. Otherwise the object's own
    // instances take it. Draw2DAnimationElement makes the same choice.
    if (object->imageList && object->imageList->createInstances == 1) {
      SetScene2DStep(object->imageList, step);
      SetScene2DStep(ResolveLinkedObject2D(object)->imageList, step);
    } else {
      for (uint32_t i = 0; i < HeapArrayCount(object->animationInstances); ++i)
        object->animationInstances[i].step = step;
    }
  }
  // Each draw starts from a neutral state. currentGroupElement needs no reset here, because each
  // group placement leaves it null.
  object->accumulatedTranslation = Vector4{kOriginConstant, kOriginConstant, kOriginConstant, kUnitConstant};
  object->accumulatedScale = Vector4{kUnitConstant, kUnitConstant, kUnitConstant, kUnitConstant};
  object->anchorSize = Vector4{kOriginConstant, kOriginConstant, kOriginConstant, kUnitConstant};
  object->textAlphaMode = 0;
  for (float& f : object->colourFactors) f = kUnitConstant;
  object->textAlphaFactor = kUnitConstant;
  object->groupDepth = 0;
  object->groupInstancesDrawn = 0;
  for (int32_t i = 0; i < object->nodeCount; ++i) {
    Scene2DNode* node = &object->nodeTable[i];
    if (node->kind == kScene2DNodeLayer && (nodeIndex == -1 || nodeIndex == i))
      Draw2DNode(object, node, layer);
  }
  // The pointer is loaded once into a local, so clearing the observer from another thread cannot
  // turn it null between the test and the call.
  if (Draw2DObjectObserver observer = gDraw2DObjectObserver.load(std::memory_order_acquire))
    observer(object, nodeIndex, advance, layer);
}

void SetDraw2DObjectObserver(Draw2DObjectObserver observer) {
  gDraw2DObjectObserver.store(observer, std::memory_order_release);
}

void Draw2DNode(Object2D* object, Scene2DNode* node, int32_t layer) {
  if (!node || node->hidden != 0) return;
  const Vector4 translation = object->accumulatedTranslation;
  const Vector4 scale = object->accumulatedScale;
  float colours[4];
  for (int k = 0; k < 4; ++k) colours[k] = object->colourFactors[k];
  const float textAlpha = object->textAlphaFactor;
  // A node's translation is added unscaled, unlike a group element's position: with scale 2, a
  // translation of 10 moves the children by 10, not 20.
  object->accumulatedTranslation.x += node->translation.x;
  object->accumulatedTranslation.y += node->translation.y;
  object->accumulatedTranslation.z += node->translation.z;
  object->accumulatedScale.x *= node->scale.x;
  object->accumulatedScale.y *= node->scale.y;
  object->accumulatedScale.z *= node->scale.z;
  for (int k = 0; k < 4; ++k) object->colourFactors[k] *= node->colourFactors[k];
  object->textAlphaFactor *= node->textAlphaFactor;
  // The first non-zero mode met in a draw holds until Draw2DObject sets it to 0 again; later nodes
  // do not replace it.
  if (object->textAlphaMode == 0) object->textAlphaMode = node->textAlphaMode;
  for (int32_t i = 0; node->children && i < node->childCount; ++i)
    Draw2DElement(object, &node->children[i], layer);
  for (int k = 0; k < 4; ++k) object->colourFactors[k] = colours[k];
  object->textAlphaFactor = textAlpha;
  object->accumulatedTranslation = translation;
  object->accumulatedScale = scale;
}

void Draw2DElement(Object2D* object, Scene2DElement* element, int32_t layer) {
  if (element->hidden != 0) return;
  // The byte is read as signed, so 255 means layer -1 and matches only a call with layer -1.
  const int8_t elementLayer = int8_t(element->layerNumber);
  if (elementLayer != 0 && elementLayer != layer) return;
  Scene2DNode* node = element->node;
  if (!node) return;  // the build found no node for the element
  switch (node->kind) {
    case 1: {
      const float alpha = object->colourFactors[3];
      // In mode 1 the text alpha factor stands in for the ordinary alpha factor during this one
      // element; it is swapped back at once so that siblings which are not text keep the ordinary
      // one.
      if (object->textAlphaMode == 1) object->colourFactors[3] = object->textAlphaFactor;
      Draw2DTextElement(object, element);
      if (object->textAlphaMode == 1) object->colourFactors[3] = alpha;
      break;
    }
    case 2:
      if (node->id != kPlainQuadNodeId) Draw2DColourQuadElement(object, element);
      break;
    case 3:
    // Kinds 3 and 4 share a routine and differ in the image list: 3 draws from the object's own, 4
    // from the linked object's. Kinds 5 and 6 differ in the same way.
    case 4:
      Draw2DImageElement(object, element);
      break;
    case 5:
    case 6:
      Draw2DAnimationElement(object, element);
      break;
    case 7:
      Draw2DFrameElement(object, element, object->ownSlices.elementIndices, object->ownSlices.pieceWidths,
                         object->ownSlices.pieceHeights);
      break;
    case 8:
      DrawSlotFrames(object, element);
      break;
    case 9:
    case 10:
      // Only kind 10 becomes the current group element, which lends its size, colour and rotation
      // to the elements that ask for them; kind 9 passes on just its placement, scale and tint.
      DrawGroupInstance(object, element, layer, node->kind == 10);
      break;
    case 12:
      // The end is issued under the same gEmptyBootObject condition that Draw2DClipElement tests
      // before it begins a rectangle, so the two stay paired.
      if (node->id != kClipEndNodeId)
        Draw2DClipElement(object, element);
      else if (gEmptyBootObject)
        EndClipRect2D();
      break;
    default:
      break;
  }
}
