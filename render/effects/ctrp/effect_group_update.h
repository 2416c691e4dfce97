// One step of a group in the loader's pass: the start request, the
// retirement of items past their lifetime, the element operations in four
// phases within their frame windows, the motion of the items, the idle and
// finished detection and the frame counter.
#pragma once

#include <cstdint>

struct EffectElement;
struct EffectGroup;
struct EffectItemStore;

void UpdateEffectGroup(EffectGroup* group);
// The (re)start: placement and rectangle back to their start values, the
// counters cleared, every element reset, every item slot reset.
void StartEffectGroup(EffectGroup* group);
// The kind's update operation on the element.
void DispatchElementUpdate(EffectElement* element);
void ResetItemStore(EffectItemStore** storeRef);
void ClearItemStoreChannels(EffectItemStore* store, uint32_t count);
// Every live item moves by its velocity and turns by its angular velocity;
// its matrix is rebuilt from its scales, angle and position.
void MoveItems(EffectItemStore** storeRef);
// Channel-0 entry k from the item's last movement (draw mode 2).
void OrientItemAlongMotion(EffectItemStore** storeRef, uint32_t k);
