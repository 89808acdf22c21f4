#include "server/protocol/Features.h"

#include "server/lobby/Session.h"

namespace lobbyd {

using protocol::Feature;

const QList<Feature>& OfferedFeatures() {
  static const QList<Feature> offered = {
      Feature::PlayerDelta,
      Feature::Rooms,
  };
  return offered;
}

void TakeFeatures(Session& session, const protocol::client::Features& named) {
  for (const Feature feature : named.named()) {
    if (OfferedFeatures().contains(feature)) session.features.add(feature);
  }
}

}  // namespace lobbyd
