// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainForm.h"

#include "Version.h"
#include "indicators/TrayMenus.h"
#include "leds/ColourScheme.h"
#include "prefs/FontChoice.h"
#include "shell/MainController.h"
#include "ui/ActivityHistoryWindow.h"
#include "ui/DrivesPage.h"
#include "ui/FontDialog.h"
#include "ui/FormLogic.h"
#include "ui/HintDialog.h"
#include "ui/OptionsPage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// A checkable menu item, disabled and unchecked with the reason as its tip where the session
// cannot give its feature.
void showOption(QAction* item, bool checked, bool enabled, const QString& whyUnavailable)
{
    const bool available = whyUnavailable.isEmpty();
    item->setChecked(checked && available);
    item->setEnabled(enabled && available);
    item->setToolTip(available ? item->text() : whyUnavailable);
}
} // namespace

MainForm::MainForm()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    setWindowIcon(applicationIcons());

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tsTabs"));
    m_drivesPage = new DrivesPage;
    m_optionsPage = new OptionsPage;
    m_tabs->addTab(m_drivesPage, tr("&Drives"));
    m_tabs->addTab(m_optionsPage, tr("&Options"));

    m_cmdHide = new QPushButton(tr("H&ide"), this);
    m_cmdHide->setObjectName(QStringLiteral("cmdHide"));
    m_cmdClose = new QPushButton(tr("E&xit"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    m_cmdHelp = new QPushButton(tr("&Help…"), this);
    m_cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    m_cmdHide->setAutoDefault(false);
    m_cmdClose->setAutoDefault(false);
    m_cmdHelp->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdHelp);
    buttons->addWidget(m_cmdHide);
    buttons->addWidget(m_cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    // The dialog is as large as its pages and no larger: a tiling compositor floats a window
    // that cannot be resized instead of stretching it over the screen.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_mnuContext = new QMenu(this);
    m_mnuContext->setObjectName(QStringLiteral("mnuContext"));
    // A disabled item says why the session cannot give it.
    m_mnuContext->setToolTipsVisible(true);
    m_mnuContextOpenDrive = m_mnuContext->addAction(tr("Open"));
    m_mnuContextSep00 = m_mnuContext->addSeparator();
    m_mnuContextOpenGlintora = m_mnuContext->addAction(tr("Open Glintora"));
    m_mnuContext->addSeparator();
    m_mnuContextOSD = m_mnuContext->addAction(tr("OSD"));
    m_mnuContextOSDSticky = m_mnuContext->addAction(tr("OSD Sticky"));
    m_mnuContextMoveOSD = m_mnuContext->addAction(tr("Move On-Screen Display"));
    m_mnuContextTrayIcons = m_mnuContext->addAction(tr("Tray Icons"));
    m_mnuContextFlashSLL = m_mnuContext->addAction(tr("Flash ScrollLock Led"));
    for (QAction* toggle :
         {m_mnuContextOSD, m_mnuContextOSDSticky, m_mnuContextTrayIcons, m_mnuContextFlashSLL})
        toggle->setCheckable(true);
    m_mnuContext->addSeparator();
    m_mnuContextHistory = m_mnuContext->addAction(tr("Activity History…"));
    m_mnuContext->addSeparator();
    m_mnuContextExit = m_mnuContext->addAction(tr("Exit"));

    m_hint = new HintDialog(this);
}

MainForm::~MainForm() = default;

void MainForm::attach(const FormLogic& logic)
{
    MainController& controller = logic.controller;
    m_history = std::make_unique<ActivityHistoryWindow>(logic.history, logic.clock, logic.scheme);
    connect(&controller, &QObject::destroyed, this, [this] { m_history.reset(); });
    connect(m_mnuContextHistory, &QAction::triggered, this, &MainForm::showActivityHistory);
    connect(m_drivesPage, &DrivesPage::cmdHistory_Clicked, this, &MainForm::showActivityHistory);
    m_drivesPage->attach(logic.driveLists);
    m_optionsPage->attach(logic.options, logic.scheme);
    m_fontDialog = new FontDialog(logic.fontChoice, this);
    FontChoice& fontChoice = logic.fontChoice;
    connect(m_optionsPage, &OptionsPage::cmdFont_Clicked, this,
            [this, &fontChoice] { fontChoice.chooseFont([this] { m_fontDialog->exec(); }); });
    ColourScheme& scheme = logic.scheme;
    connect(m_tabs, &QTabWidget::currentChanged, this, [this, &scheme](int index) {
        if (m_tabs->widget(index) == m_drivesPage) {
            m_drivesPage->setFocus();
            return;
        }
        // The Options page comes in front of the colour panel, with freshly drawn samples.
        m_optionsPage->showOptions();
        scheme.DrawSampleLeds();
        m_optionsPage->setFocus();
    });
    connect(m_cmdHelp, &QPushButton::clicked, &controller, &MainController::showHelp);
    TrayMenus* tray = &logic.trayMenus;
    connect(m_cmdHide, &QPushButton::clicked, tray, &TrayMenus::DoHide);
    connect(this, &MainForm::hideRequested, tray, &TrayMenus::DoHide);
    connect(m_cmdClose, &QPushButton::clicked, &controller, &MainController::exit);
    connect(m_mnuContextOpenDrive, &QAction::triggered, tray,
            &TrayMenus::mnuContextOpenDrive_Click);
    connect(m_mnuContextOpenGlintora, &QAction::triggered, &controller,
            &MainController::mnuContextOpenGlintora_Click);
    connect(m_mnuContextOSD, &QAction::triggered, tray, &TrayMenus::mnuContextOSD_Click);
    connect(m_mnuContextOSDSticky, &QAction::triggered, tray,
            &TrayMenus::mnuContextOSDSticky_Click);
    connect(m_mnuContextTrayIcons, &QAction::triggered, tray,
            &TrayMenus::mnuContextTrayIcons_Click);
    connect(m_mnuContextFlashSLL, &QAction::triggered, tray, &TrayMenus::mnuContextFlashSLL_Click);
    connect(m_mnuContextMoveOSD, &QAction::triggered, tray, &TrayMenus::mnuContextMoveOSD_Click);
    connect(m_mnuContextExit, &QAction::triggered, &controller,
            &MainController::mnuContextExit_Click);
}

void MainForm::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void MainForm::placeOnScreen()
{
    adjustSize();
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // Centred with its title bar and frame, as the window manager draws them.
    const QRect area = screen->geometry();
    const QRect outer = frameGeometry();
    move(area.x() + (area.width() - outer.width()) / 2,
         area.y() + (area.height() - outer.height()) / 2);
}

namespace {
QString bundledIcon(int size)
{
    return QStringLiteral(":/icons/hicolor/%1x%1/apps/" GLINTORA_APP_ID ".png").arg(size);
}
} // namespace

QIcon MainForm::applicationIcons()
{
    // The theme's own, once installed; the program's copies otherwise.
    QIcon bundled;
    for (const QString& size : QDir(QStringLiteral(":/icons/hicolor")).entryList())
        bundled.addFile(bundledIcon(size.section(QLatin1Char('x'), 0, 0).toInt()));
    return QIcon::fromTheme(QStringLiteral(GLINTORA_APP_ID), bundled);
}

QImage MainForm::applicationIcon() const
{
    // The tray's picture: the 16 px drawing itself, which the tray enlarges without blurring.
    return QImage(bundledIcon(16));
}

QColor MainForm::panelColour() const
{
    // No tray host tells a program its background (a StatusNotifierItem host draws the icons
    // itself); a dark desktop palette comes with dark panels.
    return QGuiApplication::palette().color(QPalette::Window);
}

QColor MainForm::backgroundColour() const
{
    return palette().color(QPalette::Window);
}

bool MainForm::showAndFocus()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == this)
        return true;
    modal->raise();
    modal->activateWindow();
    return false;
}

