// The programs of the shader pipeline, one per number of projectors, and their rebuilding.
#include "scene/shader_pipeline.h"

#include <algorithm>

ShaderPipeline::ShaderPipeline() : gl(shaderCalls()) {
    for (std::size_t i = 0; i < maxProjectors * lightingVariants; ++i)
        programs.emplace_back("projection.vert", "projection.frag");
}

ShaderPipeline::~ShaderPipeline() {
    if (!gl) return;
    for (ShaderProgram& p : programs) p.release(gl);
}

// A broken file breaks every variant alike; its lines are given once, not once a variant.
bool ShaderPipeline::build(std::vector<std::string>& messages) {
    if (!gl) return false;
    bool all = true;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        std::vector<std::string> lines;
        const std::string prelude =
            shaderPrelude({"PROJECTORS " + std::to_string(i / lightingVariants + 1),
                           "LIGHTING " + std::to_string(i % lightingVariants)});
        if (programs[i].build(gl, prelude, lines)) continue;
        all = false;
        for (std::string& line : lines) {
            if (std::find(messages.begin(), messages.end(), line) == messages.end())
                messages.push_back(std::move(line));
        }
    }
    return all;
}

bool ShaderPipeline::ready() const {
    return gl && std::all_of(programs.begin(), programs.end(),
                             [](const ShaderProgram& p) { return p.name() != 0; });
}

const char* pipelineLine(bool shaders) {
    return shaders ? "lumevra: pipeline: shaders (GLSL 1.20)"
                   : "lumevra: pipeline: fixed function (OpenGL 1.1)";
}
