/* Shows the session dialog and reports what StartNetGame gave, as a runtime error:
   "StartNetGame gave N". */
#include "ember_commands.h"

void __MAIN(void) {
    int result = StartNetGame();
    RuntimeError(_ebStrConcat(_ebStrConst("StartNetGame gave "), _ebStrFromInt(result)));
}
