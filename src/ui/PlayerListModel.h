#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace ui {

// The lobby's players as the list shows them, one name a row in the server's
// order. A row is its name and nothing more: a list of a million players costs
// a million names, not a million item objects.
class PlayerListModel final : public QAbstractListModel {
 public:
  explicit PlayerListModel(QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void Replace(const QStringList& names);
  // `names` come in one after another from `row` on, as one insertion: the
  // view lays itself out once for the lot.
  void Insert(int row, const QStringList& names);
  void Remove(int row);
  const QStringList& Names() const { return names_; }

 private:
  QStringList names_;
};

}  // namespace ui
