/*
 * A flat list of names for Qt's views. Each change to names_ runs between the matching begin and
 * end calls, which keep the views' rows and selections in step.
 */
#include "ui/PlayerListModel.h"

#include <algorithm>

namespace ui {

PlayerListModel::PlayerListModel(QObject* parent) : QAbstractListModel(parent) {}

// A valid parent is a row, and rows have no children.
int PlayerListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(names_.size()); }

QVariant PlayerListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  return names_[index.row()];
}

Qt::ItemFlags PlayerListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void PlayerListModel::Replace(const QStringList& names) {
  beginResetModel();
  names_ = names;
  endResetModel();
}

void PlayerListModel::Insert(int row, const QStringList& names) {
  if (names.isEmpty()) return;
  row = std::clamp(row, 0, int(names_.size()));
  // The last row is inclusive: three names at row 2 take rows 2 to 4.
  beginInsertRows({}, row, row + int(names.size()) - 1);
  if (row == names_.size()) {
    names_.append(names);
  } else {
    // Opens the whole gap first and then fills it, so the later names shift once, not once per
    // name.
    names_.insert(row, names.size(), QString());
    std::copy(names.begin(), names.end(), names_.begin() + row);
  }
  endInsertRows();
}

void PlayerListModel::Remove(int row) {
  if (row < 0 || row >= names_.size()) return;
  beginRemoveRows({}, row, row);
  names_.removeAt(row);
  endRemoveRows();
}

}  // namespace ui
