// The standby mark (see standby.h): included in one source file of a program
// that calls waitForTurn() first thing, it tells the interpreter that the
// program may be started ahead of its turn.
#pragma once

__asm__(
    ".pushsection .note.dosrun.standby,\"aR\",@note\n"
    ".balign 4\n"
    ".long 8\n"  // the name's size, its zero included
    ".long 0\n"  // no description
    ".long 1\n"  // the type
    ".asciz \"DOSRUN.\"\n"
    ".balign 4\n"
    ".popsection\n");
