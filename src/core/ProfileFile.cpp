/*
 * Reads and changes single values in an INI file held as a list of lines. load decodes the file
 * and records its line ending, whether the last line had one, and its byte-order mark;
 * findSection, sectionEnd and findKey then narrow the list to one line. Write applies the entries
 * to that list one after another, joins it with what load recorded and hands the bytes to
 * ReplaceFile once. Where a section or key name repeats, the first one counts, for reading and
 * writing alike.
 */
#include "ProfileFile.h"

#include "Ansi.h"
#include "RegularFile.h"

#include <QFile>
#include <QStringList>

#include <optional>

namespace {

constexpr QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";

// The lines without their endings, plus what Write needs to put the file back together. The
// defaults stand for a missing file: no lines, no known ending, and a final line break wanted.
struct Lines {
  QStringList lines;
  QString eol;
  bool endsWithEol = true;
  bool byteOrderMark = false;
};

// Only a regular file of sane size is opened; anything else reads as missing.
Lines load(const QString& path) {
  Lines result;
  if (RegularFile::Problem(path)) return result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return result;
  QByteArray bytes = file.readAll();
  result.byteOrderMark = bytes.startsWith(kByteOrderMark);
  // The mark must go before decoding, or its bytes would become characters in front of a "[name]"
  // on the first line and sectionName would not see it.
  if (result.byteOrderMark) bytes.remove(0, kByteOrderMark.size());
  const QString text = Ansi::Decode(bytes);
  const qsizetype firstLf = text.indexOf(u'\n');
  // The first line break sets the ending that Write joins the lines with; eol stays empty when the
  // text has none.
  if (firstLf >= 0) result.eol = firstLf > 0 && text[firstLf - 1] == u'\r' ? QStringLiteral("\r\n") : QStringLiteral("\n");
  if (text.isEmpty()) return result;
  result.lines = text.split(u'\n');
  for (QString& line : result.lines) {
    if (line.endsWith(u'\r')) line.chop(1);
  }
  result.endsWithEol = text.endsWith(u'\n');
  // A final line break leaves one empty piece too many: "a\nb\n" splits into "a", "b" and "", and
  // the last is dropped.
  if (result.endsWithEol) result.lines.removeLast();
  return result;
}

QStringView trimSpaces(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) ++begin;
  while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
  return text.sliced(begin, end - begin);
}

// The section name of a "[name]" line.
std::optional<QStringView> sectionName(QStringView line) {
  const QStringView t = trimSpaces(line);
  if (!t.startsWith(u'[')) return std::nullopt;
  const qsizetype close = t.indexOf(u']');
  if (close < 0) return std::nullopt;
  // In "[Main] x" the closing bracket is at 5, so the 4 characters from 1 are the name; what
  // follows the bracket is ignored.
  return trimSpaces(t.sliced(1, close - 1));
}

// Both views point into the line given to keyLine, so they must not be used once that line is
// changed or gone.
struct KeyLine {
  QStringView key;
  QStringView value;
};

std::optional<KeyLine> keyLine(QStringView line) {
  const qsizetype eq = line.indexOf(u'=');
  if (eq < 0) return std::nullopt;
  // Only the first "=" separates: "a=b=c" has the key "a" and the value "b=c".
  return KeyLine{trimSpaces(line.first(eq)), line.sliced(eq + 1)};
}

bool sameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString unquote(QStringView raw) {
  QStringView v = trimSpaces(raw);
  // The size check keeps a lone quote from counting as both ends of a pair.
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) v = v.sliced(1, v.size() - 2);
  return v.toString();
}

QString quoteIfNeeded(const QString& value) {
  QString flat = value;
  flat.replace(u'\r', u' ').replace(u'\n', u' ');
  // front and back below need at least one character.
  if (flat.isEmpty()) return flat;
  const auto special = [](QChar c) { return c == u' ' || c == u'\t' || c == u'"' || c == u'\''; };
  // Quotes inside the value need no escaping, because unquote looks only at the two ends and takes
  // off just the outer pair.
  if (special(flat.front()) || special(flat.back())) return u'"' + flat + u'"';
  return flat;
}

