// Fuzzes the settings reader: any bytes as the text of the settings file.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "app/settings_file.h"
#include "core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A memory stream cannot be empty; an empty file reads no line anyway.
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr) return 0;
    settings = Settings{};
    readSettingsFrom(file);
    std::fclose(file);
    // Zero sizes are always replaced.
    if (settings.width == 0 || settings.height == 0 || settings.colorBits == 0) __builtin_trap();
    return 0;
}
