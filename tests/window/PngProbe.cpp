// pngprobe FILE X Y...: prints the colour of each pixel (x from the left, y from the top) as
// "X Y R G B", one line each. Used by the window tests to check what the renderer drew.

#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 2) % 2 != 0) {
        std::fprintf(stderr, "usage: pngprobe FILE X Y [X Y...]\n");
        return 2;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
    if (pixels == nullptr) {
        std::fprintf(stderr, "pngprobe: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    int status = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        const int x = std::atoi(argv[i]);
        const int y = std::atoi(argv[i + 1]);
        if (x < 0 || y < 0 || x >= width || y >= height) {
            std::fprintf(stderr, "pngprobe: %d %d lies outside the %dx%d image\n", x, y, width, height);
            status = 1;
            continue;
        }
        const unsigned char* p = pixels + (static_cast<long>(y) * width + x) * 3;
        std::printf("%d %d %d %d %d\n", x, y, p[0], p[1], p[2]);
    }
    stbi_image_free(pixels);
    return status;
}
