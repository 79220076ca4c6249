#include "core/ui/application_setup.h"
#include "core/ui/question_dialog.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace quib;

class TestQtDialogTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!SetUpApplication(*qApp)) QSKIP("Qt's Italian translation is not installed");
    }

    void filters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("captions with their patterns")
            << QStringLiteral("Rich text files (*.rtf)|*.rtf|Files di testo (*.txt)|*.txt|Tutti i files|*.*")
            << QStringLiteral("Rich text files (*.rtf);;Files di testo (*.txt);;Tutti i files (*.*)");
        QTest::newRow("caption with a trailing blank") << QStringLiteral("File pdf |*.pdf")
                                                       << QStringLiteral("File pdf (*.pdf)");
        QTest::newRow("several patterns") << QStringLiteral("Immagini|*.bmp;*.jpg")
                                          << QStringLiteral("Immagini (*.bmp *.jpg)");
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
        for (const QRadioButton* b : dialog.findChildren<QRadioButton*>()) captions << b->text();
        for (const char* english : {"Off", "Long side binding", "Short side binding", "Pages"})
            QVERIFY2(!captions.contains(QString::fromLatin1(english)), english);
        QVERIFY2(captions.contains(QStringLiteral("Rilegatura sul lato lungo")), qPrintable(captions.join('|')));
        QVERIFY2(captions.contains(QStringLiteral("Pagine")), qPrintable(captions.join('|')));
        QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Stampa"));
        QCOMPARE(QCoreApplication::translate("QPrintPropertiesWidget", "Advanced"), QStringLiteral("Avanzate"));
    }

    void folderTypeInFileDialogs() {
        QTemporaryDir dir;
        QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("Cartella"));
    }
};

QTEST_MAIN(TestQtDialogTexts)
#include "tst_qt_dialog_texts.moc"
