#include "core/Framing.h"
#include "net/Fields.h"
#include "net/incoming_handlers.h"
#include "net/modClientTCP.h"

#include <QStringView>

#include <array>

namespace modClientTCP {
namespace {

using Handler = void (*)(const Fields&);

struct Route {
  std::array<QStringView, 6> keywords;  // lower case; unused places stay empty
  Handler handler;
};

// Tried in this order; the first keyword that matches decides. A keyword not
// listed is dropped without any effect.
constexpr Route kRoutes[] = {
    {{u"maxinfo"}, &incoming::MaxInfo},
    {{u"alertmsg"}, &incoming::AlertMsg},
    {{u"plainmsg"}, &incoming::PlainMsg},
    {{u"loginok"}, &incoming::LoginOk},
    {{u"news"}, &incoming::News},
    {{u"gameslist"}, &incoming::GamesList},
    {{u"ingame"}, &incoming::InGame},
    {{u"playerstatspacket"}, &incoming::PlayerStatsPacket},
    {{u"playeraway"}, &incoming::PlayerAway},
    {{u"roomdata"}, &incoming::RoomData},
    {{u"saymsg", u"broadcastmsg", u"globalmsg", u"playermsg", u"mapmsg", u"adminmsg"}, &incoming::ChatMessage},
    {{u"onlinelist"}, &incoming::OnlineList},
    {{u"prompt"}, &incoming::Prompt},
    {{u"buddylist"}, &incoming::BuddyList},
};

Handler findHandler(QStringView keyword) {
  if (keyword.isEmpty()) return nullptr;
  for (const Route& route : kRoutes) {
    for (QStringView name : route.keywords) {
      if (name == keyword) return route.handler;
    }
  }
  return nullptr;
}

// A sender ends every field with FieldSep, the last one too; the empty text
// after that last separator is no field, so counts see only real ones.
QString withoutClosingSeparator(const QString& message) {
  return message.endsWith(QChar(Framing::kFieldSep)) ? message.chopped(1) : message;
}

}  // namespace

void HandlePacket(const QString& message) {
  const Fields fields(withoutClosingSeparator(message));
  if (const Handler handler = findHandler(fields[0].toLower())) handler(fields);
}

}  // namespace modClientTCP
