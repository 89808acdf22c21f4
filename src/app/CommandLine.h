#pragma once

#include <QStringList>

#include <optional>

// What the command line asks before anything needs a display: the help or
// the version, written to standard output, after which the program ends
// with the code returned. Nothing: start the program (Qt reads its own
// options, such as -platform; any other argument is ignored).
std::optional<int> AnswerCommandLine(const QStringList& arguments);

// The texts written, for the first argument that asks for one.
QString HelpText();
QString VersionText();
