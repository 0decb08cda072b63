// Holds the platform implementation in use.
#include "app/platform/platform.h"

namespace {
Platform* current = nullptr;
}

Platform& platform() {
    return *current;
}

void setPlatform(Platform* implementation) {
    current = implementation;
}
