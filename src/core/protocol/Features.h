#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// What loginok's field 6 may offer and FEATURES may take: the words, spelled
// once. Which of them an end offers or takes is that end's own table.
namespace protocol {

enum class Feature : std::uint8_t {
  PlayerDelta,  // joins and leaves one by one instead of whole lists
  Rooms,
  History,
  Restart,
  PlayerBatch,
};
inline constexpr int kFeatureCount = int(Feature::PlayerBatch) + 1;

// The word as both ends send it.
QStringView FeatureWord(Feature feature);
// The feature a word names, whatever its case; none for a word we do not know.
std::optional<Feature> FeatureNamed(QStringView word);

// The features a word list names, each once, in the order first named; words
// we do not know are left out.
QList<Feature> FeaturesNamed(const QStringList& words);

// A session's features, taken or offered.
class FeatureSet {
 public:
  bool has(Feature feature) const { return bits_ & bit(feature); }
  void add(Feature feature) { bits_ |= bit(feature); }
  void clear() { bits_ = 0; }
  bool operator==(const FeatureSet&) const = default;

 private:
  static std::uint32_t bit(Feature feature) { return std::uint32_t(1) << int(feature); }
  std::uint32_t bits_ = 0;
};

}  // namespace protocol
