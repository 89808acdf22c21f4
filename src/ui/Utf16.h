#pragma once

#include <QString>

namespace ui {

// The windows' tables hold their names and captions as constexpr UTF-16 literals.
inline QString Text(const char16_t* utf16) { return QString::fromUtf16(utf16); }

}  // namespace ui
