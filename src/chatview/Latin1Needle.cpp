/*
 * Finds a wanted text in one-byte text without regard to case. The constructor folds the wanted
 * text, settles whether one-byte text can hold it at all, and picks two probe characters from it.
 * FindIn looks for the probes at sixteen places at once where SSE2 is built in, and matchesAt
 * confirms each place they leave. Both sides fold by the same QChar rule, which the comparisons
 * depend on.
 */
#include "chatview/Latin1Needle.h"

#include <QChar>

#include <bit>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace chatview {

namespace {

// Each Latin-1 character case-folded, as QString's search without regard to
// case compares characters.
const std::array<char16_t, 256>& caseFolded() {
  static const std::array<char16_t, 256> folded = [] {
    std::array<char16_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[std::size_t(c)] = QChar(c).toCaseFolded().unicode();
    return table;
  }();
  return folded;
}

// The bytes come in rising order: e gives 0x45 and 0x65, a digit only itself, and a character that
// no byte folds to gives an empty list.
std::vector<uchar> bytesFoldingTo(char16_t folded) {
  std::vector<uchar> bytes;
  for (int c = 0; c < 256; ++c)
    if (caseFolded()[std::size_t(c)] == folded) bytes.push_back(uchar(c));
  return bytes;
}

// How common a character is in chat, lower for the more common: letters by
// their frequency in English, then digits; anything else is rarer still.
int commonness(char16_t folded) {
  static constexpr char16_t kByFrequency[] = u" etaoinsrhldcumwfgypbvkjxqz0123456789";
  const std::u16string_view order(kByFrequency);
  const std::size_t place = order.find(folded);
  // Space gives 0, z 26, 9 gives 36, and a character not listed 37.
  return place == std::u16string_view::npos ? int(order.size()) : int(place);
}

}  // namespace

Latin1Needle::Latin1Needle(QStringView wanted) {
  for (QChar c : wanted) folded_.push_back(c.toCaseFolded().unicode());
  if (folded_.empty()) {
    canMatch_ = false;
    return;
  }
  for (char16_t c : folded_) canMatch_ = canMatch_ && !bytesFoldingTo(c).empty();
  // The probes below take front() and back() of a byte list, which must not be empty.
  if (!canMatch_) return;
  // The rarest character, then the rarest other one (another character
  // where there is one: it tells more).
  const auto rarer = [this](qsizetype a, qsizetype b) {
    return commonness(folded_[std::size_t(a)]) > commonness(folded_[std::size_t(b)]);
  };
  qsizetype rare = 0;
  for (qsizetype i = 1; i < Size(); ++i)
    if (rarer(i, rare)) rare = i;
  // Starts away from rare; only a text of one character has both probes at the same place.
  qsizetype other = rare == 0 ? Size() - 1 : 0;
  for (qsizetype i = 0; i < Size(); ++i) {
    if (i == rare) continue;
    const bool differs = folded_[std::size_t(i)] != folded_[std::size_t(rare)];
    const bool otherDiffers = folded_[std::size_t(other)] != folded_[std::size_t(rare)];
    // In "hello" the first l is the rarest, so rare is 2; other stays at the h, since the second l
    // is rarer but no different from the first.
    if ((differs && !otherDiffers) || (differs == otherDiffers && rarer(i, other))) other = i;
  }
  const auto probe = [this](qsizetype offset, Probe& into) {
    const std::vector<uchar> bytes = bytesFoldingTo(folded_[std::size_t(offset)]);
    narrowProbes_ = narrowProbes_ && bytes.size() <= 2;
    into = {offset, {bytes.front(), bytes.back()}};
  };
  probe(rare, rare_);
  probe(other, other_);
}

bool Latin1Needle::matchesAt(const uchar* at) const {
  const std::array<char16_t, 256>& fold = caseFolded();
  for (std::size_t i = 0; i < folded_.size(); ++i)
    if (fold[at[i]] != folded_[i]) return false;
  return true;
}

qsizetype Latin1Needle::FindIn(const uchar* bytes, qsizetype from, qsizetype end) const {
  if (!canMatch_) return -1;
  const qsizetype length = Size();
  qsizetype at = from;
#if defined(__SSE2__)
  // Sixteen places at a time: only where both probes fit is the whole text
  // compared.
  if (narrowProbes_) {
    const __m128i rare0 = _mm_set1_epi8(char(rare_.bytes[0])), rare1 = _mm_set1_epi8(char(rare_.bytes[1]));
    const __m128i other0 = _mm_set1_epi8(char(other_.bytes[0])), other1 = _mm_set1_epi8(char(other_.bytes[1]));
    // The last of the sixteen places still needs length bytes before end, which also keeps both
    // loads inside: with length 5 and end 20, only at 0 fits.
    for (; at + 15 + length <= end; at += 16) {
      const __m128i rare = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + rare_.offset));
      const __m128i other = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + other_.offset));
      const __m128i fit = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(rare, rare0), _mm_cmpeq_epi8(rare, rare1)),
                                        _mm_or_si128(_mm_cmpeq_epi8(other, other0), _mm_cmpeq_epi8(other, other1)));
      // Bit k stands for place at + k, and the lowest set bit is taken and cleared first, so the
      // earliest match is returned.
      for (unsigned mask = unsigned(_mm_movemask_epi8(fit)); mask != 0; mask &= mask - 1) {
        const qsizetype place = at + std::countr_zero(mask);
        if (matchesAt(bytes + place)) return place;
      }
    }
  }
#endif
  // Takes the places left over from the blocks, or all of them when no block was read.
  for (; at + length <= end; ++at)
    if (matchesAt(bytes + at)) return at;
  return -1;
}

}  // namespace chatview
