/*
 * Starts a PostgreSQL cluster by script, opens a test database in it and later stops the cluster
 * through the same state path, keeping a reason when a step fails.
 */
#include "lobby_load_bench_postgres.h"

#include <QFile>
#include <QProcess>

namespace LoadBench {

using namespace Qt::StringLiterals;

namespace {

bool runScript(const QStringList& arguments) {
  QProcess script;
  script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  script.start(QStringLiteral(PG_CLUSTER_SCRIPT), arguments);
  return script.waitForFinished(120'000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

}  // namespace

BenchPostgres::BenchPostgres() : state_(dir_.filePath(u"pg-cluster.uri"_s)) {
  if (!runScript({u"start"_s, state_})) {
    unavailable_ = u"the PostgreSQL cluster did not start"_s;
    return;
  }
  // The script can succeed without leaving this file, which is taken as PostgreSQL being absent.
  if (!QFile::exists(state_)) {
    unavailable_ = u"PostgreSQL is not installed (scripts/bootstrap installs it)"_s;
    return;
  }
  qputenv("VINTREL_PG_STATE", state_.toLocal8Bit());
  db_ = std::make_unique<TestDatabase>();
  if (db_->skipReason()) unavailable_ = db_->skipReason();
  if (db_->error()) unavailable_ = db_->error();
}

BenchPostgres::~BenchPostgres() {
  // The database has to go while its cluster still runs.
  db_.reset();
  runScript({u"stop"_s, state_});
}

}  // namespace LoadBench
