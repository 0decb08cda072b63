// Progressive JPEG files as bytes for the tests: libjpeg's own progression (ten scans for
// colour), and the same file with its last scan stored over and over, the way a hostile file
// holds thousands of scans in a few bytes each. The decoder takes the repeated scans (a scan
// that refines what is already refined is only warned about), so only a limit stops them.
#pragma once

#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

// width x height RGB pixels, top row first, as a progressive JPEG.
inline std::vector<std::uint8_t> encodeProgressiveJpeg(int width, int height,
                                                       const std::vector<std::uint8_t>& rgb) {
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* memory = nullptr;
    unsigned long memoryBytes = 0;
    jpeg_mem_dest(&compressor, &memory, &memoryBytes);
    compressor.image_width = static_cast<JDIMENSION>(width);
    compressor.image_height = static_cast<JDIMENSION>(height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_simple_progression(&compressor);
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[compressor.next_scanline * width * 3]);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    std::vector<std::uint8_t> bytes(memory, memory + memoryBytes);
    std::free(memory);
    return bytes;
}

// Where each start-of-scan marker (FF DA) of a JPEG begins. Inside a scan's coded data a 0xFF
// byte is always followed by 0x00 or a restart marker, so FF DA is always a marker.
inline std::vector<std::size_t> scanStarts(const std::vector<std::uint8_t>& jpeg) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) starts.push_back(i);
    return starts;
}

// The file with its last scan (from its marker to the end-of-image marker) stored `copies`
// more times.
inline std::vector<std::uint8_t> withLastScanRepeated(const std::vector<std::uint8_t>& jpeg,
                                                      int copies) {
    std::size_t last = scanStarts(jpeg).back();
    std::size_t end = jpeg.size() - 2;  // the end-of-image marker, FF D9
    std::vector<std::uint8_t> bytes(jpeg.begin(), jpeg.begin() + end);
    for (int i = 0; i < copies; ++i)
        bytes.insert(bytes.end(), jpeg.begin() + last, jpeg.begin() + end);
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}
