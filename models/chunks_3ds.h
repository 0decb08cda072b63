// The ids of the 3DS chunks that the reader takes in and the writer lays out. They nest:
//   primary > version, mesh data (the editor chunk)
//   mesh data > mesh version, material, named object
//   named object > triangle mesh > vertex list, face list > face material, mapping list
//   material > material name, diffuse colour > 24-bit colour, texture map > map file, map
//   tiling, map u and v scale, map u and v offset
#pragma once

#include <cstdint>

inline constexpr std::uint16_t primaryId = 0x4D4D;
inline constexpr std::uint16_t versionId = 0x0002;
inline constexpr std::uint16_t meshDataId = 0x3D3D;
inline constexpr std::uint16_t meshVersionId = 0x3D3E;

inline constexpr std::uint16_t namedObjectId = 0x4000;
inline constexpr std::uint16_t triangleMeshId = 0x4100;
inline constexpr std::uint16_t vertexListId = 0x4110;
inline constexpr std::uint16_t faceListId = 0x4120;
inline constexpr std::uint16_t faceMaterialId = 0x4130;
inline constexpr std::uint16_t mappingListId = 0x4140;

inline constexpr std::uint16_t materialId = 0xAFFF;
inline constexpr std::uint16_t materialNameId = 0xA000;
inline constexpr std::uint16_t diffuseColourId = 0xA020;
inline constexpr std::uint16_t colour24Id = 0x0011;
inline constexpr std::uint16_t textureMapId = 0xA200;
inline constexpr std::uint16_t mapFileId = 0xA300;
inline constexpr std::uint16_t mapTilingId = 0xA351;   // u16 flags (mapMirror, mapNoTile)
inline constexpr std::uint16_t mapUScaleId = 0xA354;   // float
inline constexpr std::uint16_t mapVScaleId = 0xA356;   // float
inline constexpr std::uint16_t mapUOffsetId = 0xA358;  // float
inline constexpr std::uint16_t mapVOffsetId = 0xA35A;  // float

// The map tiling flags this program honours; the others (decal, negative, summed-area
// filtering, alpha source, tints) are left alone.
inline constexpr std::uint16_t mapMirror = 0x0002;
inline constexpr std::uint16_t mapNoTile = 0x0010;
