// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/OptionsPage.h"

#include "leds/ColourValue.h"
#include "prefs/OptionsRules.h"
#include "ui/CaptionedSlider.h"
#include "ui/ColourPanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Layout positions below are in twips, 15 to a pixel. px truncates, so px(375) = 25 and px(230) =
// 15.
constexpr int TwipsPerPixel = 15;

int px(int twips)
{
    return twips / TwipsPerPixel;
}

// Boxes under another box stand one check-box width further in.
void indent(QWidget* box)
{
    // Sets the indent as a left contents margin of the check indicator's width plus 6 pixels.
    box->setContentsMargins(box->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6, 0, 0, 0);
}

QPixmap sample(const QImage& image)
{
    return QPixmap::fromImage(image);
}
} // namespace

// A stack of two pages: the options and the colour panel. showOptions and showPicker switch
// between them, so the panel covers the options while a colour is chosen.
OptionsPage::OptionsPage(QWidget* parent)
    : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("OptionsTab"));
    m_picOptions = new QWidget(this);
    m_picOptions->setObjectName(QStringLiteral("picOptions"));
    m_cmdReset = new QPushButton(tr("Reset to Default Settin&gs"), m_picOptions);
    m_cmdReset->setObjectName(QStringLiteral("cmdReset"));
    m_cmdReset->setAutoDefault(false);

    auto* right = new QVBoxLayout;
    right->addWidget(makeDisplayFrame());
    right->addWidget(makeColoursFrame());
    right->addStretch();
    auto* reset = new QHBoxLayout;
    reset->addStretch();
    reset->addWidget(m_cmdReset);
    right->addLayout(reset);
    auto* columns = new QHBoxLayout(m_picOptions);
    columns->addWidget(makeGeneralFrame());
    columns->addLayout(right);

    m_picColor = new ColourPanel(this);
    addWidget(m_picOptions);
    addWidget(m_picColor);

    connect(m_cmdReset, &QPushButton::clicked, this, &OptionsPage::cmdReset_Click);
}

OptionsPage::~OptionsPage() = default;

// Stores the box under its OptionBox index for showBox and placeDisplayBox. Before attach, m_rules
// is null, so toggles change nothing in the rules.
QCheckBox* OptionsPage::addBox(OptionBox box, const char* name, const QString& caption)
{
    auto* check = new QCheckBox(caption);
    check->setObjectName(QString::fromLatin1(name));
    m_boxes[int(box)] = check;
    // Clicks and keys of the user; the rules' own changes are shown with signals blocked.
    connect(check, &QCheckBox::toggled, this, [this, box](bool ticked) {
        if (m_rules)
            m_rules->setTicked(box, ticked);
        if (box == OptionBox::Sticky)
            giveFormTheFocus();
    });
    return check;
}

// The settings give, in order, name, caption, end captions, minimum, maximum, tick interval,
// single step and page step. For Refresh that is 5..200, a tick every 24, arrow step 1 and page
// step 10. Captions are marked with QT_TR_NOOP and translated here.
CaptionedSlider* OptionsPage::addSlider(OptionSlider which, const SliderSettings& settings)
{
    auto* captioned =
        new CaptionedSlider(tr(settings.caption), tr(settings.left), tr(settings.right));
    QSlider& slider = captioned->slider();
    slider.setObjectName(QString::fromLatin1(settings.name));
    slider.setRange(settings.minimum, settings.maximum);
    slider.setTickInterval(settings.tickInterval);
    slider.setSingleStep(settings.smallChange);
    slider.setPageStep(settings.largeChange);
    m_sliders[int(which)] = captioned;
    // Moves of the user; the rules' own changes are shown with signals blocked.
    connect(&slider, &QSlider::valueChanged, this, [this, which](int value) {
        if (m_rules)
            m_rules->setValue(which, value);
    });
    return captioned;
}

