/*
 * Raises a runtime error whose message is 300 letters cycling a to z.
 */
#include "ember_commands.h"

static char message[301];

void __MAIN(void) {
    for (int i = 0; i < 300; ++i) message[i] = (char)('a' + i % 26);
    message[300] = 0;
    RuntimeError(_ebStrConst(message));
}
