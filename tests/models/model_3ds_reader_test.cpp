// The 3DS chunk reader: its messages, what it reads into objects and materials, which chunks
// it skips, and how it copes with lengths, counts and names that do not fit, with files that
// end early and with damaged bytes.
#include <gtest/gtest.h>

#include "core/load_progress.h"
#include "tests/models/model_3ds_fixture.h"

namespace {

// A short text of everything the reader filled, for comparing whole models at once: each
// object as "name v<vertices> f<faces> t<texCoords> m<materialIndex> x<textured>", each
// material as "name r,g,b file". Names longer than 16 characters show as their length.
std::string shown(const char* name) {
    // The short form keeps expected texts readable and still checks the cut: a name of 254
    // characters shows as "<254>".
    std::string text(name);
    return text.size() > 16 ? "<" + std::to_string(text.size()) + ">" : text;
}

// Only counts, names, indices and colours are shown; tests that care about coordinates or face
// corners compare those separately. A material without a texture file leaves a space before its
// bracket, as in "[Red 255,0,0 ]".
std::string summary(const Model3ds& model) {
    std::string text = "objects";
    for (const MeshObject& o : model.objects)
        text += " [" + shown(o.name) + " v" + std::to_string(o.vertexCount) + " f" +
                std::to_string(o.faceCount) + " t" + std::to_string(o.texCoordCount) + " m" +
                std::to_string(o.materialIndex) + " x" + std::to_string(o.textured) + "]";
    text += " materials";
    for (const MaterialInfo& m : model.materials)
        text += " [" + shown(m.name) + " " + std::to_string(m.colour[0]) + "," +
                std::to_string(m.colour[1]) + "," + std::to_string(m.colour[2]) + " " +
                shown(m.textureFile) + "]";
    return text;
}

// The count written and the number of vertices stored are given apart, so that a test can make
// them disagree. Past four the square's corners repeat.
Chunk3ds vertexList(std::uint16_t count, int stored) {
    static const float corners[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    Chunk3ds chunk(0x4110);
    chunk.u16(count);
    for (int i = 0; i < stored; ++i)
        chunk.f32(corners[i % 4][0]).f32(corners[i % 4][1]).f32(corners[i % 4][2]);
    return chunk;
}

// Face i has the corners 0, 1 + i and 2 + i and a flags word of 0. Two faces give (0, 1, 2) and
// (0, 2, 3), which cover the four corners of vertexList; further faces point past them.
Chunk3ds faceList(std::uint16_t count, int stored) {
    Chunk3ds chunk(0x4120);
    chunk.u16(count);
    for (int i = 0; i < stored; ++i)
        chunk.u16(0)
            .u16(static_cast<std::uint16_t>(1 + i))
            .u16(static_cast<std::uint16_t>(2 + i))
            .u16(0);
    return chunk;
}

// Here too the count and the number of stored pairs are independent, so a count of 100 can stand
// over four pairs.
Chunk3ds mappingList(std::uint16_t count, int stored) {
    Chunk3ds chunk(0x4140);
    chunk.u16(count);
    for (int i = 0; i < stored; ++i) chunk.f32(0.5f).f32(0.25f);
    return chunk;
}

// The name comes before the mesh chunk, as the payload of a named object begins with its text and
// its sub-chunks follow.
Chunk3ds object(const std::string& name, const std::vector<Chunk3ds>& meshChunks) {
    Chunk3ds mesh(0x4100);
    for (const Chunk3ds& chunk : meshChunks) mesh.add(chunk);
    return Chunk3ds(0x4000).text(name).add(mesh);
}

// The empty material name means no face group, so these objects keep material index 0 and textured
// 0.
Chunk3ds squareObject(const std::string& name) {
    return meshObjectChunk3ds(squareMesh(name, ""));
}

// The chunk is taken by value, so the caller's stays as it was. The length set here replaces the
// true one in the encoded header, while the payload is still written whole.
Chunk3ds withLength(Chunk3ds chunk, std::uint32_t length) {
    chunk.length = length;
    return chunk;
}

// Version 3 is the highest that gives no warning, so a message box in a test using this file comes
// from something else.
Bytes editorFile(const std::vector<Chunk3ds>& contents) {
    return primaryFile({versionChunk3ds(3), editorChunk3ds(contents)});
}

}  // namespace

// ---- Messages ---------------------------------------------------------------------------

TEST_F(Model3dsTest, MissingFileShowsItsMessageAndLeavesAnEmptyModelWithLightingOn) {
    // A missing file is reported in a box but does not set loadFailed, and the constructor still
    // goes on to enable the lighting.
    Model3ds model("no/such/teapot.3ds");

    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "Unable to find the file: no/such/teapot.3ds!");
    EXPECT_EQ(platform.boxes[0].caption, "Error");
    EXPECT_EQ(platform.boxes[0].icon, MessageIcon::none);
    EXPECT_EQ(platform.boxes[0].buttons, MessageButtons::ok);
    EXPECT_EQ(platform.boxes[0].owner, MessageOwner::none);
    EXPECT_EQ(model.objectCount, 0);
    EXPECT_EQ(model.materialCount, 0);
    EXPECT_EQ(loadFailed, 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
}

TEST_F(Model3dsTest, MessageWithALongPathIsCutToItsBuffer) {
    // The opening words take 25 characters, so 230 of the path's 412 fit into the 255 that remain;
    // the file extension and the closing exclamation mark are lost.
    std::string path = "missing/" + std::string(400, 'p') + ".3ds";
    Model3ds model(path.c_str());

    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, ("Unable to find the file: " + path).substr(0, 255));
}

