// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class FontChoice;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
struct DriveLetterFont;

// "Drive Letters Font" (frmDLFont): face, style and pixel size of the drive letters, each
// change previewed at once on the live icons. It is hidden, not destroyed, when it closes,
// so it keeps its controls between uses; the face list is built on the first showing.
class FontDialog final : public QDialog {
    Q_OBJECT
public:
    FontDialog(FontChoice& choice, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void GetFontList();
    void Form_Activate();
    void lstFont_Click();
    void cmbSize_Change(const QString& text);
    void cmdOK_Click();
    void cmdCancel_Click();
    void FillSizeList();
    void SelCurSize();
    void UpdateSample();
    DriveLetterFont chosenFont() const;

    FontChoice& m_choice;
    bool m_DialogLoading = false;
    bool m_listBuilt = false;
    QListWidget* m_lstFont = nullptr;
    QCheckBox* m_chkItalic = nullptr;
    QCheckBox* m_chkBold = nullptr;
    QCheckBox* m_chkUnderline = nullptr;
    QComboBox* m_cmbSize = nullptr;
    QLabel* m_lblPoints = nullptr;
    QLabel* m_picSample = nullptr;
};
