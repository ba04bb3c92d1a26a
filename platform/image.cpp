/*
 * Loads image files through SDL_image into plain Image records and writes PNG files through
 * libpng. LoadImage reads each pixel in the surface's own layout, converts it with SDL_GetRGBA and
 * makes colour-keyed pixels transparent; the surface is freed on every path once it has been
 * loaded. FreeImage releases the two allocations LoadImage makes.
 */
#include "platform/image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>

// Returns the raw pixel value at (x, y) for 1 to 4 bytes per pixel; the 3-byte case assembles it
// in the machine's byte order, the form SDL_GetRGBA takes.
static uint32_t ReadPixel(const SDL_Surface* s, int x, int y) {
    const uint8_t* p =
        static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
        case 1:
            return *p;
        case 2:
            return *reinterpret_cast<const uint16_t*>(p);
        case 3:
            if (SDL_BYTEORDER == SDL_BIG_ENDIAN) return (p[0] << 16) | (p[1] << 8) | p[2];
            return p[0] | (p[1] << 8) | (p[2] << 16);
        default:
            return *reinterpret_cast<const uint32_t*>(p);
    }
}

Image* LoadImage(const char* path) {
    SDL_Surface* surface = IMG_Load(path);
    if (!surface) return nullptr;
    Image* image = nullptr;
    // Empty or oversized surfaces give null; the 8192 limit caps the buffer at 8192 * 8192 * 4 =
    // 268,435,456 bytes, so the size product stays within size_t on 32-bit machines.
    if (surface->w > 0 && surface->h > 0 && surface->w <= 8192 && surface->h <= 8192) {
        image = new (std::nothrow) Image{surface->w, surface->h, nullptr};
        if (image) image->rgba = new (std::nothrow) uint8_t[size_t(surface->w) * surface->h * 4];
        // A failed pixel allocation also frees the record, so the caller sees only null.
        if (image && !image->rgba) {
            delete image;
            image = nullptr;
        }
    }
    if (image) {
        SDL_LockSurface(surface);
#if SDL_MAJOR_VERSION >= 2
        Uint32 colorKey = 0;
        bool keyed = SDL_GetColorKey(surface, &colorKey) == 0;
#else
        Uint32 colorKey = surface->format->colorkey;
        bool keyed = (surface->flags & SDL_SRCCOLORKEY) != 0;
#endif
        uint8_t* out = image->rgba;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x, out += 4) {
                uint32_t pixel = ReadPixel(surface, x, y);
                SDL_GetRGBA(pixel, surface->format, &out[0], &out[1], &out[2], &out[3]);
                // The raw value is compared with the key before conversion, so only exact key
                // pixels lose their alpha.
                if (keyed && pixel == colorKey) out[3] = 0;
            }
        }
        SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    return image;
}

void FreeImage(Image* image) {
    if (!image) return;
    delete[] image->rgba;
    delete image;
}

bool WritePng(const char* path, int width, int height, int channels, const uint8_t* pixels) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    // libpng reports errors by jumping back here; the structs and the file are released and false
    // returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows go top to bottom, each width * channels bytes with no padding between them.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + size_t(y) * width * channels));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The result depends on fclose too, since buffered data is flushed there.
    return std::fclose(file) == 0;
}
