#include "net/Features.h"

namespace modClientTCP {
namespace {

using protocol::Feature;

// One row per feature this client implements: a feature is taken only when
// the server offers it and a row here says the client can use it.
constexpr Feature kSupported[] = {
    Feature::PlayerDelta,
    Feature::PlayerBatch,
    Feature::History,
    Feature::Rooms,
    Feature::Restart,
};

}  // namespace

protocol::client::Features FeaturesToTake(const QList<Feature>& offered) {
  QList<Feature> taken;
  for (const Feature feature : kSupported) {
    if (offered.contains(feature)) taken.append(feature);
  }
  return protocol::client::Features::of(taken);
}

}  // namespace modClientTCP
