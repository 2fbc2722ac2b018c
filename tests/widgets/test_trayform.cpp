// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContextRig.h"
#include "TempHome.h"
#include "app/Composition.h"
#include "indicators/TrayControls.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeTrayIcon.h"
#include "ui/ActivityHistoryWindow.h"
#include "ui/HintDialog.h"
#include "ui/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// The real dialog over fakes, with one drive and its tray element.
struct FormRig : ContextRig {
    explicit FormRig(const QString& home)
        : ContextRig(home)
        , tray(*platform.trayIcons)
        , parts(ctx, form, tray)
    {
        form.attach(parts.formLogic());
        ctx.LocalComputer = QStringLiteral("\\\\PC");
        ctx.prefs.ShowTrayIcons = true;
        const int i = ctx.drives.append();
        ctx.drives[i].Computer = ctx.LocalComputer;
        ctx.drives[i].Letter = QStringLiteral("C");
        ctx.drives.DriveCount = 1;
        tray.create(1);
        tray.create(2);
    }

    TrayControls tray;
    MainForm form;
    Composition parts;
    MainController& controller = parts.controller;
};

struct Item {
    QString text;
    bool separator, visible, checked, enabled, isDefault;
};

// Runs `choose` on the menu once it is up, then closes it.
void whenMenuIsUp(std::function<void(QMenu&)> choose)
{
    QTimer::singleShot(0, [choose] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        choose(*menu);
        menu->close();
    });
}

QList<Item> items(QMenu& menu)
{
    QList<Item> out;
    for (QAction* a : menu.actions())
        out.append({a->text(), a->isSeparator(), a->isVisible(), a->isChecked(), a->isEnabled(),
                    menu.defaultAction() == a});
    return out;
}

QAction* action(QMenu& menu, const QString& text)
{
    for (QAction* a : menu.actions())
        if (a->text() == text)
            return a;
    return nullptr;
}
} // namespace

class TestTrayForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_home.renew()); }
    void driveMenuItemsInOrder();
    void mergedMenuAndAToggle();
    void menuItemsTheDesktopLacksAreDisabledWithTheReason();
    void dialogKeepsItsSize();
    void hintOutlivesTheHiddenDialog();
    void historyFromTheMenuAndTheDrivesTab();

private:
    QString home() const { return m_home.path(); }
    TempHome m_home;
};

void TestTrayForm::driveMenuItemsInOrder()
{
    FormRig rig(home());
    rig.ctx.prefs.FlashScrollLock = true;
    QList<Item> seen;
    whenMenuIsUp([&](QMenu& m) { seen = items(m); });
    Q_EMIT rig.tray.stCtrl(1).mouseUp(TrayIcon::RightButton);
    QCOMPARE(seen.size(), 13);
    const QStringList texts = {"Open \\\\PC\\C",
                               "",
                               "Open Glintora",
                               "",
                               "OSD",
                               "OSD Sticky",
                               "Move On-Screen Display",
                               "Tray Icons",
                               "Flash ScrollLock Led",
                               "",
                               "Activity History…",
                               "",
                               "Exit"};
    const int moveDisplay = 6;
    for (int i = 0; i < seen.size(); ++i) {
        QCOMPARE(seen[i].text, texts[i]);
        QCOMPARE(seen[i].separator, texts[i].isEmpty());
        // Moving the display from the menu is for sessions where ALT cannot be seen.
        QCOMPARE(seen[i].visible, i != moveDisplay);
        QCOMPARE(seen[i].isDefault, i == 0);
    }
    QVERIFY(!seen[4].checked);
    QVERIFY(!seen[5].enabled); // "OSD Sticky" only with the display on
    QVERIFY(seen[7].checked);
    QVERIFY(seen[8].checked);
}