TEST_F(Model3dsTest, FileNotStartingWithThePrimaryChunkShowsThePrimaryMessage) {
    Bytes valid = encodeModel3ds({squareMesh("box", "Red")}, {redMaterial});
    Bytes otherId = valid;
    // Chunk ids are stored low byte first, so changing byte 1 turns 0x4D4D into 0x4C4D and leaves
    // the rest of the file valid.
    otherId[1] = 0x4C;
    // An empty file, one that ends inside the id and one with another id must all give the same
    // message.
    for (const Bytes& file : {Bytes{}, Bytes{0x4D}, otherId}) {
        platform.boxes.clear();
        writeFileBytes("bad.3ds", file);
        Model3ds model("bad.3ds");

        ASSERT_EQ(platform.boxes.size(), 1u) << file.size();
        EXPECT_EQ(platform.boxes[0].text, "Unable to load PRIMARY chunk from file: bad.3ds!");
        EXPECT_EQ(platform.boxes[0].caption, "Error");
        EXPECT_EQ(platform.boxes[0].icon, MessageIcon::none);
        EXPECT_EQ(platform.boxes[0].owner, MessageOwner::none);
        EXPECT_EQ(model.objectCount, 0);
        EXPECT_EQ(model.materialCount, 0);
        EXPECT_EQ(loadFailed, 0);
    }
}