QWidget* OptionsPage::makeGeneralFrame()
{
    auto* frame = new QGroupBox(tr("General"));
    auto* layout = new QVBoxLayout(frame);
    // The facility here is the desktop session's autostart entry.
    layout->addWidget(addBox(OptionBox::AutoStart, "chkAutoStart", tr("Start With &Session")));
    layout->addWidget(addBox(OptionBox::Scroll, "chkScroll", tr("Scroll Drive's &Label")));
    layout->addWidget(addBox(OptionBox::FSLLed, "chkFSLLed", tr("&Flash ScrollLock Led")));
    layout->addWidget(addBox(OptionBox::AltLeds, "chkAltLeds", tr("&Alternate Leds Display")));

    CaptionedSlider* refresh = addSlider(
        OptionSlider::Refresh, {"sldRefresh", QT_TR_NOOP("&Refresh Speed"), QT_TR_NOOP("Slow"),
                                QT_TR_NOOP("Fast"), 5, 200, 24, 1, 10});
    layout->addWidget(refresh);

    layout->addWidget(addBox(OptionBox::TrayIcons, "chkTrayIcons", tr("&Tray Icons")));
    QCheckBox* margin = addBox(OptionBox::AddMargin, "chkAddMargin", tr("Tray Icons &Margins"));
    indent(margin);
    layout->addWidget(margin);
    layout->addWidget(addBox(OptionBox::Merge, "chkMerge", tr("Merge I&cons")));
    QCheckBox* small = addBox(OptionBox::MergeSmall, "chkMergeSmall", tr("Displa&y Small Icon"));
    indent(small);
    layout->addWidget(small);
    QCheckBox* single =
        addBox(OptionBox::SingleLedMode, "chkSingleLedMode", tr("Single Led Mod&e"));
    indent(single);
    layout->addWidget(single);

    m_cmdFont = new QPushButton(tr("Drive Letters Fo&nt"));
    m_cmdFont->setObjectName(QStringLiteral("cmdFont"));
    m_cmdFont->setAutoDefault(false);
    layout->addWidget(m_cmdFont);
    layout->addStretch();
    connect(m_cmdFont, &QPushButton::clicked, this, &OptionsPage::cmdFont_Clicked);

    // Letting go of the slider hands the keyboard back to the dialog.
    connect(&refresh->slider(), &QSlider::sliderReleased, this, &OptionsPage::giveFormTheFocus);
    return frame;
}

QWidget* OptionsPage::makeDisplayFrame()
{
    // Five blanks in front of the caption leave room for the check box set over them.
    m_frameOSD = new QGroupBox(tr("     On-Screen Display"));
    m_frameOSD->setObjectName(QStringLiteral("frameOSD"));
    // The filter re-places the check box on resize, font or style changes, and passes mouse
    // releases on the frame to the rules.
    m_frameOSD->installEventFilter(this);
    // No caption of its own: the box stands over the frame's title, so screen readers get the
    // title as its accessible name.
    QCheckBox* osd = addBox(OptionBox::OSD, "chkOSD", QString());
    osd->setParent(m_frameOSD);
    osd->setAccessibleName(tr("On-Screen Display"));

    CaptionedSlider* zoom =
        addSlider(OptionSlider::Zoom, {"sldZoom", QT_TR_NOOP("&Zoom"), QT_TR_NOOP("Small"),
                                       QT_TR_NOOP("Large"), 1, 20, 1, 1, 1});
    CaptionedSlider* transparency =
        addSlider(OptionSlider::Transparency,
                  {"sldTransparency", QT_TR_NOOP("Trans&parency"), QT_TR_NOOP("Opaque"),
                   QT_TR_NOOP("Transparent"), 0, 255, 28, 1, 1});

    auto* layout = new QVBoxLayout(m_frameOSD);
    layout->addWidget(zoom);
    layout->addWidget(transparency);
    layout->addWidget(addBox(OptionBox::Sticky, "chkSticky", tr("Stic&ky")));
    // Placed once here; the event filter places it again whenever the title's rectangle can move.
    placeDisplayBox();
    return m_frameOSD;
}

void OptionsPage::placeDisplayBox()
{
    // Asks the style where it draws the group box title. The box goes at the title's left, centred
    // on its middle and kept at or below the top, and is raised above the frame's children.
    QStyleOptionGroupBox option;
    option.initFrom(m_frameOSD);
    option.text = m_frameOSD->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = m_frameOSD->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                            QStyle::SC_GroupBoxLabel, m_frameOSD);
    QCheckBox* osd = m_boxes[int(OptionBox::OSD)];
    const QSize box = osd->sizeHint();
    osd->setGeometry(label.left(), std::max(0, label.center().y() - box.height() / 2), box.width(),
                     box.height());
    osd->raise();
}

