#include "core/userlibs/foreign_call.h"

// cdecl entry: 8(%ebp) function, then in, inSize, out, outSize. The stack is aligned to
// 16 bytes at the call, as code built by current compilers expects.
asm(R"(
    .text
    .globl callForeignFunction
    .hidden callForeignFunction
    .type callForeignFunction, @function
callForeignFunction:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    movl %esp, %esi
    andl $-16, %esp
    pushl 24(%ebp)
    pushl 20(%ebp)
    pushl 16(%ebp)
    pushl 12(%ebp)
    call *8(%ebp)
    movl %esi, %esp
    popl %esi
    popl %ebp
    ret
    .size callForeignFunction, . - callForeignFunction
)");
