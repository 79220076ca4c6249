/*
 * Checks how window bounds are stored in ".pos" files, corrected against the screens and the main
 * window, and used by a real dialog. The rules are tested with made-up screen geometry passed as
 * an argument; the dialog gets its geometry through a global source that cleanup() removes.
 * WindowPlacementMode and ForceMainScreenPlacement are globals read by the restore functions, so a
 * test sets them before calling. The expected numbers follow from the sizes in OneScreen and
 * TwoScreens and from the main window's bounds, and must be worked out again if those change.
 */
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/session.h"
#include "core/ui/quib_dialog.h"
#include "core/window_placement.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

#include <limits>

using namespace quib;
using namespace quib::test;

// Makes WindowBounds known to Qt's meta-type system, through which the data columns store and
// fetch their values.
Q_DECLARE_METATYPE(quib::WindowBounds)

namespace {

// The order is width, height, top, left, the same as the lines of a ".pos" file. Top comes before
// left, unlike in QRect, so the two are easily swapped.
WindowBounds B(int w, int h, int t, int l) { return WindowBounds{w, h, t, l}; }

ScreenGeometry OneScreen(const WindowBounds& mainWindow) {
    return ScreenGeometry{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), mainWindow};
}

// A second screen right of the main one.
ScreenGeometry TwoScreens(const WindowBounds& mainWindow) {
    return ScreenGeometry{QRect(0, 0, 1920, 1080), QRect(0, 0, 3840, 1080), mainWindow};
}

