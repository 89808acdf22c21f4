/*
 * Lets GoogleTest show QString and QStringList values in failure messages as quoted text.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Readable failures: texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// The joiner supplies the inner quotes: a and b give {"a", "b"}, an empty list {""}.
inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '{' << texts.join(QStringLiteral("\", \"")).prepend(u'"').append(u'"').toStdString() << '}';
}