TEST_F(Model3dsTest, StandardErrorNamesTheFullPathAndTheCause) {
    Bytes valid = encodeModel3ds({squareMesh("box", "Red")}, {redMaterial});
    Bytes otherId = valid;
    otherId[1] = 0x4C;
    // Forty bytes still hold the whole primary header, so this file is accepted and only its end
    // is reported.
    Bytes truncated(valid.begin(), valid.begin() + 40);
    // A directory exists, so it must not be reported as missing; it fails when it is read, which
    // gives the primary message with another cause.
    std::filesystem::create_directory("folder.3ds");
    const std::string here = directory.path.string() + "/";
    struct Case {
        const char* name;
        Bytes bytes;  // written to the file unless it is "missing.3ds" or "folder.3ds"
        std::string line;
    };
    const Case cases[] = {
        {"missing.3ds",
         {},
         "lumevra: Error: Unable to find the file: missing.3ds! (" + here +
             "missing.3ds: No such file or directory)\n"},
        {"other.3ds", otherId,
         "lumevra: Error: Unable to load PRIMARY chunk from file: other.3ds! (" + here +
             "other.3ds: not a 3DS file: the first chunk is 0x4C4D, not 0x4D4D)\n"},
        {"short.3ds",
         {0x4D},
         "lumevra: Error: Unable to load PRIMARY chunk from file: short.3ds! (" + here +
             "short.3ds: not a 3DS file: only 1 of the 6 bytes of a chunk header)\n"},
        {"folder.3ds",
         {},
         "lumevra: Error: Unable to load PRIMARY chunk from file: folder.3ds! (" + here +
             "folder.3ds: cannot be read: is a directory)\n"},
        {"cut.3ds", truncated,
         "lumevra: " + here +
             "cut.3ds: truncated at byte 40; the model keeps what was read in full\n"},
        {"whole.3ds", valid, ""},
    };
    for (const Case& c : cases) {
        // A case without bytes writes nothing: the missing file stays missing, and the directory
        // made above is not replaced.
        if (!c.bytes.empty()) writeFileBytes(c.name, c.bytes);
        platform.boxes.clear();
        ::testing::internal::CaptureStderr();
        Model3ds model(c.name);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line) << c.name;
        // A box is expected exactly when the line says "Error". The truncated file prints its line
        // without a box, and the whole file gives neither.
        EXPECT_EQ(platform.boxes.size(), c.line.find("Error") != std::string::npos ? 1u : 0u)
            << c.name;
    }
}

// The warning does not stop the reading, so the same square must come out whether or not a box was
// shown.
TEST_F(Model3dsTest, OnlyVersionsAboveThreeWarnAndTheReadingGoesOn) {
    struct Case {
        std::uint32_t version;
        bool warns;
    };
    // The low 16 bits of the number are the version compared.
    for (Case c : {Case{3, false}, Case{2, false}, Case{4, true}, Case{0xFFFF, true},
                   Case{0x00010003, false}}) {
        platform.boxes.clear();
        // The file is put together here because editorFile always writes version 3. The last case,
        // 0x00010003, has 3 in its low 16 bits and must not warn.
        std::unique_ptr<Model3ds> model =
            build(primaryFile({versionChunk3ds(c.version), editorChunk3ds({squareObject("box")})}));

        if (c.warns) {
            ASSERT_EQ(platform.boxes.size(), 1u) << c.version;
            EXPECT_EQ(platform.boxes[0].text,
                      "This 3DS file is over version 3 so it may load incorrectly");
            EXPECT_EQ(platform.boxes[0].caption, "Warning");
            EXPECT_EQ(platform.boxes[0].icon, MessageIcon::none);
            EXPECT_EQ(platform.boxes[0].buttons, MessageButtons::ok);
        } else {
            EXPECT_TRUE(platform.boxes.empty()) << c.version;
        }
        EXPECT_EQ(summary(*model), "objects [box v4 f2 t4 m0 x0] materials") << c.version;
    }
}

TEST_F(Model3dsTest, ValidFileIsReadFromDiskWithoutAnyMessage) {
    // The second square names no material and so gets index 0, the same as the first, which names
    // Red.
    writeFileBytes("model.3ds", encodeModel3ds({squareMesh("box", "Red"), squareMesh("lid", "")},
                                               {redMaterial}));
    Model3ds model("model.3ds");

    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(summary(model),
              "objects [box v4 f2 t4 m0 x0] [lid v4 f2 t4 m0 x0] materials [Red 255,0,0 ]");
    // The summary shows only counts, so a few values are compared here: the third corner is (1,
    // 1), the fourth has v = 1, and the second triangle is (0, 2, 3).
    EXPECT_FLOAT_EQ(model.objects[0].vertices[2].x, 1.0f);
    EXPECT_FLOAT_EQ(model.objects[0].vertices[2].y, 1.0f);
    EXPECT_FLOAT_EQ(model.objects[0].texCoords[3].v, 1.0f);
    EXPECT_EQ(model.objects[0].faces[1].indices, (std::array<std::int32_t, 3>{0, 2, 3}));
}

