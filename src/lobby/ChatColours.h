#pragma once

#include <array>
#include <cstdint>

namespace lobby {

// The chat log's palette, the classic 16 console colours as 0xRRGGBB, by
// the colour index a chat line carries; nothing outside 0 to 15.
inline constexpr std::array<std::uint32_t, 16> kChatPalette = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// The palette's colours by name.
namespace colour {
inline constexpr int kBlack = 0;
inline constexpr int kNavy = 1;
inline constexpr int kGreen = 2;
inline constexpr int kTeal = 3;
inline constexpr int kMaroon = 4;
inline constexpr int kPurple = 5;
inline constexpr int kOlive = 6;
inline constexpr int kSilver = 7;
inline constexpr int kGrey = 8;
inline constexpr int kBlue = 9;
inline constexpr int kLime = 10;
inline constexpr int kAqua = 11;
inline constexpr int kRed = 12;
inline constexpr int kFuchsia = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
}  // namespace colour

// The colour indices of the program's own lines in the chat log.
inline constexpr int kLogColour = -1;                // outside the palette: the log's own text colour
inline constexpr int kNoticeColour = colour::kGrey;  // set apart from what players say

}  // namespace lobby
