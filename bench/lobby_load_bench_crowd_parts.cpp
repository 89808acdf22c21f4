/*
 * Spreads the crowd over child processes and adds their results up. CrowdParts::start() runs this
 * same executable once per part, and each child sits in RunCrowdPart(), reading commands from its
 * standard input. A phase goes out through ask() as one line of words, Answer() runs it on the
 * child's Crowd, and one line comes back with the CPU time, the wall time and the results. Fields
 * are known by position alone, so a change in Answer() needs the same change in logIn(), churn()
 * or chat() of CrowdParts. start() must come before any phase.
 */
#include "lobby_load_bench_crowd_parts.h"

#include "lobby_load_bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

namespace LoadBench {

using namespace Qt::StringLiterals;

// start() takes the number of parts from this list, so it has to be filled before then.
QList<int> crowdCores;
QList<int> serverCores;

namespace {

constexpr int kAnswerMarginMs = 30'000;  // beyond a phase's own deadline

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Twelve significant digits and no spaces, as the answer is split at spaces.
QByteArray Number(double value) { return QByteArray::number(value, 'g', 12); }

// One phase in a part: its answer's fields, then the CPU and wall seconds it took.
template <typename Phase>
QByteArray Timed(const char* word, Phase&& phase) {
  const double cpuBefore = CpuSeconds();
  const qint64 wallBefore = NowNs();
  QList<QByteArray> fields = phase();
  // The word goes in first, so that the times land at 1 and 2: a phase with 2.5 s of CPU in 10 s
  // begins "storm 2.5 10". ask() takes these three off again.
  fields.prepend(word);
  fields.insert(1, Number(CpuSeconds() - cpuBefore));
  fields.insert(2, Number(double(NowNs() - wallBefore) / 1e9));
  return fields.join(' ') + '\n';
}

QByteArray Answer(Crowd& crowd, const QList<QByteArray>& c) {
  // A missing argument reads as 0, since value() gives an empty array past the end.
  const auto arg = [&c](int i) { return c.value(i).toLongLong(); };
  if (c.value(0) == "login") {
    return Timed("storm", [&] {
      const Crowd::Storm s = crowd.logIn(arg(1), int(arg(2)), int(arg(3)));
      return QList<QByteArray>{Number(s.loggedInS), Number(s.listedS),  QByteArray::number(s.bytes),
                               QByteArray::number(s.wholeLists),         QByteArray::number(s.differences),
                               QByteArray::number(s.loggedIn),          QByteArray::number(s.listed),
                               QByteArray::number(s.offered),           QByteArray::number(s.retries),
                               QByteArray::number(s.dropped)};
    });
  }
  if (c.value(0) == "churn") {
    return Timed("churn", [&] {
      const Crowd::Churn churn = crowd.churn(arg(1), int(arg(2)), int(arg(3)), int(arg(4)), int(arg(5)));
      return QList<QByteArray>{QByteArray::number(churn.bytes), QByteArray::number(churn.changes),
                               QByteArray::number(churn.settled ? 1 : 0)};
    });
  }
  if (c.value(0) == "chat") {
    return Timed("chat", [&] {
      const Crowd::Chat chat = crowd.chat(arg(1), int(arg(2)), int(arg(3)), int(arg(4)), int(arg(5)));
      QList<QByteArray> fields{QByteArray::number(chat.expected)};
      for (const qint64 ns : chat.latenciesNs) fields.append(QByteArray::number(ns));
      return fields;
    });
  }
  // Still a whole line, so that ask() does not wait out its deadline for it.
  return "unknown\n";
}

}  // namespace

std::optional<QList<int>> ParseCores(const QString& text) {
  QList<int> cores;
  for (const QString& range : text.split(u',', Qt::SkipEmptyParts)) {
    // "0-3" gives the cores 0, 1, 2 and 3, and "8" stands for itself. "3-1", "1-2-3" and "-1" make
    // the whole text invalid, as does a core of CPU_SETSIZE or more, which a cpu_set_t cannot
    // hold. A core named twice is kept twice.
    const QStringList ends = range.split(u'-');
    bool okFirst = false, okLast = true;
    const int first = ends.value(0).toInt(&okFirst);
    const int last = ends.size() == 2 ? ends[1].toInt(&okLast) : first;
    if (!okFirst || !okLast || ends.size() > 2 || first < 0 || last < first || last >= CPU_SETSIZE) return std::nullopt;
    for (int core = first; core <= last; ++core) cores.append(core);
  }
  if (cores.isEmpty()) return std::nullopt;
  return cores;
}

// An empty list leaves the affinity as it is. start() calls this in the child before the program
// is loaded, and the setting survives that step.
void PinTo(const QList<int>& cores) {
  if (cores.isEmpty()) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const int core : cores) CPU_SET(core, &set);
  sched_setaffinity(0, sizeof set, &set);
}

