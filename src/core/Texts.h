#pragma once

#include <QString>
#include <QStringView>

// Text helpers shared by every layer.
namespace Texts {

// Leading and trailing space characters removed (spaces only, not tabs).
inline QStringView TrimSpaces(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin] == u' ') ++begin;
  while (end > begin && text[end - 1] == u' ') --end;
  return text.sliced(begin, end - begin);
}

inline QString Trimmed(QStringView text) { return TrimSpaces(text).toString(); }

// Exactly `length` characters: cut after them, or padded with spaces.
inline QString FixedText(QStringView text, qsizetype length) {
  return text.left(length).toString().leftJustified(length, u' ');
}

}  // namespace Texts
