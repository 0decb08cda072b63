// The frame's plan from the scene's state: which passes a frame draws, in which order, and what
// each pass is told of the model and the projectors, with either pipeline: with the shaders every
// surface takes all the projectors in one step.
#include "scene/frame_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Step = FrameStep;

// The usual frame: one projector, a shipped solid whose faces all have a texture, unlit, T on,
// the window large enough for the light's view, the camera outside the model.
FrameState usualFrame() {
    // Members not set here, such as wireframe, lightingOn and litFromLoading, keep what FrameState
    // gives them. The cases in both plan tests are single departures from this state, so a changed
    // default or a changed line here shifts what all of them expect.
    FrameState state;
    // This flag, imageOverOwnTextures, unlit faces and a model wholly in front of the light are
    // needed together for the single pass. The cases below take away one at a time, and each loss
    // brings back ModelOwnColours::ownTextures.
    state.onePassOffered = true;
    state.shadowOn = true;
    state.modelShown = true;
    state.modelColours = ModelColours::roomGrey;
    state.imageOverOwnTextures = true;
    // The order of the two values matters: the first says that the surface is closed, the second
    // that its faces look inwards. {true, false} culls back faces, {true, true} culls front faces,
    // and an empty value culls nothing.
    state.surface = {true, false};
    state.cameraOutsideModel = true;
    // By position: the model reaches behind the light, the light is outside the model, and there
    // is room for the light's view. The shadow tests below set the same three values for the other
    // projectors.
    state.projectors[0] = {false, true, true};
    return state;
}

// Copies the plan's steps into a vector, so that one EXPECT_EQ checks their number, their kinds
// and their order, and a failure prints both lists.
std::vector<Step> stepsOf(const FramePlan& plan) {
    return {plan.begin(), plan.end()};
}

// The model's own colours settle the depth, and the images are added over them from projector 0
// on. The addedImages step stays even when the one pass has already put the first image on the
// model; imageOnModel is then false for that projector.
const std::vector<Step> ownColoursFirst = {Step::lightViews, Step::ownColoursLayingDepth,
                                           Step::addedImages, Step::panesAndSprites};
// In this order the first projector's image settles the depth, so the adding starts at projector 1
// and the own colours come in afterwards as one more addition.
const std::vector<Step> imageFirst = {Step::lightViews, Step::firstImageLayingDepth,
                                      Step::addedImages, Step::ownColoursAdded,
                                      Step::panesAndSprites};

