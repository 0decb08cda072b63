// The programs of the shader pipeline, one per number of projectors and variant, and their
// rebuilding.
#include "scene/shader_pipeline.h"

#include <algorithm>

namespace {

// The lighting and mask pairs a surface can take; see ShaderPipeline::Variant.
constexpr struct {
    int lighting;
    bool masked;
} usedVariants[] = {{0, false}, {0, true}, {1, false}, {2, false}, {2, true}};

}  // namespace

ShaderPipeline::ShaderPipeline() : gl(shaderCalls()) {
    for (std::size_t projectors = 1; projectors <= maxProjectors; ++projectors) {
        for (const auto& v : usedVariants) {
            variants.push_back({projectors, v.lighting, v.masked});
            programs.emplace_back("projection.vert", "projection.frag");
        }
    }
}

GLuint ShaderPipeline::program(std::size_t projectors, int lighting, bool masked) const {
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const Variant& v = variants[i];
        if (v.projectors == projectors && v.lighting == lighting && v.masked == masked)
            return programs[i].name();
    }
    return 0;
}

ShaderPipeline::~ShaderPipeline() {
    if (!gl) return;
    for (ShaderProgram& p : programs) p.release(gl);
    lightView.release(gl);
}

// A broken file breaks every variant alike; its lines are given once, not once a variant.
bool ShaderPipeline::build(std::vector<std::string>& messages) {
    if (!gl) return false;
    built = true;
    bool all = true;
    const auto keep = [&](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            if (std::find(messages.begin(), messages.end(), line) == messages.end())
                messages.push_back(line);
        }
    };
    // Every variant is built from one reading of the files, so that all of them see the same
    // text even while an editor is writing it.
    const ShaderFile vertex = readShaderFile(programs.front().vertexName());
    const ShaderFile fragment = readShaderFile(programs.front().fragmentName());
    for (std::size_t i = 0; i < programs.size(); ++i) {
        std::vector<std::string> lines;
        const Variant& v = variants[i];
        const std::string prelude = shaderPrelude({"PROJECTORS " + std::to_string(v.projectors),
                                                   "LIGHTING " + std::to_string(v.lighting),
                                                   "MASKED " + std::to_string(v.masked ? 1 : 0)});
        if (programs[i].build(gl, vertex, fragment, prelude, lines)) continue;
        all = false;
        keep(lines);
    }
    std::vector<std::string> lines;
    if (!lightView.build(gl, shaderPrelude({}), lines)) {
        all = false;
        keep(lines);
    }
    return all;
}

bool ShaderPipeline::ready() const {
    return gl && lightView.name() != 0 &&
           std::all_of(programs.begin(), programs.end(),
                       [](const ShaderProgram& p) { return p.name() != 0; });
}

const char* pipelineLine(bool shaders) {
    return shaders ? "lumevra: pipeline: shaders (GLSL 1.20)"
                   : "lumevra: pipeline: fixed function (OpenGL 1.1)";
}