// ---- Material assignment ------------------------------------------------------------------

TEST_F(Model3dsTest, FaceMaterialGroupAssignsTheObjectsMaterial) {
    struct Case {
        const char* name;
        std::vector<Material3dsSpec> materials;
        const char* group;
        const char* expected;
    };
    const Material3dsSpec redWithMap = {"Red", {255, 0, 0}, "wood.jpg"};
    // An unknown name gives -1 only when the file has materials to compare with. With none at all,
    // as with no group, the index stays 0. A map makes textured 1 only if the group's name matched
    // that material.
    const Case cases[] = {
        {"red, no map",
         {redMaterial},
         "Red",
         "objects [box v4 f2 t4 m0 x0] materials [Red 255,0,0 ]"},
        {"red with a map",
         {redWithMap},
         "Red",
         "objects [box v4 f2 t4 m0 x1] materials [Red 255,0,0 wood.jpg]"},
        {"second material",
         {redMaterial, wood},
         "Wood",
         "objects [box v4 f2 t4 m1 x1] materials [Red 255,0,0 ] [Wood 0,0,255 wood.jpg]"},
        {"unknown material",
         {redMaterial},
         "Blue",
         "objects [box v4 f2 t4 m-1 x0] materials [Red 255,0,0 ]"},
        {"no group", {redMaterial}, "", "objects [box v4 f2 t4 m0 x0] materials [Red 255,0,0 ]"},
        {"no materials", {}, "Red", "objects [box v4 f2 t4 m0 x0] materials"},
    };
    for (const Case& c : cases) {
        // The reader runs alone, so wood.jpg need not exist: its name is stored but no texture is
        // loaded.
        std::unique_ptr<Model3ds> model =
            readOnly(encodeModel3ds({squareMesh("box", c.group)}, c.materials));
        EXPECT_EQ(summary(*model), c.expected) << c.name;
    }
}

TEST_F(Model3dsTest, LastGroupGivesTheMaterialAndTexturedStaysSet) {
    Chunk3ds faces = faceList(2, 2);
    // Wood is material 1 and has a map, so this group sets textured. Red, material 0, comes next
    // and replaces the index but does not clear textured, which gives m0 with x1.
    faces.add(Chunk3ds(0x4130).text("Wood").u16(1).u16(0));
    faces.add(Chunk3ds(0x4130).text("Red").u16(1).u16(1));
    std::unique_ptr<Model3ds> model =
        readOnly(editorFile({materialChunk3ds(redMaterial), materialChunk3ds(wood),
                             object("box", {vertexList(4, 4), faces})}));

    EXPECT_EQ(summary(*model),
              "objects [box v4 f2 t0 m0 x1] materials [Red 255,0,0 ] [Wood 0,0,255 wood.jpg]");
}

// The early object gets -1 because Wood is stored after it, while the late one finds it at index
// 2. The twin gets the first Red, index 0, and so stays untextured although the second Red has a
// map.
TEST_F(Model3dsTest, MaterialNamesAreMatchedAgainstTheMaterialsReadSoFar) {
    const Material3dsSpec otherRed = {"Red", {9, 9, 9}, "wood.jpg"};
    // The first material of a name wins; a material stored after the object is not known to
    // it yet, but it is to the objects after it.
    std::unique_ptr<Model3ds> model = readOnly(editorFile({
        materialChunk3ds(redMaterial),
        materialChunk3ds(otherRed),
        meshObjectChunk3ds(squareMesh("early", "Wood")),
        materialChunk3ds(wood),
        meshObjectChunk3ds(squareMesh("late", "Wood")),
        meshObjectChunk3ds(squareMesh("twin", "Red")),
    }));

    EXPECT_EQ(summary(*model),
              "objects [early v4 f2 t4 m-1 x0] [late v4 f2 t4 m2 x1] [twin v4 f2 t4 m0 x0] "
              "materials [Red 255,0,0 ] [Red 9,9,9 wood.jpg] [Wood 0,0,255 wood.jpg]");
}

