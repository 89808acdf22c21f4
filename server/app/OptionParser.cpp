/*
 * Turns the command line and an optional --config file into one Options, driven by the rows of
 * OptionTable(). ParseOptions parses the arguments, answers the help and version requests, then
 * reads the whole config file. After that it walks the table once, taking each row's value from
 * the command line, else from the file, else leaving the default, and the row's apply function
 * stores it. CheckOptionsTogether comes last because it needs all values in place. The first
 * mistake found ends the parsing with `error` set.
 */
#include "core/BuildSettings.h"
#include "core/Numbers.h"
#include "server/app/OptionTable.h"

#include <QCommandLineParser>
#include <QFile>
#include <QHash>

namespace lobbyd {

using namespace Qt::StringLiterals;

namespace {

// The line number is kept so that a mistake found later, when the row is applied, can still name
// its place in the file.
struct ConfigValue {
  QString value;
  int line = 0;
};

// The pointer stays valid after the return because the table is one static vector that does not
// change once built.
const OptionRow* findRow(const QString& name) {
  for (const OptionRow& row : OptionTable()) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// `key = value` lines; "#" starts a comment line. Keys are the options'
// names without "--".
std::optional<QHash<QString, ConfigValue>> readConfig(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    *error = u"--config: cannot read %1: %2"_s.arg(path, file.errorString());
    return std::nullopt;
  }
  QHash<QString, ConfigValue> values;
  int number = 0;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    ++number;
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const auto where = [&] { return u"%1:%2: "_s.arg(path).arg(number); };
    // Only the first "=" splits the line, so a value may hold more of them: "db = X?passfile=f"
    // gives the key "db" and the value "X?passfile=f".
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) {
      *error = where() + u"expected key = value"_s;
      return std::nullopt;
    }
    const QString key = line.first(equals).trimmed();
    const OptionRow* row = findRow(key);
    if (!row) {
      *error = where() + u"unknown option \"%1\""_s.arg(key);
      return std::nullopt;
    }
    if (row->given == OptionRow::Given::CommandLineOnly) {
      *error = where() + u"--%1 is given on the command line only"_s.arg(key);
      return std::nullopt;
    }
    // A key given twice keeps its last value and that line's number.
    values.insert(key, {line.sliced(equals + 1).trimmed(), number});
  }
  return values;
}

// A switch in the file: on or off.
std::optional<bool> switchValue(const QString& text) {
  const QString t = text.toLower();
  if (t == u"true"_s || t == u"yes"_s || t == u"on"_s || t == u"1"_s) return true;
  if (t == u"false"_s || t == u"no"_s || t == u"off"_s || t == u"0"_s) return false;
  return std::nullopt;
}

struct Parser {
  QCommandLineParser parser;
  QCommandLineOption help{{u"h"_s, u"help"_s}, u"Print this summary and exit."_s};
  QCommandLineOption helpAll{u"help-all"_s, u"Print the summary with the options for tests too, and exit."_s};
  QCommandLineOption version{u"version"_s, u"Print the version and exit."_s};
  QCommandLineOption config{u"config"_s,
                            u"Read options from FILE, one \"name = value\" per line (a switch: true or false);"
                            " the command line wins."_s,
                            u"FILE"_s};

  explicit Parser(bool everything) {
    parser.setApplicationDescription(u"The Vintrel lobby server."_s);
    parser.addOptions({help, helpAll, version, config});
    for (const OptionRow& row : OptionTable()) {
      QCommandLineOption option(row.name, row.help, row.valueName);
      // A hidden option is left out of the help text but is still accepted.
      if (row.shown == OptionRow::Shown::TestsOnly && !everything) option.setFlags(QCommandLineOption::HiddenFromHelp);
      parser.addOption(option);
    }
    parser.addPositionalArgument(u"LEVEL"_s, u"The level for --grant."_s, u"[LEVEL]"_s);
  }
};

}  // namespace

