/*
 * Sets this process's soft and hard core-file size limits to zero.
 */
#include "platform/foundation/CoreDumps.h"

#include <sys/resource.h>

void switchCoreDumpsOff() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}