TEST_F(Model3dsTest, ManyObjectsEachGetTheMaterialTheyName) {
    // Since 7 and 3000 share no factor, 7 i mod 3000 gives each object a different material:
    // object 430 names M10, because 3010 mod 3000 is 10.
    const int count = 3000;
    std::vector<Material3dsSpec> materials;
    for (int i = 0; i < count; ++i)
        materials.push_back({"M" + std::to_string(i),
                             {static_cast<std::uint8_t>(i % 256), 0, 0},
                             i % 3 == 0 ? "t.jpg" : ""});
    // Object i names material (7 i) mod count, so the objects visit the materials in an
    // order unlike the file's; every tenth names one that does not exist.
    std::vector<Mesh3dsSpec> meshes;
    for (int i = 0; i < count; ++i) {
        std::string material = i % 10 == 9 ? "none" : "M" + std::to_string(7 * i % count);
        meshes.push_back(squareMesh("o" + std::to_string(i), material));
    }
    static int progressReports = 0;
    // The counter is static so that the lambda can use it without a capture. It is therefore set
    // to zero here for each run, as its initialiser takes effect only once in a process.
    progressReports = 0;
    setLoadProgressHandler([] { ++progressReports; });
    std::unique_ptr<Model3ds> model = readOnly(encodeModel3ds(meshes, materials));
    // The handler is removed before the checks, so that neither a failed assertion nor a later
    // test leaves it installed.
    setLoadProgressHandler(nullptr);

    // Some 30,000 chunks: a report every few thousand keeps the shell answering.
    EXPECT_GE(progressReports, 3);
    ASSERT_EQ(model->objectCount, count);
    ASSERT_EQ(model->materialCount, count);
    for (int i = 0; i < count; ++i) {
        const MeshObject& object = model->objects[i];
        int expected = i % 10 == 9 ? -1 : 7 * i % count;
        ASSERT_EQ(object.materialIndex, expected) << object.name;
        // Only every third material has a texture file, so an object is textured when its material
        // index divides by 3. Object 3 names M21 and is textured; object 1 names M7 and is not.
        ASSERT_EQ(object.textured, expected >= 0 && expected % 3 == 0) << object.name;
    }
}

// ---- Skipped chunks -----------------------------------------------------------------------

TEST_F(Model3dsTest, SmoothingGroupsKeyframerAndOtherMaterialChunksAreSkipped) {
    Chunk3ds faces = faceList(2, 2);
    faces.add(Chunk3ds(0x4130).text("Red").u16(2).u16(0).u16(1));
    // This chunk sits inside the face list after the material group, so passing over it must not
    // disturb the faces or the material already assigned.
    faces.add(Chunk3ds(0x4150).u32(1).u32(1));  // smoothing groups, one per face
    Chunk3ds material = materialChunk3ds(redMaterial);
    // The ambient colour uses the same kind of sub-chunk as the diffuse one. The expected 255,0,0
    // shows that its 9,9,9 does not replace the material's colour.
    material.add(Chunk3ds(0xA010).add(Chunk3ds(0x0011).u8(9).u8(9).u8(9)));  // ambient colour
    material.add(Chunk3ds(0xA040).add(Chunk3ds(0x0030).u16(50)));            // shininess
    // The keyframer follows the editor chunk and names the box once more; it must not add a second
    // object.
    Chunk3ds keyframer(0xB000);
    keyframer.add(Chunk3ds(0xB00A).u16(5).text("MAXSCENE").u16(100));
    keyframer.add(Chunk3ds(0xB002).add(Chunk3ds(0xB010).text("box").u16(0).u16(0).u16(0xFFFF)));
    Bytes file = primaryFile({versionChunk3ds(3),
                              editorChunk3ds({material, object("box", {vertexList(4, 4), faces})}),
                              keyframer});

    std::unique_ptr<Model3ds> model = build(file);

    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(summary(*model), "objects [box v4 f2 t0 m0 x0] materials [Red 255,0,0 ]");
}

