/*
 * Runs an Xvfb process for as long as the object lives and takes the display's name from the
 * number it prints.
 */
#include "VirtualDisplay.h"

#include "WaitUntil.h"

using namespace Qt::StringLiterals;

VirtualDisplay::VirtualDisplay() {
  xvfb_.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1024x768x24"_s, u"-nolisten"_s, u"tcp"_s});
  waitUntil(
      [&] {
        output_ += xvfb_.readAllStandardOutput();
        // The newline shows that the number is whole; a process that has ended will not write one.
        return output_.contains('\n') || xvfb_.state() == QProcess::NotRunning;
      },
      10000);
  const QByteArray number = output_.trimmed();
  if (!number.isEmpty()) name_ = u":"_s + QString::fromLatin1(number);
}

VirtualDisplay::~VirtualDisplay() {
  xvfb_.terminate();
  xvfb_.waitForFinished(3000);
}
