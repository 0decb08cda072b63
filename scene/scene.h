// The scene: owns everything the demonstration draws (font, camera, the six DXF models, the
// teapot, the user's model, the two projector images) and the whole state of the projector.
// Built with the GL context current; whether it is usable is told by loadFailed alone.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "camera/camera.h"
#include "core/vector.h"
#include "gfx/bitmap_font.h"
#include "gfx/text_layer.h"
#include "models/dxf_model.h"
#include "models/model_3ds.h"
#include "scene/model_state.h"
#include "scene/scene_record.h"
#include "scene/user_files.h"

inline constexpr int solidCount = 5;
// How long the HUD shows a screenshot that could not be written.
inline constexpr std::uint32_t screenshotFailureShownMs = 4000;

class Scene : public SceneRecord {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // One frame: keys, drawing, text and screenshot, into the back buffer.
    void runFrame();
    // Takes the camera's present view (the modelview matrix) as the projector's pose and
    // places the light, the glass pane and the light-spot sprite, the pane glassDistance *
    // 0.08 in front of the light.
    void updateProjector(float distance);

    // The user's model, shown at once as the entry after "none", or the user's slide in place
    // of the projected image. A file that cannot be loaded shows its message and the scene
    // keeps what it had; false then.
    bool openUserModel(const std::string& path);
    bool openUserSlide(const std::string& path);

    // Any of these may be null in a Scene whose construction stopped early.
    std::unique_ptr<BitmapFont> font;
    std::unique_ptr<Camera> camera;
    std::array<std::unique_ptr<DxfModel>, solidCount> solids;  // model indices 3 to 7
    std::unique_ptr<DxfModel> walls;                           // the room
    std::unique_ptr<Model3ds> teapot;
    std::unique_ptr<UserModel> userModel;  // model index 9; none unless the user named one

    Matrix4 projectorInverse = identityMatrix;  // inverse of the view captured at the update
    float glassDistance = 0.0f;
    std::array<float, 4> lightPosition = {0.0f, 0.0f, 0.0f, 1.0f};
    std::array<Vector3, 4> glassCorners{};
    std::array<Vector3, 4> spotCorners{};
    GLuint glassTexture = 0;  // the stained-glass image: projected and drawn on the pane
    GLuint spotTexture = 0;   // the light-spot image on the sprite
    Matrix4 projectorView = identityMatrix;  // the light's own view, captured at the update
    GLuint shadowTexture = 0;   // the image as the light sees it past the model, for the room
    GLuint darkTexture = 0;     // one black texel, for everything behind the light
    bool shadowOn = true;       // T: the model casts its shadow on the room
    bool frustumShown = false;  // V: the frustum's four edges are drawn
    std::array<float, modelCount> modelReach{};  // each model's reach from the origin
    char textBuffer[30] = {};
    TextLayer helpLayer;  // the help's lines as a picture, taken while H is held
    // The last screenshot that could not be written, "<file>: <cause>", and the millisecond
    // clock's time until which the HUD shows it.
    std::string screenshotFailure;
    std::uint32_t screenshotFailureUntil = 0;

  private:
    void testEdgeClamping();
    bool loadProjectorImages();
    bool loadSlide();
    void loadModels();
    void makeProjectorTextures();
    void loadUserModelAtStart();
    void measureModels();

    void drawScene();  // shadow slide, projection pass, additive pass with pane and sprite
    bool drawShadowSlide();
    void castImage(GLuint roomImage);
    bool modelReachesBehindLight() const;
    void drawModel(int mode) const;
    void addOwnTextures();
    void drawPaneAndSprite() const;
    void drawFrustumEdges() const;

    void prepareHelp();  // before the frame: the help's picture, when H is held and it is stale
    void drawText();     // the two HUD numbers and, while H is held, the help panel
    void drawHelp() const;
    void drawHelpLines() const;
};
