// The page model renderer on a recording surface of 10 units per millimetre: fields, boxes,
// shapes and pictures where the model puts them; the model a drawing loads; the cover model
// of each document kind; and the shipped models.
#include "accounting/accounting_state.h"
#include "estimating/book_rows.h"
#include "accounting/works_data.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/settings.h"
#include "documents/cover_models.h"
#include "documents/page_model.h"
#include "documents/page_model_renderer.h"
#include "printing/page_preview.h"
#include "printing/print_kinds.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QTest>

#include <cmath>

using namespace quib;
using namespace quib::test;

namespace {

using Item = RecordingSurface::Item;
using Kind = RecordingSurface::ItemKind;

PageModel A4Model() {
    PageModel m;
    m.PageWidth = 210;
    m.PageHeight = 297;
    return m;
}

RecParDoc2 Box(double length, double x, double y, int alignment = 0) {
    RecParDoc2 f;
    f.Lung1 = length;
    f.x1 = x;
    f.y1 = y;
    f.Alln1 = alignment;
    f.Size1 = 10;
    return f;
}

// A page of 2100 x 2970 units: 10 units per millimetre on an A4 model.
class Page {
public:
    Page() : recording(bitmap) {
        bitmap.setPageFormat(QSize(2100, 2970), 254);
        recording.beginPage();
        SetPageModelSurface(&recording);
    }
    ~Page() { SetPageModelSurface(nullptr); }
    QList<Item> of(Kind kind) const {
        QList<Item> out;
        for (const Item& item : recording.items())
            if (item.kind == kind) out << item;
        return out;
    }
    PageBitmapSurface bitmap;
    RecordingSurface recording;
};

// A page like Page that counts the fonts the renderer sets.
class CountingSurface : public RecordingSurface {
public:
    using RecordingSurface::RecordingSurface;
    void setFont(const SurfaceFont& font) override {
        ++fonts;
        RecordingSurface::setFont(font);
    }
    int fonts = 0;
};

class CountingPage {
public:
    CountingPage() : recording(bitmap) {
        bitmap.setPageFormat(QSize(2100, 2970), 254);
        recording.beginPage();
        SetPageModelSurface(&recording);
    }
    ~CountingPage() { SetPageModelSurface(nullptr); }
    PageBitmapSurface bitmap;
    CountingSurface recording;
};

// Units of a size in points on the test page (10 units per millimetre).
int PageUnits(int points) { return int(std::lround(points * 25.4 / 72 * 10)); }

// The size a text shrunk one point at a time takes, as the renderer did it first: from the
// size down to 5, the first whose width fits; 5 when none does.
int ShrunkOnePointAtATime(const QString& text, int size, int width) {
    PageBitmapSurface s;
    s.setPageFormat(QSize(2100, 2970), 254);
    for (int points = size; points > 5; --points) {
        SurfaceFont f;
        f.pixelSize = PageUnits(points);
        s.setFont(f);
        if (s.probeWidth(text) <= width) return points;
    }
    return 5;
}

// The model saved as "prova.pcp" in the data folder and drawn on the printer page in hand.
bool DrawModel(const PageModel& model, bool toPdf = false, bool preview = false) {
    LoadedPageModel = model;
    if (!SavePageModel(DataFilePath(QStringLiteral("prova.pcp")))) return false;
    return RenderPageModel(QStringLiteral("prova"), QStringLiteral("Computo"), preview, toPdf, true, true);
}

void WritePicture(const QString& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(DataFilePath(name), "BMP"));
}

}  // namespace

