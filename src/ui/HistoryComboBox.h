// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

// An editable box over a history of names. A name counts as chosen only when it is confirmed
// with Enter or picked from the drop-down list. QComboBox reports more as activated: passing
// over an entry with the mouse wheel or the arrow keys, and leaving the box with the text of
// an entry typed in; here those only show the entry, as typing its name would.
class HistoryComboBox final : public QComboBox {
    Q_OBJECT
public:
    explicit HistoryComboBox(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    // Enter in the box: its text is the choice.
    void confirmed();
    // An entry picked from the drop-down list.
    void picked(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The drop-down list is open, or has just closed on a pick it is about to report.
    bool m_listOpen = false;
};