CrowdParts::CrowdParts(const Crowd::Settings& settings) : settings_(settings) {}

CrowdParts::~CrowdParts() {
  for (auto& part : parts_) {
    // Ends the child's read loop; one still busy with a phase after five seconds is killed.
    part->write("quit\n");
    if (!part->waitForFinished(5000)) part->kill();
  }
}

std::optional<QString> CrowdParts::start() {
  // One part per core, or a single unpinned one when no cores are given.
  const int parts = std::max<int>(1, int(crowdCores.size()));
  QStringList ports;
  for (const quint16 port : settings_.ports) ports.append(QString::number(port));
  for (int k = 0; k < parts; ++k) {
    auto part = std::make_unique<QProcess>();
    const QList<int> core = crowdCores.isEmpty() ? QList<int>{} : QList<int>{crowdCores[k]};
    part->setChildProcessModifier([core] { PinTo(core); });
    // Errors show up on this process's own error output, while standard output stays free for the
    // answers.
    part->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The order is the one RunCrowdPart() reads from argv[2] on. The two delta switches travel as
    // one number: 0 for neither, 1 for playerDelta, 2 for both.
    part->start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kCrowdPart), QString::number(k), QString::number(parts),
                 QString::number(settings_.clients),
                 QString::number(settings_.playerBatch ? 2 : settings_.playerDelta ? 1 : 0),
                 QString::number(settings_.arrivalsPerSecond), ports.join(u',')});
    if (!part->waitForStarted(10'000)) return u"a part of the crowd did not start"_s;
    parts_.push_back(std::move(part));
  }
  return std::nullopt;
}

std::vector<QList<QByteArray>> CrowdParts::ask(const QByteArray& command, int deadlineMs) {
  // Written out now: a part waits for its command while another is read.
  for (auto& part : parts_) {
    part->write(command + '\n');
    part->waitForBytesWritten(5000);
  }
  std::vector<QList<QByteArray>> answers;
  // One clock for all parts: with a deadline of 60,000 ms the waiting ends at 90,000 ms in all,
  // not per part.
  QElapsedTimer clock;
  clock.start();
  cpu_ = {};
  for (auto& part : parts_) {
    while (!part->canReadLine() && part->state() == QProcess::Running &&
           clock.elapsed() < deadlineMs + kAnswerMarginMs)
      part->waitForReadyRead(100);
    // A part that ended or stayed silent gives a single empty field here. Its times count as 0,
    // nothing is left after the removal below, and logIn() then reads both its times as -1 while
    // churn() takes it as not settled.
    QList<QByteArray> answer = part->readLine().trimmed().split(' ');
    const double cpu = answer.value(1).toDouble(), wall = answer.value(2).toDouble();
    cpu_.seconds += cpu;
    // 4.5 s of CPU in 5 s of wall time is 0.9 of a core; near 1, the part itself was at its limit.
    if (wall > 0) cpu_.busiestCore = std::max(cpu_.busiestCore, cpu / wall);
    answer.remove(0, std::min<qsizetype>(3, answer.size()));
    answers.push_back(std::move(answer));
  }
  return answers;
}