QWidget* OptionsPage::makeColoursFrame()
{
    // Positions in twips as the frame was laid out, measured from the frame's top-left corner.
    auto* frame = new QGroupBox(tr("Colors"));
    frame->setObjectName(QStringLiteral("frameColors"));
    // Converts twips to pixels relative to the frame; sizes are truncated the same way as
    // positions.
    auto place = [&](QWidget* w, int x, int y, int width, int height) {
        w->setParent(frame);
        w->setGeometry(px(x), px(y), px(width), px(height));
    };
    auto label = [&](const QString& text, int x, int y) {
        auto* l = new QLabel(text, frame);
        l->adjustSize();
        // The heading's bottom stays where the layout put it; a taller font grows upwards.
        l->move(px(x), std::max(0, px(y) + 16 - l->height()));
        return l;
    };
    auto swatch = [&](ColourScheme::Swatch s, const char* name, const QString& says) {
        auto* b = new QPushButton(frame);
        b->setObjectName(QString::fromLatin1(name));
        // A coloured square says nothing to a screen reader: it names the light it sets.
        b->setAccessibleName(says);
        b->setToolTip(says);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        m_swatches[s] = b;
        connect(b, &QPushButton::clicked, this, [this, s] {
            // The dialog keeps the keyboard while the panel covers the page.
            giveFormTheFocus();
            // Clicks before attach only move the focus.
            if (m_scheme)
                m_scheme->openPicker(s);
        });
        return b;
    };
    const QLabel* read = label(tr("Read"), 375, 315);
    QLabel* write = label(tr("Write"), 1020, 315);
    // A longer word than "Read" pushes its neighbour right rather than run into it.
    write->move(std::max(write->x(), read->geometry().right() + 6), write->y());
    place(swatch(ColourScheme::ReadIdle, "chkRead0", tr("Colour of the read LED when off")), 375,
          600, 230, 225);
    place(swatch(ColourScheme::ReadActive, "chkRead1", tr("Colour of the read LED when lit")), 375,
          870, 230, 225);
    place(swatch(ColourScheme::WriteIdle, "chkWrite0", tr("Colour of the write LED when off")),
          1020, 600, 230, 225);
    place(swatch(ColourScheme::WriteActive, "chkWrite1", tr("Colour of the write LED when lit")),
          1020, 870, 230, 225);
    m_picReadLeds = new QLabel;
    m_picReadLeds->setObjectName(QStringLiteral("picReadLeds"));
    m_picReadLeds->setAccessibleName(tr("Read LED, off and lit"));
    place(m_picReadLeds, 675, 600, 120, 480);
    m_picWriteLeds = new QLabel;
    m_picWriteLeds->setObjectName(QStringLiteral("picWriteLeds"));
    m_picWriteLeds->setAccessibleName(tr("Write LED, off and lit"));
    place(m_picWriteLeds, 1350, 600, 120, 480);
    m_picSOFF = new QLabel;
    m_picSOFF->setObjectName(QStringLiteral("picSOFF"));
    m_picSOFF->setAccessibleName(tr("Drive icon, idle"));
    place(m_picSOFF, 1920, 592, 240, 240);
    m_picSON = new QLabel;
    m_picSON->setObjectName(QStringLiteral("picSON"));
    m_picSON->setAccessibleName(tr("Drive icon, reading and writing"));
    place(m_picSON, 1920, 862, 240, 240);
    QLabel* letters = label(tr("Drive Letters"), 180, 1515);
    QPushButton* drvL =
        swatch(ColourScheme::DriveLetters, "chkDrvL", tr("Colour of the drive letters"));
    // Right of its caption, whatever the caption's width in the font in use.
    place(drvL, std::max(1185, (letters->geometry().right() + 6) * TwipsPerPixel), 1515, 360, 225);
    // At least px(2160) = 144 pixels wide or wide enough for the letters swatch, plus 12; tall
    // enough to show that swatch, plus 10.
    frame->setMinimumSize(std::max(px(2160), drvL->geometry().right()) + 12,
                          drvL->geometry().bottom() + 10);
    return frame;
}

