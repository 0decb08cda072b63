// Which pipeline draws the frames: the shaders where they are wanted (no --fixed-function, G
// not pressed) and every variant built from data/shaders/, else the fixed-function pipeline.
// Standard error names it at start and at every change; G and F5 tell it on the HUD as well.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "scene/lasting_state.h"
#include "scene/scene.h"
#include "scene/shader_pipeline.h"

namespace {

void printLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
}

// The HUD leaves out the program's name that starts every line on standard error.
std::string withoutProgramName(const std::string& line) {
    const std::string prefix = "lumevra: ";
    return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : line;
}

}  // namespace

// Under --fixed-function (or after G) the shaders are built only when G first asks for them,
// which spares every start and every F1 their compiling.
void Scene::startShaders() {
    shaders = std::make_unique<ShaderPipeline>();
    std::vector<std::string> messages;
    if (lasting.shadersWanted) shaders->build(messages);
    printLines(messages);
    usePipeline(messages, false);
}

// The pipeline from the wish and the programs; its line on standard error where it changed
// (or was never given), and with `changeShown` on the HUD too: the first of the build's
// messages where there are any, else the pipeline's line.
void Scene::usePipeline(const std::vector<std::string>& messages, bool changeShown) {
    const bool useShaders = lasting.shadersWanted && shaders->ready();
    pipeline = useShaders ? Pipeline::shaders : Pipeline::fixedFunction;
    const int announced = useShaders ? 2 : 1;
    if (lasting.pipelineAnnounced != announced || changeShown)
        std::fprintf(stderr, "%s\n", pipelineLine(useShaders));
    lasting.pipelineAnnounced = announced;
    if (!changeShown) return;
    pipelineNotice = withoutProgramName(messages.empty() ? pipelineLine(useShaders) : messages[0]);
    pipelineNoticeUntil = platform().milliseconds() + noticeShownMs;
}

// Where GLSL 1.20 is missing or a shader is broken, G names the fixed-function pipeline
// again, and F5 or a later G reaches the shaders once they build.
void Scene::switchPipeline() {
    lasting.shadersWanted = pipeline != Pipeline::shaders;
    std::vector<std::string> messages;
    if (lasting.shadersWanted && !shaders->offered()) {
        messages.push_back("lumevra: no GLSL 1.20 here: fixed function (OpenGL 1.1)");
    } else if (lasting.shadersWanted && !shaders->tried()) {
        shaders->build(messages);
        printLines(messages);
    }
    usePipeline(messages, true);
}

// A variant that does not build keeps its last good program, so the frames go on as they
// were; the HUD shows the first message, standard error all of them.
void Scene::reloadShaders() {
    std::vector<std::string> messages;
    if (!shaders->offered()) {
        messages.push_back("lumevra: no GLSL 1.20 here: fixed function (OpenGL 1.1)");
    } else if (shaders->build(messages)) {
        messages.push_back("lumevra: shaders reloaded from data/shaders/");
    }
    printLines(messages);
    const Pipeline before = pipeline;
    usePipeline({}, false);
    pipelineNotice = withoutProgramName(messages[0]);
    if (pipeline != before) pipelineNotice = withoutProgramName(pipelineLine(true));
    pipelineNoticeUntil = platform().milliseconds() + noticeShownMs;
}
