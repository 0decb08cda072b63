// The scene: owns everything the demonstration draws (font, camera, the six DXF models, the
// teapot, the user's model, the projector images) and the projectors.
// Built with the GL context current; whether it is usable is told by loadFailed alone.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "core/vector.h"
#include "gfx/bitmap_font.h"
#include "gfx/gl_state.h"
#include "gfx/text_layer.h"
#include "models/dxf_model.h"
#include "models/model_3ds.h"
#include "scene/displayed_model.h"
#include "scene/frame_plan.h"
#include "scene/frame_update.h"
#include "scene/lasting_state.h"
#include "scene/light_view_inset.h"
#include "scene/model_state.h"
#include "scene/projector.h"
#include "scene/scene_record.h"
#include "scene/shader_pipeline.h"
#include "scene/slide_cycle.h"
#include "scene/user_file_loading.h"

inline constexpr int solidCount = 5;
// The room's colours in both pipelines: the projected image's weight on it, and its own
// textures'.
inline constexpr float wallGrey = 0.8f;
inline constexpr float wallStrength = 0.5f;
// What one draw of the shader pass gives: everything, or in wireframe the first image alone
// laying the depth, then the rest added.
enum class ShadedPart { whole, firstImage, restAdded };
struct ShadedSurface;
// How long the HUD shows a passing notice: a screenshot that could not be written, the
// projector limit.
inline constexpr std::uint32_t noticeShownMs = 4000;

class Scene : public SceneRecord {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // One frame: keys, drawing, text and screenshot, into the back buffer.
    void runFrame();
    // Takes the camera's present view (the modelview matrix) as the active projector's pose and
    // places the light, the glass pane and the light-spot sprite, the pane glassDistance *
    // 0.08 in front of the light.
    void updateProjector(float distance);

    // N: a projector more at the camera's pose, with the active one's slide and glass distance,
    // which becomes the active one; false at four, or when its slide cannot be loaded. Ctrl+N:
    // the active projector goes (never the last one), the one before it becomes active.
    bool addProjector();
    bool removeProjector();

    // The user's model, shown at once as the entry after "none", or the user's slide in place
    // of the projected image, which then joins the slide cycle after stained.bmp. A file that
    // cannot be loaded shows its message and the scene keeps what it had; false then.
    bool openUserModel(const UserFile& file);
    bool openUserSlide(const UserFile& file);

    // What the room receives this frame from the projector: the slide with the model's
    // shadow (in the light's view itself, or as the slide under the mask of the shadow), or
    // the plain slide where there is no shadow (T off, no model, a small window).
    LightView lightView() const;

    // The back buffer's square in place of the framebuffer object for the light's view, as a
    // context without framebuffer objects has it (public, so that way can be tried anywhere).
    void useBackBufferForShadow();

    // Any of these may be null in a Scene whose construction stopped early.
    std::unique_ptr<BitmapFont> font;
    std::unique_ptr<Camera> camera;
    std::array<std::unique_ptr<DxfModel>, solidCount> solids;  // model indices 3 to 7
    std::unique_ptr<DxfModel> walls;                           // the room
    std::unique_ptr<Model3ds> teapot;
    std::unique_ptr<UserModel> userModel;  // model index 9; none unless the user named one

