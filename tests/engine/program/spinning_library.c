/* A user library whose function never returns, nor calls anything. */

volatile int turns;

__attribute__((stdcall)) int SpinForEver(int value) {
    for (;;) turns += value;
}
