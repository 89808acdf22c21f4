#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <memory>
#include <optional>

// Replacing a whole file so that a crash, a full disk or a failed flush never
// leaves it cut short: the bytes go to a temporary file beside it, and only a
// complete, flushed temporary takes its place. Where the file system allows
// it the temporary has no name until then, so a crash leaves nothing; where
// it does not, a crash leaves "<name>.XXXXXX.saving", which RemoveLeftovers
// clears.

// One replacement in progress.
class FileReplacement {
 public:
  virtual ~FileReplacement() = default;
  // The bytes taken, which a full disk makes fewer than given; -1 on an error.
  virtual qint64 Write(QByteArrayView bytes) = 0;
  // Everything written has reached the file system.
  virtual bool Flush() = 0;
  // The temporary takes the file's place.
  virtual bool Commit() = 0;
  // The temporary goes; the file stays as it was.
  virtual void Cancel() = 0;
  virtual QString ErrorString() const = 0;
};

// Where replacements begin: the real file system, or a fake one in tests.
class FileStore {
 public:
  virtual ~FileStore() = default;
  // Null when no temporary can be made (a folder without write access). A
  // new file gets `permissions` when given, else the usual ones; a file
  // that exists keeps its own unless `permissions` are given.
  virtual std::unique_ptr<FileReplacement> Replace(const QString& path,
                                                   std::optional<QFileDevice::Permissions> permissions) = 0;
};

class RealFileStore final : public FileStore {
 public:
  std::unique_ptr<FileReplacement> Replace(const QString& path,
                                           std::optional<QFileDevice::Permissions> permissions) override;
};

// What became of a replacement; the reason says why it failed.
struct SaveOutcome {
  bool saved = false;
  QString reason;
  explicit operator bool() const { return saved; }
};

// Replaces the file with the bytes only when every byte was taken, the flush
// succeeded and the commit did; otherwise the old file stays untouched.
SaveOutcome ReplaceFile(FileStore& store, const QString& path, QByteArrayView bytes,
                        std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// The file system itself, for callers that have no store of their own.
FileStore& TheFileSystem();

// Removes the temporaries that replacements of `path` left behind when the
// program was killed in the middle of one.
void RemoveLeftovers(const QString& path);
