// The list of generated files: which generator makes each, at what size and in which format.
// Textures that the room and the solids repeat over many faces are small; the projected
// image, the glyph sheet and the textures with fine detail are 256 pixels square.
#include "tools/generators/asset_set.h"

#include "tools/generators/font_sheet.h"
#include "tools/generators/settings_text.h"
#include "tools/generators/slides.h"
#include "tools/generators/solids.h"
#include "tools/generators/stained_glass.h"
#include "tools/generators/teapot.h"
#include "tools/generators/textures.h"
#include "tools/writers/dxf_writer.h"
#include "tools/writers/model_3ds_writer.h"

namespace {

constexpr int jpegQuality = 92;
constexpr int glowQuality = 95;  // the glow's smooth ramp shows banding at lower qualities
// Work and file size grow with the square of this: 12 gives 144 squares a patch. 3DS numbers an
// object's vertices in 16 bits, which limits how far it can be raised.
constexpr int teapotSteps = 12;  // squares along each side of a patch

// One byte per char, with no terminating zero added.
std::vector<std::uint8_t> textBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The object refers to its material by name, so both spellings of "porcelain" must agree, and the
// texture name must match the porcelain.jpg entry in the list below.
std::vector<std::uint8_t> teapotFile(const std::vector<BezierPatch>& patches) {
    TriangleMesh mesh = tessellateTeapot(patches, teapotSteps);
    Mesh3dsSpec object{"teapot", mesh.vertices, mesh.faces, mesh.texCoords, "porcelain"};
    Material3dsSpec material{"porcelain", {232, 234, 240}, "porcelain.jpg"};
    return encodeModel3ds({object}, {material});
}

}  // namespace

// Both inputs are read before any texture is drawn, so a bad path fails early and never yields a
// partial list. When both are bad, only the patches are reported; on success `problem` is left as
// it was.
std::optional<std::vector<AssetFile>> makeAssetFiles(const AssetSources& sources,
                                                     std::string& problem) {
    std::optional<std::vector<BezierPatch>> patches = readBezierPatches(sources.teapotPatches);
    if (!patches) {
        problem = "cannot read the teapot's patches from " + sources.teapotPatches;
        return std::nullopt;
    }
    // An empty result doesn't say which face failed, so the message names both.
    std::optional<Image> glyphs = makeFontSheet(sources.set0Face, sources.set1Face);
    if (!glyphs) {
        problem = "cannot render the glyphs of " + sources.set0Face + " and " + sources.set1Face;
        return std::nullopt;
    }
    // The DXF layer names in solids.cpp carry these texture names with "_" for the dot, mosaic_bmp
    // for mosaic.bmp, so a texture must be renamed in both places. Encoder results are not checked
    // here: make_assets.cpp stops at an entry with no bytes.
    return std::vector<AssetFile>{
        {"init.txt", textBytes(makeSettingsText())},
        {"stained.bmp", bmpFileOf(makeStainedGlass(256))},
        {"svetlo.jpg", jpegFileOf(makeGlow(128), glowQuality)},
        {"font.bmp", bmpFileOf(*glyphs)},
        {"slides/grid.bmp", bmpFileOf(makePerspectiveGrid(256))},
        {"slides/numbered_squares.bmp", bmpFileOf(makeNumberedSquares(256))},
        {"slides/rose_window.bmp", bmpFileOf(makeSixfoldRoseWindow(256))},

        {"6kriz.dxf", textBytes(encodeDxf(makeCross()))},
        {"mosaic.bmp", bmpFileOf(makeMosaic(128))},
        {"enamel.jpg", jpegFileOf(makeEnamel(128), jpegQuality)},
        {"Tetrahedron_4.dxf", textBytes(encodeDxf(makeTetrahedron()))},
        {"marble.jpg", jpegFileOf(makeMarble(256), jpegQuality)},
        {"Hexahedron_6.dxf", textBytes(encodeDxf(makeHexahedron()))},
        {"wood.bmp", bmpFileOf(makeWood(128))},
        {"Octahedron_8.dxf", textBytes(encodeDxf(makeOctahedron()))},
        {"gilding.jpg", jpegFileOf(makeGilding(256), jpegQuality)},
        {"Icosahedron_20.dxf", textBytes(encodeDxf(makeIcosahedron()))},
        {"lapis.bmp", bmpFileOf(makeLapis(256))},

        {"steny.dxf", textBytes(encodeDxf(makeRoom()))},
        {"wall.jpg", jpegFileOf(makeStoneWall(256), jpegQuality)},
        {"floor.bmp", bmpFileOf(makeFloor(128))},
        {"ceiling.jpg", jpegFileOf(makeCeiling(128), jpegQuality)},

        {"teapot.3ds", teapotFile(*patches)},
        {"porcelain.jpg", jpegFileOf(makePorcelain(256), jpegQuality)},
    };
}