TEST_F(Model3dsTest, NamedObjectsHoldingALightOrACameraCountWithoutVertices) {
    // Every named object counts, so the lamp and the camera take places in the list with no
    // vertices or faces. They keep material index 0 like any object without a group.
    Chunk3ds light = Chunk3ds(0x4000).text("Lamp").add(
        Chunk3ds(0x4600).f32(0).f32(5).f32(0).add(Chunk3ds(0x0010).f32(1).f32(1).f32(1)));
    Chunk3ds camera = Chunk3ds(0x4000).text("Eye").add(
        Chunk3ds(0x4700).f32(0).f32(0).f32(9).f32(0).f32(0).f32(0).f32(0).f32(45));
    std::unique_ptr<Model3ds> model = build(editorFile({light, squareObject("box"), camera}));

    EXPECT_EQ(summary(*model),
              "objects [Lamp v0 f0 t0 m0 x0] [box v4 f2 t4 m0 x0] [Eye v0 f0 t0 m0 x0] materials");
}

// ---- Byte counts that do not fit ----------------------------------------------------------

TEST_F(Model3dsTest, LengthsCountsAndPayloadsThatDoNotFitStayInsideTheirChunk) {
    // Each step moves the tree built so far into a new outer mesh chunk instead of copying it. A
    // depth of 5000 puts the vertex list under 5001 mesh chunks, beyond what the reader follows,
    // hence v0 for that object.
    auto nested = [](int depth) {
        Chunk3ds chunk = Chunk3ds(0x4100).add(vertexList(4, 4));
        for (int i = 0; i < depth; ++i) {
            Chunk3ds outer(0x4100);
            outer.children.push_back(std::move(chunk));
            chunk = std::move(outer);
        }
        return Chunk3ds(0x4000).text("deep").add(chunk);
    };
    // The colour has six bytes where three are used. The name comes after it on purpose: it is
    // read correctly only if the surplus bytes are skipped.
    Chunk3ds redWithLongColour = Chunk3ds(0xAFFF).add(
        Chunk3ds(0xA020).add(Chunk3ds(0x0011).u8(255).u8(0).u8(0).u8(7).u8(7).u8(7)));
    redWithLongColour.add(Chunk3ds(0xA000).text("Red"));
    // Two bytes cannot hold even the 6-byte header of a colour sub-chunk, so the colour stays
    // 0,0,0, and the name that follows must still be found.
    Chunk3ds shortDiffuse = Chunk3ds(0xAFFF).add(Chunk3ds(0xA020).u16(0x1111));
    shortDiffuse.add(Chunk3ds(0xA000).text("Black"));
    Bytes primaryTooLong = editorFile({squareObject("box")});
    // Bytes 2 to 5 are the length of the primary chunk, after its 2-byte id. All ones claim about
    // 4 GB for a file of a few hundred bytes.
    primaryTooLong[2] = primaryTooLong[3] = primaryTooLong[4] = primaryTooLong[5] = 0xFF;

    struct Case {
        const char* name;
        Bytes file;
        const char* expected;
    };
    // A length reaching past its parent ends where the parent ends, which is why the first case
    // loses its face list but not its four vertices. A count is held to the entries stored: 100
    // vertices over four give v4. With a count of 3 over four stored vertices, face (0, 2, 3)
    // points at a missing corner and is dropped, while (0, 1, 2) stays, giving v3 f1.
    const Case cases[] = {
        {"vertex list longer than its mesh: the rest of the mesh is its payload",
         editorFile({object("box", {withLength(vertexList(4, 4), 0xFFFFFFF0), faceList(2, 2)}),
                     squareObject("two")}),
         "objects [box v4 f0 t0 m0 x0] [two v4 f2 t4 m0 x0] materials"},
        {"last object longer than the editor chunk",
         editorFile({withLength(squareObject("box"), 0x7FFFFFFF)}),
         "objects [box v4 f2 t4 m0 x0] materials"},
        {"primary chunk longer than the file", primaryTooLong,
         "objects [box v4 f2 t4 m0 x0] materials"},
        {"zero length counts as the header alone",
         editorFile({materialChunk3ds(redMaterial), withLength(Chunk3ds(0x1234), 0),
                     materialChunk3ds({"Blue", {0, 0, 255}, ""})}),
         "objects materials [Red 255,0,0 ] [Blue 0,0,255 ]"},
        {"length below the header size",
         editorFile({withLength(Chunk3ds(0x1234), 3), squareObject("box")}),
         "objects [box v4 f2 t4 m0 x0] materials"},
        {"vertex count above the list's bytes", editorFile({object("box", {vertexList(100, 4)})}),
         "objects [box v4 f0 t0 m0 x0] materials"},
        {"face count above the list's bytes",
         editorFile({object("box", {vertexList(4, 4), faceList(40, 2)})}),
         "objects [box v4 f2 t0 m0 x0] materials"},
        {"mapping count above the list's bytes",
         editorFile({object("box", {vertexList(4, 4), mappingList(100, 4)})}),
         "objects [box v4 f0 t4 m0 x0] materials"},
        {"vertex list with more bytes than its count: faces past the count are dropped",
         editorFile({object("box", {vertexList(3, 4), faceList(2, 2), mappingList(4, 4)})}),
         "objects [box v3 f1 t4 m0 x0] materials"},
        {"colour sub-chunk longer than three bytes", editorFile({redWithLongColour}),
         "objects materials [Red 255,0,0 ]"},
        {"diffuse chunk too short for a colour", editorFile({shortDiffuse}),
         "objects materials [Black 0,0,0 ]"},
        {"skipped payload over 200,000 bytes",
         editorFile({Chunk3ds(0x1234).raw(Bytes(300000, 0x4D)), materialChunk3ds(redMaterial)}),
         "objects materials [Red 255,0,0 ]"},
        {"mesh data without room for its mesh version",
         primaryFile({Chunk3ds(0x3D3D), materialChunk3ds(redMaterial)}),
         "objects materials [Red 255,0,0 ]"},
        {"nesting beyond the limit is skipped, the siblings after it are read",
         editorFile({nested(5000), squareObject("box")}),
         "objects [deep v0 f0 t0 m0 x0] [box v4 f2 t4 m0 x0] materials"},
    };
    for (const Case& c : cases) {
        platform.boxes.clear();
        std::unique_ptr<Model3ds> model = build(c.file);
        EXPECT_EQ(summary(*model), c.expected) << c.name;
        EXPECT_TRUE(platform.boxes.empty()) << c.name;
        // The summary compares the counts; this also checks that the lists agree with them and
        // that the indices stay in range.
        expectConsistent(*model);
    }
}

