// privacy_check: the packaged privacy policy carries its title, both dates (year-month-day,
// effective not before update), every section heading and the local-network notice, and
// equals the copy compiled into the game. Prints each problem; exits 1 when there is one.
//
//   privacy_check <packaged privacy_policy.txt>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "energy/privacy_policy.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: privacy_check <privacy_policy.txt>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "privacy_check: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::vector<std::string> problems =
        xq::check_packaged_policy(ss.str(), xq::builtin_privacy_policy());
    for (const std::string& p : problems) std::fprintf(stderr, "privacy_check: %s\n", p.c_str());
    if (!problems.empty()) return 1;
    std::printf("privacy_check: %s is complete and matches the built-in copy\n", argv[1]);
    return 0;
}
