// ConstructActor: an actor built from its parameter record (descriptor) and
// its resource record: the character (frame handler group 11, job handler
// group SlotIndex + 13, the 'CHAR' root and the fighter set-up with the
// descriptor's heap), a render node of its own, the scale values and no
// draw set yet. Building the node from a draw set's model and the actor's
// further tasks ('LIGX') belong to the actor code, which is not built yet:
// here the node is always a fresh model and the scales the descriptor's.
#pragma once

class Actor;
struct ActorResourceRecord;
struct ParamRecord;

Actor* ConstructActor(void* block, const ParamRecord* descriptor, ActorResourceRecord* record);
