// The projection's vertex shader: every surface once, with the images of all its projectors.
// PROJECTORS (1 to 4) comes from the program's prelude; each count is its own program.
// Each step names the fixed-function call it stands for.

// glTexGen(GL_EYE_LINEAR) with the s, t and q planes, and the clip plane at the light, as one
// matrix per projector: eye space to (s, t, clip, q). It is the camera's inverse view, the
// projector's view, then the planes, made once a frame by the program.
uniform mat4 projection[PROJECTORS];
// Where each projector's light stands, in eye space: glLightfv(GL_LIGHT0, GL_POSITION) as each
// image's pass gives it.
uniform vec4 lightAt[PROJECTORS];
// glEnable(GL_LIGHTING) in the pass of each image, and in the pass of the own colours.
uniform bool imageLit[PROJECTORS];
uniform bool ownLit;
// The user's model: its own colours in the light from the view (two-sided, GL_LIGHT1).
uniform bool viewLit;
// glColor3f of the unlit passes: the own colours' weight and the images' weight.
uniform float ownWeight;
uniform float imageWeight;
// Which of the passes this draw stands for: 1 where the own colours, or a projector's image,
// are drawn, 0 where another draw gives them (in wireframe, whose shared outlines take the
// first image once and the rest once for each face, as the passes one after the other do).
uniform float ownShown;
uniform float imageShown[PROJECTORS];

varying vec4 projected[PROJECTORS];
varying vec3 imageLight[PROJECTORS];

// glEnable(GL_COLOR_MATERIAL) with its start-up mode: glColor sets the ambient and diffuse
// material of both sides.
uniform bool colourMaterial;

// The ambient and diffuse material of one side, where the pass's glColor is `weight` times
// the drawing's colour.
vec4 materialOf(vec4 material, float weight) {
    return colourMaterial ? weight * gl_Color : material;
}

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

// The light from the view on one side of a face: the scene's ambient and GL_LIGHT1's dim
// ambient and its diffuse light along the view, in that side's material. With two-sided
// lighting a face turned away from the view takes the back material and the reversed normal.
vec4 viewLight(vec3 normal, vec4 emission, vec4 ambient, vec4 diffuse) {
    const float lightAmbient = 0.05;
    const float lightDiffuse = 0.45;
    vec4 lit = emission + (gl_LightModel.ambient + lightAmbient) * materialOf(ambient, 1.0) +
               lightDiffuse * max(normal.z, 0.0) * materialOf(diffuse, 1.0);
    return vec4(clamp(lit.rgb, 0.0, 1.0), 1.0);
}

void main() {
    // ftransform() gives the position exactly as the fixed-function pipeline does, so the
    // passes drawn after this one (the user's model's colours) meet the same depth.
    gl_Position = ftransform();
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    vec3 normal = gl_NormalMatrix * gl_Normal;
    gl_TexCoord[0] = gl_MultiTexCoord0;

    vec3 own = ownWeight * gl_Color.rgb;
    if (ownLit) own = lightFrom(lightAt[0], eye.xyz, normal, ownWeight);
    gl_FrontColor = vec4(own, 1.0);
    gl_BackColor = gl_FrontColor;
    // glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE): each side its own colour.
    if (viewLit) {
        gl_FrontColor = viewLight(normal, gl_FrontMaterial.emission, gl_FrontMaterial.ambient,
                                  gl_FrontMaterial.diffuse);
        gl_BackColor = viewLight(-normal, gl_BackMaterial.emission, gl_BackMaterial.ambient,
                                 gl_BackMaterial.diffuse);
    }
    gl_FrontColor.rgb *= ownShown;
    gl_BackColor.rgb *= ownShown;

    for (int i = 0; i < PROJECTORS; ++i) {
        // The texture generation and the texture matrix: eye space to the image's s, t and q.
        projected[i] = projection[i] * eye;
        imageLight[i] = imageWeight * gl_Color.rgb;
        if (imageLit[i]) imageLight[i] = lightFrom(lightAt[i], eye.xyz, normal, imageWeight);
        imageLight[i] *= imageShown[i];
    }
}