void WritePos(const QString& name, const WindowBounds& b) { WritePosFile(name, b); }

}  // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    // The source is a global; left in place, it would feed one test's made-up screens to the
    // dialogs of the next.
    void cleanup() { SetScreenGeometrySource({}); }

    void placeWindow_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<WindowBounds>("file");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("force");
        QTest::addColumn<ScreenGeometry>("screen");
        QTest::addColumn<WindowBounds>("expected");
        QTest::addColumn<bool>("result");

        const WindowBounds main = B(1200, 900, 50, 40);
        const WindowBounds none;
        // Centred on 1920 x 1080: top (1080 - 768) / 2 = 156, left (1920 - 1024) / 2 = 448. The
        // result is false because no file was read, although the bounds are filled in.
        QTest::newRow("no file, mode 0: default size centred")
            << false << none << 0 << false << OneScreen(main) << B(1024, 768, 156, 448) << false;
        // 1200 - 30 = 1170 and 900 - 30 = 870, placed 8 from the main window's corner: 50 + 8 =
        // 58, 40 + 8 = 48.
        QTest::newRow("no file, mode 1: over the main window, kept inside")
            << false << none << 1 << false << OneScreen(main) << B(1170, 870, 58, 48) << false;
        QTest::newRow("mode 0: too big, clamped to the screen at 1,1")
            << true << B(2000, 1500, 100, 100) << 0 << false << OneScreen(main) << B(1920, 1080, 1, 1)
            << true;
        // A width of 250 is too narrow to be kept. The height of 500 and the stored position go
        // with it: the window gets 1170 x 870 at 50 + 24 = 74 and 40 + 24 = 64.
        QTest::newRow("narrow: main window size minus 30 at +24")
            << true << B(250, 500, 10, 10) << 0 << false << OneScreen(main) << B(1170, 870, 74, 64) << true;
        // A main window of 600 x 400 less 30 would again give a small window, so the default size
        // is used instead.
        QTest::newRow("narrow, small main window: default size at its corner + 8")
            << true << B(250, 500, 10, 10) << 0 << false << OneScreen(B(600, 400, 50, 40))
            << B(1024, 768, 58, 48) << true;
        // Too far down is brought back to 1080 - 600 - 30 = 450, too far left to 1. The size is
        // kept.
        QTest::newRow("mode 0: off the screen comes back onto it")
            << true << B(800, 600, 5000, -4000) << 0 << false << OneScreen(main) << B(800, 600, 450, 1)
            << true;
        // The position inside the main window is the centred one: 50 + (900 - 600) / 2 = 200 and
        // 40 + (1200 - 800) / 2 = 240.
        QTest::newRow("mode 1: fits, moved inside the main window")
            << true << B(800, 600, 0, 0) << 1 << false << OneScreen(main) << B(800, 600, 200, 240) << true;
        QTest::newRow("mode 1: too big, over the main window")
            << true << B(1500, 1000, 0, 0) << 1 << false << OneScreen(main) << B(1170, 870, 74, 64) << true;
        // Part of the window is still on the screen, so this mode leaves the negative position
        // alone.
        QTest::newRow("mode 2: kept at a negative position")
            << true << B(500, 400, -60, -50) << 2 << false << OneScreen(main) << B(500, 400, -60, -50)
            << true;
        QTest::newRow("mode 2: off every screen comes back")
            << true << B(800, 600, 3000, 5000) << 2 << false << OneScreen(main) << B(800, 600, 450, 1120)
            << true;
        QTest::newRow("mode 2 forced to the main screen")
            << true << B(800, 600, -700, -900) << 2 << true << OneScreen(main) << B(800, 600, 1, 1) << true;
        // The left edge comes back to 1920 - 800 = 1120, measured on the main screen; measured on
        // the whole desktop it would be 3840 - 800 = 3040.
        QTest::newRow("mode 3, main window on the main screen: as mode 0")
            << true << B(800, 600, 5000, 5000) << 3 << false << TwoScreens(main) << B(800, 600, 450, 1120)
            << true;
        // The main window's left edge at 2000 lies past 1920, on the second screen. Top 2000 is
        // below the desktop, so the window goes to 100 + 8 = 108 and 2000 + 8 = 2008.
        QTest::newRow("mode 3, main window on the second screen: off the desktop to its corner + 8")
            << true << B(800, 600, 2000, 5000) << 3 << false << TwoScreens(B(1200, 900, 100, 2000))
            << B(800, 600, 108, 2008) << true;
        QTest::newRow("mode 3, main window on the second screen: on the desktop kept")
            << true << B(800, 600, 200, 2500) << 3 << false << TwoScreens(B(1200, 900, 100, 2000))
            << B(800, 600, 200, 2500) << true;
        QTest::newRow("mode 4: at the main window's corner + 8")
            << true << B(800, 600, 300, 300) << 4 << false << OneScreen(main) << B(800, 600, 58, 48) << true;
    }
    void placeWindow() {
        QFETCH(bool, stored);
        QFETCH(WindowBounds, file);
        QFETCH(int, mode);
        QFETCH(bool, force);
        QFETCH(ScreenGeometry, screen);
        QFETCH(WindowBounds, expected);
        QFETCH(bool, result);
        TempProgramFolder folder;
        if (stored) WritePos(QStringLiteral("Form11"), file);
        WindowPlacementMode = mode;
        ForceMainScreenPlacement = force;
        WindowBounds b;
        // The result tells whether a file was read, not whether its values were kept: the rows
        // with a stored file expect true even where the bounds are replaced.
        QCOMPARE(RestoreWindowPlacement(QStringLiteral("Form11"), b, screen), result);
        QCOMPARE(b, expected);
    }

    void posFileLayoutAndBadLines() {
        TempProgramFolder folder;
        WritePosFile(QStringLiteral("Form7"), B(640, 480, 12, -3));
        QFile f(folder.path(QStringLiteral("Form7.pos")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("640\r\n480\r\n12\r\n-3\r\n"));
        f.close();
        // The second line is no number and the last two are absent. Each reads as 0 and the read
        // still succeeds; only a file that does not exist gives false, with the bounds set back to
        // their defaults.
        QVERIFY(WriteLineFile(folder.path(QStringLiteral("Form8.pos")),
                              {QStringLiteral("700"), QStringLiteral("x")}));
        WindowBounds b;
        QVERIFY(ReadPosFile(QStringLiteral("Form8"), b));
        QCOMPARE(b, B(700, 0, 0, 0));
        QVERIFY(!ReadPosFile(QStringLiteral("Missing"), b));
        QCOMPARE(b, WindowBounds());
    }

    // A ".pos" edited by hand or damaged: sizes and positions beyond any screen read as 0 (no
    // overflow in the rules), and the window always opens where it can be reached.
    void extremeValues_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("mainWindow");
        QTest::addColumn<WindowBounds>("read");
        const QString max = QString::number(std::numeric_limits<int>::max());
        const QString min = QString::number(std::numeric_limits<int>::min());
        const QStringList allMax{max, max, max, max};
        const QStringList allMin{min, min, min, min};
        // The lines are judged one by one: the good size is kept while the two positions turn into
        // 0.
        const QStringList farAway{"800", "600", min, max};
        const QStringList hugeSize{max, max, "10", "10"};
        // The limit itself is still accepted, on both sides of zero.
        const QStringList limits{"100000", "100000", "-100000", "100000"};
        // Five modes, with and without the main window, and five kinds of file make 50 rows. The
        // tail names the mode and the window, so a failing row can be recognised.
        for (int mode = 0; mode <= 4; ++mode) {
            for (bool main : {false, true}) {
                const QString tail = QStringLiteral(", mode %1%2").arg(mode).arg(main ? ", main window" : "");
                QTest::newRow(qPrintable("highest int" + tail)) << allMax << mode << main << B(0, 0, 0, 0);
                QTest::newRow(qPrintable("lowest int" + tail)) << allMin << mode << main << B(0, 0, 0, 0);
                QTest::newRow(qPrintable("far away" + tail)) << farAway << mode << main << B(800, 600, 0, 0);
                QTest::newRow(qPrintable("huge size" + tail)) << hugeSize << mode << main << B(0, 0, 10, 10);
                QTest::newRow(qPrintable("at the limits" + tail))
                    << limits << mode << main << B(100000, 100000, -100000, 100000);
            }
        }
    }
    void extremeValues() {
        QFETCH(QStringList, lines);
        QFETCH(int, mode);
        QFETCH(bool, mainWindow);
        QFETCH(WindowBounds, read);
        TempProgramFolder folder;
        // RestoreMainWindowBounds takes no name and reads "Form1", so the damaged file has to
        // carry that name in the main-window rows.
        const QString name = mainWindow ? QStringLiteral("Form1") : QStringLiteral("Form11");
        QVERIFY(WriteLineFile(folder.path(name + ".pos"), lines));
        WindowBounds b;
        QVERIFY(ReadPosFile(name, b));
        QCOMPARE(b, read);
        WindowPlacementMode = mode;
        ForceMainScreenPlacement = false;
        const ScreenGeometry screen = TwoScreens(B(1200, 900, 50, 40));
        b = mainWindow ? RestoreMainWindowBounds(screen) : WindowBounds();
        if (!mainWindow) RestoreWindowPlacement(name, b, screen);
        // Touching the desktop is enough here. The exact position is checked in placeWindow, while
        // this test covers values for which only reachability matters.
        QVERIFY2(QRect(b.left, b.top, b.width, b.height).intersects(screen.desktop),
                 qPrintable(
                     QStringLiteral("%1 x %2 at %3, %4").arg(b.width).arg(b.height).arg(b.top).arg(b.left)));
        QVERIFY(b.width > 0 && b.height > 0);
    }

    void saveWindowPlacement_data() {
        QTest::addColumn<WindowBounds>("applied");
        QTest::addColumn<WindowBounds>("current");
        QTest::addColumn<bool>("written");
        QTest::newRow("not moved") << B(800, 600, 10, 10) << B(800, 600, 10, 10) << false;
        QTest::newRow("moved one pixel") << B(800, 600, 10, 10) << B(800, 600, 10, 11) << true;
        QTest::newRow("resized") << B(800, 600, 10, 10) << B(801, 600, 10, 10) << true;
        // The size limits look at the bounds the window was shown with, not at the current ones:
        // 800 x 600 is large enough, but a window shown 299 wide is not saved.
        QTest::newRow("shown below 300 wide") << B(299, 600, 10, 10) << B(800, 600, 10, 10) << false;
        QTest::newRow("shown below 240 high") << B(800, 239, 10, 10) << B(800, 600, 10, 10) << false;
    }
    void saveWindowPlacement() {
        QFETCH(WindowBounds, applied);
        QFETCH(WindowBounds, current);
        QFETCH(bool, written);
        TempProgramFolder folder;
        QCOMPARE(SaveWindowPlacement(QStringLiteral("Form5"), current, applied), written);
        WindowBounds b;
        QCOMPARE(ReadPosFile(QStringLiteral("Form5"), b), written);
        if (written) QCOMPARE(b, current);
    }

    void mainWindowBounds() {
        TempProgramFolder folder;
        ScreenGeometry g = OneScreen(B(1024, 768, 156, 448));
        // Mode 1 is free for the main window: no file means its design bounds minus 30 at +24.
        WindowPlacementMode = 1;
        // 1024 - 30 = 994, 768 - 30 = 738, 156 + 24 = 180 and 448 + 24 = 472.
        QCOMPARE(RestoreMainWindowBounds(g), B(994, 738, 180, 472));
        // The flag must be down again after the restore, since it is a global that would otherwise
        // still be set when the next window is placed.
        QVERIFY(!PlacingMainWindow);
        // Always written, even unmoved and small.
        SaveMainWindowBounds(B(200, 100, 5, 5));
        WindowBounds b;
        QVERIFY(ReadPosFile(QStringLiteral("Form1"), b));
        QCOMPARE(b, B(200, 100, 5, 5));
        // Mode 4 does not move the main window to its own corner; off every screen it comes back.
        WindowPlacementMode = 4;
        SaveMainWindowBounds(B(900, 700, 120, 130));
        QCOMPARE(RestoreMainWindowBounds(g), B(900, 700, 120, 130));
        SaveMainWindowBounds(B(900, 700, 2000, 3000));
        // Back on the screen at 1080 - 700 - 30 = 350 and 1920 - 900 = 1020.
        QCOMPARE(RestoreMainWindowBounds(g), B(900, 700, 350, 1020));
    }

    void dialogRestoresOnShowAndSavesOnClose() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SetScreenGeometrySource([] { return OneScreen(B(1200, 900, 50, 40)); });
        {
            QuibDialog d(QStringLiteral("FormProva"));
            d.show();
            QCOMPARE(d.appliedBounds(), B(1024, 768, 156, 448));
            QCOMPARE(d.geometry(), QRect(448, 156, 1024, 768));
            d.close();
            // Closed where it was opened, the dialog writes nothing, so a default position does
            // not become a stored one.
            QVERIFY(!QFile::exists(folder.path(QStringLiteral("FormProva.pos"))));
            d.show();
            // One pixel to the right and 68 lower in height. QRect order is left, top, width,
            // height, so the file is expected to hold 1024, 700, 156, 449.
            d.setGeometry(449, 156, 1024, 700);
            d.close();
        }
        WindowBounds b;
        QVERIFY(ReadPosFile(QStringLiteral("FormProva"), b));
        QCOMPARE(b, B(1024, 700, 156, 449));
        // A second dialog shares only the name with the first, so its geometry can come only from
        // the file.
        QuibDialog again(QStringLiteral("FormProva"));
        again.show();
        QCOMPARE(again.geometry(), QRect(449, 156, 1024, 700));
        again.close();
    }

    void helpButtonShowsNotice() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QuibDialog d(QStringLiteral("FormProva"));
        d.setHelpPage(QStringLiteral("computo\\visualizza_tabella.html"));
        QTest::mouseClick(d.helpButton(), Qt::LeftButton);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Non ancora disponibile")});
    }
};

QUIB_TEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
