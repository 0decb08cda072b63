// The shader pipeline's frame: every surface drawn once with the GLSL 1.20 program of
// data/shaders/ for the number of projectors, its own colours and each projector's image with
// its shadow added in one pass. The light's views are made as for the fixed-function frame
// (light_view.cpp, which draws the model into them with the light's-view program); the panes,
// the sprites, the frustum's edges and, in wireframe, the user's model's colours are drawn as
// the fixed-function frame draws them, after this pass.
//
// The fixed-function frame's steps become uniforms here: the eye planes one matrix per
// projector (whose q also tells the clip plane at the light), the light of each pass a
// position and a switch, the colours of the passes two weights. The projected images go on
// units 1, 3, 5 and 7, the shadows' masks on 2, 4, 6 and 8; unit 0 keeps the surface's own
// texture.
#include <GL/gl.h>

#include <array>
#include <functional>
#include <string>

#include "models/drawing_mode.h"
#include "scene/light_geometry.h"
#include "scene/matrix_inverse.h"
#include "scene/scene.h"
#include "scene/shader_pipeline.h"

namespace {

// a * b, column-major as GL keeps them.
Matrix4 product(const Matrix4& a, const Matrix4& b) {
    Matrix4 m{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
            m[column * 4 + row] = sum;
        }
    }
    return m;
}

// The rows s, t and q of the projector's eye space, and an empty fourth: the eye planes.
Matrix4 planeRows(const EyePlanes& planes) {
    const std::array<float, 4> none{};
    const std::array<float, 4>* rows[4] = {&planes.s, &planes.t, &planes.q, &none};
    Matrix4 m{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) m[column * 4 + row] = (*rows[row])[column];
    return m;
}

// The q plane is (0, 0, c, 0) in the projector's eye space, so q = c z, and a point stands
// -z = -q / c in front of the light: the clip plane at the light (frontOfLightPlane) as a
// test of q.
float depthPerQ(const EyePlanes& planes) {
    return -1.0f / planes.q[2];
}

std::array<float, 4> transformed(const Matrix4& m, const std::array<float, 4>& v) {
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) out[row] += m[k * 4 + row] * v[k];
    return out;
}

// A uniform's name with its index: "projection[2]", "image2".
std::string indexed(const char* name, std::size_t index, bool inBrackets) {
    std::string out = name;
    if (inBrackets) out += '[';
    out += std::to_string(index);
    if (inBrackets) out += ']';
    return out;
}

GLenum imageUnit(std::size_t projector) {
    return GL_TEXTURE1 + GLenum(2 * projector);
}

GLenum maskUnit(std::size_t projector) {
    return GL_TEXTURE2 + GLenum(2 * projector);
}

}  // namespace

// How the shader pass draws one surface: its passes' colours, which of its images are lit, and
// the lighting variant of the program that gives exactly that.
struct ShadedSurface {
    float ownWeight = 1.0f;
    float imageWeight = 1.0f;
    bool ownLit = false;                         // lit by the first projector's light
    bool viewLit = false;                        // the user's model's light from the view
    bool ownMultiplied = false;                  // its own colours multiply it in this pass
    std::array<bool, maxProjectors> imageLit{};  // lit by its projector's light
    bool firstImageInLoadingLight = false;       // image 0 lit where loading left it
    bool masked = false;                         // some image under its shadow's mask
    int lighting() const {
        for (bool lit : imageLit)
            if (lit) return 2;
        if (ownLit) return 2;
        return viewLit ? 1 : 0;
    }
};

// The room's passes: never lit but for the first frame's first image, in the light loading
// left on; the model's: lit where L is on, and in the first frame's first image too.
ShadedSurface Scene::shadedRoom(const FramePlan& plan) const {
    ShadedSurface room;
    room.ownWeight = wallStrength;
    room.imageWeight = wallGrey;
    room.imageLit[0] = plan.firstImageLit;
    room.firstImageInLoadingLight = plan.firstImageLit;
    for (const Projector& p : projectors) room.masked = room.masked || roomView(p).mask != 0;
    return room;
}

ShadedSurface Scene::shadedModel(const FramePlan& plan) const {
    ShadedSurface model;
    if (plan.modelOwnColours == ModelOwnColours::viewLight ||
        plan.modelOwnColours == ModelOwnColours::viewLightTimesOwn) {
        model.viewLit = true;
        model.ownMultiplied = plan.modelOwnColours == ModelOwnColours::viewLightTimesOwn;
    } else {
        model.ownWeight = model.imageWeight = modelGrey();
        model.ownLit = plan.modelLitByProjectors;
    }
    for (std::size_t i = 0; i < projectors.size(); ++i)
        model.imageLit[i] = plan.modelLitByProjectors || (i == 0 && plan.firstImageLit);
    model.firstImageInLoadingLight = plan.firstImageLit && !plan.modelLitByProjectors;
    return model;
}

