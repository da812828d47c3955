// xq-gen-sounds: writes the packaged sounds.
//   xq-gen-sounds click OUT.wav    the move sound
//   xq-gen-sounds music OUT.wav    the background music (the build encodes it to MP3)
#include <cstdio>
#include <string>

#include "synth.h"

int main(int argc, char** argv) {
    using namespace xq::synth;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s click|music OUT.wav\n", argv[0]);
        return 2;
    }
    const std::string what = argv[1];
    Pcm pcm;
    if (what == "click") {
        pcm = wooden_click(0xC11C4ULL);
    } else if (what == "music") {
        pcm = render_zither(compose(0x9E57A1ULL));
    } else {
        std::fprintf(stderr, "unknown sound \"%s\" (click or music)\n", what.c_str());
        return 2;
    }
    if (!write_wav(argv[2], pcm)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
