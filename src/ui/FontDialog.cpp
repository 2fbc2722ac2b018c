// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FontDialog.h"

#include "core/AppPreferences.h"
#include "leds/LabelFont.h"
#include "prefs/FontChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Takes a QFont setter, such as &QFont::setBold, so that the Bold box's caption is itself drawn
// bold.
QCheckBox* styleBox(const QString& caption, void (QFont::*set)(bool))
{
    auto* box = new QCheckBox(caption);
    // Each caption is drawn in its own style.
    QFont f = box->font();
    (f.*set)(true);
    box->setFont(f);
    return box;
}
} // namespace

FontDialog::FontDialog(FontChoice& choice, QWidget* parent)
    : QDialog(parent)
    , m_choice(choice)
{
    setObjectName(QStringLiteral("frmDLFont"));
    setWindowTitle(tr("Drive Letters Font"));
    // The title bar has no close, minimise or maximise buttons, so the dialog is left through its
    // OK and Cancel buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    m_lstFont = new QListWidget;
    m_lstFont->setObjectName(QStringLiteral("lstFont"));
    m_chkItalic = styleBox(tr("&Italic"), &QFont::setItalic);
    m_chkItalic->setObjectName(QStringLiteral("chkItalic"));
    m_chkBold = styleBox(tr("&Bold"), &QFont::setBold);
    m_chkBold->setObjectName(QStringLiteral("chkBold"));
    m_chkUnderline = styleBox(tr("&Underline"), &QFont::setUnderline);
    m_chkUnderline->setObjectName(QStringLiteral("chkUnderline"));
    m_cmbSize = new QComboBox;
    m_cmbSize->setObjectName(QStringLiteral("cmbSize"));
    m_cmbSize->setEditable(true);
    m_cmbSize->setInsertPolicy(QComboBox::NoInsert);
    // A placeholder until UpdateSample writes the real value.
    m_lblPoints = new QLabel(QStringLiteral("(0 points)"));
    m_lblPoints->setObjectName(QStringLiteral("lblPoints"));
    QPalette grey = m_lblPoints->palette();
    grey.setColor(QPalette::WindowText, grey.color(QPalette::Disabled, QPalette::WindowText));
    m_lblPoints->setPalette(grey);
    m_picSample = new QLabel;
    m_picSample->setObjectName(QStringLiteral("picSample"));
    m_picSample->setMinimumSize(200, 60);
    m_picSample->setAlignment(Qt::AlignCenter);
    m_picSample->setAutoFillBackground(true);
    m_picSample->setBackgroundRole(QPalette::Base);
    m_picSample->setFrameShape(QFrame::StyledPanel);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));

    auto* styles = new QVBoxLayout;
    styles->addWidget(new QLabel(tr("Style")));
    styles->addWidget(m_chkItalic);
    styles->addWidget(m_chkBold);
    styles->addWidget(m_chkUnderline);
    auto* size = new QGridLayout;
    size->addWidget(new QLabel(tr("Si&ze")), 0, 0, 1, 2);
    size->addWidget(m_cmbSize, 1, 0);
    size->addWidget(new QLabel(tr("pixels")), 1, 1);
    size->addWidget(m_lblPoints, 2, 0, 1, 2);
    size->setRowStretch(3, 1);
    auto* row = new QHBoxLayout;
    row->addLayout(styles);
    row->addStretch();
    row->addLayout(size);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("&Name")));
    layout->addWidget(m_lstFont, 1);
    layout->addLayout(row);
    layout->addWidget(m_picSample);
    layout->addWidget(buttons);
    resize(243, 317);

    connect(m_lstFont, &QListWidget::currentRowChanged, this, &FontDialog::lstFont_Click);
    for (QCheckBox* box : {m_chkItalic, m_chkBold, m_chkUnderline})
        connect(box, &QCheckBox::toggled, this, &FontDialog::UpdateSample);
    connect(m_cmbSize, &QComboBox::editTextChanged, this, &FontDialog::cmbSize_Change);
    connect(buttons, &QDialogButtonBox::accepted, this, &FontDialog::cmdOK_Click);
    connect(buttons, &QDialogButtonBox::rejected, this, &FontDialog::cmdCancel_Click);
}

void FontDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The font list is built only on the first showing. While it loads, m_DialogLoading keeps
    // UpdateSample from drawing.
    if (!m_listBuilt) {
        m_DialogLoading = true;
        GetFontList();
        m_DialogLoading = false;
        m_listBuilt = true;
    }
    // Every showing resets the controls from the stored font.
    Form_Activate();
}

void FontDialog::GetFontList()
{
    // Blocked so that clearing and filling do not run lstFont_Click for each entry.
    const QSignalBlocker quiet(m_lstFont);
    m_lstFont->clear();
    m_lstFont->addItems(FontChoice::fontFaces());
}