// Every uniform of one surface's program: the matrices that stand for the texture generation,
// from the camera's view and the modelview in force; where each image's light stands; the
// passes' colours and which of them this draw gives.
void Scene::setShadedUniforms(GLuint program, const ShadedSurface& surface, ShadedPart part,
                              const Matrix4& view) const {
    const ShaderCalls& gl = shaders->calls();
    const auto at = [&](const char* name) { return gl.getUniformLocation(program, name); };
    const auto atIndex = [&](const char* name, std::size_t i, bool inBrackets) {
        return gl.getUniformLocation(program, indexed(name, i, inBrackets).c_str());
    };
    Matrix4 viewInverse{};
    invertMatrix(view, viewInverse);
    Matrix4 modelview{};  // the view, and the model's turn where it is drawn
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview.data());
    const Matrix4 toWorld = product(viewInverse, modelview);
    const float ownShown = part == ShadedPart::firstImage ? 0.0f : 1.0f;
    for (std::size_t i = 0; i < projectors.size(); ++i) {
        const Projector& p = projectors[i];
        const EyePlanes planes = eyePlanes(p.glassDistance);
        const Matrix4 projection = product(planeRows(planes), product(p.projectorView, toWorld));
        gl.uniform1f(atIndex("qDepth", i, true), depthPerQ(planes));
        gl.uniformMatrix4fv(atIndex("projection", i, true), 1, GL_FALSE, projection.data());
        std::array<float, 4> light = transformed(view, p.lightPosition);
        // The first frame's first image takes the light loading left, where it stands.
        if (i == 0 && surface.firstImageInLoadingLight)
            glGetLightfv(GL_LIGHT0, GL_POSITION, light.data());
        gl.uniform4fv(atIndex("lightAt", i, true), 1, light.data());
        gl.uniform1i(atIndex("imageLit", i, true), surface.imageLit[i]);
        const bool shown =
            part == ShadedPart::whole || (part == ShadedPart::firstImage) == (i == 0);
        gl.uniform1f(atIndex("imageShown", i, true), shown ? 1.0f : 0.0f);
        gl.uniform1f(atIndex("imageShare", i, true), shown ? surface.imageWeight : 0.0f);
        gl.uniform1i(atIndex("image", i, false), GLint(2 * i + 1));
        gl.uniform1i(atIndex("mask", i, false), GLint(2 * i + 2));
    }
    gl.uniform1i(at("ownTexture"), 0);
    gl.uniform1f(at("ownShown"), ownShown);
    gl.uniform1f(at("ownShare"), ownShown * surface.ownWeight);
    gl.uniform1f(at("ownWeight"), surface.ownWeight);
    gl.uniform1f(at("imageWeight"), surface.imageWeight);
    gl.uniform1i(at("ownLit"), surface.ownLit);
    gl.uniform1i(at("viewLit"), surface.viewLit);
    gl.uniform1i(at("ownMultiplies"), surface.ownMultiplied);
    gl.uniform1i(at("colourMaterial"), glIsEnabled(GL_COLOR_MATERIAL));
}

// Each projector's image and its mask on their units: the room's view with the shadow for the
// room, the plain slide for the model, which takes no shadow of its own.
void Scene::bindShadedImages(bool forRoom) const {
    const ShaderCalls& gl = shaders->calls();
    for (std::size_t i = 0; i < projectors.size(); ++i) {
        const Projector& p = projectors[i];
        const LightView view = forRoom ? roomView(p) : LightView{p.glassTexture, 0};
        gl.activeTexture(imageUnit(i));
        glBindTexture(GL_TEXTURE_2D, view.picture);
        gl.activeTexture(maskUnit(i));
        glBindTexture(GL_TEXTURE_2D, view.mask != 0 ? view.mask : whiteTexture);
    }
    gl.activeTexture(GL_TEXTURE0);
}

// One surface with the program of its variant, under the modelview in force.
void Scene::drawShaded(const ShadedSurface& surface, ShadedPart part, const Matrix4& view,
                       const std::function<void()>& draw) const {
    const ShaderCalls& gl = shaders->calls();
    const GLuint program = shaders->program(projectors.size(), surface.lighting(), surface.masked);
    gl.useProgram(program);
    setShadedUniforms(program, surface, part, view);
    glColor3f(1.0f, 1.0f, 1.0f);
    draw();
    gl.useProgram(0);
}

// The model first, so that the room behind it fails the depth test before it is filled; the
// depth is laid here, with no blend, but for the added part of wireframe, which adds at the
// depth the first part laid. The additive blend is left on for the panes and sprites, as the
// fixed-function frame leaves it.
void Scene::drawShadedSurfaces(const FramePlan& plan, ShadedPart part) {
    const bool added = part == ShadedPart::restAdded;
    if (added) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
    } else {
        glDisable(GL_BLEND);
    }
    glDisable(GL_LIGHTING);
    glDepthMask(added ? GL_FALSE : GL_TRUE);
    camera->apply();
    Matrix4 view{};  // the camera's view, without the model's rotation
    glGetFloatv(GL_MODELVIEW_MATRIX, view.data());

    if (shownModel->drawsAnything()) {
        const ShadedSurface model = shadedModel(plan);
        bindShadedImages(false);
        turnModel();
        beginCulling(plan.culling);
        if (model.viewLit) {
            // White in the light from the view, the images added, and in fill the user's
            // model's own colours and textures multiplying the sum; its faces without a
            // texture take the white one. In wireframe its colours multiply in their own pass.
            glBindTexture(GL_TEXTURE_2D, whiteTexture);
            glEnable(GL_VERTEX_PROGRAM_TWO_SIDE);  // the rasteriser picks each side's colour
            const int mode = model.ownMultiplied ? drawOwnTexturesOverCallers : drawCallerTexture;
            drawShaded(model, part, view, [&] { shownModel->draw(mode); });
            glDisable(GL_VERTEX_PROGRAM_TWO_SIDE);
        } else {
            // The ring and the sphere bind no texture of their own and are drawn with this one.
            glBindTexture(GL_TEXTURE_2D, solids[0]->layers[0].texture);
            drawShaded(model, part, view, [&] { shownModel->draw(drawOwnTextures); });
        }
        endCulling(plan.culling);
        camera->apply();
    }

    bindShadedImages(true);
    drawShaded(shadedRoom(plan), part, view, [&] { walls->draw(drawOwnTextures); });

    glDepthMask(GL_TRUE);
    glEnable(GL_TEXTURE_2D);  // an untextured face switched it off
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(1.0f, 1.0f, 1.0f);
}