class TestPageModelRenderer : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    void scalesFollowThePage() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Page page;
        PageModel m = A4Model();
        m.LeftSpace = 5;
        m.TopSpace = 2;
        m.Shapes[0] = ModelShape{QStringLiteral("r"), ShapeRectangle, 0, 0, 1, 10, 20, 30, 40};
        QVERIFY(DrawModel(m));
        QCOMPARE(ModelRender.xScale, 10.0);
        QCOMPARE(ModelRender.yScale, 10.0);
        const QList<Item> boxes = page.of(Kind::Box);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(QRect(QPoint(boxes[0].x1, boxes[0].y1), QPoint(boxes[0].x2, boxes[0].y2)),
                 QRect(QPoint(150, 320), QPoint(250, 420)));
        // PageHeight 1: the height follows the width; y takes the x scale.
        m.PageHeight = 1;
        m.PageWidth = 105;
        QVERIFY(DrawModel(m));
        QCOMPARE(ModelRender.xScale, 20.0);
        QCOMPARE(ModelRender.yScale, 20.0);
        QCOMPARE(LoadedPageModel.effectiveHeight(), 149);
        QVERIFY(dialogs.messages().isEmpty());
    }

    void modelWithoutSizeIsRefused_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("height 0") << 210 << 0;
        QTest::newRow("width 0") << 0 << 297;
    }
    void modelWithoutSizeIsRefused() {
        QFETCH(int, width);
        QFETCH(int, height);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Page page;
        PageModel m = A4Model();
        m.PageWidth = width;
        m.PageHeight = height;
        QVERIFY(!DrawModel(m));
        QVERIFY(page.recording.items().isEmpty());
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(QStringLiteral("Parametri foglio non definiti (prova)"))});
        dialogs.clear();
        QVERIFY(!RenderPageModel(QStringLiteral("  "), QString(), false, false, true, true));
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(QStringLiteral("File parametri copertine non definito"))});
        dialogs.clear();
        QVERIFY(!RenderPageModel(QStringLiteral("nessuno"), QString(), false, false, false, true));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // For PDF the "_PDF" variant is drawn when it has a size, and the model is found whatever
    // the case of its name on disk.
    void pdfVariant() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PageModel plain = A4Model();
        plain.Annotation = QStringLiteral("semplice");
        LoadedPageModel = plain;
        QVERIFY(SavePageModel(DataFilePath(QStringLiteral("Copertina.pcp"))));
        QVERIFY(LoadRenderModel(QStringLiteral("COPERTINA"), true));
        QCOMPARE(LoadedPageModel.Annotation, QStringLiteral("semplice"));
        PageModel variant = A4Model();
        variant.Annotation = QStringLiteral("pdf");
        LoadedPageModel = variant;
        QVERIFY(SavePageModel(DataFilePath(QStringLiteral("copertina_pdf.PCP"))));
        QVERIFY(LoadRenderModel(QStringLiteral("Lavori/Copertina.pcp"), true));
        QCOMPARE(LoadedPageModel.Annotation, QStringLiteral("pdf"));
        QVERIFY(LoadRenderModel(QStringLiteral("Copertina"), false));
        QCOMPARE(LoadedPageModel.Annotation, QStringLiteral("semplice"));
        // A variant without a size leaves the plain model in use.
        variant.PageWidth = 0;
        LoadedPageModel = variant;
        QVERIFY(SavePageModel(DataFilePath(QStringLiteral("copertina_pdf.PCP"))));
        QVERIFY(LoadRenderModel(QStringLiteral("Copertina"), true));
        QCOMPARE(LoadedPageModel.Annotation, QStringLiteral("semplice"));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Where a field's text starts in its box, and what it says.
    void fieldPlacement_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("where");
        QTest::newRow("403 default right") << 403 << 0 << 1500.0 << "1 500,00" << "right";
        QTest::newRow("403 left") << 403 << 1 << 1500.0 << "1 500,00" << "left";
        QTest::newRow("403 caption centred") << 403 << 102 << 1500.0 << "SAL Importo 1 500,00" << "centre";
        QTest::newRow("403 caption, no amount") << 403 << 102 << 0.0 << "" << "none";
        QTest::newRow("101 default left") << 101 << 0 << 0.0 << "Computo" << "left";
        QTest::newRow("101 right") << 101 << 3 << 0.0 << "Computo" << "right";
    }
    void fieldPlacement() {
        QFETCH(int, code);
        QFETCH(int, alignment);
        QFETCH(double, amount);
        QFETCH(QString, text);
        QFETCH(QString, where);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.BlankThousandsSep = true;
        ResetWorksData();
        SalTable[1].SGG = 1, SalTable[1].SMM = 2, SalTable[1].SAA = 2024;
        SalTable[1].TotSAL2 = amount;
        CurrentSalNumber = 1;
        Page page;
        PageModel m = A4Model();
        *m.field(code) = Box(100, 20, 50, alignment);
        QVERIFY(DrawModel(m));
        const QList<Item> texts = page.recording.texts();
        if (where == QLatin1String("none")) {
            QVERIFY(texts.isEmpty());
            return;
        }
        QCOMPARE(texts.size(), 1);
        const Item& t = texts[0];
        QCOMPARE(t.text, text);
        // The box: 200..1200 wide, its centre line at 500.
        QCOMPARE(t.rect.left(), 200);
        QCOMPARE(t.rect.right(), 1199);
        QVERIFY(qAbs(t.rect.center().y() - 500) <= 1);
        const int width = page.bitmap.textWidth(text);
        if (where == QLatin1String("left")) QCOMPARE(t.x1, 202);
        if (where == QLatin1String("right")) QCOMPARE(t.x1, 1200 - width - 3);
        if (where == QLatin1String("centre")) QCOMPARE(t.x1, 200 + (1000 - width) / 2);
    }

    // Placements, prefixes, the disabled item and a text clipped at its box.
    void placementsAndClipping() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Page page;
        PageModel m = A4Model();
        RecParDoc2& twice = *m.field(101);
        twice = Box(0, 20, 50);
        twice.Lung2 = 12;
        twice.x2 = 30;
        twice.y2 = 80;
        twice.Prefisso = QStringLiteral("<");
        twice.Suffisso = QStringLiteral(">");
        RecParDoc2& off = m.FixedFields[0];
        off = Box(50, 10, 10);
        off.DisParamOk = true;
        m.FixedTexts[0] = QStringLiteral("spento");
        m.FixedFields[1] = Box(3, 10, 100);
        m.FixedFields[1].Size1 = 20;
        m.FixedTexts[1] = QStringLiteral("Un testo molto più largo della sua casella");
        m.FixedFields[2] = Box(50, 10, 0.5);
        m.FixedTexts[2] = QStringLiteral("troppo in alto");
        Settings.AutoShrinkFonts = false;
        QVERIFY(DrawModel(m));
        const QList<Item> texts = page.recording.texts();
        QCOMPARE(texts.size(), 2);
        // Placement 2 only.
        QCOMPARE(texts[0].text, QStringLiteral("< Computo >"));
        QCOMPARE(texts[0].rect.left(), 300);
        QCOMPARE(texts[0].rect.width(), 120);
        QVERIFY(qAbs(texts[0].rect.center().y() - 800) <= 1);
        // Wider than its box: from the box's left edge, clipped at its right edge.
        QCOMPARE(texts[1].x1, 100);
        QCOMPARE(texts[1].rect, QRect(100, texts[1].rect.top(), 30, texts[1].rect.height()));
        QVERIFY(page.bitmap.textWidth(texts[1].text) > 30);
    }

    // With AutoShrinkFonts the size drops until the text fits (at least 5 points).
    void autoShrink() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Page page;
        PageModel m = A4Model();
        m.FixedFields[0] = Box(40, 10, 100);
        m.FixedFields[0].Size1 = 30;
        m.FixedTexts[0] = QStringLiteral("Riduzione del carattere");
        Settings.AutoShrinkFonts = true;
        QVERIFY(DrawModel(m));
        const QList<Item> texts = page.recording.texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY(texts[0].font.pixelSize < int(30 * 25.4 / 72 * 10));
        QVERIFY(texts[0].x1 >= 100);
    }

    // Shrunk to fit by halving: the same size as one point at a time (worked out here on a
    // surface of its own), with a handful of fonts made, not one per point.
    void shrinkFindsTheLargestFittingSize_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("length");
        QTest::addColumn<QString>("text");
        QTest::newRow("120 pt into 40 mm") << 120 << 40.0 << "Riduzione del carattere";
        QTest::newRow("30 pt into 40 mm") << 30 << 40.0 << "Riduzione del carattere";
        QTest::newRow("6 pt, none fits") << 6 << 1.0 << "Riduzione del carattere";
        QTest::newRow("120 pt, none fits") << 120 << 20.0 << "Un testo lungo che non entra neanche a 5 punti";
    }
    void shrinkFindsTheLargestFittingSize() {
        QFETCH(int, size);
        QFETCH(double, length);
        QFETCH(QString, text);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CountingPage page;
        PageModel m = A4Model();
        m.FixedFields[0] = Box(length, 10, 100);
        m.FixedFields[0].Size1 = size;
        m.FixedTexts[0] = text;
        Settings.AutoShrinkFonts = true;
        QVERIFY(DrawModel(m));
        const QList<Item> texts = page.recording.texts();
        QCOMPARE(texts.size(), 1);
        const int width = int(std::lround(length * 10));
        QCOMPARE(texts[0].font.pixelSize, PageUnits(ShrunkOnePointAtATime(text, size, width)));
        // The grid font, the size of the field, then at most one per halving of 5 .. size - 1.
        QVERIFY2(page.recording.fonts <= 2 + 1 + int(std::ceil(std::log2(size))) + 1,
                 qPrintable(QString::number(page.recording.fonts)));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A size past any page held in memory (a tool's scaling, a caller's model) is drawn at the
    // largest the files take, shrunk as any other when asked: the drawing stays bounded.
    void sizeBeyondAnyPageInMemory_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("shrink");
        QTest::newRow("8 388 608 pt") << 8388608 << false;
        QTest::newRow("8 388 608 pt, shrunk") << 8388608 << true;
    }
    void sizeBeyondAnyPageInMemory() {
        QFETCH(int, size);
        QFETCH(bool, shrink);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CountingPage page;
        PageModel m = A4Model();
        m.FixedFields[0] = Box(40, 10, 100);
        m.FixedTexts[0] = QStringLiteral("Titolo");
        Settings.AutoShrinkFonts = shrink;
        QVERIFY(DrawModel(m));
        page.recording.clear();
        page.recording.fonts = 0;
        LoadedPageModel.FixedFields[0].Size1 = size;
        QVERIFY(DrawPageModel(true));
        const QList<Item> texts = page.recording.texts();
        QCOMPARE(texts.size(), 1);
        if (!shrink) {
            QCOMPARE(texts[0].font.pixelSize, PageUnits(MaxModelFontSize));
            return;
        }
        // The largest size that fits the 400 units of the box: it fits, a point more does not.
        int points = 5;
        while (PageUnits(points) < texts[0].font.pixelSize) ++points;
        QCOMPARE(texts[0].font.pixelSize, PageUnits(points));
        SurfaceFont f;
        f.pixelSize = PageUnits(points);
        page.bitmap.setFont(f);
        QVERIFY(page.bitmap.probeWidth(texts[0].text) <= 400);
        f.pixelSize = PageUnits(points + 1);
        page.bitmap.setFont(f);
        QVERIFY(page.bitmap.probeWidth(texts[0].text) > 400);
        QVERIFY2(page.recording.fonts <= 2 + int(std::ceil(std::log2(MaxModelFontSize))),
                 qPrintable(QString::number(page.recording.fonts)));
    }

    void shapes() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Page page;
        PageModel m = A4Model();
        // A line given from the lower left to the upper right.
        m.Shapes[0] = ModelShape{QString(), ShapeLine, 255, 0, 2, 10, 50, 90, 20};
        m.Shapes[1] = ModelShape{QString(), ShapeRoundRect, 0, 0, 1, 10, 50, 20, 40};
        m.Shapes[2] = ModelShape{QString(), ShapeEllipse, 0, 0, 1, 60, 80, 20, 40};
        m.Shapes[3] = ModelShape{QString(), ShapeFilledRect, 0, 0x00C0C0C0, 1, 100, 120, 20, 40};
        m.Shapes[4] = ModelShape{QString(), ShapeFilledRoundRect, 0, 0x000000FF, 1, 130, 150, 20, 40};
        m.Shapes[5] = ModelShape{QString(), ShapeRectangle, 0, 0, 0, 10, 50, 20, 40};   // no width
        m.Shapes[6] = ModelShape{QString(), ShapeRectangle, 0, 0, 1, 10, 0, 20, 40};    // x2 0
        m.Shapes[7] = ModelShape{QString(), 9, 0, 0, 1, 10, 50, 20, 40};                // no kind
        QVERIFY(DrawModel(m));
        const QList<Item> lines = page.of(Kind::Line);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(QList<int>({lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}), QList<int>({100, 200, 500, 900}));
        QCOMPARE(lines[0].penWidth, 2);
        QCOMPARE(lines[0].colour, QColor(Qt::red));
        const QList<Item> rounded = page.of(Kind::RoundRect);
        QCOMPARE(rounded.size(), 2);
        QCOMPARE(rounded[0].rect, QRect(QPoint(100, 200), QPoint(500, 400)));
        QCOMPARE(rounded[0].radius, 50);  // min(400 / 4, 200 / 4)
        QVERIFY(!rounded[0].fill.isValid());
        QCOMPARE(rounded[1].fill, QColor(Qt::red));
        QCOMPARE(page.of(Kind::Ellipse).size(), 1);
        const QList<Item> fills = page.of(Kind::Fill);
        QCOMPARE(fills.size(), 1);
        QCOMPARE(fills[0].colour, QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(page.of(Kind::Box).size(), 1);  // the filled rectangle's outline
    }

    // On the PDF page the rectangle reaches 2 units further right and down, the corners half.
    void shapesOnPdf() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Page page;
        PageModel m = A4Model();
        m.Shapes[0] = ModelShape{QString(), ShapeRectangle, 0, 0, 1, 10, 50, 20, 40};
        m.Shapes[1] = ModelShape{QString(), ShapeRoundRect, 0, 0, 1, 10, 50, 20, 40};
        QVERIFY(DrawModel(m, true));
        const QList<Item> boxes = page.of(Kind::Box);
        QCOMPARE(QList<int>({boxes[0].x1, boxes[0].y1, boxes[0].x2, boxes[0].y2}), QList<int>({100, 200, 502, 402}));
        QCOMPARE(page.of(Kind::RoundRect)[0].radius, 25);
    }

    void pictures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("facsimile, preview") << "facsimile_Logo1.bmp" << true << false << true;
        QTest::newRow("facsimile, printer") << "facsimile_Logo1.bmp" << false << false << false;
        QTest::newRow("facsimile, pdf") << "FACSIMILE_Logo1.bmp" << false << true << false;
        QTest::newRow("logo, preview") << "logo.bmp" << true << false << true;
        QTest::newRow("logo, printer") << "logo.bmp" << false << false << true;
        QTest::newRow("logo, pdf") << "logo.bmp" << false << true << true;
    }
    void pictures() {
        QFETCH(QString, name);
        QFETCH(bool, preview);
        QFETCH(bool, pdf);
        QFETCH(bool, drawn);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WritePicture(QStringLiteral("facsimile_Logo1.bmp"), 40, 20);
        WritePicture(QStringLiteral("logo.bmp"), 40, 20);
        Page page;
        PageModel m = A4Model();
        m.Pictures[0] = ModelPicture{true, name, 20, 60, 30, 50, false, false};
        QVERIFY(DrawModel(m, pdf, preview));
        QCOMPARE(page.of(Kind::Picture).size(), drawn ? 1 : 0);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // x2 = y2 = 0: 15 mm high, the width from the picture's proportions; the model keeps y2.
    void automaticPictureSize() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WritePicture(QStringLiteral("logo.bmp"), 40, 20);
        Page page;
        PageModel m = A4Model();
        m.Pictures[1] = ModelPicture{true, QStringLiteral("logo.bmp"), 20, 0, 30, 0, false, false};
        QVERIFY(DrawModel(m));
        const QList<Item> pictures = page.of(Kind::Picture);
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures[0].rect, QRect(200, 300, 300, 150));  // 30 x 15 mm
        QCOMPARE(pictures[0].pictureSize, QSize(40, 20));
        QCOMPARE(LoadedPageModel.Pictures[1].y2, 45);
    }

    // Centred: the proportions kept, the spare width split on both sides.
    void centredPicture() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WritePicture(QStringLiteral("logo.bmp"), 40, 20);
        Page page;
        PageModel m = A4Model();
        m.Pictures[0] = ModelPicture{true, QStringLiteral("logo.bmp"), 20, 60, 30, 40, true, true};
        QVERIFY(DrawModel(m));
        // The box is 40 x 10 mm: the picture 20 x 10, moved right by 10.
        QCOMPARE(page.of(Kind::Picture)[0].rect, QRect(300, 300, 200, 100));
    }

    // A missing or unreadable picture is named and skipped; the rest of the page is drawn. A
    // picture named with "\" is read with "/", and by its bare name from the data folder.
    void pictureFaults() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QFile bad(DataFilePath(QStringLiteral("rotto.bmp")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("BM non un'immagine");
        bad.close();
        WritePicture(QStringLiteral("logo.bmp"), 40, 20);
        Page page;
        PageModel m = A4Model();
        m.Pictures[0] = ModelPicture{true, QStringLiteral("manca.bmp"), 20, 60, 30, 50, false, false};
        m.Pictures[1] = ModelPicture{true, QStringLiteral("rotto.bmp"), 20, 60, 30, 50, false, false};
        m.Pictures[2] = ModelPicture{true, QStringLiteral("C:\\Immagini\\LOGO.BMP"), 20, 60, 30, 50, false, false};
        m.FixedFields[0] = Box(50, 10, 10);
        m.FixedTexts[0] = QStringLiteral("testo");
        QVERIFY(DrawModel(m));
        QCOMPARE(page.of(Kind::Picture).size(), 1);
        QCOMPARE(page.recording.texts().size(), 1);
        QCOMPARE(dialogs.messages(),
                 QStringList({ErrorText(QStringLiteral("File immagine \"") + DataFilePath(QStringLiteral("manca.bmp")) +
                                        QStringLiteral("\" non trovato")),
                              ErrorText(QStringLiteral("File immagine \"") + DataFilePath(QStringLiteral("rotto.bmp")) +
                                        QStringLiteral("\" non leggibile"))}));
        // Without errors asked for, nothing is said.
        dialogs.clear();
        QVERIFY(RenderPageModel(QStringLiteral("prova"), QString(), false, false, false, true));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The frame flag outlines every box and prints "..." for empty texts; header lines and
    // "[RigaInd n]" take the user's lines.
    void frameAndHeaderLines() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.UserHeaderLines[1] = QStringLiteral("Via Roma 1");
        Page page;
        PageModel m = A4Model();
        m.FixedFields[0] = Box(80, 10, 10);
        m.FixedTexts[0] = QStringLiteral("Sede: [RigaInd2]");
        m.HeaderFields[1] = Box(80, 10, 20);
        m.FixedFields[1] = Box(80, 10, 30);
        QVERIFY(DrawModel(m));
        QStringList texts;
        for (const Item& t : page.recording.texts()) texts << t.text;
        QCOMPARE(texts, QStringList({QStringLiteral("Sede: Via Roma 1"), QStringLiteral("Via Roma 1")}));
        QCOMPARE(page.of(Kind::Box).size(), 0);
        page.recording.clear();
        ModelFrameFlag = true;
        QVERIFY(DrawModel(m));
        texts.clear();
        for (const Item& t : page.recording.texts()) texts << t.text;
        QVERIFY(texts.contains(QStringLiteral("...")));
        QVERIFY(page.of(Kind::Box).size() >= 3);
    }

    // The model's PrinterFontDelta on paper and PDF, never on the preview.
    void printerFontDelta() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Page page;
        PageModel m = A4Model();
        m.PrinterFontDelta = 4;
        m.FixedFields[0] = Box(150, 10, 10);
        m.FixedFields[0].Size1 = 10;
        m.FixedTexts[0] = QStringLiteral("x");
        Settings.AutoShrinkFonts = false;
        QVERIFY(DrawModel(m));
        QCOMPARE(page.recording.texts()[0].font.pixelSize, int(std::lround(14 * 25.4 / 72 * 10)));
    }

    // A drawing that fails: a stand-alone one says "Durante la stampa", an embedded one leaves
    // the message to its print run.
    void failedDrawing() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Page page;
        PageModelDrawCheck = [] { return false; };
        QVERIFY(!DrawModel(A4Model(), true));
        QVERIFY(ModelPdfFailed);
        QVERIFY(dialogs.messages().isEmpty());
        ModelRender.device = ModelDevice::Printer;
        QVERIFY(!DrawPageModel(false));
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(QStringLiteral("Durante la stampa"))});
        PageModelDrawCheck = nullptr;
    }

    // The preview bitmap sized for the model, the page outlined in grey.
    void previewBitmap() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        LoadedPageModel = A4Model();
        QVERIFY(SavePageModel(DataFilePath(QStringLiteral("prova.pcp"))));
        QVERIFY(RenderPageModel(QStringLiteral("prova"), QString(), true, false, true, false));
        const int w = int(std::lround(ScreenWidthCapped() * 0.92));
        QCOMPARE(PreviewBitmap.width(), int(std::lround(w * 1.02)));
        QCOMPARE(PreviewBitmap.height(), int(std::lround(std::lround(w * 297.0 / 210) * 1.02)));
        QCOMPARE(ModelRender.origin, 3);
        QCOMPARE(QColor(PreviewBitmap.pixel(3, 50)), QColor(0x80, 0x80, 0x80));
        QCOMPARE(ModelDocumentTitle, QStringLiteral("Titolo Elaborato"));
    }

    // The preview bitmap of a page, worked by hand for the offscreen screen of 800 pixels:
    // w = round(800 x 0.92 x width / 210), h = round(w x height / width), the bitmap 1.02
    // times both. From a longer side of 4 x 800 = 3200 on both sides shrink by one factor.
    void previewBitmapSize_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QSize>("bitmap");
        // A4: w 736, h round(1040.91) = 1041; 750.72 x 1061.82.
        QTest::newRow("A4") << 210 << 297 << QSize(751, 1062);
        // A3: w round(1040.91) = 1041, h round(1472.12) = 1472; 1061.82 x 1501.44.
        QTest::newRow("A3") << 297 << 420 << QSize(1062, 1501);
        // Height 1: the A4 proportion of the width.
        QTest::newRow("A4 by its width") << 210 << 1 << QSize(751, 1062);
        // 9999 square: w = h = 35044, 35744.88 each: 3200 each.
        QTest::newRow("9999 square") << 9999 << 9999 << QSize(3200, 3200);
        // 9999 x 5000: w 35044, h round(17523.77) = 17524; 35744.88 x 17874.48, by 3200 / 35744.88:
        // 3200 x 1600.18.
        QTest::newRow("9999 x 5000") << 9999 << 5000 << QSize(3200, 1600);
        // 5000 wide, 9999 high: w round(17523.81) = 17524, h round(35044.4952) = 35044: 1600 x 3200.
        QTest::newRow("5000 x 9999") << 5000 << 9999 << QSize(1600, 3200);
        QTest::newRow("2147483647 square") << 2147483647 << 2147483647 << QSize(3200, 3200);
    }
    void previewBitmapSize() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QSize, bitmap);
        QCOMPARE(ScreenWidthCapped(), 800);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        LoadedPageModel = A4Model();
        LoadedPageModel.PageWidth = width;
        LoadedPageModel.PageHeight = height;
        LoadedPageModel.field(101)->Lung1 = 50;
        LoadedPageModel.field(101)->x1 = width / 2.0;
        LoadedPageModel.field(101)->y1 = 100;
        QVERIFY(SavePageModel(DataFilePath(QStringLiteral("grande.pcp"))));
        QVERIFY(RenderPageModel(QStringLiteral("grande"), QString(), true, false, true, false));
        QCOMPARE(PreviewBitmap.size(), bitmap);
        // The scales follow the bitmap.
        QCOMPARE(ModelRender.xScale, bitmap.width() * 0.98 / width);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A damaged model is named once, with its path; a missing one or one without a page size
    // gives the size message.
    void damagedModelOneMessage_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("blank after the header") << QByteArray("File parametri copertine per quib \r\n\r\n210\r\n297\r\n")
                                                << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("truncated") << QByteArray("File parametri cop") << true;
        QTest::newRow("cut short") << QByteArray("File parametri copertine per quib\r\n\r\n210\r\n297\r\n") << true;
        QTest::newRow("page size 0") << QByteArray("File parametri copertine per quib\r\n\r\n0\r\n0\r\n") +
                                            QByteArray("\r\n").repeated(PageModelLineCount - 4)
                                     << false;
    }
    void damagedModelOneMessage() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, damaged);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = DataFilePath(QStringLiteral("Rotto.pcp"));
        QVERIFY(WriteFileBytes(path, bytes));
        QVERIFY(!RenderPageModel(QStringLiteral("Rotto"), QString(), true, false, true, false));
        QCOMPARE(dialogs.messages(),
                 QStringList{damaged ? ErrorText(QStringLiteral("File parametri errato: ") + path)
                                     : ErrorText(QStringLiteral("Parametri foglio non definiti (Rotto)"))});
        dialogs.clear();
        QVERIFY(QFile::remove(path));
        QVERIFY(!RenderPageModel(QStringLiteral("Rotto"), QString(), true, false, true, false));
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(QStringLiteral("Parametri foglio non definiti (Rotto)"))});
    }

    // --- Cover models of the document kinds ------------------------------------------------------

    void coverModelOfEachKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("finalSal");
        QTest::addColumn<int>("slot");
        for (int kind = 0; kind <= 8; ++kind) QTest::newRow(qPrintable(QString::number(kind))) << kind << false << kind + 1;
        for (int kind : {9, 10, 11}) QTest::newRow(qPrintable(QString::number(kind))) << kind << false << 10;
        QTest::newRow("12 no slot") << 12 << false << 1;
        QTest::newRow("-1 no slot") << -1 << false << 1;
        QTest::newRow("30") << 30 << false << 11;
        QTest::newRow("31 intermediate") << 31 << false << 12;
        QTest::newRow("31 final") << 31 << true << 13;
        QTest::newRow("32") << 32 << false << 14;
        QTest::newRow("33") << 33 << false << 15;
        QTest::newRow("34") << 34 << false << 16;
        QTest::newRow("35 sheets to stamp") << 35 << false << 11;
        for (int kind : {36, 37, 38}) QTest::newRow(qPrintable(QString::number(kind))) << kind << false << 17;
        QTest::newRow("39") << 39 << false << 11;
        QTest::newRow("45") << 45 << false << 18;
        QTest::newRow("46") << 46 << false << 19;
        QTest::newRow("47") << 47 << false << 11;
    }
    void coverModelOfEachKind() {
        QFETCH(int, kind);
        QFETCH(bool, finalSal);
        QFETCH(int, slot);
        for (int k = 1; k <= 19; ++k) CoverModelNames[std::size_t(k - 1)] = QStringLiteral("S%1").arg(k);
        PrintDocumentKind = kind;
        FinalSal = finalSal;
        QCOMPARE(GetCoverModelForPrintKind(), QStringLiteral("S%1").arg(slot));
    }

    void blankSlotFallsBack() {
        for (int k = 1; k <= 19; ++k) CoverModelNames[std::size_t(k - 1)] = QStringLiteral("S%1").arg(k);
        CoverModelNames[15].clear();  // slot 16
        PrintDocumentKind = 34;
        QCOMPARE(GetCoverModelForPrintKind(), QStringLiteral("S11"));
        CoverModelNames[4] = QStringLiteral("  ");  // slot 5
        PrintDocumentKind = 4;
        QCOMPARE(GetCoverModelForPrintKind(), QStringLiteral("S1"));
        QCOMPARE(GetCoverModelName(0), QString());
        QCOMPARE(GetCoverModelName(20), QString());
        QCOMPARE(GetCoverModelName(19), QStringLiteral("S19"));
    }

    // Every shipped model loads and draws its title; the default slots name shipped models.
    void shippedModels() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QDir shipped(QStringLiteral(QUIB_SHIPPED_DATA));
        const QStringList models = shipped.entryList({QStringLiteral("*.pcp")}, QDir::Files);
        QCOMPARE(models.size(), 11);
        for (const QString& name : shipped.entryList({QStringLiteral("*.pcp"), QStringLiteral("*.bmp")}, QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name), folder.path(name)));
        SetDefaultCoverModelNames(1);
        for (const QString& slotModel : CoverModelNames)
            QVERIFY2(models.contains(slotModel + QStringLiteral(".pcp")), qPrintable(slotModel));
        for (const QString& model : models) {
            // Written as the program writes models.
            QVERIFY(LoadPageModel(folder.path(model)));
            QCOMPARE(JoinLines(PageModelLines(LoadedPageModel)), ReadFileBytes(folder.path(model)));
            Page page;
            QVERIFY2(RenderPageModel(model, QStringLiteral("Titolo di prova"), false, true, true, true), qPrintable(model));
            QCOMPARE(LoadedPageModel.PageWidth, 210);
            bool titled = false;
            for (const Item& t : page.recording.texts()) titled = titled || t.text == QLatin1String("Titolo di prova");
            QVERIFY2(titled, qPrintable(model));
            // The placeholder logo stays off the PDF page.
            QCOMPARE(page.of(Kind::Picture).size(), 0);
        }
        QVERIFY(dialogs.messages().isEmpty());
    }
};

QUIB_TEST_MAIN(TestPageModelRenderer)
#include "tst_page_model_renderer.moc"
