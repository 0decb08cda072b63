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

}  // namespace

FramePlan planFrame(const FrameState& state) {
    FramePlan plan;
    const bool olderOrder = state.wireframe || state.litFromLoading;
    plan.modelOwnColours = modelOwnColoursOf(state, olderOrder);
    plan.culling = cullingOf(state);
    plan.modelLitByProjectors = state.lightingOn;
    plan.firstImageLit = olderOrder && state.litFromLoading;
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
