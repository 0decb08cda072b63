// Progressive JPEG files for the tests (encodeJpeg writes libjpeg's own progression, ten scans
// for colour) with their last scan stored over and over, the way a hostile file
// holds thousands of scans in a few bytes each. The decoder takes the repeated scans (a scan
// that refines what is already refined is only warned about), so only a limit stops them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
