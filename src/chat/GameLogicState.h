#pragma once

#include <QString>

namespace modGameLogic {

struct State {
  // The line being interpreted; meaningless between two interpretations.
  QString ChatLine;
};

}  // namespace modGameLogic
