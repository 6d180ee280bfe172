#pragma once

#include "command_plans.h"
#include "step.h"
#include "step_list.h"

#include <random>
#include <string>
#include <vector>

// What a drawn command lacks: a live handle of a kind, an entity of a class, or a handle
// that has what the command works on (collisions, children, surfaces, vertices,
// triangles, animation).
struct Want {
    HandleKind kind = HandleKind::None;
    EntityClass prefers = EntityClass::Any;
    HandleNeed needs = HandleNeed::None;
};

// Steps that make what is wanted from good arguments and the good scratch files, to run
// just before the command that wants it. A step that uses the result of an earlier one
// of them names it by its place among them (from 0). Empty when nothing makes it.
std::vector<Step> setupFor(const Want& want, std::mt19937& random);

// Two entities of types that a rule makes meet, one moved through the other since its
// last reset, then the update that records the meeting for both: the places of the one
// that moved and of the one it met.
struct CollidingPair {
    int mover, target;
};
CollidingPair addCollision(StepList& steps);

// The steps of setups that name a command that is not planned, or give a planned one
// another number of arguments than it has: the setups of every want, each way they can
// be drawn. Empty when all are sound.
std::vector<std::string> staleSetupSteps();
