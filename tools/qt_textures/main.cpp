// xq-gen-textures: writes one packaged picture.
//   xq-gen-textures paper|board|bamboo|shanshui OUT.png
#include <QImage>
#include <cstdio>
#include <string>

#include "textures.h"

// Picks one of four texture generators by the first argument, renders the picture in memory and
// saves it as PNG whatever ending the output name has. Sizes and seeds are constants, so a name
// asks for the same picture on every run. Wrong usage returns 2, a failed save 1.
int main(int argc, char** argv) {
    using namespace xq::textures;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s paper|board|bamboo|shanshui OUT.png\n", argv[0]);
        return 2;
    }
    const std::string what = argv[1];
    QImage img;
    if (what == "paper") {
        img = paper_grain(512, 0x9A9E5ULL);
    } else if (what == "board") {
        img = board_paper(512, 0xB0A4DULL);
    } else if (what == "bamboo") {
        img = bamboo_grain(1024, 140, 0xBA3B00ULL);
    } else if (what == "shanshui") {
        img = menu_shanshui(1600, 1200, 0x5A5501ULL);
    } else {
        std::fprintf(stderr, "unknown texture \"%s\"\n", what.c_str());
        return 2;
    }
    if (!img.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
