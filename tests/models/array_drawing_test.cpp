// The models drawn from arrays against the same models sent vertex by vertex between glBegin
// and glEnd, as they were drawn before: lit, under a perspective view, textured with a graded
// image, in fill and in outline and in every drawing mode. The pictures must match to the bit.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "models/drawing_mode.h"
#include "models/sphere.h"
#include "tests/models/dxf_fixture.h"
#include "tests/models/model_3ds_fixture.h"

namespace {

using Picture = std::vector<std::uint8_t>;
constexpr int side = 160;

// A 16 x 16 image whose texels all differ, filtered linearly, so that any change in the
// texture coordinates a pixel gets shows in its colour.
void bindGradedTexture() {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            for (int channel : {x * 16, y * 16, (x * 5 + y * 11) % 256})
                rgb.push_back(static_cast<std::uint8_t>(channel));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 16, 16, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glEnable(GL_TEXTURE_2D);
}

// A lit view from the front and a little above, a positional light, colour material; then the
// drawing, read back whole.
Picture picture(const std::function<void()>& draw, bool outline) {
    glViewport(0, 0, side, side);
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 2, 20);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.1f, -0.2f, -7.0f);
    glRotatef(25.0f, 1.0f, 0.3f, 0.0f);
    const GLfloat light[4] = {2.0f, 3.0f, 4.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glPolygonMode(GL_FRONT_AND_BACK, outline ? GL_LINE : GL_FILL);
    bindGradedTexture();
    // The current values start alike for both drawings, whatever the one before left.
    glColor3f(0.8f, 0.9f, 0.7f);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glTexCoord2f(0.5f, 0.5f);
    draw();
    // Whatever the drawing left current goes into one more triangle, as later drawing would
    // take it.
    glBegin(GL_TRIANGLES);
    glVertex3f(-2.5f, -2.5f, 0.0f);
    glVertex3f(-1.5f, -2.5f, 0.0f);
    glVertex3f(-2.0f, -1.5f, 0.0f);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glFinish();
    Picture rgb(std::size_t(side) * side * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, side, side, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

void expectSamePictures(const std::function<void()>& reference, const std::function<void()>& draw,
                        const char* what) {
    for (bool outline : {false, true}) {
        Picture before = picture(reference, outline);
        Picture after = picture(draw, outline);
        EXPECT_TRUE(before == after) << what << (outline ? " in outline" : " filled");
    }
}

// ---- DXF ----

// The DXF drawing as it was: every face its own strip 2, 1, 3, 4 between glBegin and glEnd.
void drawDxfFaceByFace(const DxfModel& model, int mode) {
    const GLfloat corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const DxfLayer& layer : model.layers) {
        if (layer.faceCount == 0) continue;
        if (layer.flag && mode != drawUntextured) {
            glEnable(GL_TEXTURE_2D);
            if (mode != drawCallerTexture) glBindTexture(GL_TEXTURE_2D, layer.texture);
        } else {
            glDisable(GL_TEXTURE_2D);
            if (layer.colour[0] + layer.colour[1] + layer.colour[2] != 0.0f)
                glColor4fv(layer.colour.data());
        }
        for (const DxfFace& face : layer.faces) {
            glBegin(GL_TRIANGLE_STRIP);
            glNormal3fv(&face.normal.x);
            for (int k : {1, 0, 2, 3}) {
                glTexCoord2fv(corner[k]);
                glVertex3fv(&face.corners[k].x);
            }
            glEnd();
        }
    }
    if (mode != drawUntextured) glEnable(GL_TEXTURE_2D);
}

class DxfArrayDrawingTest : public DxfTest {};

// Faces of every shape the reader lets through, on a textured layer and on a coloured one:
// tilted quads, a dart whose fourth corner lies inside, a bent face, a triangle (corners 3
// and 4 alike), overlapping faces and faces seen from behind.
TEST_F(DxfArrayDrawingTest, LayersDrawTheSamePixelsAsTheirFacesStripByStrip) {
    platform.resizeClient(side, side);
    writeBmp("quarters.bmp");
    std::vector<DxfFaceSpec> faces;
    for (int i = 0; i < 12; ++i) {
        float a = 0.5f * static_cast<float>(i);
        float x = -2.0f + 0.35f * static_cast<float>(i);
        faces.push_back(
            {i % 2 ? "quarters_bmp" : "plain",
             {Vector3{x, -1.0f, std::sin(a)}, Vector3{x + 0.9f, -0.8f, 0.3f},
              Vector3{x + 1.1f, 1.2f, std::cos(a)}, Vector3{x - 0.1f, 0.9f + 0.1f * i, -0.4f}}});
    }
    faces.push_back(
        {"plain",
         {Vector3{-1, -1, 1}, Vector3{1, -1, 1}, Vector3{1, 1, 1}, Vector3{0.6f, -0.5f, 1}}});
    faces.push_back(
        {"quarters_bmp", {Vector3{0, 0, 0}, Vector3{2, 0, 1}, Vector3{2, 2, 0}, Vector3{0, 2, 1}}});
    faces.push_back({"plain",
                     {Vector3{-2, 1, 0}, Vector3{-1, 2, 0}, Vector3{-1.5f, 2.5f, 0.5f},
                      Vector3{-1.5f, 2.5f, 0.5f}}});
    faces.push_back({"quarters_bmp",
                     {Vector3{1, -2, 0}, Vector3{1, -1, 0}, Vector3{2, -1, 0},
                      Vector3{2, -2, 0}}});  // clockwise: seen from behind
    std::unique_ptr<DxfModel> model = load(encodeDxf(faces));
    ASSERT_EQ(loadFailed, 0);
    model->layers[0].colour = {0.9f, 0.4f, 0.2f, 1.0f};

    for (int mode : {drawUntextured, drawOwnTextures, drawCallerTexture})
        expectSamePictures([&] { drawDxfFaceByFace(*model, mode); }, [&] { model->draw(mode); },
                           "DXF layers");
}

// ---- 3DS ----

// The 3DS drawing as it was: one triangle list an object, vertex by vertex.
void drawModel3dsVertexByVertex(const Model3ds& model, int mode) {
    for (const MeshObject& object : model.objects) {
        bool textured = object.textured == 1;
        const MaterialInfo* coloured = nullptr;
        if (textured && mode != drawUntextured) {
            glEnable(GL_TEXTURE_2D);
            if (mode != drawCallerTexture)
                glBindTexture(GL_TEXTURE_2D, model.textures[object.materialIndex]);
        } else {
            if (mode != drawCallerTexture) glDisable(GL_TEXTURE_2D);
            if (!textured && mode != drawCallerTexture && object.materialIndex >= 0 &&
                object.materialIndex < static_cast<int>(model.materials.size()))
                coloured = &model.materials[object.materialIndex];
        }
        glColor3ub(255, 255, 255);
        glBegin(GL_TRIANGLES);
        for (const MeshFace& face : object.faces)
            for (std::int32_t k : face.indices) {
                glNormal3fv(&object.normals[k].x);
                if (textured && !object.texCoords.empty()) glTexCoord2fv(&object.texCoords[k].u);
                if (coloured)
                    glColor3ub(coloured->colour[0], coloured->colour[1], coloured->colour[2]);
                glVertex3fv(&object.vertices[k].x);
            }
        glEnd();
    }
}

// A waving grid of side x side vertices, two triangles a cell, u and v along x and y.
Mesh3dsSpec wavingGrid(const std::string& name, const std::string& material, float shift) {
    constexpr int cells = 6;
    Mesh3dsSpec mesh{name, {}, {}, {}, material};
    for (int y = 0; y <= cells; ++y)
        for (int x = 0; x <= cells; ++x) {
            float fx = static_cast<float>(x), fy = static_cast<float>(y);
            mesh.vertices.push_back({shift + 0.5f * fx - 1.5f, 0.5f * fy - 1.5f,
                                     0.4f * std::sin(fx + shift) * std::cos(0.7f * fy)});
            mesh.texCoords.push_back({fx / cells, fy / cells});
        }
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            auto corner = static_cast<std::uint16_t>(y * (cells + 1) + x);
            auto up = static_cast<std::uint16_t>(corner + cells + 1);
            mesh.faces.push_back({corner, static_cast<std::uint16_t>(corner + 1), up});
            mesh.faces.push_back(
                {static_cast<std::uint16_t>(corner + 1), static_cast<std::uint16_t>(up + 1), up});
        }
    return mesh;
}

