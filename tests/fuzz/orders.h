#pragma once

#include "step.h"

#include <random>
#include <string>
#include <vector>

// Orders of common steps that leave a reference to an object behind, end the object or
// put another in its place, and then go through the reference: a picture made the
// current buffer and then freed or transformed, the font in use freed, a parent freed or
// replaced, an entity that collided, was picked or emits a sound freed, a texture or a
// brush freed while an entity wears it, a sound freed while it plays, a bank resized, a
// name or a string slot given a longer text, a folder's listing read past its end. Steps drawn one
// by one come upon such an order too seldom to find what it breaks.
struct Order {
    // A step that uses the result of an earlier one names it by its place among them.
    std::vector<Step> steps;
    // Commands (plan indices) that go through the reference, followCount of them drawn
    // right after the steps. Their parameters of the subject's kind take the subject (the
    // place of the step that gave it; -1 for none) most of the time, and their buffers
    // the current one.
    std::vector<int> followers;
    int followCount = 0;
    int subject = -1;
};

// An order that a sequence can take now: those of entities need a 3D world.
Order drawOrder(bool world3D, std::mt19937& random);

// The steps and followers of orders that name a command that is not planned, or give a
// planned one another number of arguments than it has: every order, each way it can be
// drawn. Empty when all are sound.
std::vector<std::string> staleOrderSteps();
