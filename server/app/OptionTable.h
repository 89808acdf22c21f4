#pragma once

#include "server/app/Options.h"

#include <QString>

#include <functional>
#include <vector>

namespace lobbyd {

// One option of the server: its name without "--", the name of its value
// (empty for a switch), its help, and how its value goes into Options.
struct OptionRow {
  enum class Shown { Always, TestsOnly };          // TestsOnly: listed by --help-all alone
  enum class Given { Anywhere, CommandLineOnly };  // what a --config file may set
  enum class Times { Once, Repeatable };           // Repeatable: each value applied in turn
  // The value (empty for a switch) into `options`; an error text when it is
  // not one, else empty.
  using Apply = std::function<QString(Options& options, const QString& value)>;

  QString name;
  QString valueName;
  QString help;
  Apply apply;
  Shown shown = Shown::Always;
  Given given = Given::Anywhere;
  Times times = Times::Once;
};

// Every option, in the order --help lists them. A new option is one row.
const std::vector<OptionRow>& OptionTable();

// What no single row can check: options that go together or exclude each
// other, and the positional arguments. An error text, or empty.
QString CheckOptionsTogether(Options& options, const QStringList& positional);

// Row helpers: a whole number from `low` to `high`, a text, a switch.
OptionRow::Apply WholeNumber(int Options::*field, int low, int high, QString error);
OptionRow::Apply Text(QString Options::*field);
OptionRow::Apply Switch(bool Options::*field);

}  // namespace lobbyd
