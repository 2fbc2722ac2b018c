// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drives/CheckableRowsModel.h"

#include <QList>

// The WatchedDrivesList (lvSelDrives): every watched drive of every computer, columns
// "Drive", "Computer", "Status", "Read/Write (MB)"; the check mark switches the drive's
// activity log. The drive table is rebuilt from it after every edit.
class WatchedDrivesModel final : public CheckableRowsModel {
    Q_OBJECT
public:
    struct Row {
        QString text; // DriveText
        QString computer;
        QString status; // "Monitoring", "Logging", "Unavailable"
        QString readWrite;
        bool checked = false; // logged
        // The lookup key by which the counter binding finds a drive's row.
        QString key() const { return computer + text; }
    };
    enum Column { Drive, Computer, Status, ReadWrite, ColumnCount };

    using CheckableRowsModel::CheckableRowsModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A tick or untick by the user: the row takes the new state, then userChecked().
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    const Row& row(int r) const { return m_rows.at(r); }
    void setRow(int r, const Row& row);
    int append(const Row& row);
    void remove(int r);
    // The first row of that computer with that text (both exact); -1 when none.
    int find(const QString& computer, const QString& text) const;

private:
    QList<Row> m_rows;
};
