// SPDX-License-Identifier: GPL-3.0-or-later
// Renders sample LED icons, eight times enlarged, for a person to look at:
//   render_led_gallery <output folder>
#include "PainterRig.h"
#include "core/DriveTable.h"
#include "drives/DriveNames.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {
// One gallery entry: the preferences to set on a fresh rig, the read and write levels and remote
// flag shown on every cycle, how many due scroll steps to run, and the face for the drive letter.
// The name also becomes the PNG file name.
struct Sample {
    const char* name;
    qint32 ledsType;
    bool merge, small, single, scroll;
    double read, write;
    bool remote;
    int scrollSteps;
    const char* face;
};

// Each sample gets its own rig, so no canvas, preference or scroll state carries over from the
// previous sample.
void render(const Sample& s, const QString& folder)
{
    PainterRig rig;
    rig.prefs.LedsType = s.ledsType;
    rig.prefs.MergeIcons = s.merge;
    rig.prefs.MergeSmall = s.small;
    rig.prefs.SingleLedMode = s.single;
    rig.prefs.Scroll = s.scroll;
    DriveLetterFont font;
    font.Name = QString::fromLatin1(s.face);
    font.Size = 11;
    // The font is set without a redraw, so no extra cycle runs before the base is drawn.
    rig.painter.SetDLFont(font, false);
    DriveRecord d;
    d.Letter = QStringLiteral("C");
    d.DriveText = QStringLiteral("C: Système 2");
    d.VerticalText = DriveNames::Text2Vertical(d.DriveText);
    // A ScrollX of 16 puts the label just past the right edge, as in the scroll tests, so the
    // first due step brings its first column in at column 15.
    d.ScrollX = 16;
    // The base LEDs must be laid down before any cycle, because the cycles only recolour what this
    // call drew.
    rig.painter.DrawLeds(rig.painter.picTrayIcon);
    // The bound is inclusive, and step 0 is not due. For example, scrollSteps 12 runs 13 cycles,
    // 12 of which move the label.
    for (int step = 0; step <= s.scrollSteps; ++step) {
        // With merged icons the label is skipped, and only the LEDs are shown.
        if (!s.merge)
            rig.painter.PaintDriveLabel(d, step > 0);
        rig.showActivity(s.read, s.write, s.remote);
    }
    // Eight times enlarged: 16 × 8 = 128 on each side. Fast transformation turns every pixel into
    // a sharp 8×8 block instead of blending neighbours.
    const QImage big =
        rig.painter.picture().scaled(128, 128, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(s.name) + ".png";
    big.save(path);
    // Each written path is printed on its own line, so a caller can collect the files.
    std::printf("%s\n", qPrintable(path));
}
} // namespace

int main(int argc, char** argv)
{
    // The GUI application is created before anything is painted, since fonts and images need it.
    QGuiApplication app(argc, argv);
    // Without a folder argument, the program prints its usage and exits with code 2 instead of 0.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath also creates missing parents and accepts a folder that already exists.
    QDir().mkpath(folder);
    // Fields follow the order of Sample: name, ledsType, merge, small, single, scroll, read,
    // write, remote, scrollSteps, face.
    const Sample samples[] = {
        {"standard-idle", 0, false, false, false, false, 0, 0, false, 0, "04b_25"},
        {"standard-reading", 0, false, false, false, false, 1, 0, false, 0, "04b_25"},
        {"standard-writing-remote", 0, false, false, false, false, 0, 1, true, 0, "04b_25"},
        {"standard-scroll-12", 0, false, false, false, true, 1, 1, false, 12, "04b_25"},
        {"standard-scroll-30", 0, false, false, false, true, 0, 0, false, 30, "04b_25"},
        {"standard-dejavu", 0, false, false, false, false, 0, 1, false, 0, "DejaVu Sans"},
        {"alternate-idle", 1, false, false, false, false, 0, 0, false, 0, "04b_25"},
        {"alternate-scroll-20", 1, false, false, false, true, 1, 0, false, 20, "04b_25"},
        {"merged-small", 0, true, true, false, false, 1, 0, false, 0, "04b_25"},
        {"merged-large", 0, true, false, false, false, 0, 1, false, 0, "04b_25"},
        {"alternate-merged-small", 1, true, true, false, false, 0, 0, false, 0, "04b_25"},
        {"single-small-idle", 0, true, true, true, false, 0, 0, false, 0, "04b_25"},
        {"single-large-writing", 0, true, false, true, false, 1, 1, false, 0, "04b_25"},
    };
    for (const Sample& s : samples)
        render(s, folder);
    return 0;
}
