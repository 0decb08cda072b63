// The user's own files: their kinds, the tenth model and the slide loaded from any path, and
// every file that cannot be used leaving the scene as it was after its message.
#include "scene/user_file_loading.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data_folder.h"
#include "core/load_failed.h"
#include "core/virtual_keys.h"
#include "gfx/texture_loader.h"
#include "scene/lasting_state.h"
#include "tests/scene/scene_fixture.h"
#include "tools/writers/dxf_writer.h"
#include "tools/writers/file_bytes.h"
#include "tools/writers/jpeg_writer.h"

namespace {

// A square of side 4 around the origin facing the viewer, on no layer (so no texture).
std::string squareDxf() {
    return encodeDxf(
        {{"", {Vector3{-2, -2, 0}, Vector3{2, -2, 0}, Vector3{2, 2, 0}, Vector3{-2, 2, 0}}}});
}

// The shipped data stays where it is (named by its absolute path, as --data would), while the
// working directory is a fresh one for the user's files.
class UserFileLoadingTest : public SceneOnDemandTest {
  protected:
    void SetUp() override {
        SceneOnDemandTest::SetUp();
        setDataFolder((directory.previous / "data").string());
    }

    TemporaryDirectory directory{"lumevra-user-"};
};

TEST_F(UserFileLoadingTest, KindsComeFromTheContentsFirstAndThenTheExtension) {
    writeFileBytes("photo.dxf", encodeJpeg(2, 2, 3, std::vector<std::uint8_t>(12, 90), 90));
    writeFileBytes("picture.3ds", solidBmp(2, 1, 2, 3));
    writeFileBytes("teapot.bin", {0x4d, 0x4d, 0x06, 0x00, 0x00, 0x00});
    writeFileText("cube.DXF", squareDxf());
    writeFileText("drawing.txt", "0\nSECTION\n");
    writeFileText("mesh.txt", "# a cube\nv 0 0 0\n");
    writeFileText("notes.txt", "hello\n");
    std::filesystem::create_directory("folder.obj");
    std::filesystem::create_directory("photos");
    ASSERT_EQ(mkfifo("pipe.png", 0600), 0);
    struct Case {
        const char* path;
        FileKind kind;
        FileFailure failure;
    };
    const std::vector<Case> cases = {
        {"photo.dxf", FileKind::jpeg, FileFailure::none},
        {"picture.3ds", FileKind::bmp, FileFailure::none},
        {"teapot.bin", FileKind::model3ds, FileFailure::none},
        {"cube.DXF", FileKind::dxf, FileFailure::none},
        {"drawing.txt", FileKind::dxf, FileFailure::none},
        {"mesh.txt", FileKind::obj, FileFailure::none},
        {"notes.txt", FileKind::none, FileFailure::none},
        // A file that cannot be read has the kind its name says, for its message.
        {"gone.JPEG", FileKind::jpeg, FileFailure::notOpened},
        {"gone.Bmp", FileKind::bmp, FileFailure::notOpened},
        {"gone.3DS", FileKind::model3ds, FileFailure::notOpened},
        {"gone.obj", FileKind::obj, FileFailure::notOpened},
        {"my.models/gone", FileKind::none, FileFailure::notOpened},
        {"folder.obj", FileKind::obj, FileFailure::directory},
        {"photos", FileKind::none, FileFailure::directory},
        {"pipe.png", FileKind::png, FileFailure::notRegular},
        {"/dev/zero", FileKind::none, FileFailure::notRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        UserFile file = openUserFile(c.path);
        EXPECT_EQ(file.path, c.path);
        EXPECT_EQ(file.kind, c.kind);
        EXPECT_EQ(file.contents.failure, c.failure);
    }
}

TEST_F(UserFileLoadingTest, AModelThatCannotBeLoadedShowsWhyAndLeavesLoadFailedAsItWas) {
    writeFileText("bad_head.dxf", "0\nENTITIES\n");
    writeFileBytes("fake.3ds", std::vector<std::uint8_t>(32, 7));
    writeFileText("notes.txt", "hello\n");
    struct Case {
        const char* path;
        std::string text;  // of the one box shown
    };
    const std::vector<Case> cases = {
        {"missing.dxf", "Unable to load the model: missing.dxf"},
        {"bad_head.dxf", "Chybny zaciatok suboru"},
        {"fake.3ds", "Unable to load PRIMARY chunk from file: fake.3ds!"},
        {"notes.txt", "Unable to load the model: notes.txt"},
        {"gone.obj", "Unable to load the model: gone.obj"},
        {"folder.obj", "Unable to load the model: folder.obj"},
        {"folder.dxf", "Unable to load the model: folder.dxf"},
        {"folder.3ds", "Unable to load the model: folder.3ds"},
        // Files that read but hold nothing to draw.
        {"nothing.obj", "Unable to load the model: nothing.obj"},
        {"nothing.dxf", "Unable to load the model: nothing.dxf"},
        {"nothing.3ds", "Unable to load the model: nothing.3ds"},
    };
    writeFileText("nothing.obj", "# exported with no geometry\nv 1 2 3\n");
    writeFileText("nothing.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    writeFileBytes("nothing.3ds", {0x4d, 0x4d, 0x06, 0x00, 0x00, 0x00});
    for (const char* folder : {"folder.obj", "folder.dxf", "folder.3ds"})
        std::filesystem::create_directory(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform.boxes.clear();
        EXPECT_EQ(loadUserModel(openUserFile(c.path)), nullptr);
        EXPECT_EQ(loadFailed, 0);
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].text, c.text);
    }
    loadFailed = 1;
    EXPECT_EQ(loadUserModel(openUserFile("missing.dxf")), nullptr);
    EXPECT_EQ(loadFailed, 1);
}

// A user who sees only standard error learns which file was meant and why, even when the
// path was given relative to the working directory.
TEST_F(UserFileLoadingTest, AModelThatCannotBeLoadedNamesItsFullPathOnStandardError) {
    std::filesystem::create_directory("folder.obj");
    std::filesystem::create_directory("folder");
    writeFileText("notes.txt", "hello\n");
    const std::string here = directory.path.string() + "/";
    struct Case {
        const char* path;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"gone.obj",
         "Unable to load the model: gone.obj (" + here + "gone.obj: No such file or directory)"},
        {"folder.obj",
         "Unable to load the model: folder.obj (" + here + "folder.obj: is a directory)"},
        {"folder", "Unable to load the model: folder (" + here + "folder: is a directory)"},
        {"notes.txt",
         "Unable to load the model: notes.txt (" + here + "notes.txt: not a 3DS, DXF or OBJ file)"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(loadUserModel(openUserFile(c.path)), nullptr);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "lumevra: Error: " + c.line + "\n");
    }
}

