// The settings file: lines of key = value with '/' comments, read once at start-up.
#include "app/settings_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/data_folder.h"
#include "core/settings.h"
#include "platform/bounded_file.h"
#include "platform/platform.h"

namespace {

constexpr int lineCapacity = 100;  // bytes per buffer: at most 99 characters and the zero

// The number at the start of the value, as atoi reads it. Values beyond the range of int
// saturate at its limits (as the C runtime the file format comes from does), instead of the
// undefined result of atoi.
int toInt(const char* value) {
    long number = std::strtol(value, nullptr, 10);
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}

// ASCII letters only, so that the key never depends on the locale.
void lowerCase(char* text) {
    for (; *text != '\0'; ++text) {
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
    }
}

void applyFullscreen(const char* value, bool& askFullscreen) {
    switch (value[0]) {
        case 'A':
        case 'a':
        case 'Y':
        case 'y':
            settings.fullscreen = true;
            break;
        case 'N':
        case 'n':
            settings.fullscreen = false;
            break;
        case 'M':
        case 'm':
            askFullscreen = true;
            break;
        default:
            break;
    }
}

void applyLanguage(int number) {
    if (number == 0) settings.english = true;
    if (number == 1) settings.english = false;
}

// 1 waits for the display's refresh at every present, 0 does not; any other number changes
// nothing, as with the language.
void applyVsync(int number) {
    if (number == 0) settings.vsync = false;
    if (number == 1) settings.vsync = true;
}

void applySetting(const char* key, const char* value, bool& askFullscreen) {
    int number = toInt(value);
    if (std::strcmp(key, "width") == 0) {
        settings.width = number;
    } else if (std::strcmp(key, "height") == 0) {
        settings.height = number;
    } else if (std::strcmp(key, "colorbit") == 0) {
        settings.colorBits = number;
    } else if (std::strcmp(key, "fullscreen") == 0) {
        applyFullscreen(value, askFullscreen);
    } else if (std::strcmp(key, "language") == 0) {
        applyLanguage(number);
    } else if (std::strcmp(key, "vsync") == 0) {
        applyVsync(number);
    }
}

// A size or depth of 0 (also what a value that is no number gives) means the default.
void replaceZeroSizes() {
    if (settings.width == 0) settings.width = 800;
    if (settings.height == 0) settings.height = 600;
    if (settings.colorBits == 0) settings.colorBits = 16;
}

// What is left of a line that did not fit the buffer is thrown away, up to and with its line
// feed, so that the end of a long comment is never read as a line of its own.
void discardRestOfLine(std::FILE* file, const char* line) {
    if (std::strchr(line, '\n') != nullptr) return;
    int character;
    do {
        character = std::fgetc(file);
    } while (character != '\n' && character != EOF);
}

}  // namespace

bool readSettingsLine(std::FILE* file, char* line, char* key, char* value, int capacity) {
    if (std::fgets(line, capacity, file) == nullptr) {
        line[0] = '\0';
        return false;
    }
    discardRestOfLine(file, line);
    // The line holds fewer than `capacity` characters, so key and value always fit.
    int keyLength = 0;
    int valueLength = 0;
    bool inValue = false;
    for (const char* at = line; *at != '\0' && *at != '\n' && *at != '/'; ++at) {
        if (*at == ' ' || *at == '\t') continue;
        if (*at == '=') {
            inValue = true;
        } else if (inValue) {
            value[valueLength++] = *at;
        } else {
            key[keyLength++] = *at;
        }
    }
    key[keyLength] = '\0';
    value[valueLength] = '\0';
    return true;
}

bool readSettingsFrom(std::FILE* file) {
    char line[lineCapacity];
    char key[lineCapacity];
    char value[lineCapacity];
    bool askFullscreen = false;
    while (readSettingsLine(file, line, key, value, lineCapacity)) {
        lowerCase(key);
        applySetting(key, value, askFullscreen);
    }
    replaceZeroSizes();
    return askFullscreen;
}

bool readSettings() {
    // init.txt of the data folder (so --data moves it with the rest), or the user's own.
    // The file is taken whole through the bounded read, so that a FIFO or a device in its
    // place (/dev/zero, say) is refused instead of blocking or being read for ever. A file
    // that is there but cannot be read is said on standard error; a missing one is not.
    std::string path = settingsFile();
    FileBytes contents = readBoundedFile(path, maxSettingsFileBytes);
    if (!contents.read()) {
        if (contents.error != ENOENT)
            reportFailure(path.c_str(), contents.reason + "; the built-in settings hold");
        return true;
    }
    std::FILE* file = openByteStream(contents.bytes);
    if (file == nullptr) return true;
    bool askFullscreen = readSettingsFrom(file);
    std::fclose(file);
    return askFullscreen;
}
