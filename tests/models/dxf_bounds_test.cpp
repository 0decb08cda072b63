// The work a user's DXF can ask for is bounded: every insert its blocks make counts against a
// bound, whether its block is there or not, and reports progress every few thousand; what it
// keeps is counted against the model's memory budget, and reading stops once that is spent.
#include "core/load_progress.h"
#include "core/model_memory.h"
#include "tests/models/dxf_user_fixture.h"

namespace {

int progressReports = 0;
void countProgressReport() {
    ++progressReports;
}

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

std::string insertOf(const std::string& block) {
    return dxfPairs({{0, "INSERT"}, {2, block}, {10, "1"}});
}

std::string block(const std::string& name, const std::string& entities) {
    return dxfPairs({{0, "BLOCK"}, {2, name}}) + entities + dxfPairs({{0, "ENDBLK"}});
}

std::string blocksAndEntities(const std::string& blocks, const std::string& entities) {
    return dxfPairs({{0, "SECTION"}, {2, "BLOCKS"}}) + blocks + dxfPairs({{0, "ENDSEC"}}) +
           entitiesOf(entities);
}

const std::array<Vector3, 4> unitFace = {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{1, 1, 0},
                                         Vector3{0, 1, 0}};

std::size_t keptFaces(const DxfModel& model) {
    std::size_t faces = 0;
    for (const DxfLayer& layer : model.layers) faces += layer.faces.size();
    return faces;
}

std::size_t keptLines(const DxfModel& model) {
    std::size_t lines = 0;
    for (const DxfLayer& layer : model.layers) lines += layer.lines.size();
    return lines;
}

}  // namespace

// Without the bound on inserts of missing blocks, either file asks for nine million look-ups of
// a block that is not there.
TEST_F(DxfUserTest, InsertBombsStopAtTheirBoundWithANoteAndReportProgressOnTheWay) {
    const std::string many = block("MANY", repeated(insertOf("MISSING"), 3000));
    const std::pair<const char*, std::string> bombs[] = {
        {"the entities insert a block thousands of times that inserts a missing block "
         "thousands of times",
         blocksAndEntities(many, repeated(insertOf("MANY"), 3000))},
        {"the same inside a block",
         blocksAndEntities(
             many + block("TOP", faceEntity(unitFace) + repeated(insertOf("MANY"), 3000)),
             insertOf("TOP"))},
    };
    for (const auto& [what, text] : bombs) {
        SCOPED_TRACE(what);
        progressReports = 0;
        setLoadProgressHandler(countProgressReport);
        ::testing::internal::CaptureStderr();
        auto model = read(text);
        std::string said = ::testing::internal::GetCapturedStderr();
        setLoadProgressHandler(nullptr);

        EXPECT_EQ(loadFailed, 0);
        EXPECT_TRUE(platform.boxes.empty());
        // One insert more than the bound of 2^20 is followed: the one that finds it reached.
        EXPECT_NE(said.find("only the first of their copies are drawn (1048577 inserts followed)"),
                  std::string::npos)
            << said;
        // A report every 4096 inserts, so a close request is answered all the way through.
        EXPECT_GE(progressReports, (1 << 20) / 4096);
        EXPECT_LE(keptFaces(*model), std::size_t{1} << 20);
    }
}

TEST_F(DxfUserTest, ReadingStopsWhenTheMemoryBudgetIsSpent) {
    constexpr int count = 4000;
    const std::string faces = repeated(faceEntity(unitFace), count);
    const std::string lines = repeated(
        dxfPairs({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}}), count);
    const std::pair<const char*, std::string> cases[] = {
        {"faces", entitiesOf(faces)},
        {"lines", entitiesOf(lines)},
        {"faces placed by inserts",
         blocksAndEntities(block("TILE", faceEntity(unitFace)), repeated(insertOf("TILE"), count))},
        {"a block's own faces", blocksAndEntities(block("BIG", faces), insertOf("BIG"))},
    };
    constexpr std::uint64_t budget = 64 << 10;  // bytes: less than any of the four takes
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        loadFailed = 0;
        beginModelMemoryCount(budget);
        auto model = read(text);
        bool exceeded = modelMemoryExceeded();
        endModelMemoryCount();

        EXPECT_TRUE(exceeded);
        EXPECT_EQ(loadFailed, 1);
        // The caller refuses the model with its own box; the reader shows none, and reads no
        // further than where the budget ran out.
        EXPECT_TRUE(platform.boxes.empty());
        EXPECT_LE(keptFaces(*model) * sizeof(DxfFace) + keptLines(*model) * sizeof(DxfLine),
                  budget);
    }
}

TEST_F(DxfUserTest, ADrawingTooLargeForTheBudgetKeepsNoDrawingArrays) {
    // The faces fit the budget, their drawing arrays do not.
    const std::string text = entitiesOf(repeated(faceEntity(unitFace), 100));
    beginModelMemoryCount(16 << 10);
    auto model = read(text);
    bool exceeded = modelMemoryExceeded();
    endModelMemoryCount();

    ASSERT_EQ(keptFaces(*model), 100u);
    EXPECT_TRUE(exceeded);
    for (const DxfLayer& layer : model->layers) {
        EXPECT_TRUE(layer.drawPositions.empty());
        EXPECT_TRUE(layer.drawIndices.empty());
    }
}

TEST_F(DxfUserTest, WithinTheBudgetAModelReadsWhole) {
    beginModelMemoryCount(maxModelMemoryBytes);
    auto model = read(entitiesOf(repeated(faceEntity(unitFace), 100)));
    bool exceeded = modelMemoryExceeded();
    endModelMemoryCount();

    EXPECT_FALSE(exceeded);
    EXPECT_EQ(loadFailed, 0);
    EXPECT_EQ(keptFaces(*model), 100u);
    EXPECT_EQ(model->layers[0].drawIndices.size(), 100u * 6);
}