// Each case makes its change to a fresh usual frame and compares the whole plan, so a change to
// planFrame that also moves an unrelated result shows up here.
TEST(FramePlan, EachStateGivesItsPasses) {
    struct Case {
        std::string name;
        // A plain function pointer is enough because the lambdas capture nothing; one with a
        // capture would not convert to it.
        void (*change)(FrameState&);
        std::vector<Step> steps;
        ModelOwnColours model;
        FaceCulling culling;
        // The projector at which the addedImages step begins: 0 when the own colours laid the
        // depth, 1 when the first image did. A wrong 0 in the second order would add the first
        // image twice.
        std::size_t firstAddedImage;
    };
    const std::vector<Case> cases = {
        {"usual: own textures and the first image in one pass", [](FrameState&) {}, ownColoursFirst,
         ModelOwnColours::ownTexturesAndFirstImage, FaceCulling::backFaces, 0},
        {"lighting keeps the two passes", [](FrameState& s) { s.lightingOn = true; },
         ownColoursFirst, ModelOwnColours::ownTextures, FaceCulling::backFaces, 0},
        {"a layer without a texture keeps the two passes",
         [](FrameState& s) { s.imageOverOwnTextures = false; }, ownColoursFirst,
         ModelOwnColours::ownTextures, FaceCulling::backFaces, 0},
        {"no second unit keeps the two passes", [](FrameState& s) { s.onePassOffered = false; },
         ownColoursFirst, ModelOwnColours::ownTextures, FaceCulling::backFaces, 0},
        {"a model reaching behind the light keeps the two passes",
         [](FrameState& s) { s.projectors[0].modelBehindLight = true; }, ownColoursFirst,
         ModelOwnColours::ownTextures, FaceCulling::backFaces, 0},
        {"wireframe: the older order, nothing culled", [](FrameState& s) { s.wireframe = true; },
         imageFirst, ModelOwnColours::ownTextures, FaceCulling::none, 1},
        {"the first frame: the older order", [](FrameState& s) { s.litFromLoading = true; },
         imageFirst, ModelOwnColours::ownTextures, FaceCulling::backFaces, 1},
        {"an open model is not culled", [](FrameState& s) { s.surface = {}; }, ownColoursFirst,
         ModelOwnColours::ownTexturesAndFirstImage, FaceCulling::none, 0},
        {"nor one the camera stands in", [](FrameState& s) { s.cameraOutsideModel = false; },
         ownColoursFirst, ModelOwnColours::ownTexturesAndFirstImage, FaceCulling::none, 0},
        {"faces that look inwards: the front faces are culled",
         [](FrameState& s) {
             // With the faces turned inwards, a camera outside sees their back sides, so culling
             // back faces would remove the very surface that should be seen.
             s.surface = {true, true};
         },
         ownColoursFirst, ModelOwnColours::ownTexturesAndFirstImage, FaceCulling::frontFaces, 0},
        {"the user's model is lit, then its colours multiply the light",
         [](FrameState& s) { s.modelColours = ModelColours::litByImages; },
         {Step::lightViews, Step::ownColoursLayingDepth, Step::addedImages,
          Step::modelColoursMultiplied, Step::panesAndSprites},
         ModelOwnColours::viewLight,
         FaceCulling::backFaces,
         0},
        {"and in wireframe in the older order",
         [](FrameState& s) {
             // Light has to be summed before it is multiplied: the view light and the images go
             // down first, then the colours scale the sum. With light 0.2 + 0.5 and colour 0.5 the
             // result is 0.35; multiplying before the image was added would give 0.6.
             s.modelColours = ModelColours::litByImages;
             // Two changes at once: wireframe brings the older order and stops the culling, while
             // litByImages still puts the multiplication after every addition and before the
             // panes.
             s.wireframe = true;
         },
         {Step::lightViews, Step::firstImageLayingDepth, Step::addedImages, Step::ownColoursAdded,
          Step::modelColoursMultiplied, Step::panesAndSprites},
         ModelOwnColours::viewLight,
         FaceCulling::none,
         1},
        {"V adds the frustum's edges last",
         [](FrameState& s) { s.frustumShown = true; },
         {Step::lightViews, Step::ownColoursLayingDepth, Step::addedImages, Step::panesAndSprites,
          Step::frustumEdges},
         ModelOwnColours::ownTexturesAndFirstImage,
         FaceCulling::backFaces,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that no change carries over into the next one.
        FrameState state = usualFrame();
        c.change(state);
        const FramePlan plan = planFrame(state);
        EXPECT_EQ(stepsOf(plan), c.steps);
        EXPECT_EQ(plan.modelOwnColours, c.model);
        EXPECT_EQ(plan.culling, c.culling);
        EXPECT_EQ(plan.firstAddedImage, c.firstAddedImage);
        // Compared with the state after the change: only the case that sets litFromLoading expects
        // a lit first image.
        EXPECT_EQ(plan.firstImageLit, state.litFromLoading);
        // The first image is laid on the model by its own pass unless the one pass took it.
        EXPECT_EQ(plan.projectors[0].imageOnModel,
                  c.model != ModelOwnColours::ownTexturesAndFirstImage);
    }
}

// Whether a projector casts a shadow, whether that shadow culls back faces and whether the model
// is split at the light are decided for each projector by its own three values, so three differing
// projectors are planned in one frame.
TEST(FramePlan, EachProjectorCastsItsShadowWhereItCan) {
    FrameState state = usualFrame();
    // The count must cover the entries filled in below, as the plan's own count is taken from it.
    state.projectorCount = 3;
    state.projectors[1] = {true, false, true};   // the model reaches behind it; light inside
    state.projectors[2] = {false, true, false};  // no room for its light's view
    FramePlan plan = planFrame(state);
    ASSERT_EQ(plan.projectorCount, 3u);
    EXPECT_TRUE(plan.projectors[0].castsShadow);
    EXPECT_TRUE(plan.projectors[0].shadowCullsBackFaces);
    EXPECT_TRUE(plan.projectors[1].castsShadow);
    // With the light inside the model, the faces it meets are seen from behind, so culling back
    // faces would take away what should block its light.
    EXPECT_FALSE(plan.projectors[1].shadowCullsBackFaces);
    EXPECT_TRUE(plan.projectors[1].modelSplitAtLight);
    // The single pass can take only the first projector's image, so the second projector's image
    // still has to be laid on the model by its own pass.
    EXPECT_TRUE(plan.projectors[1].imageOnModel);
    // This light is outside the model, so the missing room for its view is enough by itself to
    // rule out the shadow.
    EXPECT_FALSE(plan.projectors[2].castsShadow);

    // T off, no model, or wireframe for the culling.
    state.shadowOn = false;
    EXPECT_FALSE(planFrame(state).projectors[0].castsShadow);
    // Put back before the next change, so that the missing model alone accounts for the results
    // that follow.
    state.shadowOn = true;
    state.modelShown = false;
    plan = planFrame(state);
    EXPECT_FALSE(plan.projectors[0].castsShadow);
    // Without a model there is nothing to receive the image, whichever pass would have laid it.
    EXPECT_FALSE(plan.projectors[0].imageOnModel);
    state.modelShown = true;
    state.wireframe = true;
    plan = planFrame(state);
    EXPECT_TRUE(plan.projectors[0].castsShadow);
    // Wireframe takes away the culling only; the shadow itself is still cast, as the line above
    // checks.
    EXPECT_FALSE(plan.projectors[0].shadowCullsBackFaces);
}

// The usual frame drawn with the shaders.
FrameState shaderFrame() {
    // Differs from the usual frame in the pipeline alone, so the two plan tests can be compared
    // case by case.
    FrameState state = usualFrame();
    state.pipeline = Pipeline::shaders;
    return state;
}

TEST(ShaderFramePlan, EachStateGivesItsSteps) {
    struct Case {
        std::string name;
        void (*change)(FrameState&);
        // The pipeline expected in the plan, which may differ from the one asked for: planFrame
        // turns to the fixed-function one when a grey solid has a layer without a texture.
        Pipeline pipeline;
        std::vector<Step> steps;
        ModelOwnColours model;
    };
    // One shadedSurfaces step stands where the fixed-function plan has its own colours and added
    // images, so the number of projectors does not lengthen the list.
    const std::vector<Step> shaded = {Step::lightViews, Step::shadedSurfaces,
                                      Step::panesAndSprites};
    const std::vector<Case> cases = {
        {"usual: one shader step", [](FrameState&) {}, Pipeline::shaders, shaded,
         ModelOwnColours::ownTextures},
        {"four projectors: still one step",
         [](FrameState& s) {
             s.projectorCount = 4;
             // Every projector now has the model reaching behind its light. In the fixed-function
             // plan that alone splits the passes; here the steps stay the same.
             for (ProjectorState& p : s.projectors) p = {true, true, true};
         },
         Pipeline::shaders, shaded, ModelOwnColours::ownTextures},
        {"lighting", [](FrameState& s) { s.lightingOn = true; }, Pipeline::shaders, shaded,
         ModelOwnColours::ownTextures},
        {"the first frame", [](FrameState& s) { s.litFromLoading = true; }, Pipeline::shaders,
         shaded, ModelOwnColours::ownTextures},
        {"no model", [](FrameState& s) { s.modelShown = false; }, Pipeline::shaders, shaded,
         ModelOwnColours::ownTextures},
        {"V adds the frustum's edges",
         [](FrameState& s) { s.frustumShown = true; },
         Pipeline::shaders,
         {Step::lightViews, Step::shadedSurfaces, Step::panesAndSprites, Step::frustumEdges},
         ModelOwnColours::ownTextures},
        {"wireframe: the first image, then the rest added",
         [](FrameState& s) { s.wireframe = true; },
         Pipeline::shaders,
         {Step::lightViews, Step::shadedFirstImage, Step::shadedRestAdded, Step::panesAndSprites},
         ModelOwnColours::ownTextures},
        {"the user's model: its colours multiply the light in the same pass",
         [](FrameState& s) {
             s.modelColours = ModelColours::litByImages;
             // Cleared together with litByImages to show that a missing texture does not force the
             // fixed-function plan for such a model. With the room's grey the same flag does, as a
             // later case checks.
             s.imageOverOwnTextures = false;
         },
         Pipeline::shaders,
         {Step::lightViews, Step::shadedSurfaces, Step::panesAndSprites},
         ModelOwnColours::viewLightTimesOwn},
        {"and in wireframe in a pass of their own, after both parts",
         [](FrameState& s) {
             s.modelColours = ModelColours::litByImages;
             s.imageOverOwnTextures = false;
             // The light now arrives in two blended parts, so the colours cannot be applied inside
             // either pass: they must multiply the finished sum, which needs a step of its own and
             // leaves viewLight for the model.
             s.wireframe = true;
         },
         Pipeline::shaders,
         {Step::lightViews, Step::shadedFirstImage, Step::shadedRestAdded,
          Step::modelColoursMultiplied, Step::panesAndSprites},
         ModelOwnColours::viewLight},
        {"a solid with an untextured layer: the fixed-function plan",
         [](FrameState& s) { s.imageOverOwnTextures = false; },
         Pipeline::fixedFunction,
         {Step::lightViews, Step::ownColoursLayingDepth, Step::addedImages, Step::panesAndSprites},
         ModelOwnColours::ownTextures},
        {"the fixed-function pipeline chosen",
         [](FrameState& s) { s.pipeline = Pipeline::fixedFunction; },
         Pipeline::fixedFunction,
         {Step::lightViews, Step::ownColoursLayingDepth, Step::addedImages, Step::panesAndSprites},
         ModelOwnColours::ownTexturesAndFirstImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameState state = shaderFrame();
        c.change(state);
        const FramePlan plan = planFrame(state);
        // Checked first, since a wrong pipeline explains the differing steps reported after it.
        EXPECT_EQ(plan.pipeline, c.pipeline);
        EXPECT_EQ(std::vector<Step>(plan.begin(), plan.end()), c.steps);
        EXPECT_EQ(plan.modelOwnColours, c.model);
    }
}

// What the shader step is told: the first frame lights the first image, L the model, and the
// projectors' shadows and culling are planned as in the fixed-function frame.
TEST(ShaderFramePlan, TheShaderStepIsToldTheLightsAndTheShadows) {
    FrameState state = shaderFrame();
    state.litFromLoading = true;
    state.lightingOn = true;
    state.projectorCount = 2;
    // The model reaches behind this light, the light is inside it, and there is no room for its
    // view: no shadow, yet its image still falls on the model.
    state.projectors[1] = {true, false, false};
    const FramePlan plan = planFrame(state);
    EXPECT_TRUE(plan.firstImageLit);
    EXPECT_TRUE(plan.modelLitByProjectors);
    EXPECT_EQ(plan.culling, FaceCulling::backFaces);
    EXPECT_EQ(plan.projectorCount, 2u);
    EXPECT_TRUE(plan.projectors[0].castsShadow);
    EXPECT_TRUE(plan.projectors[0].shadowCullsBackFaces);
    // True here, unlike in the usual fixed-function frame: the shader step lays the first image
    // itself, so no earlier pass has taken it.
    EXPECT_TRUE(plan.projectors[0].imageOnModel);
    EXPECT_FALSE(plan.projectors[1].castsShadow);  // no room for its light's view
    EXPECT_TRUE(plan.projectors[1].imageOnModel);
}

}  // namespace