void FontDialog::Form_Activate()
{
    const DriveLetterFont& font = m_choice.DialogFont;
    const QList<QListWidgetItem*> same =
        m_lstFont->findItems(font.Name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The face is matched exactly and case-sensitively. A name not in the list falls back to the
    // first row.
    const int row = same.isEmpty() ? 0 : m_lstFont->row(same.first());
    {
        // Selecting runs the list's click handling, also for the entry selected last time.
        const QSignalBlocker quiet(m_lstFont);
        // Clearing quietly makes the next call a real change even when the row equals last time's.
        // Then currentRowChanged fires and the size list is filled.
        m_lstFont->setCurrentRow(-1);
    }
    m_lstFont->setCurrentRow(row);
    SelCurSize();
    m_chkItalic->setChecked(font.Italic);
    m_chkBold->setChecked(font.Bold);
    m_chkUnderline->setChecked(font.Underline);
    UpdateSample();
}

void FontDialog::lstFont_Click()
{
    FillSizeList();
    UpdateSample();
}

void FontDialog::FillSizeList()
{
    // The sizes offered depend on the face and the bold and italic boxes. Each entry keeps its
    // size as an int in its item data.
    const QListWidgetItem* face = m_lstFont->currentItem();
    const QSignalBlocker quiet(m_cmbSize);
    m_cmbSize->clear();
    // With no face selected, the size list stays empty.
    if (!face)
        return;
    for (int s : FontChoice::reproducibleSizes(face->text(), m_chkBold->isChecked(),
                                               m_chkItalic->isChecked()))
        m_cmbSize->addItem(QString::number(s), s);
    SelCurSize();
}

void FontDialog::SelCurSize()
{
    // Reads the listed sizes back from item data, and FontChoice::selectSize gives the position
    // for the stored size.
    QList<int> sizes;
    for (int i = 0; i < m_cmbSize->count(); ++i)
        sizes.append(m_cmbSize->itemData(i).toInt());
    const int size = m_choice.DialogFont.Size;
    const std::optional<int> at = FontChoice::selectSize(sizes, size);
    // Blocked so that selecting here does not run cmbSize_Change and overwrite the stored size.
    const QSignalBlocker quiet(m_cmbSize);
    if (!at) {
        // Every listed size is smaller: no selection, no text, so no preview until the user
        // picks or types a size.
        m_cmbSize->setCurrentIndex(-1);
        m_cmbSize->setEditText(QString());
        return;
    }
    if (m_cmbSize->count() < sizes.size())
        m_cmbSize->insertItem(*at, QString::number(size), size);
    m_cmbSize->setCurrentIndex(*at);
}

void FontDialog::cmbSize_Change(const QString& text)
{
    // Each typed or picked size is stored at once. chosenFont and the preview take the size from
    // here, not from the box.
    m_choice.DialogFont.Size = FontChoice::previewSize(text);
    UpdateSample();
}

DriveLetterFont FontDialog::chosenFont() const
{
    DriveLetterFont font;
    // With no face selected, the name is left empty.
    if (const QListWidgetItem* face = m_lstFont->currentItem())
        font.Name = face->text();
    font.Italic = m_chkItalic->isChecked();
    font.Bold = m_chkBold->isChecked();
    font.Underline = m_chkUnderline->isChecked();
    font.Size = m_choice.DialogFont.Size;
    return font;
}

void FontDialog::UpdateSample()
{
    // No preview while the size box is empty or the list is still loading.
    if (m_cmbSize->currentText().isEmpty() || m_DialogLoading)
        return;
    const DriveLetterFont font = chosenFont();
    // The face name printed in the chosen font exactly as the icons print it.
    std::unique_ptr<LabelFont> face = makeLabelFont(font, font.Size);
    // Sized to the label's contents rectangle, so the picture fits inside its frame.
    QImage sample(m_picSample->contentsRect().size(), QImage::Format_RGB32);
    sample.fill(palette().color(QPalette::Base));
    const int width = face->width(font.Name);
    // Centred: in a 200 px wide picture, a name 120 px wide starts at (200 - 120) / 2 = 40.
    face->draw(sample, (sample.width() - width) / 2, (sample.height() - face->lineHeight()) / 2,
               font.Name, palette().color(QPalette::Text).rgb());
    m_picSample->setPixmap(QPixmap::fromImage(sample));
    m_lblPoints->setText(FontChoice::pointsCaption(font.Size));
    // FontChoice previews the font only after the sample is drawn.
    m_choice.preview(font);
}

void FontDialog::cmdOK_Click()
{
    // The size box's text goes along with the chosen font.
    m_choice.accept(chosenFont(), m_cmbSize->currentText());
    accept();
}

void FontDialog::cmdCancel_Click()
{
    // FontChoice is told before the dialog closes.
    m_choice.cancel();
    reject();
}
