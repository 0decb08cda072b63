// The textures of a model the user brings, as its faces show them: repeated beyond 0..1, as
// every model viewer draws them, or as a 3DS map's tiling flags say; placed by a 3DS map's scale
// and offset; found for a 3DS file written without a mesh version chunk; read from TGA files;
// and made once for all the materials that name one file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/data_folder.h"
#include "core/load_failed.h"
#include "core/model_memory.h"
#include "gfx/texture_loader.h"
#include "models/drawing_mode.h"
#include "models/model_file.h"
#include "tests/gfx/tga_fixtures.h"
#include "tests/models/model_file_fixture.h"
#include "tests/models/model_test.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_platform.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/file_bytes.h"
#include "tools/writers/model_3ds_writer.h"
#include "tools/writers/png_writer.h"

namespace {

const Rgb grey = {128, 128, 128};

// A BMP of the given rows, bottom row first.
std::vector<std::uint8_t> bmpOf(const std::vector<std::vector<Rgb>>& rows) {
    std::vector<std::uint8_t> rgb;
    for (const auto& row : rows)
        for (const Rgb& c : row)
            for (int channel : c) rgb.push_back(static_cast<std::uint8_t>(channel));
    return encodeBmp24(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), rgb);
}

// Every texel is drawn as a square of this many pixels, so that a texel's middle falls on a
// pixel's middle and the linear filter gives its colour alone.
constexpr int pixelsPerTexel = 9;

template <typename Model>
const Model& as(const ModelFile& file) {
    return *std::get<std::unique_ptr<Model>>(file.model);
}

struct Bounds {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    void add(const Vector3& at) {
        left = std::min(left, at.x);
        right = std::max(right, at.x);
        bottom = std::min(bottom, at.y);
        top = std::max(top, at.y);
    }
};

Bounds boundsOf(const ModelFile& file) {
    Bounds bounds;
    if (file.kind() == FileKind::obj) {
        for (const ObjPart& part : as<ObjModel>(file).parts)
            for (const Vector3& at : part.positions) bounds.add(at);
    } else {
        for (const MeshObject& object : as<Model3ds>(file).objects)
            for (const Vector3& at : object.vertices) bounds.add(at);
    }
    return bounds;
}

