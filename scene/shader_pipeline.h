// The shader pipeline's programs: one per number of projectors, built from data/shaders/ with
// the count as a #define, rebuilt from disk on F5, each keeping its last good program when its
// new build fails. What a scene needs to know of them is whether every count has a program.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "gfx/shader_program.h"
#include "scene/projector.h"

class ShaderPipeline {
  public:
    // Looks up the GL 2.0 calls of the current context; none where it lacks GLSL 1.20.
    ShaderPipeline();
    ~ShaderPipeline();
    ShaderPipeline(const ShaderPipeline&) = delete;
    ShaderPipeline& operator=(const ShaderPipeline&) = delete;

    // Whether the context offers GLSL 1.20 at all.
    bool offered() const { return static_cast<bool>(gl); }
    // Builds every variant from the files as they are now. The messages of the variants that
    // failed, each line once, go into `messages`; those variants keep their last program.
    // True when every variant built.
    bool build(std::vector<std::string>& messages);
    // Whether every variant has a program to draw with.
    bool ready() const;
    // Whether build has been called at all.
    bool tried() const { return built; }
    // The program for `projectors` projectors (1 to 4), a lighting variant (0 unlit, 1 the
    // light from the view, 2 the projectors' lights) and with the shadow's masks or without,
    // as data/shaders/projection.vert and projection.frag say; 0 for a variant no surface takes.
    GLuint program(std::size_t projectors, int lighting, bool masked) const;
    // The program of the light's view, which draws the model in black from its position alone.
    GLuint lightViewProgram() const { return lightView.name(); }
    const ShaderCalls& calls() const { return gl; }

  private:
    ShaderCalls gl;
    bool built = false;
    // The variants the surfaces take, for each number of projectors: the room unlit or in the
    // first frame's light, with masks or without; the model unlit, in the view's light or lit,
    // never with masks.
    struct Variant {
        std::size_t projectors;
        int lighting;
        bool masked;
    };
    std::vector<Variant> variants;
    std::vector<ShaderProgram> programs;
    ShaderProgram lightView{"light_view.vert", "light_view.frag"};
};

// The line that names the pipeline in use, as standard error and the HUD give it.
const char* pipelineLine(bool shaders);
