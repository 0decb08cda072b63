// The plan of a frame from the scene's state.
#include "scene/frame_plan.h"

namespace {

void add(FramePlan& plan, FrameStep step) {
    plan.steps[plan.stepCount++] = step;
}

// A closed model seen from outside shows only its front faces: its back faces lie behind them
// and fail the depth test, so they are culled, which spares their filling. Not in wireframe,
// where the back faces' outlines show.
FaceCulling cullingOf(const FrameState& state) {
    if (state.wireframe || !state.surface.closed || !state.cameraOutsideModel)
        return FaceCulling::none;
    return state.surface.facesInward ? FaceCulling::frontFaces : FaceCulling::backFaces;
}

// The model gives in one pass what it gives in two where the context has a second unit that
// can combine, for a model unlit, wholly in front of the first light, whose faces all take the
// image over their own texture: lighting would have to weigh both textures, and the second
// unit can weigh only one.
bool takesOnePass(const FrameState& state) {
    return state.onePassOffered && !state.wireframe && !state.lightingOn && state.modelShown &&
           state.imageOverOwnTextures && !state.projectors[0].modelBehindLight;
}

ModelOwnColours modelOwnColoursOf(const FrameState& state, bool olderOrder) {
    if (state.modelColours == ModelColours::litByImages) return ModelOwnColours::viewLight;
    if (!olderOrder && takesOnePass(state)) return ModelOwnColours::ownTexturesAndFirstImage;
    return ModelOwnColours::ownTextures;
}

// The shader samples unit 0 as every face's own texture, since a shader cannot tell whether
// the drawing switched texturing off. A model with untextured faces among textured ones is
// drawn by the fixed-function pipeline; the user's model is not, as it takes its own colours
// in a pass of its own.
bool shadersCanDraw(const FrameState& state) {
    return !state.modelShown || state.imageOverOwnTextures ||
           state.modelColours == ModelColours::litByImages;
}

void planProjectors(const FrameState& state, FramePlan& plan) {
    plan.projectorCount = state.projectorCount;
    for (std::size_t i = 0; i < state.projectorCount; ++i) {
        const ProjectorState& p = state.projectors[i];
        ProjectorPlan& planned = plan.projectors[i];
        planned.castsShadow = state.shadowOn && state.modelShown && p.shadowHasRoom;
        planned.shadowCullsBackFaces =
            planned.castsShadow && !state.wireframe && state.surface.closed && p.lightOutsideModel;
        planned.imageOnModel = state.modelShown;
        planned.modelSplitAtLight = p.modelBehindLight;
    }
}

// Every surface once: the order of the passes and the one pass of two texture units do not
// arise. The first frame's images of the first projector are lit, as in the older order.
FramePlan planShaderFrame(const FrameState& state) {
    FramePlan plan;
    plan.pipeline = Pipeline::shaders;
    if (state.modelColours == ModelColours::litByImages)
        plan.modelOwnColours =
            state.wireframe ? ModelOwnColours::viewLight : ModelOwnColours::viewLightTimesOwn;
    plan.culling = cullingOf(state);
    plan.modelLitByProjectors = state.lightingOn;
    plan.firstImageLit = state.litFromLoading;
    planProjectors(state, plan);
    add(plan, FrameStep::lightViews);
    if (state.wireframe) {
        add(plan, FrameStep::shadedFirstImage);
        add(plan, FrameStep::shadedRestAdded);
    } else {
        add(plan, FrameStep::shadedSurfaces);
    }
    if (state.modelShown && plan.modelOwnColours == ModelOwnColours::viewLight)
        add(plan, FrameStep::modelColoursMultiplied);
    add(plan, FrameStep::panesAndSprites);
    if (state.frustumShown) add(plan, FrameStep::frustumEdges);
    return plan;
}

}  // namespace

FramePlan planFrame(const FrameState& state) {
    if (state.pipeline == Pipeline::shaders && shadersCanDraw(state)) return planShaderFrame(state);
    FramePlan plan;
    const bool olderOrder = state.wireframe || state.litFromLoading;
    plan.modelOwnColours = modelOwnColoursOf(state, olderOrder);
    plan.culling = cullingOf(state);
    plan.modelLitByProjectors = state.lightingOn;
    plan.firstImageLit = olderOrder && state.litFromLoading;
    planProjectors(state, plan);
    if (plan.modelOwnColours == ModelOwnColours::ownTexturesAndFirstImage)
        plan.projectors[0].imageOnModel = false;

    add(plan, FrameStep::lightViews);
    if (olderOrder) {
        add(plan, FrameStep::firstImageLayingDepth);
        plan.firstAddedImage = 1;
        add(plan, FrameStep::addedImages);
        add(plan, FrameStep::ownColoursAdded);
    } else {
        add(plan, FrameStep::ownColoursLayingDepth);
        add(plan, FrameStep::addedImages);
    }
    if (state.modelShown && state.modelColours == ModelColours::litByImages)
        add(plan, FrameStep::modelColoursMultiplied);
    add(plan, FrameStep::panesAndSprites);
    if (state.frustumShown) add(plan, FrameStep::frustumEdges);
    return plan;
}
