// Holds the platform implementation in use, and the message report every failure goes through.
#include "platform/platform.h"

#include <cstdio>

namespace {
Platform* current = nullptr;
}

Platform& platform() {
    return *current;
}

void setPlatform(Platform* implementation) {
    current = implementation;
}

void showMessage(const char* text, const char* caption, MessageIcon icon, MessageOwner owner,
                 const std::string& detail) {
    std::fprintf(stderr, "lumevra: %s: %s", caption, text);
    if (!detail.empty()) std::fprintf(stderr, " (%s)", detail.c_str());
    std::fputc('\n', stderr);
    platform().messageBox(text, caption, icon, MessageButtons::ok, owner);
}

void reportFailure(const char* subject, const std::string& cause) {
    std::fprintf(stderr, "lumevra: %s: %s\n", subject, cause.c_str());
}
