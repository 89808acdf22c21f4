#include "net/Fields.h"
#include "net/modClientTCP.h"

#include <QStringView>

#include <utility>

namespace modClientTCP {
namespace {

using Handler = void (*)(const Fields&);

// Keyword (lower case) to handler. A keyword not listed is dropped without
// any effect.
constexpr std::pair<QStringView, Handler> kHandlers[] = {
    {u"", nullptr},  // matches nothing a server can send: field 0 is never empty here
};

Handler findHandler(QStringView keyword) {
  for (const auto& [name, handler] : kHandlers) {
    if (handler && name == keyword) return handler;
  }
  return nullptr;
}

}  // namespace

void HandlePacket(const QString& message) {
  const Fields fields(message);
  if (const Handler handler = findHandler(fields[0].toLower())) handler(fields);
}

}  // namespace modClientTCP