TEST_F(UserFileLoadingTest, ALoadedModelIsNamedByItsFileAndLeavesTheGlEnablesAlone) {
    std::filesystem::create_directory("my.models");
    writeFileText("my.models/cube.dxf", squareDxf());
    glDisable(GL_LIGHTING);

    std::unique_ptr<UserModel> model = loadUserModel(openUserFile("my.models/cube.dxf"));

    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->caption, "cube.dxf");
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(platform.boxes.empty());
}

// OBJ files go through the OBJ reader, and a model far too big for the slot is fitted into it:
// drawn alone under a view of -4 to 4 units (75 pixels a unit), the triangle of 200 units has
// its farthest corners on the slot's sphere of 3 units, and nothing beyond.
TEST_F(UserFileLoadingTest, AnObjModelLoadsAndIsFittedIntoTheSlot) {
    writeFileText("big.obj", "v -100 -100 0\nv 100 -100 0\nv 0 100 0\nf 1 2 3\n");

    std::unique_ptr<UserModel> model = loadUserModel(openUserFile("big.obj"));
    ASSERT_NE(model, nullptr);
    glViewport(0, 0, 600, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4, 4, -4, 4, -4, 4);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    model->draw(0);
    glFinish();

    float farthest = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x)
            if (platform.pixel(x, y) != Rgb{0, 0, 0})
                farthest = std::max(farthest, std::hypot(x + 0.5f - 300, y + 0.5f - 300) / 75);
    EXPECT_GT(farthest, 2.9f);
    EXPECT_LT(farthest, 3.05f);
    EXPECT_EQ(model->caption, "big.obj");
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(UserFileLoadingTest, TheModelFromTheCommandLineIsTheTenthEntryAndShownAtStart) {
    writeFileText("cube.dxf", squareDxf());
    lasting.userFiles.model = "cube.dxf";
    lasting.modelIndex = userModelIndex;
    lasting.rotationSpeed = {0.0f, 0.0f, 0.0f};
    lasting.rotationAngle = {0.0f, 0.0f, 0.0f};
    build();
    ASSERT_NE(scene->userModel, nullptr);
    frame();
    frame();
    Picture withModel = picture();

    lasting.modelIndex = noModel;
    frame();
    Picture withoutModel = picture();
    // The square covers the middle of the screen, around the pane and the sprite.
    EXPECT_GT(difference(withModel, withoutModel).count, 10000);
    EXPECT_TRUE(differs(withModel.at(460, 360), withoutModel.at(460, 360), 10));

    // Space after "none" reaches it, and Space after it the ring.
    inputState.keys[VK_SPACE] = 1;
    frame();
    EXPECT_EQ(lasting.modelIndex, userModelIndex);
    inputState.keys[VK_SPACE] = 1;
    frame();
    EXPECT_EQ(lasting.modelIndex, 0);
    inputState.keys[VK_BACK] = 1;
    frame();
    EXPECT_EQ(lasting.modelIndex, userModelIndex);
}

