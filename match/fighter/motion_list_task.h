// The actor's motion list: an untagged task-list root that holds the motion
// tasks of an actor, made once when the actor's tasks are built.
#pragma once

class Character;

// Gives a character that has no motion list an untagged root (none when the
// allocation fails); a character that has one keeps it. Nothing for null.
void CreateMotionListTask(Character* object);
