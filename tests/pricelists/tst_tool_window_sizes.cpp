#include "core/documents.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/ui/advanced_search_window.h"
#include "pricelists/ui/article_print_window.h"
#include "pricelists/ui/bulk_edit_window.h"
#include "pricelists/ui/copy_price_list_window.h"
#include "pricelists/ui/old_version_import_window.h"
#include "pricelists/ui/price_list_order_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>

using namespace quib;
using namespace quib::test;

// The price lists' tool windows have no stored placement: without a ".pos" file each opens at
// its own size (the size it gave itself, else its size hint), not at the default 1024 x 768.
class TestToolWindowSizes : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetPriceListState(); }
    void cleanup() { ResetPriceListState(); }

    void openAtTheirOwnSize_data() {
        QTest::addColumn<int>("window");
        const char* const names[] = {"Ordina Prezzario",  "Nuova Numerazione Codice", "Ricerca frase",
                                     "Ricerca Articoli",  "Copia Elenco Prezzi",      "Stampa Articoli",
                                     "Modifica rapida",   "Importazione versioni precedenti"};
        for (int i = 0; i < 8; ++i) QTest::newRow(names[i]) << i;
    }
    void openAtTheirOwnSize() {
        QFETCH(int, window);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Piccolo"));
        QVERIFY(AddArticle(1, 1, QStringLiteral("A.1"), QStringLiteral("Scavo")) != NoArticle);
        ReloadPriceList(1);
        const std::function<QWidget*()> make[] = {
            [] { return new TForm4(1, false); }, [] { return new TForm4(1, true); },
            [] { return new TForm7(); },         [] { return new TForm6(); },
            [] { return new TForm37(); },        [] { return new TForm9(1); },
            [] { return new TForm41(1); },       [] { return new TForm_ImpVers6(); }};
        const std::unique_ptr<QWidget> w(make[window]());
        QVERIFY(QDir(folder.path(QString())).entryList({QStringLiteral("*.pos")}).isEmpty());
        // A window that did not size itself takes its size hint, which Qt keeps within two
        // thirds of the screen but never below the least its layout needs.
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        const QSize own = w->testAttribute(Qt::WA_Resized)
                              ? w->size()
                              : w->sizeHint()
                                    .boundedTo(QSize(screen.width() * 2 / 3, screen.height() * 2 / 3))
                                    .expandedTo(w->minimumSizeHint());
        w->show();
        QCOMPARE(w->size(), own);
        QVERIFY(w->width() < 1024 || w->height() < 768);
        w->hide();
    }
};

QUIB_TEST_MAIN(TestToolWindowSizes)
#include "tst_tool_window_sizes.moc"
