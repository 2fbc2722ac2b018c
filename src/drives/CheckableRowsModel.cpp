// SPDX-License-Identifier: GPL-3.0-or-later
#include "drives/CheckableRowsModel.h"

Qt::ItemFlags CheckableRowsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only column 0 gets a check box; the other flags come from the base class.
    if (index.isValid() && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void CheckableRowsModel::select(int r)
{
    // Choosing the same row again emits nothing.
    if (r == m_selected)
        return;
    m_selected = r;
    Q_EMIT selectedChanged(r);
}

void CheckableRowsModel::rowRemoved(int removed, int selectedBefore)
{
    // Example: with row 5 selected and row 3 removed, the selection moves to 4, which is the same
    // drive; with row 2 selected it stays 2.
    if (selectedBefore == removed)
        select(-1);
    else
        select(selectedBefore > removed ? selectedBefore - 1 : selectedBefore);
}
