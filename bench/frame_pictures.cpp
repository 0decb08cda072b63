// Writes the frame of every benchmark case, in fill and in wireframe, as binary PPM files into
// the folder named on the command line, after the same warm-up frames on the same scripted
// clock. Built from an older tree as well, it shows whether a change kept every picture: the
// two folders must hold the same bytes.
#include <cstdio>
#include <string>

#include "bench/frame_scene.h"

namespace {

constexpr int warmUpFrames = 3;

bool writePpm(const std::string& path, const std::vector<std::uint8_t>& rgb) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", frameWidth, frameHeight);
    // GL's rows run bottom up, PPM's top down.
    for (int y = frameHeight - 1; y >= 0; --y)
        std::fwrite(rgb.data() + std::size_t(y) * frameWidth * 3, 1, frameWidth * 3, out);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: frame_pictures FOLDER (run from the repository root)\n");
        return 2;
    }
    FrameScene scene;
    if (!scene.loaded) {
        std::fprintf(stderr, "frame_pictures: the shipped data did not load\n");
        return 1;
    }
    // The help panel in both languages, every other case in English.
    for (bool wireframe : {false, true})
        for (const FrameCase& c : frameCases)
            for (bool english : {true, false}) {
                if (!english && !c.help) continue;
                scene.enterCase(c, wireframe, english);
                for (int i = 0; i <= warmUpFrames; ++i) scene.frame();
                std::string name = std::string(argv[1]) + "/" + (wireframe ? "wire-" : "fill-") +
                                   c.name + (english ? "" : " (Slovak)") + ".ppm";
                if (!writePpm(name, scene.picture())) {
                    std::fprintf(stderr, "frame_pictures: cannot write %s\n", name.c_str());
                    return 1;
                }
                scene.leaveCase();
            }
    return 0;
}
