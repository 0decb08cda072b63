// Writes DXF text files made of 3DFACE entities: the subset the DXF reader understands, for the
// data generators and the tests' fixtures.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/vector.h"

struct DxfFaceSpec {
    std::string layer;  // empty: the face is written without a layer line (no code 8)
    std::array<Vector3, 4> corners;
};

// "0/SECTION/2/ENTITIES", one 3DFACE per face (code 8 with its layer, then codes 10..33 with
// the corners), "0/ENDSEC/0/EOF"; every line ends with a line feed.
std::string encodeDxf(const std::vector<DxfFaceSpec>& faces);

// The pieces of encodeDxf, for fixtures that need files it does not write as a whole: the
// opening lines, one entity (starting with "0/3DFACE") and the closing lines.
std::string dxfEntitiesStart();
std::string encodeDxfFace(const DxfFaceSpec& face);
std::string dxfEntitiesEnd();

// A coordinate as the writer puts it in a value line: the shortest decimal text that reads
// back as the same float.
std::string dxfNumber(float value);
