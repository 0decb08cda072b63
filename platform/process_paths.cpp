// The executable's own path from /proc/self/exe, and a folder's write permission from access().
#include "platform/process_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

std::string executablePath() {
    // readlink does not say how long the target is: a buffer that it fills completely may have
    // cut the path, so it is doubled until the answer fits with room to spare.
    for (std::size_t capacity = 256; capacity <= 65536; capacity *= 2) {
        std::vector<char> buffer(capacity);
        ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
    }
    return {};
}

bool directoryWritable(const std::string& directory) {
    struct stat status;
    if (stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    // A folder removed while it is still the working directory has no links left: nothing can
    // be created in it, although access() (for root above all) may say otherwise.
    if (status.st_nlink == 0) return false;
    return access(directory.c_str(), W_OK | X_OK) == 0;
}