class Model3dsArrayDrawingTest : public Model3dsTest {};

// A textured object, a coloured one and one without a material, overlapping.
TEST_F(Model3dsArrayDrawingTest, ObjectsDrawTheSamePixelsAsTheirVerticesOneByOne) {
    platform.resizeClient(side, side);
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 8 * 8; ++i)
        rgb.insert(rgb.end(),
                   {static_cast<std::uint8_t>(i * 4), 90, static_cast<std::uint8_t>(255 - i * 4)});
    writeFileBytes("data/wood.bmp", encodeBmp24(8, 8, rgb));
    const Material3dsSpec woodBmp = {"Wood", {0, 0, 255}, "wood.bmp"};
    const Material3dsSpec orange = {"Orange", {240, 130, 20}, ""};
    Bytes file =
        primaryFile({editorChunk3ds({materialChunk3ds(woodBmp), materialChunk3ds(orange),
                                     meshObjectChunk3ds(wavingGrid("textured", "Wood", -0.6f)),
                                     meshObjectChunk3ds(wavingGrid("coloured", "Orange", 0.4f)),
                                     meshObjectChunk3ds(wavingGrid("plain", "", 1.2f))})});
    std::unique_ptr<Model3ds> model = build(file);
    ASSERT_EQ(loadFailed, 0);
    ASSERT_EQ(model->objects.size(), 3u);

    for (int mode : {drawUntextured, drawOwnTextures, drawCallerTexture})
        expectSamePictures([&] { drawModel3dsVertexByVertex(*model, mode); },
                           [&] { model->draw(mode); }, "3DS objects");
}