void OptionsPage::attach(OptionsRules& rules, ColourScheme& scheme)
{
    // Both pointers are set before the views are handed over, so every handler checking m_rules
    // can also use m_scheme.
    m_rules = &rules;
    m_scheme = &scheme;
    rules.setView(this);
    scheme.setView(this);
    // The panel's live changes, confirmation and cancellation go to the scheme once it is
    // attached.
    connect(m_picColor, &ColourPanel::colourChanged, this, [this](const QColor& c) {
        if (m_rules)
            m_scheme->pickerChanged(fromQColor(c));
    });
    connect(m_picColor, &ColourPanel::confirmed, this, [this](const QColor& c) {
        if (m_rules)
            m_scheme->pickerConfirmed(fromQColor(c));
    });
    connect(m_picColor, &ColourPanel::cancelled, this, [this] {
        if (m_rules)
            m_scheme->pickerCancelled();
    });
}

void OptionsPage::showOptions()
{
    setCurrentWidget(m_picOptions);
}

void OptionsPage::showBox(OptionBox box, bool ticked, bool enabled, const QString& whyUnavailable)
{
    QCheckBox* check = m_boxes[int(box)];
    // Blocks toggled, so showing the rules' value does not send it back to setTicked. An empty
    // whyUnavailable clears the tip.
    const QSignalBlocker quiet(check);
    check->setChecked(ticked);
    check->setEnabled(enabled);
    check->setToolTip(whyUnavailable);
}

void OptionsPage::showSlider(OptionSlider slider, int value, bool enabled, Colour highlight)
{
    CaptionedSlider* s = m_sliders[int(slider)];
    // Same for the slider: a value set here never reaches setValue. Enabling applies to the whole
    // captioned slider, labels included.
    const QSignalBlocker quiet(&s->slider());
    s->slider().setValue(value);
    s->setEnabled(enabled);
    s->setHighlight(QColor(toRgb(highlight)));
}

void OptionsPage::showSwatch(ColourScheme::Swatch swatch, Colour c)
{
    // The button face shows the colour through a style sheet, with a one-pixel border in the
    // palette's dark colour.
    m_swatches[swatch]->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid palette(dark); }")
            .arg(QColor(toRgb(c)).name()));
}

void OptionsPage::showSamples()
{
    // Before attach there is no scheme to draw from.
    if (!m_scheme)
        return;
    m_picReadLeds->setPixmap(sample(m_scheme->picReadLeds));
    m_picWriteLeds->setPixmap(sample(m_scheme->picWriteLeds));
    m_picSOFF->setPixmap(sample(m_scheme->picSOFF.image()));
    m_picSON->setPixmap(sample(m_scheme->picSON.image()));
    placeSamples();
}

void OptionsPage::placeSamples()
{
    // Only the icons' tops come from the scheme, in twips; their columns stay where
    // makeColoursFrame put them.
    m_picSOFF->move(m_picSOFF->x(), px(m_scheme->picSOFFTop));
    m_picSON->move(m_picSON->x(), px(m_scheme->picSONTop));
}

void OptionsPage::showPicker(Colour c)
{
    // The panel opens on the current colour and covers the options page until hidePicker.
    m_picColor->open(QColor(toRgb(c)));
    setCurrentWidget(m_picColor);
}

void OptionsPage::hidePicker()
{
    showOptions();
}

void OptionsPage::setPickerColour(Colour c)
{
    m_picColor->setColourQuietly(QColor(toRgb(c)));
}

bool OptionsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_frameOSD)
        return QStackedWidget::eventFilter(watched, event);
    // The release's y, in the frame's own coordinates, goes to the rules.
    if (event->type() == QEvent::MouseButtonRelease && m_rules)
        m_rules->releaseOnDisplayFrame(static_cast<QMouseEvent*>(event)->position().toPoint().y());
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange)
        placeDisplayBox();
    // Never consumes the event, so the frame still handles it as usual.
    return false;
}

void OptionsPage::cmdReset_Click()
{
    if (m_rules)
        m_rules->resetToDefaults();
}

void OptionsPage::giveFormTheFocus()
{
    // The top-level window takes the focus, so keys such as Escape reach the dialog.
    window()->setFocus();
}
