/*
 * Reports a runtime error only when it has a message, and always throws it.
 */
#include "core/boundary/ex.h"

#include "core/boundary/error_channel.h"

void raiseRuntimeError(const char* message) {
    if (message) reportError(message);
    throw ebEx{message};
}
