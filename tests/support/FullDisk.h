#pragma once

#include "core/AtomicFile.h"

#include <QFile>

#include <algorithm>

// A file system with `room` bytes free, and the ways a full one lets a write
// down: it takes only part of the bytes, fails the flush, or refuses the
// commit. Like the file system it stands in for, a commit that is not refused
// puts whatever was taken in the file's place, whole or not, and says it
// succeeded: only the writer's own checks keep the old file.
class FullDisk final : public FileStore {
 public:
  qint64 room = 0;
  bool flushFails = false;
  bool commitFails = false;
  bool cannotBegin = false;
  int commits = 0;

  std::unique_ptr<FileReplacement> Replace(const QString& path, std::optional<QFileDevice::Permissions>) override {
    if (cannotBegin) return nullptr;
    return std::make_unique<Replacement>(*this, path);
  }

 private:
  class Replacement final : public FileReplacement {
   public:
    Replacement(FullDisk& disk, const QString& path) : disk_(disk), path_(path) {}
    qint64 Write(QByteArrayView bytes) override {
      const qint64 taken = std::min<qint64>(bytes.size(), disk_.room - taken_.size());
      taken_ += bytes.first(taken);
      return taken;
    }
    bool Flush() override { return !disk_.flushFails; }
    bool Commit() override {
      if (disk_.commitFails) return false;
      ++disk_.commits;
      QFile file(path_);
      return file.open(QIODevice::WriteOnly) && file.write(taken_) >= 0;
    }
    void Cancel() override {}
    QString ErrorString() const override { return QStringLiteral("No space left on device"); }

   private:
    FullDisk& disk_;
    QString path_;
    QByteArray taken_;
  };
};
