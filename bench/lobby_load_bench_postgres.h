#pragma once

#include "TestDatabase.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace LoadBench {

// A throw-away PostgreSQL cluster of its own (scripts/pg-cluster) and one
// database in it, for the rows where several servers share one; stopped and
// removed when it goes.
class BenchPostgres {
 public:
  BenchPostgres();
  ~BenchPostgres();
  BenchPostgres(const BenchPostgres&) = delete;
  BenchPostgres& operator=(const BenchPostgres&) = delete;

  // Why the row cannot run: PostgreSQL missing, or the cluster failed.
  const std::optional<QString>& unavailable() const { return unavailable_; }
  QString target() const { return db_ ? db_->target() : QString(); }

 private:
  QTemporaryDir dir_;
  QString state_;
  std::unique_ptr<TestDatabase> db_;
  std::optional<QString> unavailable_;
};

}  // namespace LoadBench
