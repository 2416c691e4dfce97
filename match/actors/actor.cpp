#include "match/actors/actor.h"

#include "engine/core/heap_object.h"

Actor::Actor(const ParamRecord* params) : Character(params) { SetupFighterParts(this, params); }

Actor::~Actor() = default;

int32_t Actor::AttachEnabled() { return 0; }
int32_t Actor::IsVibrationMuted() { return 0; }
int32_t Actor::DrawParameter() { return 0; }

Actor* DeleteActor(Actor* actor, uint32_t flags) { return DeleteHeapObject(actor, flags); }

Actor* ActorOf(const TaskBase* root) { return static_cast<Actor*>(CharacterOf(root)); }
