#include "tools/xq-ai/bench_positions.h"

namespace xq::tools {

// Openings from the match opening file, middlegames and endings from games between the
// built-in levels, and three small textbook endings. Changing this list changes the
// node-count signature.
const std::vector<BenchPosition>& bench_positions() {
    static const std::vector<BenchPosition> positions = {
        {"start", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w"},
        {"screen-horses", "r1bakabr1/9/1cn3nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C1N2/9/RNBAKABR1 w"},
        {"palace-horses", "r1bakab1r/9/1cn2cn2/p1p1p1p1p/9/9/P1P1P1P1P/1C2C1N2/9/RNBAKABR1 w"},
        {"pawn-opening", "r1bakabnr/9/1cn4c1/p1p1p3p/6p2/2P6/P3P1P1P/1CN4C1/9/R1BAKABNR w"},
        {"middle-1", "2bakab2/C8/2n6/2p1n3p/p5p2/2P1c4/1cr6/2N1C4/4N4/R1BAKAB2 w"},
        {"middle-2", "r2akab2/5C3/b5C2/p2np1c1p/9/9/P1P2cP2/2N6/9/R1BAKAB2 w"},
        {"middle-3", "4kab2/4a4/2n3C1r/p3p3p/2p3P2/9/PrP5P/N1C6/9/R1BAKAB1R w"},
        {"late-1", "2b1kab2/4a4/9/4n3p/p1pC2p2/c2nc4/9/4C4/N3A4/R1B1KAB2 w"},
        {"late-2", "4kab2/4a4/9/p2CR4/2p2r3/6p1p/5r3/R8/9/2BAKAB2 w"},
        {"chariot-king", "5k3/9/9/9/9/9/9/9/4R4/3K5 w"},
        {"horse-pawn", "4k4/4a4/9/9/4P4/9/9/9/9/3K1N3 w"},
        {"cannon-ending", "3ak4/4a4/4b4/9/9/9/9/4C4/4A4/3AK4 w"},
    };
    return positions;
}

}  // namespace xq::tools
