#pragma once

#include <QString>

namespace modSound {

struct State {
  // The name given to the last PlayMusic that got past its two tests.
  QString CurrentMusic;
};

}  // namespace modSound