Crowd::Storm CrowdParts::logIn(int deadlineMs, int quietMs) {
  Crowd::Storm storm;
  // Zero to begin with, because -1 means "not reached" and sticks: parts at 3.2, -1 and 4.0 give
  // -1, while 3.2 and 4.0 give 4.0. The parts share one start time, so their times compare.
  storm.loggedInS = storm.listedS = 0;
  const QByteArray command = "login " + QByteArray::number(NowNs()) + ' ' + QByteArray::number(deadlineMs) + ' ' +
                             QByteArray::number(quietMs);
  for (const QList<QByteArray>& a : ask(command, deadlineMs)) {
    const auto n = [&a](int i) { return a.value(i).toLongLong(); };
    // The lobby is whole when the last part's clients are.
    const double in = a.value(0, "-1").toDouble(), listed = a.value(1, "-1").toDouble();
    storm.loggedInS = (storm.loggedInS < 0 || in < 0) ? -1 : std::max(storm.loggedInS, in);
    storm.listedS = (storm.listedS < 0 || listed < 0) ? -1 : std::max(storm.listedS, listed);
    storm.bytes += n(2);
    storm.wholeLists += n(3);
    storm.differences += n(4);
    storm.loggedIn += int(n(5));
    storm.listed += int(n(6));
    storm.offered += int(n(7));
    storm.retries += int(n(8));
    storm.dropped += int(n(9));
  }
  return storm;
}

Crowd::Churn CrowdParts::churn(int players, int gapMs, int deadlineMs, int quietMs) {
  Crowd::Churn churn;
  churn.settled = true;
  const QByteArray command = "churn " + QByteArray::number(NowNs()) + ' ' + QByteArray::number(players) + ' ' +
                             QByteArray::number(gapMs) + ' ' + QByteArray::number(deadlineMs) + ' ' +
                             QByteArray::number(quietMs);
  for (const QList<QByteArray>& a : ask(command, deadlineMs)) {
    churn.bytes += a.value(0).toLongLong();
    churn.changes += a.value(1).toInt();
    churn.settled = churn.settled && a.value(2) == "1";
  }
  return churn;
}

Crowd::Chat CrowdParts::chat(int senders, int lines, int gapMs, int deadlineMs) {
  Crowd::Chat chat;
  const QByteArray command = "chat " + QByteArray::number(NowNs()) + ' ' + QByteArray::number(senders) + ' ' +
                             QByteArray::number(lines) + ' ' + QByteArray::number(gapMs) + ' ' +
                             QByteArray::number(deadlineMs);
  for (const QList<QByteArray>& a : ask(command, deadlineMs)) {
    chat.expected += a.value(0).toLongLong();
    for (qsizetype i = 1; i < a.size(); ++i) chat.latenciesNs.push_back(a[i].toLongLong());
  }
  return chat;
}

int RunCrowdPart(int argc, char** argv) {
  if (argc != 8) {
    std::fputs("usage: lobby_load_bench --crowd-part PART PARTS CLIENTS DELTA RATE PORT,PORT...\n", stderr);
    return 2;
  }
  Crowd::Settings settings;
  settings.part = QByteArray(argv[2]).toInt();
  settings.parts = QByteArray(argv[3]).toInt();
  settings.clients = QByteArray(argv[4]).toInt();
  settings.playerDelta = QByteArray(argv[5]).toInt() >= 1;
  settings.playerBatch = QByteArray(argv[5]).toInt() >= 2;
  settings.arrivalsPerSecond = QByteArray(argv[6]).toInt();
  for (const QByteArray& port : QByteArray(argv[7]).split(',')) settings.ports.append(quint16(port.toUInt()));
  // Before the first socket is opened, as each client takes a descriptor of this process.
  RaiseOwnDescriptorLimit();
  // Lives across the commands, so the clients logged in by one phase are still there for the next.
  Crowd crowd(settings);
  std::string line;
  // The end of the input stops the part too, so it does not outlive a parent that is gone.
  while (std::getline(std::cin, line) && line != "quit") {
    const QByteArray answer = Answer(crowd, QByteArray::fromStdString(line).split(' '));
    std::fwrite(answer.constData(), 1, std::size_t(answer.size()), stdout);
    // Standard output is a pipe here and buffered in full; without the flush the answer would stay
    // behind while the parent waits.
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace LoadBench
