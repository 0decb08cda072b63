// Platform events as the shell's tests feed them to the test platform's queue.
#pragma once

#include "platform/platform.h"

inline PlatformEvent eventOf(EventKind kind, int key = 0, bool minimized = false) {
    PlatformEvent event;
    event.kind = kind;
    event.key = key;
    event.minimized = minimized;
    return event;
}
