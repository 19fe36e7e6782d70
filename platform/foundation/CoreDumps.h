#pragma once

// Makes this process keep its memory to itself for good: no core dump (the soft and hard limit
// 0, which a core pattern that pipes dumps to a program would ignore) and not dumpable, so that
// neither a dump nor another process of the user (/proc/<pid>/mem, a debugger attaching) reads
// what it holds, passwords typed for lock and unlock among it. Called first thing in main() by
// the app and its helpers (a new program image is dumpable again).
void switchCoreDumpsOff();
