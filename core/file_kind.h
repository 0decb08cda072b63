// What kind of file the program has been given: one of the three model formats, one of the
// three image formats, a TGA image (a texture a model may name), or none. Told once, from the
// file's first bytes and then its name, for every file a user names and every texture a model
// names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class FileKind { none, model3ds, dxf, obj, bmp, jpeg, png, tga };

// How many of the file's first bytes the kind is told from.
constexpr std::size_t fileKindStartBytes = 256;

// By the first bytes (the PNG, JPEG and BMP signatures, a 3DS primary chunk, a DXF group-code
// line or an OBJ statement as the first line that holds anything), otherwise by the extension
// of the name's last component (.3ds, .dxf, .obj, .bmp, .jpg, .jpeg, .png, .tga, any case): a
// TGA file has no signature, so its name alone tells it. Only the first fileKindStartBytes of
// `start` are looked at.
FileKind fileKindOf(const std::uint8_t* start, std::size_t size, const std::string& name);

bool isModelKind(FileKind kind);
// BMP, JPEG or PNG: the images the program takes as a slide. TGA is read only as a texture of a
// user's model.
bool isImageKind(FileKind kind);