TEST_F(Model3dsTest, NamesOverTwoHundredFiftyFourCharactersAreCut) {
    std::string longName(300, 'n');
    // Neither this name nor the material's below has a terminating zero, so the end of the chunk
    // has to end the name.
    Chunk3ds unterminated = Chunk3ds(0x4000).raw(Bytes(300, 'u'));  // fills its whole chunk
    Chunk3ds material =
        Chunk3ds(0xAFFF).add(Chunk3ds(0xA000).raw(Bytes(longName.begin(), longName.end())));
    // The 280 letters before the extension already exceed the limit, so the stored file name is
    // 254 letters without ".jpg".
    material.add(Chunk3ds(0xA200).add(Chunk3ds(0xA300).text(std::string(280, 'f') + ".jpg")));
    // The group's name has the same 300 characters as the material's. Both are cut to the same
    // 254, so they still match, which gives index 0 and, with a map, textured 1.
    Chunk3ds faces = faceList(2, 2).add(Chunk3ds(0x4130).text(longName).u16(0));
    std::unique_ptr<Model3ds> model =
        readOnly(editorFile({material, unterminated, object(longName, {vertexList(4, 4), faces})}));

    ASSERT_EQ(
        summary(*model),
        "objects [<254> v0 f0 t0 m0 x0] [<254> v4 f2 t0 m0 x1] materials [<254> 0,0,0 <254>]");
    EXPECT_EQ(std::string(model->objects[0].name), std::string(254, 'u'));
    EXPECT_EQ(std::string(model->objects[1].name), longName.substr(0, 254));
    EXPECT_EQ(std::string(model->materials[0].textureFile), std::string(254, 'f'));
}