    // The projectors, at least one, the first made with the scene, and the one that U, the glass
    // distance keys, the slide keys and the inset act on. Ctrl+N removes whichever is active,
    // the first too, but never the last one.
    std::vector<Projector> projectors = std::vector<Projector>(1);
    std::size_t activeProjector = 0;
    Projector& projector() { return projectors[activeProjector]; }
    const Projector& projector() const { return projectors[activeProjector]; }
    GLuint spotTexture = 0;        // the light-spot image on the sprite
    FramebufferCalls framebuffer;  // the context's framebuffer object calls, if any
    // The texture unit switch where the context can draw the projection pass and the additive
    // pass as one; null keeps the two passes.
    PFNGLACTIVETEXTUREPROC activeTexture = nullptr;
    bool onePassAllowed = true;  // false keeps the two passes anyway (for comparing the two)
    GLuint darkTexture = 0;      // one black texel, for everything behind the light
    GLuint whiteTexture = 0;     // one white texel: the user's model's light from the view
    bool shadowOn = true;        // T: the model casts its shadow on the room
    bool frustumShown = false;   // V: the frustum's four edges are drawn
    // The shipped models by their index in the model list, and the one this frame shows,
    // chosen from the list (or the user's model) as the frame begins.
    std::array<std::unique_ptr<DisplayedModel>, modelCount> shippedModels;
    const DisplayedModel* shownModel = nullptr;
    // The scene's first frame is still lit from loading the teapot; its plan keeps that light.
    bool litFromLoading = true;
    bool built = false;  // the construction went through to its end
    char textBuffer[30] = {};
    TextLayer helpLayer;  // the help's lines as a picture, taken while H is held
    // Why the last screenshot could not be written, "<file>: <cause>" (empty when it was),
    // and the millisecond clock's time until which the HUD shows it.
    std::string screenshotFailure;
    std::uint32_t screenshotFailureUntil = 0;
    // The millisecond clock's time until which the HUD says that four projectors are the most,
    // while no projector has gone since.
    bool projectorLimitShown = false;
    std::uint32_t projectorLimitUntil = 0;
    // The shader programs (null in a Scene whose construction stopped early), and the pipeline
    // the frames are drawn with: shaders where they are wanted and every program built.
    std::unique_ptr<ShaderPipeline> shaders;
    Pipeline pipeline = Pipeline::fixedFunction;
    // What the HUD says of the last pipeline change or shader build, and until when.
    std::string pipelineNotice;
    std::uint32_t pipelineNoticeUntil = 0;

    // G: the other pipeline, where it can draw; F5: the shaders built again from their files.
    void switchPipeline();
    void reloadShaders();

  private:
    void testEdgeClamping();
    bool loadProjectorImages();
    bool loadSlide();
    void castNextSlide(int step);
    void loadModels();
    void makeProjectorTextures();
    void loadUserModelAtStart();

    void changeProjectors(const FrameKeys& keys);
    void restoreKeptProjectors();
    void keepProjectors() const;

    void chooseShownModel();
    FrameState frameState() const;
    void drawFrame(const FramePlan& plan);
    void makeLightView(Projector& p);
    void deleteLightView(Projector& p);
    bool lightViewHasRoom(const Projector& p) const;
    void drawLightView(Projector& p, const ProjectorPlan& planned);
    int shadowSideThisFrame(Projector& p);
    LightView roomView(const Projector& p) const;
    void castImage(const FramePlan& plan, std::size_t index, bool layingDepth);
    void addImages(const FramePlan& plan);
    void lightFrom(const Projector& p) const;
    float modelGrey() const;
    void turnModel() const;
    void beginMask(const Projector& p, GLuint mask) const;
    bool shadowIsMask(const Projector& p) const;
    void generateProjectedCoordinates(const Projector& p) const;
    void beginOnePass(const Projector& p, float imageShare) const;
    void releaseSecondUnit() const;
    bool modelReachesBehindLight(const Projector& p) const;
    bool outsideModelReach(const Vector3& point, double clearance) const;
    void beginCulling(FaceCulling culling) const;
    void endCulling(FaceCulling culling) const;
    void drawOwnColours(const FramePlan& plan, bool added);
    void drawModelOwnTextures(const FramePlan& plan) const;
    void drawModelInViewLight(const FramePlan& plan) const;
    void multiplyModelColours(const FramePlan& plan) const;
    void drawPanesAndSprites() const;
    void drawFrustumEdges(const Projector& p, bool active) const;

    void startShaders();
    void usePipeline(const std::vector<std::string>& messages, bool changeShown);
    void drawShadedSurfaces(const FramePlan& plan, ShadedPart part);
    ShadedSurface shadedRoom(const FramePlan& plan) const;
    ShadedSurface shadedModel(const FramePlan& plan) const;
    void setShadedUniforms(GLuint program, const ShadedSurface& surface, ShadedPart part,
                           const Matrix4& view) const;
    void bindShadedImages(bool forRoom) const;
    void drawShaded(const ShadedSurface& surface, ShadedPart part, const Matrix4& view,
                    const std::function<void()>& draw) const;

    // Before the frame: the help's picture, when H is held and it is stale.
    void prepareHelp(bool helpHeld);
    // The two HUD numbers, the inset's caption and, while H is held, the help panel.
    void drawText(bool helpHeld);
    void drawHelp() const;
    void drawHelpLines() const;
};
