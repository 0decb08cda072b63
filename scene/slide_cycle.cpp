// The slide cycle: the list read from the data folder, and casting one slide of it.
#include "scene/slide_cycle.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/data_folder.h"
#include "gfx/texture_frame.h"
#include "gfx/texture_loader.h"
#include "platform/platform.h"

namespace {

constexpr const char* firstSlide = "stained.bmp";
constexpr const char* slideFolder = "slides";

// The image files of the folder, by name; a folder that is missing or cannot be read has none.
// Hidden files (a name starting with a dot, as editors and file managers leave behind) are
// not slides. A file is taken for an image by its name alone here, so that listing opens
// nothing; one that is no image after all is skipped when its turn comes.
std::vector<std::string> folderSlides() {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entries(dataPath(slideFolder), error);
    for (fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
        std::string name = entries->path().filename().string();
        std::error_code notRegular;
        if (name.front() == '.' || !entries->is_regular_file(notRegular)) continue;
        if (hasImageExtension(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Loads the slide at `index` into `texture`; one that fails is reported and dropped, the
// current index kept on the same slide.
bool castIndex(SlideCycle& cycle, std::size_t index, GLuint& texture) {
    const std::string& path = cycle.paths[index];
    GLuint loaded = 0;
    std::string reason;
    if (loadQuietSlideFile(path.c_str(), &loaded, reason) == 1) {
        blackenTextureFrame(loaded);
        if (texture != 0) glDeleteTextures(1, &texture);
        texture = loaded;
        cycle.current = index;
        return true;
    }
    reportFailure("slide skipped", imageFailureDetail(path.c_str(), reason));
    if (path == cycle.userSlide) cycle.userSlide.clear();
    cycle.paths.erase(cycle.paths.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < cycle.current) --cycle.current;
    return false;
}

}  // namespace

SlideCycle makeSlideCycle(const std::string& userSlide) {
    SlideCycle cycle;
    cycle.paths.push_back(dataPath(firstSlide));
    if (!userSlide.empty()) joinUserSlide(cycle, userSlide);
    for (const std::string& name : folderSlides())
        cycle.paths.push_back(dataPath(std::string(slideFolder) + "/" + name));
    return cycle;
}

void joinUserSlide(SlideCycle& cycle, const std::string& path) {
    auto earlier = std::find(cycle.paths.begin(), cycle.paths.end(), cycle.userSlide);
    if (!cycle.userSlide.empty() && earlier != cycle.paths.end()) cycle.paths.erase(earlier);
    std::size_t place = std::min<std::size_t>(1, cycle.paths.size());
    cycle.paths.insert(cycle.paths.begin() + static_cast<std::ptrdiff_t>(place), path);
    cycle.current = place;
    cycle.userSlide = path;
}

bool castSlide(SlideCycle& cycle, int step, GLuint& texture) {
    // Every failure shortens the list by one, so the loop ends at the latest when only the
    // current slide is left.
    while (cycle.paths.size() > 1) {
        std::size_t count = cycle.paths.size();
        std::size_t next = (cycle.current + (step < 0 ? count - 1 : 1)) % count;
        if (castIndex(cycle, next, texture)) return true;
    }
    return false;
}

bool castSlideAt(SlideCycle& cycle, const std::string& path, GLuint& texture) {
    auto found = std::find(cycle.paths.begin(), cycle.paths.end(), path);
    if (found == cycle.paths.end()) return false;
    auto index = static_cast<std::size_t>(found - cycle.paths.begin());
    return index == cycle.current || castIndex(cycle, index, texture);
}

bool castCurrentSlide(SlideCycle& cycle, GLuint& texture) {
    if (cycle.paths.empty()) return false;
    return castIndex(cycle, cycle.current, texture) || castSlide(cycle, 1, texture);
}
