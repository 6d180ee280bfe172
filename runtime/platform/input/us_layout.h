#pragma once

// The character that a key types on the US keyboard layout, alone or with Shift, by its
// set-1 scan code without the extended flag (1 to 127); 0 when it types none.
int usLayoutCharacter(int scanCode, bool shift);
