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

// A control character (C0, DEL, C1: line breaks, tabs, the code page's
// undefined bytes) and the line and paragraph separators.
inline bool IsControl(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

inline bool HasControls(QStringView text) {
  for (const QChar c : text) {
    if (IsControl(c)) return true;
  }
  return false;
}

// Each control character as a space, so that one message stays one line.
inline QString ControlsAsSpaces(QString text) {
  if (!HasControls(text)) return text;
  for (QChar& c : text) {
    if (IsControl(c)) c = u' ';
  }
  return text;
}

}  // namespace Texts
