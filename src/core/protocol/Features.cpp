/*
 * Turns feature words into enum values and back through one table indexed by the enum's value. A
 * word list goes word by word through the single lookup, while a local bit set filters out
 * repeats.
 */
#include "core/protocol/Features.h"

#include <iterator>

namespace protocol {
namespace {

// One row per feature, in the order of the enum.
constexpr QStringView kWords[] = {u"playerdelta", u"rooms", u"history", u"restart", u"playerbatch"};
// Checks the number of rows only: the order has to be kept by hand, because FeatureWord indexes by
// the enum's value.
static_assert(std::size(kWords) == kFeatureCount, "one word per feature");

}  // namespace

QStringView FeatureWord(Feature feature) { return kWords[int(feature)]; }

std::optional<Feature> FeatureNamed(QStringView word) {
  for (int i = 0; i < kFeatureCount; ++i) {
    if (word.compare(kWords[i], Qt::CaseInsensitive) == 0) return Feature(i);
  }
  return std::nullopt;
}

QList<Feature> FeaturesNamed(const QStringList& words) {
  QList<Feature> features;
  FeatureSet seen;
  for (const QString& word : words) {
    const std::optional<Feature> feature = FeatureNamed(word);
    // The first mention fixes the position: "rooms history ROOMS" gives Rooms, then History.
    if (!feature || seen.has(*feature)) continue;
    seen.add(*feature);
    features.append(*feature);
  }
  return features;
}

}  // namespace protocol