// Index of the section line, or -1.
qsizetype findSection(const QStringList& lines, QStringView section) {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const auto name = sectionName(lines[i]);
    if (name && sameName(*name, section)) return i;
  }
  return -1;
}

// One past the last line that belongs to the section starting at `start`.
qsizetype sectionEnd(const QStringList& lines, qsizetype start) {
  qsizetype i = start + 1;
  while (i < lines.size() && !sectionName(lines[i])) ++i;
  return i;
}

qsizetype findKey(const QStringList& lines, qsizetype start, qsizetype end, QStringView key) {
  for (qsizetype i = start + 1; i < end; ++i) {
    const auto kl = keyLine(lines[i]);
    if (kl && sameName(kl->key, key)) return i;
  }
  return -1;
}

// Sets one key in the lines; true when it had to add the section at the end.
bool set(QStringList& lines, const ProfileFile::Entry& entry) {
  const qsizetype start = findSection(lines, entry.section);
  if (start < 0) {
    // The heading goes in together with its key, so a later entry for the same section finds it.
    lines << (u'[' + entry.section + u']') << (entry.key + u'=' + quoteIfNeeded(entry.value));
    return true;
  }
  const qsizetype end = sectionEnd(lines, start);
  const qsizetype at = findKey(lines, start, end, entry.key);
  if (at >= 0) {
    // Keeps the key as the file spells it, not as the entry does, and drops the spaces around it.
    lines[at] = keyLine(lines[at])->key.toString() + u'=' + quoteIfNeeded(entry.value);
    return false;
  }
  // After the section's last non-blank line, so blank separators stay below it.
  qsizetype insertAt = end;
  while (insertAt > start + 1 && trimSpaces(lines[insertAt - 1]).isEmpty()) --insertAt;
  // With the heading at 0, a key at 1, a blank line at 2 and end at 3, insertAt is 2 and the blank
  // line moves down to 3.
  lines.insert(insertAt, entry.key + u'=' + quoteIfNeeded(entry.value));
  return false;
}

}  // namespace

namespace ProfileFile {

QString Read(const QString& section, const QString& key, const QString& path) {
  const Lines file = load(path);
  const qsizetype start = findSection(file.lines, section);
  if (start < 0) return {};
  const qsizetype end = sectionEnd(file.lines, start);
  const qsizetype at = findKey(file.lines, start, end, key);
  if (at < 0) return {};
  // The cut comes after the quotes are off, so they do not count towards the limit.
  return unquote(keyLine(file.lines[at])->value).left(kMaxValueLength);
}

// What is there and is no settings file is left alone: it is not ours to replace.
SaveOutcome Write(const QList<Entry>& entries, const QString& path, FileStore& files) {
  // Must come before load, which would return such a file as empty and let the entries alone
  // replace it.
  if (const std::optional<QString> problem = RegularFile::Problem(path)) return {false, *problem};
  Lines file = load(path);
  if (file.eol.isEmpty()) file.eol = QStringLiteral("\n");
  bool addedSection = false;
  for (const Entry& entry : entries) addedSection |= set(file.lines, entry);

  QString text = file.lines.join(file.eol);
  // A section added at the end gets a final line break even when the file had none.
  if (file.endsWithEol || addedSection) text += file.eol;
  QByteArray bytes = Ansi::Encode(text);
  if (file.byteOrderMark) bytes.prepend(kByteOrderMark);
  return ReplaceFile(files, path, bytes);
}

SaveOutcome Write(const QString& section, const QString& key, const QString& value, const QString& path,
                  FileStore& files) {
  return Write({{section, key, value}}, path, files);
}

}  // namespace ProfileFile
