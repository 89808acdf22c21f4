/*
 * Works out which protocol features this server offers and which a session takes. A table pairs
 * each feature with a test on the lobby's facts, and the offer keeps table order.
 */
#include "server/protocol/Features.h"

#include "server/lobby/Session.h"
#include "server/protocol/Context.h"

namespace lobbyd {
namespace {

using protocol::Feature;

bool always(const LobbyFacts&) { return true; }
bool keepsHistory(const LobbyFacts& facts) { return facts.history; }

struct Offer {
  Feature feature;
  bool (*served)(const LobbyFacts&);
};

constexpr Offer kOffers[] = {
    {Feature::PlayerDelta, &always},
    {Feature::Rooms, &always},
    {Feature::History, &keepsHistory},
    {Feature::PlayerBatch, &always},
};

}  // namespace

QList<Feature> OfferedFeatures(const LobbyFacts& facts) {
  QList<Feature> offered;
  for (const Offer& offer : kOffers) {
    if (offer.served(facts)) offered.append(offer.feature);
  }
  return offered;
}

void TakeFeatures(const LobbyFacts& facts, Session& session, const protocol::client::Features& named) {
  const QList<Feature> offered = OfferedFeatures(facts);
  // Features are only added: naming fewer later removes none, and a name not offered is skipped
  // silently.
  for (const Feature feature : named.named()) {
    if (offered.contains(feature)) session.features.add(feature);
  }
}

}  // namespace lobbyd
