#pragma once

#include <QString>

namespace features {

// A line of the program's own in the lobby's chat log, in the one colour
// such notices share.
void AddNotice(const QString& text);

}  // namespace features
