// Holds the platform implementation in use, and the message report every failure goes through,
// with the boxes held back while failures are gathered.
#include "platform/platform.h"

#include <cstdio>
#include <optional>
#include <vector>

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

struct HeldBox {
    std::string text;
    std::string caption;
    MessageIcon icon;
    MessageOwner owner;
    std::string line;  // as standard error has it, without "lumevra: "
};

// The gathering in progress: only the outermost one holds boxes.
struct Gathering {
    std::string caption;
    std::string heading;
    std::vector<HeldBox> held;
};
std::optional<Gathering> gathering;

// A box of fifty lines would not fit the screen; standard error keeps them all.
constexpr std::size_t mostGatheredLines = 10;

std::string gatheredText(const Gathering& boxes) {
    std::string text = boxes.heading;
    for (std::size_t index = 0; index < boxes.held.size() && index < mostGatheredLines; ++index)
        text += "\n" + boxes.held[index].line;
    if (boxes.held.size() > mostGatheredLines) {
        text += "\n... and " + std::to_string(boxes.held.size() - mostGatheredLines) +
                " more, each named on standard error.";
    }
    return text;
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
    std::string line = oneLine(caption) + ": " + oneLine(text);
    if (!detail.empty()) line += " (" + oneLine(detail.c_str()) + ")";
    std::fprintf(stderr, "lumevra: %s\n", line.c_str());
    if (gathering) {
        gathering->held.push_back({text, caption, icon, owner, line});
        return;
    }
    platform().messageBox(text, caption, icon, MessageButtons::ok, owner);
}

void reportFailure(const char* subject, const std::string& cause) {
    std::fprintf(stderr, "lumevra: %s: %s\n", oneLine(subject).c_str(),
                 oneLine(cause.c_str()).c_str());
}

GatheredMessages::GatheredMessages(const char* caption, const char* heading) {
    if (gathering) return;
    gathering = Gathering{caption, heading, {}};
    outermost = true;
}

GatheredMessages::~GatheredMessages() {
    if (!outermost) return;
    Gathering boxes = std::move(*gathering);
    gathering.reset();
    if (boxes.held.size() == 1) {
        const HeldBox& box = boxes.held.front();
        platform().messageBox(box.text.c_str(), box.caption.c_str(), box.icon, MessageButtons::ok,
                              box.owner);
    } else if (boxes.held.size() > 1) {
        platform().messageBox(gatheredText(boxes).c_str(), boxes.caption.c_str(),
                              MessageIcon::error, MessageButtons::ok, MessageOwner::none);
    }
}
