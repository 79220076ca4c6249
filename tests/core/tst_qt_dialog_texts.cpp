/*
 * Checks the wording and values that Qt's own dialogs show and return once the application is set
 * up in Italian. Setup runs once, before the tests, and the translation it loads is shared through
 * the application object. Functions ending in _data fill a table, and Qt Test runs the function of
 * the same name once per row. The print and font dialogs are built but not shown: the tests read
 * their child widgets or current font directly.
 */
#include "core/ui/application_setup.h"
#include "core/ui/question_dialog.h"
#include "support/test_main.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QFileInfo>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace quib;

class TestQtDialogTexts : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before the other slots; a QSKIP here skips all of them, so a machine
    // without the translation reports skips rather than failures.
    void initTestCase() {
        if (!SetUpApplication(*qApp)) QSKIP("Qt's Italian translation is not installed");
    }

    void filters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        // The input alternates captions and patterns, split by "|". A caption that already ends in
        // its bracketed pattern is left alone, while "Tutti i files" gains " (*.*)"; ";;" joins
        // the entries.
        QTest::newRow("captions with their patterns")
            << QStringLiteral("Rich text files (*.rtf)|*.rtf|Files di testo (*.txt)|*.txt|Tutti i files|*.*")
            << QStringLiteral("Rich text files (*.rtf);;Files di testo (*.txt);;Tutti i files (*.*)");
        // The blank before "|" must not be doubled when the bracket is added.
        QTest::newRow("caption with a trailing blank") << QStringLiteral("File pdf |*.pdf")
                                                       << QStringLiteral("File pdf (*.pdf)");
        // Semicolons between patterns become blanks, the separator Qt expects inside the brackets.
        QTest::newRow("several patterns") << QStringLiteral("Immagini|*.bmp;*.jpg")
                                          << QStringLiteral("Immagini (*.bmp *.jpg)");
        // Only a bracketed pattern counts as present, so the bare "*.txt" in the caption is
        // repeated in brackets.
        QTest::newRow("pattern in the caption without brackets")
            << QStringLiteral("File testo *.txt|*.txt") << QStringLiteral("File testo *.txt (*.txt)");
    }
    void filters() {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(ToQtFilter(filter), expected);
    }

    // The print dialog's choices that Qt's translation misses are in Italian; the ones it has
    // keep Qt's words.
    void printDialogInItalian() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        QPrintDialog dialog(&printer);
        QStringList captions;
        // findChildren searches recursively, so choices nested in tabs and group boxes are
        // collected too.
        for (const QRadioButton* b : dialog.findChildren<QRadioButton*>()) captions << b->text();
        // The list lookup matches whole captions, so a longer text that merely contains "Pages"
        // does not fail here.
        for (const char* english : {"Off", "Long side binding", "Short side binding", "Pages"})
            QVERIFY2(!captions.contains(QString::fromLatin1(english)), english);
        QVERIFY2(captions.contains(QStringLiteral("Rilegatura sul lato lungo")), qPrintable(captions.join('|')));
        QVERIFY2(captions.contains(QStringLiteral("Pagine")), qPrintable(captions.join('|')));
        // translate() returns the source text when it finds no translation, so a lost entry would
        // show up as "Print".
        QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Stampa"));
        QCOMPARE(QCoreApplication::translate("QPrintPropertiesWidget", "Advanced"), QStringLiteral("Avanzate"));
    }

    // The font dialog opens on the font's own face: "OK" unchanged gives the same family name,
    // size and style back, also for a family known by an alias (Arial is Liberation Sans here)
    // and with the dialog's style names in Italian.
    void fontDialogOpensOnTheFontsOwnStyle_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("Arial") << QStringLiteral("Arial") << 10 << false << false;
        QTest::newRow("Arial bold") << QStringLiteral("Arial") << 12 << true << false;
        QTest::newRow("Times New Roman italic") << QStringLiteral("Times New Roman") << 14 << false << true;
        QTest::newRow("Courier New bold italic") << QStringLiteral("Courier New") << 9 << true << true;
        QTest::newRow("Liberation Sans") << QStringLiteral("Liberation Sans") << 11 << false << false;
        // QFont::italic() is true for any slanted style, so an Oblique face satisfies the italic
        // column.
        QTest::newRow("DejaVu Sans, faces named Book and Oblique") << QStringLiteral("DejaVu Sans") << 8 << false
                                                                   << true;
    }
    void fontDialogOpensOnTheFontsOwnStyle() {
        QFETCH(QString, family);
        QFETCH(int, size);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFont font(family);
        font.setPointSize(size);
        font.setBold(bold);
        font.setItalic(italic);
        QFontDialog dialog;
        dialog.setCurrentFont(DialogStartFont(font));
        // The dialog is untouched, so its current font stands for "OK" without changes. The
        // original font is passed along as well, and the family is compared with the requested
        // name, not with the one it resolves to.
        const QFont back = DialogChosenFont(font, dialog.currentFont());
        QCOMPARE(back.family(), family);
        QCOMPARE(back.pointSize(), size);
        QCOMPARE(back.bold(), bold);
        QCOMPARE(back.italic(), italic);
        // Another family chosen in the dialog comes back by its own name.
        QFont other(QStringLiteral("DejaVu Serif"));
        other.setPointSize(size);
        // Guards the opposite case: the starting family must not replace one that was really
        // changed.
        QCOMPARE(DialogChosenFont(font, other).family(), QStringLiteral("DejaVu Serif"));
    }

    void folderTypeInFileDialogs() {
        QTemporaryDir dir;
        // The folder has to exist on disk, since the type text depends on what QFileInfo finds
        // there.
        QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("Cartella"));
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QUIB_TEST_MAIN(TestQtDialogTexts)
#include "tst_qt_dialog_texts.moc"
