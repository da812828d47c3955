#pragma once
// Procedural textures of the packaged assets, reproducible from fixed seeds:
//   paper_grain   rice paper for panels and pages: warm white, soft mottling, fibres
//                 (tileable in both directions);
//   board_paper   older, warmer paper under the board art, with larger clouds (tileable);
//   bamboo_grain  a bamboo slip for the captured-piece trays: long fibres along its length,
//                 a few darker streaks and a faint node (tileable along its length);
//   menu_shanshui an ink-wash landscape for the menu: layered ridges fading into mist.
#include <QImage>
#include <cstdint>

namespace xq::textures {

QImage paper_grain(int size, std::uint64_t seed);
QImage board_paper(int size, std::uint64_t seed);
QImage bamboo_grain(int width, int height, std::uint64_t seed);
QImage menu_shanshui(int width, int height, std::uint64_t seed);

}  // namespace xq::textures
