// The projection's fragment shader: the surface's own texture and every projector's image,
// with its shadow, added in one pass. The prelude defines PROJECTORS (1 to 4) and LIGHTING,
// as for the vertex shader, and MASKED: 1 where the surface takes the model's shadow as a mask
// over the image (the room, where the light's view is a mask), 0 where it takes none or the
// shadow is in the image itself. Each step names the fixed-function call it stands for.

// Texture unit 0: the surface's own texture, as its drawing binds it.
uniform sampler2D ownTexture;
// Each projector's image, and the mask of the model's shadow over it (one white texel for a
// projector that casts no shadow), read only where MASKED is 1.
uniform sampler2D image0;
uniform sampler2D mask0;
#if PROJECTORS > 1
uniform sampler2D image1;
uniform sampler2D mask1;
#endif
#if PROJECTORS > 2
uniform sampler2D image2;
uniform sampler2D mask2;
#endif
#if PROJECTORS > 3
uniform sampler2D image3;
uniform sampler2D mask3;
#endif

varying vec3 projected[PROJECTORS];
varying vec2 ownCoord;
// For each projector, what q is multiplied by to give the distance in front of its light.
uniform float qDepth[PROJECTORS];
#if LIGHTING < 2
// glColor3f of the unlit passes: the own colours' weight and each image's, 0 for a part
// another draw gives (in wireframe, the first image and the rest are two draws).
uniform float ownShare;
uniform float imageShare[PROJECTORS];
#endif
#if LIGHTING == 2
varying vec3 imageLight[PROJECTORS];
#endif
#if LIGHTING > 0
// The user's model in fill: its own colours (the drawing's colour, and its own texture on unit
// 0) multiply the light it gathered, in white, in this pass.
uniform bool ownMultiplies;
// The drawing's own glColor, which the unlit images take, but where the own colours multiply.
varying vec3 surfaceColour;
#endif

// The light of image `i` on this pixel, before its texture.
#if LIGHTING == 0
#define LIGHT(i) imageShare[i]
#elif LIGHTING == 1
#define LIGHT(i) (imageShare[i] * (ownMultiplies ? vec3(1.0) : surfaceColour))
#else
#define LIGHT(i) imageLight[i]
#endif

// One projector's image on this pixel, times its shadow's mask. The textures are read first,
// outside any branch, so that the rasteriser's derivatives, and with them the choice of
// mipmap, hold on every pixel.
vec3 projectedImage(vec3 p, sampler2D image, sampler2D mask, float depthPerQ) {
    // GL_MODULATE of the projected texture, divided by q as texturing divides it.
    vec3 texel = texture2DProj(image, p).rgb;
#if MASKED
    // Unit 1's mask of the shadow at the same coordinates, modulating the image.
    texel *= texture2DProj(mask, p).rgb;
#endif
    // glClipPlane at the light: only what stands more than a hair (0.001) in front of it
    // takes the image.
    float inFront = step(0.001, p.z * depthPerQ);
    // The image's black frame, exact at its rim: nothing outside the frustum takes it.
    vec2 st = p.xy / p.z;
    vec2 inside = step(vec2(0.0), st) * step(st, vec2(1.0));
    return (inFront * inside.s * inside.t) * texel;
}

void main() {
    // The own-colours pass: the colour times the surface's texture.
    vec3 own = texture2D(ownTexture, ownCoord).rgb;
#if LIGHTING == 0
    own *= ownShare;
#endif
    // glBlendFunc(GL_ONE, GL_ONE): each projector's pass added over it.
    vec3 images = LIGHT(0) * projectedImage(projected[0], image0, mask0, qDepth[0]);
#if PROJECTORS > 1
    images += LIGHT(1) * projectedImage(projected[1], image1, mask1, qDepth[1]);
#endif
#if PROJECTORS > 2
    images += LIGHT(2) * projectedImage(projected[2], image2, mask2, qDepth[2]);
#endif
#if PROJECTORS > 3
    images += LIGHT(3) * projectedImage(projected[3], image3, mask3, qDepth[3]);
#endif
#if LIGHTING == 0
    // Unlit, every pass takes the drawing's colour.
    vec3 colour = gl_Color.rgb * (own + images);
#else
    vec3 colour = gl_Color.rgb * own + images;
    // glBlendFunc(GL_DST_COLOR, GL_ZERO) of the own colours' pass: the light gathered, clamped
    // at full white as the frame's buffer holds it, times the colours under their texture.
    if (ownMultiplies) colour = min(gl_Color.rgb + images, vec3(1.0)) * own * surfaceColour;
#endif
    // The additive blend's clamp at full white.
    gl_FragColor = vec4(min(colour, vec3(1.0)), 1.0);
}