// The model's own textures, unlit, seen straight on with its flat face filling the viewport.
void drawFacingTheViewer(const ModelFile& file, int width, int height) {
    Bounds bounds = boundsOf(file);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(bounds.left, bounds.right, bounds.bottom, bounds.top, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    file.draw(drawOwnTextures);
}

// The colour in the middle of each texel of a row of `texels` texels, texel row `row`.
std::vector<Rgb> texelRow(int texels, int row) {
    std::vector<Rgb> colours;
    for (int i = 0; i < texels; ++i) {
        std::uint8_t pixel[4] = {};
        glReadPixels(i * pixelsPerTexel + pixelsPerTexel / 2,
                     row * pixelsPerTexel + pixelsPerTexel / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixel);
        colours.push_back({pixel[0], pixel[1], pixel[2]});
    }
    return colours;
}

// A square of side 1 in x and y scaled to `uTiles` x `vTiles`, with texture coordinates from
// (0, 0) to (uTiles, vTiles).
Mesh3dsSpec square3ds(float uTiles, float vTiles, const std::string& material) {
    return {"square",
            {{0, 0, 0}, {uTiles, 0, 0}, {uTiles, vTiles, 0}, {0, vTiles, 0}},
            {{0, 1, 2}, {0, 2, 3}},
            {{0, 0}, {uTiles, 0}, {uTiles, vTiles}, {0, vTiles}},
            material};
}

// A material whose texture map holds the given extra chunks (tiling, scale, offset).
Chunk3ds mapMaterial(const std::string& name, const std::string& file,
                     const std::vector<Chunk3ds>& mapChunks) {
    Chunk3ds material = materialChunk3ds({name, {10, 20, 30}, file});
    for (const Chunk3ds& chunk : mapChunks) material.children.back().add(chunk);
    return material;
}

std::vector<std::uint8_t> file3ds(const std::vector<Chunk3ds>& contents) {
    return Chunk3ds(0x4D4D).add(versionChunk3ds(3)).add(editorChunk3ds(contents)).encode();
}

class UserModelTexturesTest : public ModelTest {
  protected:
    UserModelTexturesTest() : ModelTest("lumevra-user-textures-", 128, 32) {}
    void SetUp() override {
        edgeClampSupported = true;
        ModelTest::SetUp();
        setDataFolder("data");
    }
    void TearDown() override {
        ModelTest::TearDown();
        edgeClampSupported = false;
    }
};

// A 4 x 2 texture on a quad three textures wide: every viewer shows it three times over.
TEST_F(UserModelTexturesTest, AnObjTextureRepeatsWhereItsCoordinatesGoPastOne) {
    writeFileBytes("tile.bmp", bmpOf({{red, green, blue, yellow}, {cyan, magenta, white, grey}}));
    writeFileText("quad.mtl", "newmtl tiles\nKd 1 1 1\nmap_Kd tile.bmp\n");
    writeFileText("quad.obj",
                  "mtllib quad.mtl\nv 0 0 0\nv 3 0 0\nv 3 1 0\nv 0 1 0\n"
                  "vt 0 0\nvt 3 0\nvt 3 1\nvt 0 1\nusemtl tiles\nf 1/1 2/2 3/3 4/4\n");
    std::unique_ptr<ModelFile> model = loadModelFileAt("quad.obj");
    ASSERT_TRUE(model);

    drawFacingTheViewer(*model, 12 * pixelsPerTexel, 2 * pixelsPerTexel);

    std::vector<Rgb> bottom, top;
    for (int copy = 0; copy < 3; ++copy) {
        bottom.insert(bottom.end(), {red, green, blue, yellow});
        top.insert(top.end(), {cyan, magenta, white, grey});
    }
    EXPECT_EQ(texelRow(12, 0), bottom);
    EXPECT_EQ(texelRow(12, 1), top);
    EXPECT_EQ(platform.boxes.size(), 0u);
}

// A red and blue texture over twice its width, by the 3DS map's tiling flags.
TEST_F(UserModelTexturesTest, AThreeDsMapIsRepeatedMirroredOrHeldAtItsEdgeAsItsFlagsSay) {
    writeFileBytes("stripe.bmp", bmpOf({{red, blue}}));
    const struct {
        const char* name;
        std::vector<Chunk3ds> chunks;
        GLint wrap;
        std::vector<Rgb> shown;
    } cases[] = {
        {"no tiling chunk", {}, GL_REPEAT, {red, blue, red, blue}},
        {"tiling flags 0", {Chunk3ds(0xA351).u16(0)}, GL_REPEAT, {red, blue, red, blue}},
        {"mirror", {Chunk3ds(0xA351).u16(0x0002)}, GL_MIRRORED_REPEAT, {red, blue, blue, red}},
        {"no tile", {Chunk3ds(0xA351).u16(0x0010)}, GL_CLAMP_TO_EDGE, {red, blue, blue, blue}},
        {"no tile and mirror",
         {Chunk3ds(0xA351).u16(0x0012)},
         GL_CLAMP_TO_EDGE,
         {red, blue, blue, blue}},
    };
    for (const auto& c : cases) {
        writeFileBytes("stripe.3ds", file3ds({mapMaterial("paint", "stripe.bmp", c.chunks),
                                              meshObjectChunk3ds(square3ds(2, 1, "paint"))}));
        std::unique_ptr<ModelFile> model = loadModelFileAt("stripe.3ds");
        ASSERT_TRUE(model) << c.name;
        GLuint texture = as<Model3ds>(*model).textures[0];
        ASSERT_NE(texture, 0u) << c.name;
        GLint wrapS = 0, wrapT = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        EXPECT_EQ(wrapS, c.wrap) << c.name;
        EXPECT_EQ(wrapT, c.wrap) << c.name;

        drawFacingTheViewer(*model, 4 * pixelsPerTexel, pixelsPerTexel);
        EXPECT_EQ(texelRow(4, 0), c.shown) << c.name;
    }
}

TEST_F(UserModelTexturesTest, AThreeDsMapsScaleAndOffsetPlaceItsCoordinates) {
    writeFileBytes("stripe.bmp", bmpOf({{red, blue}}));
    auto placement = [](std::uint16_t id, float value) { return Chunk3ds(id).f32(value); };
    const struct {
        const char* name;
        std::vector<Chunk3ds> chunks;
        Vector2 corner;  // where (1, 1) goes
        Vector2 origin;  // where (0, 0) goes
    } cases[] = {
        {"none", {}, {1, 1}, {0, 0}},
        // Tiled about the middle of the map, as model viewers do.
        {"u scale 3", {placement(0xA354, 3)}, {2, 1}, {-1, 0}},
        {"v scale 2", {placement(0xA356, 2)}, {1, 1.5f}, {0, -0.5f}},
        // The u offset moves the map the other way from v's.
        {"offsets",
         {placement(0xA358, 0.25f), placement(0xA35A, 0.5f)},
         {0.75f, 1.5f},
         {-0.25f, 0.5f}},
        {"scale 0, as writers leave it for none", {placement(0xA354, 0)}, {1, 1}, {0, 0}},
    };
    for (const auto& c : cases) {
        writeFileBytes("placed.3ds", file3ds({mapMaterial("paint", "stripe.bmp", c.chunks),
                                              meshObjectChunk3ds(square3ds(1, 1, "paint"))}));
        std::unique_ptr<ModelFile> model = loadModelFileAt("placed.3ds");
        ASSERT_TRUE(model) << c.name;
        const std::vector<Vector2>& at = as<Model3ds>(*model).objects[0].texCoords;
        ASSERT_EQ(at.size(), 4u) << c.name;
        EXPECT_FLOAT_EQ(at[0].u, c.origin.u) << c.name;
        EXPECT_FLOAT_EQ(at[0].v, c.origin.v) << c.name;
        EXPECT_FLOAT_EQ(at[2].u, c.corner.u) << c.name;
        EXPECT_FLOAT_EQ(at[2].v, c.corner.v) << c.name;
    }
}

// assimp's exporter, which many converters use, writes no mesh version chunk: the material
// then comes first in the editor chunk, and was lost with its texture and no word said.
TEST_F(UserModelTexturesTest, AThreeDsWithoutAMeshVersionShowsItsPngAndTellsAMissingOneOnce) {
    std::vector<std::uint8_t> greenRgba;
    for (int i = 0; i < 4; ++i) greenRgba.insert(greenRgba.end(), {0, 255, 0, 255});
    writeFileBytes("logo.png", encodePngRgba(2, 2, greenRgba));
    auto withoutMeshVersion = [](const std::string& texture) {
        Chunk3ds editor(0x3D3D);
        editor.add(materialChunk3ds({"Logo_0", {200, 200, 200}, texture}));
        editor.add(meshObjectChunk3ds(square3ds(1, 1, "Logo_0")));
        return Chunk3ds(0x4D4D).add(versionChunk3ds(3)).add(editor).encode();
    };
    writeFileBytes("shown.3ds", withoutMeshVersion("./logo.png"));
    writeFileBytes("missing.3ds", withoutMeshVersion("gone.png"));
    testing::internal::CaptureStderr();

    std::unique_ptr<ModelFile> shown = loadModelFileAt("shown.3ds");
    std::unique_ptr<ModelFile> missing = loadModelFileAt("missing.3ds");

    std::string told = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(shown && missing);
    ASSERT_EQ(as<Model3ds>(*shown).materialCount, 1);
    EXPECT_EQ(as<Model3ds>(*shown).objects[0].textured, 1);
    drawFacingTheViewer(*shown, 2 * pixelsPerTexel, 2 * pixelsPerTexel);
    EXPECT_EQ(texelRow(2, 0), (std::vector<Rgb>{green, green}));
    EXPECT_EQ(as<Model3ds>(*missing).textures[0], 0u);
    std::string line = "texture \"gone.png\" not found beside the model";
    ASSERT_NE(told.find(line), std::string::npos) << told;
    EXPECT_EQ(told.find(line), told.rfind(line)) << told;
    EXPECT_EQ(told.find("logo.png"), std::string::npos) << told;
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(UserModelTexturesTest, ATgaTextureBesideTheModelIsShown) {
    std::vector<Rgba> pixels = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    for (bool runLength : {false, true}) {
        TgaForm form;
        form.runLength = runLength;
        writeFileBytes("stripe.tga", encodeTga(2, 1, form, pixels));
        writeFileBytes("stripe.3ds", file3ds({mapMaterial("paint", ".\\STRIPE.TGA", {}),
                                              meshObjectChunk3ds(square3ds(2, 1, "paint"))}));
        testing::internal::CaptureStderr();
        std::unique_ptr<ModelFile> model = loadModelFileAt("stripe.3ds");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(model);

        drawFacingTheViewer(*model, 4 * pixelsPerTexel, pixelsPerTexel);
        EXPECT_EQ(texelRow(4, 0), (std::vector<Rgb>{red, blue, red, blue})) << runLength;
    }
}

// The name glGenTextures hands out next; Mesa hands out names in increasing order.
GLuint nextTextureName() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glDeleteTextures(1, &name);
    return name;
}

// How many texture objects hold names from `first` up to the next one handed out.
int texturesFrom(GLuint first) {
    int count = 0;
    for (GLuint name = first, end = nextTextureName(); name < end; ++name)
        count += glIsTexture(name) ? 1 : 0;
    return count;
}

// Sixty materials naming one 56 KB PNG used to decode and upload sixty copies of it.
TEST_F(UserModelTexturesTest, ManyMaterialsNamingOneFileShareOneTextureDeletedOnce) {
    writeFileBytes("logo.bmp", bmpOf({{red, blue}, {blue, red}}));
    std::vector<Material3dsSpec> materials;
    std::vector<Mesh3dsSpec> meshes;
    std::string library;
    std::string obj = "mtllib many.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\n";
    const char* names[] = {"logo.bmp", "LOGO.BMP", "./logo.bmp", ".\\Logo.bmp"};
    for (int i = 0; i < 60; ++i) {
        std::string material = "m" + std::to_string(i);
        materials.push_back({material, {1, 2, 3}, names[i % 4]});
        meshes.push_back(square3ds(1, 1, material));
        library += "newmtl " + material + "\nmap_Kd " + names[i % 4] + "\n";
        obj += "usemtl " + material + "\nf 1/1 2/1 3/1\n";
    }
    writeFileBytes("many.3ds", encodeModel3ds(meshes, materials));
    writeFileText("many.mtl", library);
    writeFileText("many.obj", obj);
    writeFileText("many.dxf",
                  "0\nSECTION\n2\nENTITIES\n"
                  "0\n3DFACE\n8\nlogo_bmp\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n"
                  "1\n32\n0\n13\n0\n23\n1\n33\n0\n"
                  "0\n3DFACE\n8\nLOGO_BMP\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n"
                  "1\n32\n0\n13\n0\n23\n1\n33\n0\n"
                  "0\nENDSEC\n0\nEOF\n");

    for (const char* path : {"many.3ds", "many.obj", "many.dxf"}) {
        GLuint before = nextTextureName();
        std::unique_ptr<ModelFile> model = loadModelFileAt(path);
        ASSERT_TRUE(model) << path;
        std::vector<GLuint> textures;
        if (model->kind() == FileKind::model3ds) {
            const Model3ds& m = as<Model3ds>(*model);
            textures.assign(m.textures.begin(), m.textures.begin() + 60);
        } else if (model->kind() == FileKind::obj) {
            for (const ObjPart& part : as<ObjModel>(*model).parts) textures.push_back(part.texture);
        } else {
            for (const DxfLayer& layer : as<DxfModel>(*model).layers)
                if (layer.faceCount > 0) textures.push_back(layer.texture);
        }
        ASSERT_FALSE(textures.empty()) << path;
        for (GLuint texture : textures) EXPECT_EQ(texture, textures[0]) << path;
        EXPECT_TRUE(glIsTexture(textures[0])) << path;
        EXPECT_EQ(texturesFrom(before), 1) << path << ": one texture made";

        model.reset();
        EXPECT_FALSE(glIsTexture(textures[0])) << path << ": deleted with the model";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << path;
    }
}

TEST_F(UserModelTexturesTest, TexturesOfMaterialsPastTheHundredthAreTold) {
    writeFileBytes("logo.bmp", bmpOf({{red}}));
    std::vector<Material3dsSpec> materials;
    for (int i = 0; i < 101; ++i) materials.push_back({"m" + std::to_string(i), {1, 2, 3}, ""});
    materials[99].textureFile = "logo.bmp";
    materials[100].textureFile = "late.bmp";
    writeFileBytes("late.3ds", encodeModel3ds({square3ds(1, 1, "m100")}, materials));
    testing::internal::CaptureStderr();

    std::unique_ptr<ModelFile> model = loadModelFileAt("late.3ds");

    std::string told = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(model);
    EXPECT_NE(as<Model3ds>(*model).textures[99], 0u);
    EXPECT_NE(told.find("texture \"late.bmp\" not loaded: a 3DS model takes the textures of its "
                        "first 100 materials only; its faces show their own colours"),
              std::string::npos)
        << told;
}

// The textures count against the model's memory budget like its arrays: a model whose
// textures do not fit is refused as a whole, and nothing is decoded past the one that did not.
TEST_F(UserModelTexturesTest, TexturesCountAgainstTheModelsMemoryBudget) {
    writeFileBytes("a.bmp", bmpOf({{red, red, red, red}, {red, red, red, red}}));
    writeFileBytes("b.bmp", bmpOf({{blue, blue, blue, blue}, {blue, blue, blue, blue}}));
    writeFileText("two.mtl",
                  "newmtl a\nmap_Kd a.bmp\nnewmtl b\nmap_Kd b.bmp\nnewmtl c\nmap_Kd a.bmp\n");
    writeFileText("two.obj",
                  "mtllib two.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nusemtl a\nf 1/1 2/1 3/1\n"
                  "usemtl c\nf 1/1 3/1 2/1\nusemtl b\nf 2/1 1/1 3/1\n");
    // What the whole model takes, its arrays and its two textures: a 4 x 2 texture keeps
    // 4 x 2 + 2 x 1 + 1 x 1 texels of 4 bytes, 44 bytes; b's is the last to be counted.
    beginModelMemoryCount(std::uint64_t{1} << 30);
    ASSERT_TRUE(loadModelFileAt("two.obj"));
    const std::uint64_t whole = modelMemoryCounted();
    endModelMemoryCount();
    ASSERT_GT(whole, 44u + 44u);
    const struct {
        std::uint64_t budget;
        bool exceeded;
        bool bMade;
    } cases[] = {{whole, false, true}, {whole - 1, true, false}};
    for (const auto& c : cases) {
        beginModelMemoryCount(c.budget);
        std::unique_ptr<ModelFile> model = loadModelFileAt("two.obj");
        bool exceeded = modelMemoryExceeded();
        endModelMemoryCount();
        ASSERT_TRUE(model);
        const std::vector<ObjPart>& parts = as<ObjModel>(*model).parts;
        ASSERT_EQ(parts.size(), 3u);
        EXPECT_EQ(exceeded, c.exceeded) << c.budget;
        EXPECT_NE(parts[0].texture, 0u) << c.budget;
        EXPECT_EQ(parts[1].texture, parts[0].texture) << c.budget << ": counted once";
        EXPECT_EQ(parts[2].texture != 0, c.bMade) << c.budget;
    }
}

}  // namespace
