// The element operations: one update operation per element kind and the
// reset operations of the kinds that have one, reached only through the
// per-kind tables; each takes the element as its only argument. The
// helpers they share (the spawn steps of the emission, the item-slot
// upkeep, the group turn) are declared here as well.
#pragma once

#include <cstdint>

#include "render/effects/ctrp/ctrp_data.h"

struct EffectElement;
struct EffectGroup;
struct EffectItemStore;
struct Matrix4;

using EffectElementOperation = void (*)(EffectElement* element);

// Indexed by kind id (0 to 35). A reset entry may be null: the kind has no
// reset operation of its own.
extern const EffectElementOperation kEffectUpdateOperations[kCtrpKindCount];
extern const EffectElementOperation kEffectResetOperations[kCtrpKindCount];
// The phase (1 to 4) of the group update in which a kind's update runs.
uint32_t PhaseForKind(uint32_t kind);

// Item records and slots.
// Live: lifetime not 0 and age not above it.
bool IsItemLive(uint16_t lifetime, uint16_t age);
void ResetItemSlot(EffectItemStore** storeRef, uint32_t index);
void ClearItemChannels(EffectItemStore* store, uint32_t index);
uint32_t GetItemReuseDelay(const EffectGroup* group, uint32_t index);
// Channel 0 entry i, or null without the channel.
Matrix4* GetItemMatrix(const EffectGroup* group, uint32_t index);

// Emission (kind 0) and its spawn steps.
void InitItemVelocity(EffectElement* element, EffectItemStore** storeRef, uint32_t index);
void InitItemPosition(EffectElement* element, EffectItemStore** storeRef, uint32_t index);
void EmitItems(EffectElement* element);

// Item operations.
void AccelerateItems(EffectElement* element);          // 1
void SetUpItemFade(EffectElement* element);            // 2 (reset)
void FadeItems(EffectElement* element);                // 2
void SetEmissionShape(EffectElement* element);         // 3
void EnableMotionOrientation(EffectElement* element);  // 4
void SpinItems(EffectElement* element);                // 5
void SetItemBindingAtAge(EffectElement* element);      // 6
void SetUpGroupMove(EffectElement* element);           // 7 (reset)
void MoveGroup(EffectElement* element);                // 7
void TurnGroupRecord(EffectGroup* group, const float angles[3]);
void ScaleItemVelocity(EffectElement* element);  // 8
void SetUpGroupLoop(EffectElement* element);     // 9 (reset)
void LoopGroup(EffectElement* element);          // 9
void JumpGroupFrame(EffectElement* element);
void SpiralItemVelocity(EffectElement* element);  // 10
void AimItemVelocity(EffectElement* element);     // 11
void SetUpItemOrbit(EffectElement* element);      // 12 (reset)
void OrbitItems(EffectElement* element);          // 12
void ChangeOrbitRadius(EffectElement* element, uint32_t index, float delta);
void RampItemScale(EffectElement* element);           // 13
void SetUpTransformFollow(EffectElement* element);    // 14 (reset)
void FollowGroupTransform(EffectElement* element);    // 14
void SetUpBindingCycle(EffectElement* element);       // 15 (reset)
void CycleItemBinding(EffectElement* element);        // 15
void SetUpLeaderGroup(EffectElement* element);        // 16 (reset)
void FollowLeaderItems(EffectElement* element);       // 16
void SetTextureRectAndBlend(EffectElement* element);  // 17
void SetUpItemDrift(EffectElement* element);          // 18 (reset)
void PickDriftTarget(EffectElement* element);
void DriftItems(EffectElement* element);               // 18
void SetUpColourRamp(EffectElement* element);          // 19 (reset)
void RampItemColour(EffectElement* element);           // 19
void ScatterSpawnVelocity(EffectElement* element);     // 20
void InitItemOrientation(EffectElement* element);      // 21
void SetUpFrameSequence(EffectElement* element);       // 22 (reset)
void AnimateItemFrame(EffectElement* element);         // 22
void SpinItemMatrices(EffectElement* element);         // 23
void ApproachItemOpacity(EffectElement* element);      // 24
void RandomiseItemColour(EffectElement* element);      // 25
void InitItemAngularVelocity(EffectElement* element);  // 26
void InterpolateItemScale(EffectElement* element);     // 27
void PickItemScaleTarget(EffectElement* element, uint32_t index);
void ReseedElement(EffectElement* element);           // 27 (reset)
void SetItemVelocityAtAge(EffectElement* element);    // 28
void SetBoxFacesShape(EffectElement* element);        // 29
void SetEmitPeriodAndDelays(EffectElement* element);  // 30
void SetOscillationPhase(EffectElement* element);     // 31 (reset)
void OscillateItemProperty(EffectElement* element);   // 31
EffectElement* FindActiveElement(const EffectGroup* group, uint32_t kind);
void SetGridShape(EffectElement* element);       // 32
void RampSpawnVelocity(EffectElement* element);  // 33
void SetRingShape(EffectElement* element);       // 34
void FaceItemsToView(EffectElement* element);    // 35