// ---- Sphere ----

// The sphere as it was drawn: one strip a band, lower vertex first at each longitude.
void drawSphereVertexByVertex(float radius, int bands, int slices) {
    for (int i = -bands; i < bands; ++i) {
        float lower = 90.0f * static_cast<float>(i) / static_cast<float>(bands);
        float upper = lower + 90.0f / static_cast<float>(bands);
        float rows = 2.0f * static_cast<float>(bands);
        float tLower = static_cast<float>(i + bands) / rows;
        float tUpper = static_cast<float>(i + bands + 1) / rows;
        glBegin(GL_TRIANGLE_STRIP);
        for (int k = 0; k <= slices; ++k) {
            float longitude = 360.0f * static_cast<float>(k) / static_cast<float>(slices);
            float s = static_cast<float>(k) / static_cast<float>(slices);
            for (auto [latitude, t] : {std::pair{lower, tLower}, std::pair{upper, tUpper}}) {
                SphereVertex v = sphereVertex(radius, latitude, longitude);
                glNormal3fv(&v.normal.x);
                glTexCoord2f(s, t);
                glVertex3fv(&v.position.x);
            }
        }
        glEnd();
    }
}

TEST(SphereArrayDrawing, TheSphereDrawsTheSamePixelsAsItsVerticesOneByOne) {
    TestPlatform platform;
    platform.makeOffscreenContext(side, side);
    expectSamePictures([] { drawSphereVertexByVertex(2.0f, 20, 40); },
                       [] { drawSphere(2.0f, 20, 40); }, "the sphere");
    // A second size after the first: the kept arrays follow the new counts.
    expectSamePictures([] { drawSphereVertexByVertex(1.5f, 3, 7); }, [] { drawSphere(1.5f, 3, 7); },
                       "a coarse sphere");
}

}  // namespace
