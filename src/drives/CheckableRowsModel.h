// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

// What both drive lists share: rows whose first column carries a check mark the user
// toggles, and one selected row that the logic and the views follow.
class CheckableRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int selected() const { return m_selected; }
    void select(int r);

Q_SIGNALS:
    // The user ticked or unticked the row; the row already holds the new state.
    void userChecked(int row);
    void selectedChanged(int row);

protected:
    // Keeps the selection that was there before the row `removed` went on its row, or leaves
    // none when that row was the selected one. A view moves its current row off a row that
    // goes, and reports it like a choice; that is not the user's, so it does not count.
    void rowRemoved(int removed, int selectedBefore);

private:
    int m_selected = -1;
};
