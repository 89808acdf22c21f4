#pragma once

#include "lobby_load_bench_crowd.h"

#include <QList>
#include <QProcess>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The crowd in several processes, one per core given to it and pinned
// there, apart from the servers' cores: the crowd's own work then cannot be
// what the delivery times measure. Each phase reports the CPU time the
// parts spent in it.
namespace LoadBench {

// "0-3,8" as core numbers; nothing for a malformed list.
std::optional<QList<int>> ParseCores(const QString& text);
// Pins the calling process (or the child about to run) to `cores`.
void PinTo(const QList<int>& cores);

// The cores the crowd's parts and the servers run on (--crowd-cores,
// --server-cores); empty: one part, and no pinning.
extern QList<int> crowdCores;
extern QList<int> serverCores;

struct CrowdCpu {
  double seconds = 0;      // all parts together
  double busiestCore = 0;  // the part that worked most: its CPU time over the phase's wall time
};

class CrowdParts {
 public:
  explicit CrowdParts(const Crowd::Settings& settings);
  ~CrowdParts();
  CrowdParts(const CrowdParts&) = delete;
  CrowdParts& operator=(const CrowdParts&) = delete;

  // The error text when a part did not start.
  std::optional<QString> start();
  Crowd::Storm logIn(int deadlineMs, int quietMs);
  Crowd::Churn churn(int players, int gapMs, int deadlineMs, int quietMs);
  Crowd::Chat chat(int senders, int lines, int gapMs, int deadlineMs);
  // What the last phase cost the crowd.
  const CrowdCpu& cpu() const { return cpu_; }

 private:
  // Sends `command` to every part and returns each part's answer, split.
  std::vector<QList<QByteArray>> ask(const QByteArray& command, int deadlineMs);

  Crowd::Settings settings_;
  std::vector<std::unique_ptr<QProcess>> parts_;
  CrowdCpu cpu_;
};

// The first argument that makes this executable one part of a crowd:
// CROWD_PART PART PARTS CORE CLIENTS DELTA RATE PORT,PORT...; it reads
// phases on its standard input and answers each with one line.
constexpr const char* kCrowdPart = "--crowd-part";
int RunCrowdPart(int argc, char** argv);

}  // namespace LoadBench
