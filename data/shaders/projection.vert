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

varying vec4 projected[PROJECTORS];
varying vec3 imageLight[PROJECTORS];

// GL_LIGHT0 with the material of the start-up state, at `light`, lighting one vertex:
// the scene's ambient, the diffuse and the specular term, clamped as GL clamps the colour.
vec3 lightFrom(vec4 light, vec3 eye, vec3 normal) {
    vec3 toLight = normalize(light.xyz - light.w * eye);
    float diffuse = max(dot(normal, toLight), 0.0);
    vec4 colour = gl_FrontLightModelProduct.sceneColor +
                  gl_LightSource[0].ambient * gl_FrontMaterial.ambient +
                  diffuse * gl_LightSource[0].diffuse * gl_FrontMaterial.diffuse;
    if (diffuse > 0.0) {
        // No local viewer: the half-way vector takes the eye as lying along +z.
        vec3 halfway = normalize(toLight + vec3(0.0, 0.0, 1.0));
        float shine = pow(max(dot(normal, halfway), 0.0), gl_FrontMaterial.shininess);
        colour += shine * gl_LightSource[0].specular * gl_FrontMaterial.specular;
    }
    return clamp(colour.rgb, 0.0, 1.0);
}

// The light from the view, on both sides: the scene's ambient and GL_LIGHT1's dim ambient,
// and its diffuse light along the view, whichever way the face turns.
vec3 viewLight(vec3 normal) {
    const float ambient = 0.05;
    const float diffuse = 0.45;
    float lit = gl_LightModel.ambient.r + ambient + diffuse * abs(normal.z);
    return vec3(min(lit, 1.0));
}

void main() {
    // ftransform() gives the position exactly as the fixed-function pipeline does, so the
    // passes drawn after this one (the user's model's colours) meet the same depth.
    gl_Position = ftransform();
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    gl_TexCoord[0] = gl_MultiTexCoord0;

    vec3 own = ownWeight * gl_Color.rgb;
    if (ownLit) own = lightFrom(lightAt[0], eye.xyz, normal);
    if (viewLit) own = viewLight(normal);
    gl_FrontColor = vec4(own, 1.0);

    for (int i = 0; i < PROJECTORS; ++i) {
        // The texture generation and the texture matrix: eye space to the image's s, t and q.
        projected[i] = projection[i] * eye;
        imageLight[i] = imageWeight * gl_Color.rgb;
        if (imageLit[i]) imageLight[i] = lightFrom(lightAt[i], eye.xyz, normal);
    }
}
