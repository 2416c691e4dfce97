// The per-kind operation tables: the update operation of each of the 36
// element kinds, and the reset operation of the kinds that have one.
#include "render/effects/ctrp/effect_operations.h"

// The position in this list is the kind id, and the numbers beside the entries are plain comments
// that the compiler does not check. An entry put in the middle shifts the later ones to wrong
// kinds, and a list cut short leaves null at the end. Both tables must stay in step, because
// several updates read the state block that the reset of the same index fills: for kind 12,
// SetUpItemOrbit stores the turn matrix that OrbitItems applies, and for kind 9, SetUpGroupLoop
// clears the jump count that LoopGroup compares with its limit. Here every entry is filled, while
// the reset table has nulls.
const EffectElementOperation kEffectUpdateOperations[kCtrpKindCount] = {
    &EmitItems,                // 0
    &AccelerateItems,          // 1
    &FadeItems,                // 2
    &SetEmissionShape,         // 3
    &EnableMotionOrientation,  // 4
    &SpinItems,                // 5
    &SetItemBindingAtAge,      // 6
    &MoveGroup,                // 7
    &ScaleItemVelocity,        // 8
    &LoopGroup,                // 9
    &SpiralItemVelocity,       // 10
    &AimItemVelocity,          // 11
    &OrbitItems,               // 12
    &RampItemScale,            // 13
    &FollowGroupTransform,     // 14
    &CycleItemBinding,         // 15
    &FollowLeaderItems,        // 16
    &SetTextureRectAndBlend,   // 17
    &DriftItems,               // 18
    &RampItemColour,           // 19
    &ScatterSpawnVelocity,     // 20
    &InitItemOrientation,      // 21
    &AnimateItemFrame,         // 22
    &SpinItemMatrices,         // 23
    &ApproachItemOpacity,      // 24
    &RandomiseItemColour,      // 25
    &InitItemAngularVelocity,  // 26
    &InterpolateItemScale,     // 27
    &SetItemVelocityAtAge,     // 28
    &SetBoxFacesShape,         // 29
    &SetEmitPeriodAndDelays,   // 30
    &OscillateItemProperty,    // 31
    &SetGridShape,             // 32
    &RampSpawnVelocity,        // 33
    &SetRingShape,             // 34
    &FaceItemsToView,          // 35
};

// Kind 27's reset draws a fresh random word for its item streams; kind 26
// re-seeds its own word when the group starts, so it needs none.
const EffectElementOperation kEffectResetOperations[kCtrpKindCount] = {
    nullptr,                // 0
    nullptr,                // 1
    &SetUpItemFade,         // 2
    nullptr,                // 3
    nullptr,                // 4
    nullptr,                // 5
    nullptr,                // 6
    &SetUpGroupMove,        // 7
    nullptr,                // 8
    &SetUpGroupLoop,        // 9
    nullptr,                // 10
    nullptr,                // 11
    &SetUpItemOrbit,        // 12
    nullptr,                // 13
    &SetUpTransformFollow,  // 14
    &SetUpBindingCycle,     // 15
    &SetUpLeaderGroup,      // 16
    nullptr,                // 17
    &SetUpItemDrift,        // 18
    &SetUpColourRamp,       // 19
    nullptr,                // 20
    nullptr,                // 21
    &SetUpFrameSequence,    // 22
    nullptr,                // 23
    nullptr,                // 24
    nullptr,                // 25
    nullptr,                // 26
    &ReseedElement,         // 27
    nullptr,                // 28
    nullptr,                // 29
    nullptr,                // 30
    &SetOscillationPhase,   // 31
    nullptr,                // 32
    nullptr,                // 33
    nullptr,                // 34
    nullptr,                // 35
};