OptionRow::Apply WholeNumber(int Options::*field, int low, int high, QString error) {
  return [field, low, high, error = std::move(error)](Options& o, const QString& v) {
    const std::optional<std::int32_t> n = Numbers::StrictLong(v);
    // Both bounds are allowed values: with 0 to 200, "200" is stored, while "201" returns the
    // error and leaves the field as it was.
    if (!n || *n < low || *n > high) return error;
    o.*field = *n;
    return QString();
  };
}

OptionRow::Apply Text(QString Options::*field) {
  return [field](Options& o, const QString& v) {
    o.*field = v;
    return QString();
  };
}

OptionRow::Apply Switch(bool Options::*field) {
  return [field](Options& o, const QString&) {
    // The value is ignored, as a switch can only be turned on here. A "false" in the config file
    // works by not calling this at all, which leaves the field's default.
    o.*field = true;
    return QString();
  };
}

std::optional<Options> ParseOptions(const QStringList& arguments, QString* error, QString* exitMessage) {
  Parser p(false);
  // parse() only reports a mistake, where process() would print it and end the program itself;
  // here the caller decides what to print and which status to return.
  if (!p.parser.parse(arguments)) {
    *error = p.parser.errorText();
    return std::nullopt;
  }
  // The parser in use hides the options for tests, so a second one that shows them is built just
  // for its help text.
  if (p.parser.isSet(p.helpAll)) {
    *exitMessage = Parser(true).parser.helpText();
    return std::nullopt;
  }
  if (p.parser.isSet(p.help)) {
    *exitMessage = p.parser.helpText();
    return std::nullopt;
  }
  if (p.parser.isSet(p.version)) {
    *exitMessage = u"vintrel-lobbyd %1.%2.%3\n"_s.arg(BuildSettings::kVersionMajor)
                       .arg(BuildSettings::kVersionMinor)
                       .arg(BuildSettings::kVersionRevision);
    return std::nullopt;
  }
  QHash<QString, ConfigValue> config;
  if (p.parser.isSet(p.config)) {
    std::optional<QHash<QString, ConfigValue>> read = readConfig(p.parser.value(p.config), error);
    if (!read) return std::nullopt;
    config = std::move(*read);
  }

  Options o;
  o.databasePath = DefaultDatabasePath();
  for (const OptionRow& row : OptionTable()) {
    QString failure;
    const bool repeatable = row.times == OptionRow::Times::Repeatable;
    const auto applyEach = [&](const QStringList& values) {
      for (const QString& value : values) {
        if (const QString f = row.apply(o, value); !f.isEmpty()) return f;
      }
      return QString();
    };
    // The command line replaces the file's value altogether, for a repeatable option too: the two
    // lists are not joined.
    if (p.parser.isSet(row.name)) {
      failure = repeatable ? applyEach(p.parser.values(row.name)) : row.apply(o, p.parser.value(row.name));
    } else if (auto it = config.constFind(row.name); it != config.constEnd()) {
      const QString where = u"%1:%2: "_s.arg(p.parser.value(p.config)).arg(it->line);
      if (row.valueName.isEmpty()) {
        const std::optional<bool> on = switchValue(it->value);
        if (!on)
          failure = u"--%1 is a switch: true or false, not \"%2\""_s.arg(row.name, it->value);
        else if (*on)
          failure = row.apply(o, {});
      } else if (repeatable) {
        // "A  B" gives the two values "A" and "B"; the double space makes no empty one.
        failure = applyEach(it->value.split(u' ', Qt::SkipEmptyParts));
      } else {
        failure = row.apply(o, it->value);
      }
      // A mistake from the file starts with its place, as in "lobby.conf:3: --port needs a number
      // from 0 to 65535."
      if (!failure.isEmpty()) failure.prepend(where);
    }
    if (!failure.isEmpty()) {
      *error = failure;
      return std::nullopt;
    }
  }
  *error = CheckOptionsTogether(o, p.parser.positionalArguments());
  if (!error->isEmpty()) return std::nullopt;
  return o;
}

}  // namespace lobbyd
