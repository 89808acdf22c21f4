#pragma once

#include <QString>
#include <QTemporaryDir>

#include <optional>

// Where a test's server keeps its data: an SQLite file in a temporary folder,
// or, in the PostgreSQL run (VINTREL_PG_STATE names the file where
// scripts/pg-cluster wrote the throw-away cluster's URI), a database of its
// own in that cluster, dropped afterwards.
class TestDatabase {
 public:
  // Tests of several servers on one database need PostgreSQL; elsewhere
  // either backend does.
  enum class Needs { EitherBackend, Postgres };
  explicit TestDatabase(Needs needs = Needs::EitherBackend);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  static bool postgresRun();
  bool postgres() const { return !name_.isEmpty(); }
  // Why the test cannot run here: nothing installed, or not the PostgreSQL
  // run (the test skips), or an error (the test fails).
  const std::optional<QString>& skipReason() const { return skip_; }
  const std::optional<QString>& error() const { return error_; }
  // What --db takes.
  QString target() const { return target_; }
  // Runs one statement on the cluster's own database; the error if it fails.
  std::optional<QString> admin(const QString& statement) const;
  // The database's own name (PostgreSQL only).
  const QString& name() const { return name_; }

 private:
  QTemporaryDir dir_;
  QString admin_;  // the cluster's own database, to create and drop ours
  QString name_;
  QString target_;
  std::optional<QString> skip_;
  std::optional<QString> error_;
};
