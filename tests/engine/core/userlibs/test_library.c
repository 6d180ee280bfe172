/* A user library for the tests, with functions of both calling conventions. */
#include <string.h>

/* Bound through a program's library table. */
__attribute__((stdcall)) int Multiply(int a, int b) { return a * b; }

/* CallDLL's four arguments, the callee removing them: copies the input block into the
   output block and gives the number of bytes copied. */
__attribute__((stdcall)) int CopyBlock(const char* in, int inSize, char* out, int outSize) {
    const int count = inSize < outSize ? inSize : outSize;
    if (count > 0) memcpy(out, in, count);
    return count;
}

/* The same arguments left on the stack for the caller: reports what it was given. */
int Describe(const char* in, int inSize, char* out, int outSize) {
    return (in != 0) * 1000000 + inSize * 1000 + (out != 0) * 100 + outSize;
}

/* Calls back into the runtime while a CallDLL is under way. The input block holds the
   address of the CallDLL routine, then its four arguments; the result is one more than
   what that inner call gave. */
typedef int(__attribute__((stdcall)) * CallDllRoutine)(void* library, void* function, int in,
                                                       int out);
int CallBack(const int* in, int inSize, char* out, int outSize) {
    (void)inSize;
    (void)out;
    (void)outSize;
    const CallDllRoutine callDll = (CallDllRoutine)in[0];
    return callDll((void*)in[1], (void*)in[2], in[3], in[4]) + 1;
}
