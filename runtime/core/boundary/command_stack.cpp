/*
 * Holds the lowest frame at which a command may start; each CommandStackLimit saves the outer
 * value and restores it, so limits nest.
 */
#include "core/boundary/command_stack.h"

#include "platform/memory/thread_stack.h"

namespace command_stack_detail {
uintptr_t lowestFrame = 0;
} // namespace command_stack_detail

CommandStackLimit::CommandStackLimit() : outerLowestFrame_(command_stack_detail::lowestFrame) {
    const uintptr_t lowest = lowestStackAddress();
    // Zero when the stack end is unknown: no frame lies below it, so nothing is refused.
    command_stack_detail::lowestFrame = lowest ? lowest + commandStackHeadroom : 0;
}

CommandStackLimit::~CommandStackLimit() { command_stack_detail::lowestFrame = outerLowestFrame_; }