void TestTrayForm::menuItemsTheDesktopLacksAreDisabledWithTheReason()
{
    FormRig rig(home());
    auto& desktop = static_cast<FakeDesktop&>(*rig.platform.desktop);
    desktop.unavailable[DesktopFeature::StickyDisplay] = QStringLiteral("no title bars here");
    desktop.unavailable[DesktopFeature::ScrollLockLight] = QStringLiteral("no light here");
    rig.ctx.prefs.OSD = true;
    rig.ctx.prefs.OSDSticky = true;
    rig.ctx.prefs.FlashScrollLock = true;
    QMenu* shown = nullptr;
    QList<Item> seen;
    QStringList tips;
    whenMenuIsUp([&](QMenu& m) {
        shown = &m;
        seen = items(m);
        for (QAction* a : m.actions())
            tips.append(a->toolTip());
    });
    Q_EMIT rig.tray.stCtrl(1).mouseUp(TrayIcon::RightButton);
    QVERIFY(shown && shown->toolTipsVisible());
    QVERIFY(seen[4].checked && seen[4].enabled); // the display itself works
    QVERIFY(!seen[5].checked && !seen[5].enabled);
    QCOMPARE(tips[5], QStringLiteral("no title bars here"));
    QVERIFY(!seen[8].checked && !seen[8].enabled);
    QCOMPARE(tips[8], QStringLiteral("no light here"));
    // A session that has them again shows them as they were chosen.
    desktop.unavailable.clear();
    whenMenuIsUp([&](QMenu& m) { seen = items(m); });
    Q_EMIT rig.tray.stCtrl(1).mouseUp(TrayIcon::RightButton);
    QVERIFY(seen[5].checked && seen[5].enabled);
    QVERIFY(seen[8].checked && seen[8].enabled);
}

void TestTrayForm::dialogKeepsItsSize()
{
    // A tiling compositor floats a window whose smallest and largest sizes are the same; any
    // other it stretches over the screen.
    FormRig rig(home());
    rig.form.placeOnScreen();
    rig.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.form));
    QVERIFY(!rig.form.size().isEmpty());
    QCOMPARE(rig.form.minimumSize(), rig.form.size());
    QCOMPARE(rig.form.maximumSize(), rig.form.size());
}

void TestTrayForm::mergedMenuAndAToggle()
{
    FormRig rig(home());
    rig.ctx.prefs.MergeIcons = true;
    QList<Item> seen;
    whenMenuIsUp([&](QMenu& m) {
        seen = items(m);
        action(m, QStringLiteral("Tray Icons"))->trigger();
    });
    Q_EMIT rig.tray.stCtrl(1).mouseUp(TrayIcon::RightButton);
    QVERIFY(!seen[0].visible);
    QVERIFY(!seen[1].visible);
    QVERIFY(seen[2].isDefault);
    QCOMPARE(seen[2].text, QStringLiteral("Open Glintora"));
    QVERIFY(!rig.ctx.prefs.ShowTrayIcons);
    // The next menu shows the new state.
    whenMenuIsUp([&](QMenu& m) { seen = items(m); });
    Q_EMIT rig.tray.stCtrlApp().mouseUp(TrayIcon::RightButton);
    QVERIFY(!seen[6].checked);
    QVERIFY(seen[2].isDefault);
}

void TestTrayForm::hintOutlivesTheHiddenDialog()
{
    FormRig rig(home());
    rig.form.show();
    rig.parts.trayMenus.DoHide();
    QVERIFY(!rig.form.isVisible());
    auto* hint = rig.form.findChild<HintDialog*>();
    QVERIFY(hint);
    QVERIFY(hint->isVisible());
    hint->findChild<QCheckBox*>()->setChecked(true);
    hint->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QVERIFY(!hint->isVisible());
    QVERIFY(
        !rig.settings
             ->value(QStringLiteral("TipsSystem"), QStringLiteral("_RestoringtheGlintoradialog"))
             .isEmpty());
    rig.form.show();
    rig.parts.trayMenus.DoHide();
    QVERIFY(!hint->isVisible());
}

void TestTrayForm::historyFromTheMenuAndTheDrivesTab()
{
    FormRig rig(home());
    ActivityHistoryWindow* history = rig.form.historyWindow();
    QVERIFY(history);
    QVERIFY(!history->isVisible());
    // From the tray, with the dialog hidden.
    whenMenuIsUp([&](QMenu& m) { action(m, QStringLiteral("Activity History…"))->trigger(); });
    Q_EMIT rig.tray.stCtrl(1).mouseUp(TrayIcon::RightButton);
    QVERIFY(history->isVisible());
    QVERIFY(!rig.form.isVisible());
    history->hide();
    // From the Drives tab.
    rig.form.show();
    auto* button = rig.form.findChild<QPushButton*>(QStringLiteral("cmdHistory"));
    QVERIFY(button);
    button->click();
    QVERIFY(history->isVisible());
}

QTEST_MAIN(TestTrayForm)
#include "test_trayform.moc"
