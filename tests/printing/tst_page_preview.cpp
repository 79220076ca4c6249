// The simple page preview: the model point of a click, page images saved as bitmaps of the
// four kinds, and the window on a picture and on a source of several pages, which draws only
// the page in view.
#include "core/paths.h"
#include "printing/page_preview.h"
#include "printing/ui/page_preview_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace quib;
using namespace quib::test;

namespace {

// Pages of 200 x 300 pixels at 60 dpi, each with a black bar as wide as ten times its number.
class CountingSource : public SurfacePageSource {
public:
    explicit CountingSource(int pages) : pages_(pages) {}
    int pageCount() const override { return pages_; }
    PreviewPageFormat pageFormat(int) const override { return {QSize(200, 300), 60}; }
    // The number is recorded before the bar is painted, so the list shows which pages were asked
    // for, how often and in what order. Page 3 gets a bar 30 pixels wide, from x = 10 to 39.
    void drawPage(int n, PageSurface& surface) override {
        drawn << n;
        surface.fillRect(QRect(10, 10, 10 * n, 20), Qt::black);
    }
    QList<int> drawn;

private:
    int pages_;
};

// Black covers x 10 to 59 and y 20 to 39, red covers x 70 to 109 and y 50 to 69, the rest is
// white. The tests probe (30,30), (80,60) and (5,5), so a moved rectangle needs moved probes. 2362
// dots a metre is about 60 dpi (2362 x 0.0254 = 59.99).
QImage TestPicture() {
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 20; y < 40; ++y)
        for (int x = 10; x < 60; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    for (int y = 50; y < 70; ++y)
        for (int x = 70; x < 110; ++x) image.setPixel(x, y, qRgb(200, 40, 40));
    image.setDotsPerMeterX(2362);
    image.setDotsPerMeterY(2362);
    return image;
}

// Takes the colour depth from the file's own header, since an image loaded by Qt may have another
// depth than the file. A BMP holds it in bytes 28 and 29, low byte first. A file that does not
// open, is too short or lacks the BM mark gives -1, which equals no expected depth.
int BitsPerPixel(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray head = f.read(30);
    if (head.size() < 30 || !head.startsWith("BM")) return -1;
    return quint8(head[28]) | (quint8(head[29]) << 8);
}

}  // namespace

