/*
 * Checks the colour scheme window, the title panel, the page bar and two more windows that take
 * their colours from the current scheme. That scheme is global state, Colours and
 * ColourSchemeNumber, which many tests overwrite. The scheme window is run modally: RunWindow
 * queues an action, opens the window, and the action clicks its widgets while it is open. Results
 * are then read from the globals and from scheme files in a temporary program folder. The panel
 * and the bar are checked by their layout values and by reading pixels of what they paint.
 */
#include "core/colours.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "core/ui/colour_scheme_window.h"
#include "core/ui/page_bar.h"
#include "core/ui/title_panel.h"
#include "core/ui/wait_window_view.h"
#include "estimating/ui/category_totals_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace quib;
using namespace quib::test;

namespace {

// Gives neighbouring fields different values, 0x030507 for field 0, 0x060A0E for field 1 and so
// on, so a field that is skipped or swapped on the way through a file or the window shows up in a
// comparison.
ColourScheme DistinctScheme() {
    ColourScheme s;
    for (int i = 0; i < ColourScheme::FieldCount; ++i) s.field(i) = SchemeColour(qint32(0x030507 * (i + 1)));
    return s;
}

void WriteSchemeFile(const TempProgramFolder& folder, int number, const ColourScheme& scheme) {
    // QVERIFY returns from this helper only. If the write fails the test is marked as failed, but
    // the calling test function still runs on.
    QVERIFY(WriteLineFile(folder.path(ColourSchemeFileName(number)), ColourSchemeLines(scheme)));
}

// Reads a scheme file by applying it, so the global Colours is replaced. Tests that also check
// Colours must do that before calling this, or they would be looking at the file's contents.
ColourScheme ReadScheme(int number) {
    ApplyColourScheme(number);
    return Colours;
}

// Runs the scheme window and acts on it once it is on screen.
bool RunWindow(const std::function<void(TFormPerCol*)>& act, int* tries = nullptr) {
    // ShowColourSchemeWindow does not return until the window closes, so the action has to be
    // queued beforehand. The zero timer fires inside the window's own event loop, when it is
    // already the active modal widget.
    QTimer::singleShot(0, [act] {
        auto* w = qobject_cast<TFormPerCol*>(QApplication::activeModalWidget());
        QVERIFY(w);
        act(w);
        // Closes the window when the action has not done so. A failed QCOMPARE inside the action
        // leaves just the action, so this line also keeps a failing test from hanging in the modal
        // loop. The window then counts as cancelled.
        if (w->isVisible()) w->reject();
    });
    // The callback counts its calls if the caller wants to know. One press of the try button
    // followed by Cancel is expected to give 1, so putting the old colours back is not counted.
    return ShowColourSchemeWindow(nullptr, [tries] {
        if (tries) ++*tries;
    });
}

void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

QList<qint32> FieldColours(const TFormPerCol* w) {
    QList<qint32> out;
    for (int i = 0; i < ColourScheme::FieldCount; ++i) out << w->fieldColour(i);
    return out;
}

// Uses the stored numbers and not the resolved colours, because a system colour and a plain one
// can look the same on screen and still be different entries in a scheme. The order matches
// FieldColours, so the two lists compare index by index.
QList<qint32> SchemeColours(const ColourScheme& s) {
    QList<qint32> out;
    for (int i = 0; i < ColourScheme::FieldCount; ++i) out << s.field(i).stored();
    return out;
}

}  // namespace

class TestColourSchemeWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so colours set
    // by one test do not reach the next.
    void init() { ResetProgramState(); }

    void layoutAndList() {
        TempProgramFolder folder;
        ColourSchemeNumber = 30;  // outside the list: the built-in entry
        RunWindow([](TFormPerCol* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Personalizza colori interfaccia programma"));
            // 498 wide unless the font needs more room for the buttons.
            QCOMPARE(w->height(), 428);
            QVERIFY(w->width() >= 498);
            QCOMPARE(w->SchemeList->count(), 26);
            QCOMPARE(w->SchemeList->itemText(0), QStringLiteral("D e f a u l t"));
            QCOMPARE(w->SchemeList->itemText(11), QStringLiteral("Vinaccia"));
            QCOMPARE(w->SchemeList->itemText(25), QStringLiteral("da personalizzare 14"));
            QCOMPARE(w->SchemeList->currentIndex(), 0);
            QCOMPARE(w->FieldLabels[15]->text(), QStringLiteral("Sfondo barra menu"));
            QCOMPARE(w->FieldLabels[13]->text(), QStringLiteral("Scritta \"quib\""));
            // Edit buttons only while "Modifica" is ticked; "Salva" never on the built-in entry.
            QVERIFY(!w->SaveButton->isVisible() && !w->FilterButton->isVisible());
            Click(w->EditCheck);
            QVERIFY(w->SaveButton->isVisible() && w->ReadButton->isVisible() && w->RandomButton->isVisible());
            QVERIFY(!w->SaveButton->isEnabled());
            w->SchemeList->setCurrentIndex(4);
            QVERIFY(w->SaveButton->isEnabled());
            // The default samples show the built-in scheme.
            QCOMPARE(w->DefaultSamples[0]->palette().color(QPalette::Window), QColor(235, 235, 241));
        });
        // The list showed entry 0 for the unknown number 30, but that is display only: closing
        // without OK must not write the 0 back.
        QCOMPARE(ColourSchemeNumber, 30);
    }

    // Every caption of the scheme buttons and the list's longest entry are shown whole, inside the window.
    void editButtonsShowTheirWholeCaption() {
        TempProgramFolder folder;
        RunWindow([](TFormPerCol* w) {
            Click(w->EditCheck);
            const QRect inside = w->rect();
            QList<QWidget*> row{w->SchemeList, w->EditCheck};
            for (QPushButton* b : {w->SaveButton, w->ReadButton, w->DefaultButton, w->RandomButton, w->FilterButton}) {
                // The caption's width is measured in the button's own font, plus 8 pixels, so the
                // check holds whatever font the platform supplies.
                QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text()) + 8, qPrintable(b->text()));
                row << b;
            }
            // Takes the last entry, "da personalizzare 14". The 24 extra pixels are needed because
            // the frame and the arrow use up part of a combo box's width.
            QVERIFY(w->SchemeList->width() >= w->SchemeList->fontMetrics().horizontalAdvance(
                                                   w->SchemeList->itemText(w->SchemeList->count() - 1)) +
                                                   24);
            for (qsizetype k = 0; k < row.size(); ++k) {
                // Positions are mapped to the window, since a widget's own geometry is relative to
                // its parent. The row must be listed from left to right as on screen, because each
                // widget is compared with the one before it.
                const QRect r(row[k]->mapTo(w, QPoint(0, 0)), row[k]->size());
                QVERIFY2(inside.contains(r), qPrintable(row[k]->objectName()));
                if (k > 0) {
                    const QRect before(row[k - 1]->mapTo(w, QPoint(0, 0)), row[k - 1]->size());
                    // QRect::right() is the last column inside the rectangle, so widgets that
                    // touch still pass: one at 10 with width 20 ends at 29, and the next may start
                    // at 30.
                    QVERIFY2(r.left() > before.right(), qPrintable(QString::number(k)));
                }
            }
        });
    }

    void defaultThenOkSavesNothing() {
        TempProgramFolder folder;
        WriteSchemeFile(folder, 3, DistinctScheme());
        ColourSchemeNumber = 3;
        const bool ok = RunWindow([](TFormPerCol* w) {
            QCOMPARE(FieldColours(w), SchemeColours(DistinctScheme()));
            Click(w->EditCheck);
            Click(w->DefaultButton);
            // The default button fills the fields with the built-in colours but does not by itself
            // make OK save them, unlike a colour picked in a field, which OK does write to the
            // file.
            QCOMPARE(FieldColours(w), SchemeColours(ColourScheme()));
            Click(w->OkButton);
        });
        QVERIFY(ok);
        QVERIFY(Colours == DistinctScheme());  // the stored scheme applied again
        // Comes last because ReadScheme replaces Colours, which the line above still needs as the
        // window left it.
        QVERIFY(ReadScheme(3) == DistinctScheme());
    }

    void defaultThenSaveStoresTheBuiltInScheme() {
        TempProgramFolder folder;
        WriteSchemeFile(folder, 3, DistinctScheme());
        ColourSchemeNumber = 3;
        RunWindow([](TFormPerCol* w) {
            Click(w->EditCheck);
            Click(w->DefaultButton);
            // Saving writes the file at once. The window is closed by RunWindow's reject
            // afterwards, so the stored scheme must not depend on OK.
            Click(w->SaveButton);
        });
        QVERIFY(ReadScheme(3) == ColourScheme());
    }

    void tryThenCancelRestores() {
        TempProgramFolder folder;
        WriteSchemeFile(folder, 2, DistinctScheme());
        ColourSchemeNumber = 2;
        int tries = 0;
        ColourScheme tried;
        const bool ok = RunWindow(
            [&tried](TFormPerCol* w) {
                Click(w->EditCheck);
                Click(w->FilterButton);
                Click(w->TryButton);
                // Copied while the window is still open, because Cancel puts the old scheme back
                // into Colours.
                tried = Colours;
                // The window wears the tried colours.
                QCOMPARE(w->palette().color(QPalette::Window), QColor(Colours.WindowBackground));
                Click(w->CancelButton);
            },
            &tries);
        QVERIFY(!ok);
        QCOMPARE(tries, 1);
        // One press of the filter button corresponds to channel order 1, applied to the colour
        // that was loaded from the file.
        QCOMPARE(tried.GradientLight.stored(), PermuteChannels(DistinctScheme().GradientLight.stored(), 1));
        QVERIFY(Colours == DistinctScheme());
        QCOMPARE(ColourSchemeNumber, 2);
    }

    void systemColourOpensTheDialogOnBlack() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // A single reply is queued: the first dialog returns 0x123456, and the second finds none
        // left and counts as cancelled.
        dialogs.colourReplies << 0x123456;
        RunWindow([](TFormPerCol* w) {
            Click(w->Fields[5]);  // not while "Modifica" is unticked
            Click(w->EditCheck);
            Click(w->Fields[5]);  // "Tabella 2": the button face
            QCOMPARE(w->fieldColour(5), 0x123456);
            QVERIFY(w->ColourSchemeChanged);
            Click(w->Fields[0]);  // cancelled: nothing changes
            QCOMPARE(w->fieldColour(0), ColourScheme().WindowBackground.stored());
        });
        // Holds the colour each dialog started from. The system colour of field 5 starts at 0,
        // field 0 at its own value. Two requests for three clicks also show that the click before
        // editing was ticked opened no dialog.
        QCOMPARE(dialogs.colourRequests, (QList<qint32>{0, ColourScheme().WindowBackground.stored()}));
    }

    void anotherEntryAndOkSavesUnderIt() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        dialogs.colourReplies << 0x00FF00;
        const bool ok = RunWindow([](TFormPerCol* w) {
            Click(w->EditCheck);
            Click(w->Fields[2]);
            w->SchemeList->setCurrentIndex(14);
            QCOMPARE(w->fieldColour(2), 0x00FF00);  // choosing while editing loads nothing
            Click(w->OkButton);
        });
        QVERIFY(ok);
        QCOMPARE(ColourSchemeNumber, 14);
        QCOMPARE(Colours.GradientDark.stored(), 0x00FF00);
        // The edit made before the change of entry is stored under the entry chosen at the time of
        // OK, here 14, and entry 0 gets no file.
        QCOMPARE(ReadScheme(14).GradientDark.stored(), 0x00FF00);
        QVERIFY(!QFileInfo::exists(folder.path(QStringLiteral("Colori00.dat"))));
    }

    void choosingAnEntryLoadsIt() {
        TempProgramFolder folder;
        WriteSchemeFile(folder, 5, DistinctScheme());
        RunWindow([](TFormPerCol* w) {
            // Editing is not ticked here, so choosing an entry reads its file and puts it into
            // Colours straight away, before OK. While editing, the same step keeps the fields as
            // they are.
            w->SchemeList->setCurrentIndex(5);
            QCOMPARE(FieldColours(w), SchemeColours(DistinctScheme()));
            QVERIFY(Colours == DistinctScheme());
            Click(w->OkButton);
        });
        QCOMPARE(ColourSchemeNumber, 5);
        QVERIFY(Colours == DistinctScheme());
    }

    void sixFiltersGiveTheSchemeBack() {
        TempProgramFolder folder;
        RunWindow([](TFormPerCol* w) {
            Click(w->EditCheck);
            const QList<qint32> own = SchemeColours(ColourScheme());
            QSet<qint32> seen;
            // Three channels have six orders. The mode runs 1, 2, 3, 4, 5 and then 0, and at 0 a
            // plain colour is back in its first order.
            for (int k = 1; k <= 6; ++k) {
                Click(w->FilterButton);
                QCOMPARE(w->ColourFilterMode, k % 6);
                seen.insert(w->fieldColour(0));
                // A system colour becomes a plain one.
                QVERIFY(w->fieldColour(5) >= 0);
            }
            QCOMPARE(seen.size(), 3);  // 235, 235, 241 has three arrangements
            // Not the whole list: fields that began as system colours, such as 5, have become
            // plain numbers and do not turn back into system ones.
            QCOMPARE(FieldColours(w).mid(0, 5), own.mid(0, 5));
            QCOMPARE(w->fieldColour(12), own.at(12));
            Click(w->RandomButton);
            // Random colours are plain ones in all fields, including those that held a system
            // colour in the built-in scheme.
            for (int i = 0; i < ColourScheme::FieldCount; ++i) QVERIFY(w->fieldColour(i) >= 0);
        });
    }

    // --- Title panel -----------------------------------------------------------------------

    void exitButtonAndFontSizes_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<bool>("exitShown");
        // The rows stand in pairs on both sides of a limit. From 330 the exit button is shown, and
        // from 430, 610 and 810 the font size rises to 120, 144 and 192.
        QTest::newRow("329") << 329 << 96 << false;
        QTest::newRow("330") << 330 << 96 << true;
        QTest::newRow("429") << 429 << 96 << true;
        QTest::newRow("430") << 430 << 120 << true;
        QTest::newRow("609") << 609 << 120 << true;
        QTest::newRow("610") << 610 << 144 << true;
        QTest::newRow("809") << 809 << 144 << true;
        QTest::newRow("810") << 810 << 192 << true;
    }
    void exitButtonAndFontSizes() {
        QFETCH(int, height);
        QFETCH(int, fontSize);
        QFETCH(bool, exitShown);
        TitlePanel panel;
        panel.resize(900, height);
        panel.LayoutTitlePanel();
        QCOMPARE(panel.titleFontSize(), fontSize);
        // The panel is never shown, so isVisible() would be false in all rows. isVisibleTo asks
        // whether the button would appear if the panel did.
        QCOMPARE(panel.ExitButton->isVisibleTo(&panel), exitShown);
        // QRect::bottom() is the last row inside, hence the + 1. At height 330 the button ends at
        // 299, leaving 31 pixels below it. The position must be right even at 329, where the
        // button is hidden.
        QCOMPARE(panel.ExitButton->geometry().bottom() + 1, height - 31);
        QCOMPARE(panel.ExitButton->x(), 900 - 85 - 8);
    }

    void narrowPanelHidesTheVersionLine() {
        TitlePanel panel;
        panel.resize(12, 400);
        panel.LayoutTitlePanel();
        QVERIFY(!panel.VersionLine->isVisibleTo(&panel));
        // Widening the same panel shows that hiding is not final: each layout has to decide afresh
        // and show the line again.
        panel.resize(900, 400);
        panel.LayoutTitlePanel();
        QVERIFY(panel.VersionLine->isVisibleTo(&panel));
    }

    void titlePictureLines() {
        const QList<QPoint> pts = TitlePanel::TitlePicturePoints(100, 100);
        QCOMPARE(pts.size(), 24);
        // The points start at the middle of the right side. Six of the 24 are a quarter turn,
        // which leads to the middle of the bottom side: clockwise on screen, as y grows downwards.
        QCOMPARE(pts.first(), QPoint(100, 50));
        QCOMPARE(pts.at(6), QPoint(50, 100));
        Colours.TitlePicture = SchemeColour(StoredColour(QColor(20, 60, 140)));
        const QImage img = TitlePanel::DrawTitlePicture(100, 100);
        // The corners lie outside the ring of points, so no chord reaches them and the plain
        // background shows.
        QCOMPARE(img.pixelColor(0, 0), QColor(0, 0, 128));
        QCOMPARE(img.pixelColor(0, 99), QColor(0, 0, 128));
        // Each chord is drawn twice, the later pass on top: the last lines show shades 30
        // and 31, and nothing lighter than 31 is drawn.
        bool first = false, last = false;
        const QColor c0 = ShadeColor(Colours.TitlePicture, 30), c31 = ShadeColor(Colours.TitlePicture, 31);
        // Scans the whole picture, because what counts is which shades are left after the second
        // pass, not where they lie. One pixel of shade 30 and one of 31 are enough, while a single
        // pixel of shade 32 fails the test.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                first |= img.pixelColor(x, y) == c0;
                last |= img.pixelColor(x, y) == c31;
                QVERIFY(img.pixelColor(x, y) != ShadeColor(Colours.TitlePicture, 32));
            }
        QVERIFY2(first && last, qPrintable(QStringLiteral("%1 %2 %3 %4").arg(first).arg(last).arg(c0.name(), c31.name())));
    }

    void pictureRedrawnOnlyWhenNeeded() {
        TitlePanel panel;
        panel.resize(300, 200);
        panel.ShowTitlePicture();
        // Later counts are taken relative to this one, so the test does not depend on how many
        // draws the first showing needed.
        const int draws = panel.pictureDraws();
        QCOMPARE(panel.picture().size(), QSize(300, 200));
        panel.resize(300, 200);
        panel.RefreshTitlePicture(false);
        QCOMPARE(panel.pictureDraws(), draws);
        Colours.TitlePicture = SchemeColour(StoredColour(QColor(200, 10, 10)));
        // QImage shares its data until one side changes, so this copy keeps the old pixels when
        // the panel draws a new picture.
        const QImage before = panel.picture();
        // A new colour leaves the size unchanged, so the redraw has to be forced with true. With
        // false, just a change of size, as from 300 to 310 below, leads to a new drawing.
        panel.RefreshTitlePicture(true);
        QCOMPARE(panel.pictureDraws(), draws + 1);
        QVERIFY(panel.picture() != before);
        panel.resize(310, 200);
        panel.RefreshTitlePicture(false);
        QCOMPARE(panel.pictureDraws(), draws + 2);
    }

    void panelColoursFollowTheScheme() {
        TitlePanel panel;
        Colours = DistinctScheme();
        // The panel was built before Colours changed, so it has to be told to take the new scheme.
        panel.applyColours();
        QCOMPARE(panel.gradientOuter(), QColor(Colours.GradientDark));
        QCOMPARE(panel.gradientCentre(), QColor(Colours.GradientLight));
        QVERIFY(panel.Label_quib->styleSheet().contains(ShadeColor(Colours.TitleProductText, 6).name()));
        QVERIFY(panel.VersionLine->styleSheet().contains(ShadeColor(Colours.TitleVersionText, 6).name()));
        QVERIFY(panel.ExitButton->styleSheet().contains(Colours.TitleEndText.name()));
        panel.resize(400, 300);
        const QImage shot = panel.grab().toImage();
        // The corners lie beyond the ellipse: the outer colour.
        QCOMPARE(shot.pixelColor(1, 1), QColor(Colours.GradientDark));
    }

    // --- Page bar --------------------------------------------------------------------------

    void pageBarPaintsItsStages() {
        // The four gradient ends get colours that are easy to tell apart, so a pixel read below
        // shows which scheme field painted it.
        Colours.MenuButtonsLight = SchemeColour(StoredColour(QColor(200, 0, 0)));
        Colours.MenuButtonsDark = SchemeColour(StoredColour(QColor(0, 0, 200)));
        Colours.MenuBackgroundLight = SchemeColour(StoredColour(QColor(0, 200, 0)));
        Colours.MenuBackgroundDark = SchemeColour(StoredColour(QColor(0, 60, 0)));
        PageBar bar;
        auto* page = new QWidget;
        auto* l = new QVBoxLayout(page);
        auto* button = new PageBarButton(&bar, page);
        button->setText(QStringLiteral("Apri"));
        button->setFixedHeight(24);
        l->addWidget(button);
        // Pushes the button to the top and leaves the lower part of the page empty, so its last
        // row shows the bare background.
        l->addStretch();
        bar.addPage(page, QStringLiteral("C o m p u t o"));
        bar.addPage(new QWidget, QStringLiteral("A l l e g a t i"));
        bar.resize(190, 400);
        bar.show();
        // Pixel positions are taken from widget geometry, which is settled only once the bar has
        // been laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QImage shot = bar.grab().toImage();
        // The first header: the menu-button gradient from its top row to its bottom row.
        QWidget* header = bar.findChildren<QWidget*>(QStringLiteral("qt_toolbox_toolboxbutton")).first();
        // The header is found by the object name QToolBox gives its page buttons. It is a direct
        // child of the bar, so its geometry is already in the coordinates of the grabbed picture.
        // The page lies deeper and has to be mapped.
        const QRect h = header->geometry();
        QCOMPARE(shot.pixelColor(h.center().x() - 60, h.top()), QColor(200, 0, 0));
        QCOMPARE(shot.pixelColor(h.center().x() - 60, h.bottom()), QColor(0, 0, 200));
        // The open page: its background gradient.
        const QPoint pageTop = page->mapTo(&bar, QPoint(page->width() / 2, 0));
        const QPoint pageBottom = page->mapTo(&bar, QPoint(page->width() / 2, page->height() - 1));
        QCOMPARE(shot.pixelColor(pageTop), QColor(0, 200, 0));
        QCOMPARE(shot.pixelColor(pageBottom), QColor(0, 60, 0));
        // A command button: outer frame in the dark menu colour, then white.
        const QPoint b = button->mapTo(&bar, QPoint(0, 0));
        // Ten pixels in from the left, to stay off the side of the frame: row 0 is the dark line
        // and row 1 the white one.
        QCOMPARE(shot.pixelColor(b + QPoint(10, 0)), QColor(0, 0, 200));
        QCOMPARE(shot.pixelColor(b + QPoint(10, 1)), QColor(Qt::white));
    }

    void pageBarStagesDrawn_data() {
        QTest::addColumn<int>("stage");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("bottom");
        QTest::addColumn<bool>("componentDraws");
        QTest::newRow("background") << 0 << false << QColor(1, 2, 3) << QColor(250, 251, 252) << false;
        // A result of true leaves the drawing to the component, so the image must still be the
        // grey (9, 9, 9) it was filled with. In the other rows the bar has painted and returns
        // false.
        QTest::newRow("command button") << 3 << false << QColor(9, 9, 9) << QColor(9, 9, 9) << true;
        // The frame does not use the header pair set in the test: its colour differs from both
        // ends of that pair, and pressing turns it red.
        QTest::newRow("frame") << 4 << false << QColor(9, 59, 144) << QColor(9, 59, 144) << false;
        QTest::newRow("frame pressed") << 4 << true << QColor(255, 0, 0) << QColor(255, 0, 0) << false;
    }
    void pageBarStagesDrawn() {
        QFETCH(int, stage);
        QFETCH(bool, pressed);
        QFETCH(QColor, top);
        QFETCH(QColor, bottom);
        QFETCH(bool, componentDraws);
        PageBar bar;
        bar.setHeaderPair(QColor(1, 2, 3), QColor(250, 251, 252));
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(QColor(9, 9, 9));
        QPainter p(&img);
        QCOMPARE(bar.DoCustomDraw(PageBarStage(stage), p, img.rect(), 0, pressed), componentDraws);
        p.end();
        // Rows 0 and 29 are the first and last of the 30, so a gradient must reach its two end
        // colours exactly there.
        QCOMPARE(img.pixelColor(20, 0), top);
        QCOMPARE(img.pixelColor(20, 29), bottom);
    }

    void blueThemeAndTheSchemePair() {
        PageBar bar;
        QVERIFY(!bar.blueTheme());
        bar.applyBlueTheme();
        QCOMPARE(bar.headerFrom(), QColor(92, 131, 208));
        QCOMPARE(bar.headerTo(), QColor(9, 59, 144));
        // Setting a pair switches the theme flag off. Applying the theme again must bring the same
        // blues back, so the pair may not overwrite the theme's own colours.
        bar.setHeaderPair(Colours.TitleNoticeText, Colours.TitleEndText);
        QVERIFY(!bar.blueTheme());
        bar.applyBlueTheme();
        QCOMPARE(bar.headerFrom(), QColor(92, 131, 208));
    }

    // --- Other windows ---------------------------------------------------------------------

    void changedSchemeReachesOtherWindows() {
        TempProgramFolder folder;
        Colours.ProgressBar = SchemeColour(StoredColour(QColor(10, 120, 30)));
        Colours.Table1 = SchemeColour(StoredColour(QColor(200, 100, 50)));
        TFormMessaggio wait;
        wait.show();
        QCOMPARE(wait.ProgressBar->palette().color(QPalette::Highlight), QColor(10, 120, 30));
        QVERIFY(wait.ProgressBar->styleSheet().contains(QColor(10, 120, 30).name()));

        TFormTotCat totals;
        totals.show();
        for (QTableView* grid : totals.Grids)
            QCOMPARE(grid->horizontalHeader()->palette().color(QPalette::Button), QColor(200, 100, 50));
        // Calling show() on a visible window does nothing, so it is hidden first. The second
        // showing must pick up the new Table1 in a window that already exists.
        totals.hide();
        Colours.Table1 = SchemeColour(StoredColour(QColor(1, 2, 3)));
        totals.show();
        QCOMPARE(totals.Grids[0]->horizontalHeader()->palette().color(QPalette::Button), QColor(1, 2, 3));
    }
};

// The .moc file has to be included after the class: it holds the meta-object code of a Q_OBJECT
// class defined in a .cpp file, and linking fails without it.
QUIB_TEST_MAIN(TestColourSchemeWindow)
#include "tst_colour_scheme_window.moc"