void MainForm::hideDialog()
{
    hide();
}

void MainForm::minimizeDialog()
{
    showMinimized();
}

void MainForm::popUpTrayMenu(const TrayMenu& menu)
{
    const bool withDrive = !menu.openDriveCaption.isEmpty();
    m_mnuContextOpenDrive->setVisible(withDrive);
    m_mnuContextSep00->setVisible(withDrive);
    m_mnuContextOpenDrive->setText(menu.openDriveCaption);
    m_mnuContext->setDefaultAction(menu.openDriveIsDefault && withDrive ? m_mnuContextOpenDrive
                                                                        : m_mnuContextOpenGlintora);
    showOption(m_mnuContextOSD, menu.osdChecked, true, menu.osdUnavailable);
    showOption(m_mnuContextOSDSticky, menu.osdStickyChecked, menu.osdStickyEnabled,
               menu.osdStickyUnavailable);
    m_mnuContextMoveOSD->setVisible(menu.offerMoveOsd);
    m_mnuContextTrayIcons->setChecked(menu.trayIconsChecked);
    showOption(m_mnuContextFlashSLL, menu.flashScrollLockChecked, true,
               menu.flashScrollLockUnavailable);
    m_mnuContext->exec(QCursor::pos());
}

void MainForm::showHint(const Hint& hint, std::function<void()> dontShowAgain)
{
    m_hint->showHint(hint, std::move(dontShowAgain));
}

void MainForm::closeEvent(QCloseEvent* event)
{
    // Neither the title bar nor Alt+F4 closes the dialog: "Hide" and "Exit" do.
    event->ignore();
}

void MainForm::reject()
{
    // Escape puts the dialog away as "Hide" does, so the tray knows it is hidden.
    Q_EMIT hideRequested();
}

void MainForm::showActivityHistory()
{
    if (m_history)
        m_history->showAndRaise();
}
