// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainForm.h"

#include "indicators/TrayMenus.h"
#include "leds/ColourScheme.h"
#include "prefs/FontChoice.h"
#include "shell/MainController.h"
#include "ui/ApplicationIcons.h"
#include "ui/DrivesPage.h"
#include "ui/FontDialog.h"
#include "ui/FormLogic.h"
#include "ui/OptionsPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

MainForm::MainForm()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    setWindowIcon(ApplicationIcons::windowIcon());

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
}

MainForm::~MainForm() = default;

void MainForm::attach(const FormLogic& logic)
{
    MainController& controller = logic.controller;
    connect(m_drivesPage, &DrivesPage::cmdHistory_Clicked, this, &MainForm::historyRequested);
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
