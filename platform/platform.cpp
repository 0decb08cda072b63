// Holds the platform implementation in use.
#include "platform/platform.h"

namespace {
Platform* current = nullptr;
}

Platform& platform() {
    return *current;
}

void setPlatform(Platform* implementation) {
    current = implementation;
}
