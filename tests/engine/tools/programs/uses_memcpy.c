/* Assigns a struct large enough that compiling it calls memcpy. */
struct Big {
    int words[16384];
};
struct Big source, target;

void __MAIN(void) { target = source; }