class TestPagePreview : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row. The bitmap and the last saved
    // name are globals that tests here change, and some tests need to find them empty.
    void init() {
        ResetProgramState();
        PreviewBitmap = QImage();
        LastPreviewImageName.clear();
    }

    void pointOfAClick_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("border");
        QTest::addColumn<QPoint>("expected");
        // With scale 2 and offsets 10 and 5, the click at (100,50) gives 100 / 2 - 10 = 40 and 50
        // / 2 - 5 = 20. Both border rows lower each coordinate by one. With scale zero only the
        // negated offsets remain, so no division by zero may happen.
        QTest::newRow("no border") << 2.0 << 0.0 << QPoint(40, 20);
        QTest::newRow("border 3 counts as 1") << 2.0 << 3.0 << QPoint(39, 19);
        QTest::newRow("border 1 stays") << 2.0 << 1.0 << QPoint(39, 19);
        QTest::newRow("zero scale") << 0.0 << 0.0 << QPoint(-10, -5);
    }
    void pointOfAClick() {
        QFETCH(double, scale);
        QFETCH(double, border);
        QFETCH(QPoint, expected);
        const PreviewPointMapping mapping{scale, scale, 10, 5, border};
        QCOMPARE(MapPreviewPoint(mapping, 100, 50), expected);
    }

    void pageImagesKeepTheirPixelsInEveryFormat_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("bits");
        QTest::newRow("monocromatica") << int(PageImageMono) << 1;
        QTest::newRow("8 bit") << int(PageImageColour8) << 8;
        QTest::newRow("16 bit") << int(PageImageColour16) << 16;
        QTest::newRow("come mostrata") << int(PageImageAsShown) << 24;
    }
    void pageImagesKeepTheirPixelsInEveryFormat() {
        QFETCH(int, kind);
        QFETCH(int, bits);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QImage picture = TestPicture();
        // The JPEG name of the dialog's filter still gives a bitmap file.
        const QString written = SavePageImage(picture, kind, folder.path(QStringLiteral("pagina.jpg")));
        QCOMPARE(written, folder.path(QStringLiteral("pagina.bmp")));
        QVERIFY(!QFile::exists(folder.path(QStringLiteral("pagina.jpg"))));
        QCOMPARE(BitsPerPixel(written), bits);
        const QImage back(written);
        QCOMPARE(back.size(), picture.size());
        QCOMPARE(qGray(back.pixel(30, 30)), 0);
        QVERIFY(qGray(back.pixel(5, 5)) >= 248);  // 5 bits a channel in 16 bits
        // One bit a pixel cannot hold the red, so mono skips this check. The bounds are loose
        // because a palette or 5-bit channels can shift 200, 40, 40 a little.
        if (kind != PageImageMono) {
            const QRgb red = back.pixel(80, 60);
            QVERIFY2(qRed(red) > 150 && qGreen(red) < 80, qPrintable(QString::number(red, 16)));
        }
        QVERIFY(dialogs.shown.isEmpty());
    }

    void aPageImageThatCannotBeWrittenIsReported() {
        ScriptedDialogs dialogs;
        QCOMPARE(SavePageImage(TestPicture(), PageImageAsShown, QStringLiteral("/nessuna/cartella/p.bmp")),
                 QString());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("/nessuna/cartella/p.bmp")));
    }

    void noBitmapShowsNothing() {
        // Set beforehand, so the check proves that the call clears the flag even without a bitmap.
        // No timer is queued to close a window, so one that opened here would block the test.
        ModifyModelChosen = true;
        ShowPagePreview(true, QStringLiteral("Modello"), 1, 1, 0, 0, 0);
        QVERIFY(!ModifyModelChosen);
    }

    void modifyModelAtTheClickedPoint() {
        ScriptedDialogs dialogs;
        PreviewBitmap = TestPicture();
        bool seen = false;
        // ShowPagePreview returns only when its modal window closes, so the checks must be queued
        // first and run inside the window's event loop. The flag seen proves that they ran.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TFormAntpSt*>(QApplication::activeModalWidget());
            QVERIFY(form);
            seen = true;
            QCOMPARE(form->windowTitle(), QStringLiteral("Copertina - modello"));
            QVERIFY(form->ModifyModelItem->isVisible());
            QVERIFY(!form->ScrollBar1->isVisible());  // one page
            QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(100, 50));
            QCOMPARE(form->Image1->toolTip(), QStringLiteral("40,20"));
            form->PointItem->trigger();
            // This comes last because it also closes the window: nothing else in the lambda ends
            // the modal loop.
            form->ModifyModelItem->trigger();
        });
        ShowPagePreview(true, QStringLiteral("Copertina - modello"), 2, 2, 10, 5, 0);
        QVERIFY(seen);
        QVERIFY(ModifyModelChosen);
        QCOMPARE(QPoint(PreviewPointX, PreviewPointY), QPoint(40, 20));
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Le coordinate del punto sono: x = 40     y = 20")});
    }

    void plainPreviewOffersNoEditing() {
        PreviewBitmap = TestPicture();
        QTimer::singleShot(0, [] {
            auto* form = qobject_cast<TFormAntpSt*>(QApplication::activeModalWidget());
            QVERIFY(form);
            QCOMPARE(form->windowTitle(), QStringLiteral("Anteprima di Stampa"));
            QVERIFY(!form->ModifyModelItem->isVisible());
            // Without this the modal loop would not end and ShowPagePreviewPlain would not return.
            form->reject();
        });
        ShowPagePreviewPlain();
        QVERIFY(!ModifyModelChosen);
    }

    // Only the page in view is drawn, one bitmap at a time.
    void pagesAreDrawnWhenShown() {
        CountingSource source(3);
        PagePreviewOptions options;
        options.firstPage = 2;
        TFormAntpSt form(source, options);
        form.show();
        QCOMPARE(source.drawn, QList<int>{2});
        QVERIFY(form.ScrollBar1->isVisible());
        QCOMPARE(form.Label1->text(), QStringLiteral("2/3"));
        QCOMPARE(form.ScrollBox1->page().size(), QSize(200, 300));
        QCOMPARE(qRound(form.ScrollBox1->page().dotsPerMeterX() * 0.0254), 60);
        // The bar's value is the page number itself, counted from 1. The list then holds 2 and 3
        // once each, so page 1 was not drawn and page 2 was not drawn again.
        form.ScrollBar1->setValue(3);
        QCOMPARE(source.drawn, (QList<int>{2, 3}));
        QCOMPARE(form.Label1->text(), QStringLiteral("3/3"));
        const QImage& page = form.ScrollBox1->page();
        // The bar of page 3 ends at x = 39, so 39 is its last black pixel and 41 is already white.
        QCOMPARE(qGray(page.pixel(10 + 29, 15)), 0);
        QCOMPARE(qGray(page.pixel(10 + 31, 15)), 255);

        form.CopyItem->trigger();
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                 page.convertToFormat(QImage::Format_RGB32));
    }

    // The name saved last is proposed again; a cancelled dialog writes nothing.
    void savingRemembersTheName() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CountingSource source(1);
        TFormAntpSt form(source, {});
        form.Save8Item->trigger();  // cancelled
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QCOMPARE(dialogs.fileRequests[0].filter, QString::fromLatin1(PreviewImageFilter));
        QVERIFY(LastPreviewImageName.isEmpty());
        // The name chosen ends in .jpg, but the one remembered is that of the bitmap really
        // written. The next dialog proposes it without its folder.
        dialogs.saveFiles << folder.path(QStringLiteral("tavola.jpg"));
        form.Save16Item->trigger();
        QCOMPARE(LastPreviewImageName, folder.path(QStringLiteral("tavola.bmp")));
        QCOMPARE(BitsPerPixel(LastPreviewImageName), 16);
        form.SaveMonoItem->trigger();
        QCOMPARE(dialogs.fileRequests.last().fileName, QStringLiteral("tavola.bmp"));
        QVERIFY(dialogs.shown.isEmpty());
    }
};

// The moc include after this line supplies the meta-object code of a Q_OBJECT class declared in a
// .cpp file; without it the test would not link.
QUIB_TEST_MAIN(TestPagePreview)
#include "tst_page_preview.moc"
