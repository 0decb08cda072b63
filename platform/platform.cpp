// Holds the platform implementation in use, and the message report every failure goes through.
#include "platform/platform.h"

#include <cstdio>

namespace {

Platform* current = nullptr;

// A failure is one line on standard error whatever the names in it hold: a line feed, a
// carriage return or another control character in a path is written as \n, \r or \xNN.
std::string oneLine(const char* text) {
    std::string line;
    for (const char* at = text; *at != '\0'; ++at) {
        unsigned char c = static_cast<unsigned char>(*at);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            line += escaped;
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}

}  // namespace

Platform& platform() {
    return *current;
}

void setPlatform(Platform* implementation) {
    current = implementation;
}

void showMessage(const char* text, const char* caption, MessageIcon icon, MessageOwner owner,
                 const std::string& detail) {
    std::string line = "lumevra: " + oneLine(caption) + ": " + oneLine(text);
    if (!detail.empty()) line += " (" + oneLine(detail.c_str()) + ")";
    std::fprintf(stderr, "%s\n", line.c_str());
    platform().messageBox(text, caption, icon, MessageButtons::ok, owner);
}

void reportFailure(const char* subject, const std::string& cause) {
    std::fprintf(stderr, "lumevra: %s: %s\n", oneLine(subject).c_str(),
                 oneLine(cause.c_str()).c_str());
}
