// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ErrorReport.h"
#include "platform/fake/FakeMessageBox.h"

#include <QTest>

// Checks ErrorReport::text and ErrorReport::guard. text lays out a report as "Error <code> in line
// <line>: ", then "\r\n", the description, " in Form.", the form, a dot and the procedure. guard
// runs a body that numbers its steps, shows that text on the message box when the body throws, and
// returns whether the body finished.
class TestErrorReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void text();
    void guardReportsTheFailingStep();
    void guardPassesThrough();
};

void TestErrorReport::text()
{
    QCOMPARE(ErrorReport::text(91, 30, QStringLiteral("Object variable not set"),
                               QStringLiteral("frmMain"), QStringLiteral("Form_Load")),
             QStringLiteral("Error 91 in line 30: \r\nObject variable not set in "
                            "Form.frmMain.Form_Load"));
    // Placeholders inside a description are shown as they are.
    QCOMPARE(ErrorReport::text(5, 0, QStringLiteral("%1 %2"), QStringLiteral("frmOSD"),
                               QStringLiteral("UnShape")),
             QStringLiteral("Error 5 in line 0: \r\n%1 %2 in Form.frmOSD.UnShape"));
}

void TestErrorReport::guardReportsTheFailingStep()
{
    FakeMessageBox box;
    ErrorReport report(box);
    bool laterStepRan = false;
    const bool ok =
        report.guard(QStringLiteral("frmMain"), QStringLiteral("DoHide"), [&](int& step) {
            // The last value given to step before the throw, 20, becomes the report's line.
            step = 10;
            step = 20;
            throw GlintoraError(GlintoraError::PermissionDenied,
                                QStringLiteral("Permission denied"));
            // Unreachable after the throw, so laterStepRan must stay false.
            laterStepRan = true;
        });
    QVERIFY(!ok);
    QVERIFY(!laterStepRan);
    QCOMPARE(box.shown.size(), 1);
    // PermissionDenied is reported as code 70.
    QCOMPARE(box.shown[0].text,
             QStringLiteral("Error 70 in line 20: \r\nPermission denied in Form.frmMain.DoHide"));
    // The box has the program's caption, no icon and a single Ok button.
    QCOMPARE(box.shown[0].caption, QStringLiteral("Glintora"));
    QCOMPARE(box.shown[0].icon, MessageBox::Icon::None);
    QCOMPARE(box.shown[0].buttons, MessageBox::Buttons::Ok);
}

void TestErrorReport::guardPassesThrough()
{
    FakeMessageBox box;
    ErrorReport report(box);
    int reached = 0;
    // A body that returns normally gives true and shows nothing.
    QVERIFY(report.guard(QStringLiteral("f"), QStringLiteral("p"), [&](int& step) {
        step = 10;
        reached = step;
    }));
    QCOMPARE(reached, 10);
    QVERIFY(box.shown.isEmpty());
}

QTEST_GUILESS_MAIN(TestErrorReport)
#include "test_errorreport.moc"
