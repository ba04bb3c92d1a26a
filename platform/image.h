// Images: PNG files decoded into plain RGBA records, and PNG writing.
//
// The front end never sees a library surface: whatever the file's format
// (palette, grey, RGB, RGBA, colour key), a loaded image is 8-bit RGBA with
// straight alpha, row after row.
#pragma once

#include <cstdint>

struct Image {
    int width;
    int height;
    uint8_t* rgba;  // width * height * 4 bytes
};

// Returns null when the file cannot be read or decoded.
Image* LoadImage(const char* path);
void FreeImage(Image* image);
// Writes an 8-bit RGB (3 bytes per pixel) or RGBA (4) PNG; returns 0 on success.
bool WritePng(const char* path, int width, int height, int channels, const uint8_t* pixels);
