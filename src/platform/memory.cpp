/*
 * Trims the heap with glibc's malloc_trim, asking for no spare at its top.
 */
#include "platform/memory.h"

#include <malloc.h>

namespace platform {

void returnFreeMemory() { ::malloc_trim(0); }

}  // namespace platform