// ---- Files that end early or are damaged -------------------------------------------------

TEST_F(Model3dsTest, FileEndingInsideAChunkKeepsWhatWasReadInFull) {
    Bytes file = editorFile({squareObject("box"), squareObject("two")});
    // The second object ends with its vertex list (56 bytes), face list (24) and mapping
    // list (40): cutting 84 bytes leaves 28 bytes of its vertices, two of them whole.
    file.resize(file.size() - 84);
    std::unique_ptr<Model3ds> model = build(file);

    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(summary(*model), "objects [box v4 f2 t4 m0 x0] [two v2 f0 t0 m0 x0] materials");
}

// One file with each kind of chunk the reader handles or skips, so that cutting or changing it at
// every byte reaches all those paths while it stays small enough to try them one by one.
Bytes richFile() {
    Chunk3ds faces = faceList(2, 2);
    faces.add(Chunk3ds(0x4130).text("Red").u16(2).u16(0).u16(1));
    faces.add(Chunk3ds(0x4150).u32(1).u32(1));
    Chunk3ds material = materialChunk3ds(redMaterial);
    material.add(Chunk3ds(0xA200).add(Chunk3ds(0xA300).text("skin.tga")));
    return primaryFile({versionChunk3ds(3),
                        editorChunk3ds({material, materialChunk3ds({"Blue", {0, 0, 255}, ""}),
                                        object("box", {vertexList(4, 4), mappingList(4, 4), faces}),
                                        squareObject("two")}),
                        Chunk3ds(0xB000).add(Chunk3ds(0xB00A).u16(5).text("x"))});
}

TEST_F(Model3dsTest, EveryTruncationEndsWithAModelOrThePrimaryMessage) {
    Bytes full = richFile();
    // The loop includes the full size, so the uncut file is read as well.
    for (std::size_t size = 0; size <= full.size(); ++size) {
        platform.boxes.clear();
        std::unique_ptr<Model3ds> model = readOnly(Bytes(full.begin(), full.begin() + size));
        // The 2-byte id alone decides whether the primary message appears: sizes 0 and 1 show it,
        // while from size 2 on the file counts as a 3DS file, if a truncated one.
        ASSERT_EQ(platform.boxes.size(), size < 2 ? 1u : 0u) << size;
        ASSERT_LE(model->objectCount, 2) << size;
        ASSERT_LE(model->materialCount, 2) << size;
    }
}

TEST_F(Model3dsTest, FlippedBytesEndWithAConsistentModelThatDraws) {
    Bytes full = richFile();
    for (std::size_t at = 0; at < full.size(); ++at) {
        // The masks flip the lowest bit, the highest bit and all bits of a byte, so a length or
        // count changes by a little in one case and by a lot in another.
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            Bytes damaged = full;
            damaged[at] ^= mask;
            // Construction also looks for the material's texture, which is not in the empty data
            // directory, so the flag is cleared to start each model from the same state.
            loadFailed = 0;
            std::unique_ptr<Model3ds> model = build(damaged);
            // The indices and counts are checked before the draw, which relies on them to stay
            // inside the vertex, normal and texture coordinate lists.
            expectConsistent(*model);
            model->draw(1);
            // Reading the error also clears it, so an error found here belongs to this damaged
            // file and not to an earlier round.
            ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << at;
        }
    }
}