TEST_F(UserFileLoadingTest, WithoutAUserModelTheChoiceWrapsAtNoneAsBefore) {
    build();
    EXPECT_EQ(scene->userModel, nullptr);
    inputState.keys[VK_BACK] = 1;
    frame();
    EXPECT_EQ(lasting.modelIndex, noModel);
    inputState.keys[VK_SPACE] = 1;
    frame();
    EXPECT_EQ(lasting.modelIndex, 0);
}

// A file that is not there, and one that reads but holds nothing to draw, alike.
TEST_F(UserFileLoadingTest, AModelThatFailsAtStartShowsItsMessageAndTheDemoStartsAtTheRing) {
    writeFileText("empty.obj", "# nothing was exported\nv 0 0 0\n");
    for (const char* model : {"missing.dxf", "empty.obj"}) {
        SCOPED_TRACE(model);
        scene.reset();
        platform.boxes.clear();
        lasting.userFiles.model = model;
        lasting.modelIndex = userModelIndex;

        build();

        EXPECT_EQ(scene->userModel, nullptr);
        EXPECT_EQ(lasting.modelIndex, ringModel);
        EXPECT_EQ(lasting.userFiles.model, "");  // not tried again at the next rebuild
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].text, std::string("Unable to load the model: ") + model);
        // Space and Backspace go on from the ring as usual.
        inputState.keys[VK_SPACE] = 1;
        frame();
        EXPECT_EQ(lasting.modelIndex, sphereModel);
        inputState.keys[VK_SPACE] = 0;
        frame();
    }
}

GLint textureSide(GLuint texture) {
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    return width;
}

TEST_F(UserFileLoadingTest, TheSlideFromTheCommandLineIsProjectedInPlaceOfTheStainedGlass) {
    writeFileBytes("red.bmp", solidBmp(4, 255, 0, 0));
    lasting.userFiles.slide = "red.bmp";

    build();

    EXPECT_EQ(textureSide(scene->projector().glassTexture), 4);
    EXPECT_EQ(middleTexel(scene->projector().glassTexture), (Rgb{255, 0, 0}));
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(UserFileLoadingTest, ASlideThatFailsAtStartShowsItsMessageAndTheStainedGlassStandsIn) {
    writeFileText("notes.txt", "hello\n");
    lasting.userFiles.slide = "notes.txt";

    build();

    EXPECT_EQ(textureSide(scene->projector().glassTexture), 256);  // stained.bmp
    EXPECT_EQ(lasting.userFiles.slide, "");
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "notes.txt");
}

// A folder is no image whatever its name: the cause says so rather than blaming its kind.
TEST_F(UserFileLoadingTest, AFolderGivenAsTheSlideIsRefusedAsAFolder) {
    const std::string here = directory.path.string() + "/";
    for (const char* folder : {"slides", "slide.png"}) {
        std::filesystem::create_directory(folder);
        GLuint texture = 0;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(loadUserSlide(openUserFile(folder), texture));
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(texture, 0u);
        EXPECT_NE(said.find("(" + here + folder + ": is a directory)"), std::string::npos) << said;
    }
}

// A dropped folder is of no kind; its line says it is a folder, not what it is not.
TEST_F(UserFileLoadingTest, AFolderOfNoKindIsToldAsAFolder) {
    std::filesystem::create_directory("photos");
    ::testing::internal::CaptureStderr();
    showUnknownFileKind(openUserFile("photos"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "lumevra: Error: Unable to load the file: photos (" + directory.path.string() +
                  "/photos: is a directory)\n");
}

TEST_F(UserFileLoadingTest, OpeningAFileThatFailsKeepsWhatTheSceneHad) {
    writeFileText("cube.dxf", squareDxf());
    writeFileBytes("red.bmp", solidBmp(4, 255, 0, 0));
    writeFileBytes("cut.bmp", std::vector<std::uint8_t>{'B', 'M', 0, 0});
    build();
    ASSERT_TRUE(scene->openUserModel(openUserFile("cube.dxf")));
    ASSERT_TRUE(scene->openUserSlide(openUserFile("red.bmp")));
    const UserModel* model = scene->userModel.get();
    GLuint slide = scene->projector().glassTexture;
    lasting.modelIndex = 3;

    EXPECT_FALSE(scene->openUserModel(openUserFile("missing.dxf")));
    EXPECT_FALSE(scene->openUserSlide(openUserFile("cut.bmp")));

    EXPECT_EQ(scene->userModel.get(), model);
    EXPECT_EQ(scene->projector().glassTexture, slide);
    EXPECT_EQ(lasting.modelIndex, 3);
    EXPECT_EQ(lasting.userFiles.model, "cube.dxf");
    EXPECT_EQ(lasting.userFiles.slide, "red.bmp");
    EXPECT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(loadFailed, 0);
}

}  // namespace
