// The projection's vertex shader: every surface once, with the images of all its projectors.
// The program's prelude defines PROJECTORS (1 to 4) and LIGHTING: 0 where nothing is lit, 1
// where the user's model takes its light from the view, 2 where the projectors' lights (L, or
// the first frame's light) shade the images. Each pair is its own program, so that no draw
// pays for a light it does not have. Each step names the fixed-function call it stands for.

// glTexGen(GL_EYE_LINEAR) with the s, t and q planes as one matrix per projector: the
// drawing's own coordinates to (s, t, q). It is the modelview (the camera's view and the
// model's turn), the camera's inverse view, the projector's view, then the planes, made once
// a draw by the program, so that a vertex takes one product a projector. (Its fourth row is
// empty: q itself tells how far in front of the light a point stands, for the clip plane.)
uniform mat4 projection[PROJECTORS];
varying vec3 projected[PROJECTORS];
// The surface's own texture coordinates.
varying vec2 ownCoord;

#if LIGHTING == 2
// Where each projector's light stands, in eye space: glLightfv(GL_LIGHT0, GL_POSITION) as
// each image's pass gives it; whether that pass is lit, glEnable(GL_LIGHTING); and the same
// for the own colours' pass, which takes the first projector's light.
uniform vec4 lightAt[PROJECTORS];
uniform bool imageLit[PROJECTORS];
uniform bool ownLit;
// glColor3f of the passes: the own colours' weight and the images'.
uniform float ownWeight;
uniform float imageWeight;
// 1 where this draw gives the own colours, or a projector's image, 0 where another draw
// gives them (in wireframe, the first image and the rest are two draws).
uniform float imageShown[PROJECTORS];
varying vec3 imageLight[PROJECTORS];
// The user's model, lit by the projectors: its own colours in the light from the view.
uniform bool viewLit;
#endif

#if LIGHTING > 0
// glEnable(GL_COLOR_MATERIAL) with its start-up mode: glColor sets the ambient and diffuse
// material of both sides.
uniform bool colourMaterial;
uniform float ownShown;
// The user's model in fill: its own colours multiply the light it gathers in this same pass,
// where the fixed-function frame draws them once more, blended by multiplication. The light
// is then gathered in white, as that frame gathers it (its glColor and its texture white).
uniform bool ownMultiplies;
// The drawing's own glColor: the light the unlit images take, and the user's model's own
// colour where it multiplies the light gathered (one varying for both, as each vertex's
// outputs take memory in the rasteriser for every vertex of a draw).
varying vec3 surfaceColour;

// The colour the light is gathered in: the drawing's, or white where the own colours multiply.
vec4 gatheringColour() {
    return ownMultiplies ? vec4(1.0) : gl_Color;
}

// The ambient and diffuse material of one side, where the pass's glColor is `weight` times
// the drawing's colour.
vec4 materialOf(vec4 material, float weight) {
    return colourMaterial ? weight * gatheringColour() : material;
}

// The light from the view on one side of a face: the scene's ambient and GL_LIGHT1's dim
// ambient and its diffuse light along the view, in that side's material. With two-sided
// lighting a face turned away from the view takes the back material and the reversed normal.
vec4 viewLight(vec3 normal, vec4 emission, vec4 ambient, vec4 diffuse) {
    const float lightAmbient = 0.05;
    const float lightDiffuse = 0.45;
    vec4 lit = emission + (gl_LightModel.ambient + lightAmbient) * materialOf(ambient, 1.0) +
               lightDiffuse * max(normal.z, 0.0) * materialOf(diffuse, 1.0);
    return vec4(clamp(lit.rgb, 0.0, 1.0) * ownShown, 1.0);
}
#endif

#if LIGHTING == 2
// GL_LIGHT0 at `light` on one vertex, in the front material: the scene's ambient, the
// light's ambient, diffuse and specular terms, clamped as GL clamps the colour.
vec3 lightFrom(vec4 light, vec3 eye, vec3 normal, float weight) {
    vec4 ambient = materialOf(gl_FrontMaterial.ambient, weight);
    vec3 toLight = normalize(light.xyz - light.w * eye);
    float diffuse = max(dot(normal, toLight), 0.0);
    vec4 colour = gl_FrontMaterial.emission + gl_LightModel.ambient * ambient +
                  gl_LightSource[0].ambient * ambient +
                  diffuse * gl_LightSource[0].diffuse * materialOf(gl_FrontMaterial.diffuse, weight);
    if (diffuse > 0.0) {
        // No local viewer: the half-way vector takes the eye as lying along +z.
        vec3 halfway = normalize(toLight + vec3(0.0, 0.0, 1.0));
        float shine = pow(max(dot(normal, halfway), 0.0), gl_FrontMaterial.shininess);
        colour += shine * gl_LightSource[0].specular * gl_FrontMaterial.specular;
    }
    return clamp(colour.rgb, 0.0, 1.0);
}
#endif

void main() {
    // ftransform() gives the position exactly as the fixed-function pipeline does, so the
    // passes drawn after this one (the user's model's colours) meet the same depth.
    gl_Position = ftransform();
    ownCoord = gl_MultiTexCoord0.st;
    // The texture generation and the texture matrix: the vertex to the image's s, t and q.
    for (int i = 0; i < PROJECTORS; ++i) projected[i] = (projection[i] * gl_Vertex).xyz;

#if LIGHTING == 0
    // Unlit, every pass takes the drawing's colour; the fragment shader weighs it.
    gl_FrontColor = gl_Color;
#else
    // GL_NORMALIZE is off: the normal as the drawing gives it, under the modelview.
    vec3 normal = gl_NormalMatrix * gl_Normal;
#endif
#if LIGHTING > 0
    surfaceColour = gl_Color.rgb;
#endif
#if LIGHTING == 2
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    vec3 own = ownWeight * gatheringColour().rgb;
    if (ownLit) own = lightFrom(lightAt[0], eye.xyz, normal, ownWeight);
    gl_FrontColor = vec4(ownShown * own, 1.0);
    gl_BackColor = gl_FrontColor;
    for (int i = 0; i < PROJECTORS; ++i) {
        imageLight[i] = imageWeight * gatheringColour().rgb;
        if (imageLit[i]) imageLight[i] = lightFrom(lightAt[i], eye.xyz, normal, imageWeight);
        imageLight[i] *= imageShown[i];
    }
    if (viewLit) {
#endif
#if LIGHTING > 0
        // glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE): each side its own colour.
        gl_FrontColor = viewLight(normal, gl_FrontMaterial.emission, gl_FrontMaterial.ambient,
                                  gl_FrontMaterial.diffuse);
        gl_BackColor = viewLight(-normal, gl_BackMaterial.emission, gl_BackMaterial.ambient,
                                 gl_BackMaterial.diffuse);
#endif
#if LIGHTING == 2
    }
#endif
}
