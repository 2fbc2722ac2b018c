// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DisplayWindow.h"
#include "platform/wayland/MoveGesture.h"

#include <QTest>

namespace {
// Writes down what the display's pointer rules hear, one word per call.
class RecordingPointer final : public DisplayPointer {
public:
    // A left press with Alt at 10,20 is logged as "pressL+alt@10,20"; any button other than right
    // is logged as L.
    void pressed(Qt::MouseButton button, bool altHeld, QPoint at) override
    {
        log << QStringLiteral("press%1%2@%3,%4")
                   .arg(button == Qt::RightButton ? "R" : "L", altHeld ? "+alt" : "")
                   .arg(at.x())
                   .arg(at.y());
    }
    void moved(bool altHeld, QPoint at) override
    {
        log << QStringLiteral("move%1@%2,%3").arg(altHeld ? "+alt" : "").arg(at.x()).arg(at.y());
    }
    // A release carries no button or position, so the log shows only whether Alt was held.
    void released(bool altHeld) override
    {
        log << QStringLiteral("release%1").arg(altHeld ? "+alt" : "");
    }
    QStringList log;
};

// One step a user takes: "arm", "pressL x y", "pressR x y", "pressM x y", "move x y",
// "releaseL", "releaseR", "esc".
void play(MoveGesture& gesture, const QString& step)
{
    // Only a three-word step carries a point; "arm", "esc" and the releases get a null QPoint,
    // which their calls do not use.
    const QStringList w = step.split(' ');
    const QPoint at = w.size() == 3 ? QPoint(w[1].toInt(), w[2].toInt()) : QPoint();
    if (w[0] == "arm")
        gesture.arm();
    else if (w[0] == "pressL")
        gesture.pressed(Qt::LeftButton, at);
    else if (w[0] == "pressR")
        gesture.pressed(Qt::RightButton, at);
    else if (w[0] == "pressM")
        gesture.pressed(Qt::MiddleButton, at);
    else if (w[0] == "move")
        gesture.moved(at);
    else if (w[0] == "releaseL")
        gesture.released(Qt::LeftButton);
    else if (w[0] == "releaseR")
        gesture.released(Qt::RightButton);
    else if (w[0] == "esc")
        gesture.escape();
    else
        QFAIL(qPrintable("unknown step " + step));
}
} // namespace

class TestMoveGesture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void steps_data();
    void steps();
};

// Each row plays steps in order; heard is the exact log the pointer must get, and armedAfter is
// armed() at the end.
void TestMoveGesture::steps_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<bool>("armedAfter");
    QTest::newRow("not armed: clicks are not ours")
        << QStringList{"pressL 5 5", "move 9 9", "releaseL"} << QStringList{} << false;
    QTest::newRow("armed, nothing yet") << QStringList{"arm"} << QStringList{} << true;
    // The move to 15,22 is never passed on: the pointer hears the press, then one move to the last
    // point, 40,60, right before the release, all with Alt held.
    QTest::newRow("drag") << QStringList{"arm", "pressL 10 20", "move 15 22", "move 40 60",
                                         "releaseL"}
                          << QStringList{"pressL+alt@10,20", "move+alt@40,60", "release+alt"}
                          << false;
    // With no move step, the single move sent before the release goes to the press point, so the
    // window is dropped where it was picked up.
    QTest::newRow("click without motion drops in place")
        << QStringList{"arm", "pressL 10 20", "releaseL"}
        << QStringList{"pressL+alt@10,20", "move+alt@10,20", "release+alt"} << false;
    // Motion only counts after a press, so it is dropped and the gesture stays armed.
    QTest::newRow("motion before the press is no drag")
        << QStringList{"arm", "move 15 22"} << QStringList{} << true;
    // A right press is passed on with Alt and ends the mode at once, so its release and the later
    // move are not heard.
    QTest::newRow("right click opens the dialog and ends")
        << QStringList{"arm", "pressR 3 4", "releaseR", "move 9 9"} << QStringList{"pressR+alt@3,4"}
        << false;
    // A middle press is neither passed on nor ends the mode.
    QTest::newRow("middle button ignored")
        << QStringList{"arm", "pressM 3 4", "move 9 9"} << QStringList{} << true;
    QTest::newRow("esc while armed ends quietly")
        << QStringList{"arm", "esc"} << QStringList{} << false;
    // Escape sends a release without the move to 70,80, so the pointer keeps the press position;
    // the later move and left release are not heard.
    QTest::newRow("esc while dragging leaves it where it was")
        << QStringList{"arm", "pressL 10 20", "move 70 80", "esc", "move 90 90", "releaseL"}
        << QStringList{"pressL+alt@10,20", "release+alt"} << false;
    // A left release with no press of ours ends the mode, so the next left press is not heard.
    QTest::newRow("left release without our press ends the mode")
        << QStringList{"arm", "releaseL", "pressL 1 1"} << QStringList{} << false;
    // The right release in the middle is not heard and leaves the left drag going.
    QTest::newRow("right release does not end a drag")
        << QStringList{"arm", "pressL 1 1", "releaseR", "move 2 2", "releaseL"}
        << QStringList{"pressL+alt@1,1", "move+alt@2,2", "release+alt"} << false;
    // Arming again mid-drag neither restarts the drag nor keeps the mode on after it: the drag
    // ends and armed() is false.
    QTest::newRow("second arm while dragging keeps the drag")
        << QStringList{"arm", "pressL 1 1", "arm", "move 2 2", "releaseL"}
        << QStringList{"pressL+alt@1,1", "move+alt@2,2", "release+alt"} << false;
    // Once a drag has ended, arm works again; the row ends armed because the last press has no
    // release.
    QTest::newRow("armed again after a drag")
        << QStringList{"arm", "pressL 1 1", "releaseL", "arm", "pressL 5 5"}
        << QStringList{"pressL+alt@1,1", "move+alt@1,1", "release+alt", "pressL+alt@5,5"} << true;
}

void TestMoveGesture::steps()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, heard);
    QFETCH(bool, armedAfter);
    RecordingPointer pointer;
    // The gesture is given the pointer it reports to; the pointer is declared first so that it
    // outlives the gesture.
    MoveGesture gesture(pointer);
    for (const QString& step : steps)
        play(gesture, step);
    QCOMPARE(pointer.log, heard);
    QCOMPARE(gesture.armed(), armedAfter);
}

QTEST_GUILESS_MAIN(TestMoveGesture)
#include "test_movegesture.moc"
