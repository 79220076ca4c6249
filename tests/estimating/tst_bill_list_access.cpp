// A bill over a price list it can only read: the local list cut short by damage from outside,
// and a job folder that can only be read. Opening the bill and moving over its rows read the
// list and never write it; what cannot be used is said once, never priced 0 in silence.
#include "bill_editing_harness.h"
#include "core/paths.h"
#include "estimating/bill_document.h"
#include "pricelists/article_lookup.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"
#include "support/file_bytes.h"
#include "support/read_only_folder.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Every file of the folder (not its subfolders) with its bytes.
QMap<QString, QByteArray> FolderBytes(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        files.insert(info.fileName(), ReadFileBytes(info.absoluteFilePath()));
    return files;
}

// Moves over every row of the bill as the user does with the arrow keys.
void WalkRows() {
    for (int row = 1; row <= 13; ++row) BillCurrentCellChanged(row, BillColFirstCode);
}

}  // namespace

class TestBillListAccess : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // The local list's article file cut inside its last record (D.01), the index whole.
    void articleCutShortIsNamedNotPricedZero() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedSelection selection;
        const QString bill = OpenFixtureBill(folder);
        const QString job = QFileInfo(bill).absolutePath();
        const QString e7p = job + QStringLiteral("/Lavoro.e7p");
        QVERIFY(WriteFileBytes(e7p, ReadFileBytes(e7p).chopped(50)));
        const QMap<QString, QByteArray> before = FolderBytes(job);
        ResetDamagedFileReports();
        dialogs.clear();

        ReloadBillIntoEditor(true, 0);
        WalkRows();
        // A new row on the damaged article's code: no price of 0 taken from a blank record.
        PlayKeys(QStringLiteral("@13,2|=1234|E"));
        CheckCells({"13,9=", "13,10="});
        QCOMPARE(BillEditor.GridWorksTotal, FixtureBillTotal);

        const QStringList messages = dialogs.messages();
        QCOMPARE(messages.filter(QStringLiteral("Articolo D.01 danneggiato")).size(), 1);
        QVERIFY2(messages.constFirst().contains(QStringLiteral("[") + e7p + QStringLiteral("]")),
                 qPrintable(messages.join(QStringLiteral(" / "))));
        QCOMPARE(messages.constLast(), ErrorText(QStringLiteral("Articolo 1234 non trovato nell'elenco prezzi")));
        // Read, never mended behind the user's back.
        QCOMPARE(FolderBytes(job), before);
    }

    // The local list lost D.01's record at a record's end. A new row takes an article of the
    // reference list, whose copy into the local list asks first, naming D.01; D.01 stays
    // damaged: a new row on it is named and takes no price, never 0,00 from a blank record.
    void copyIntoDamagedListKeepsTheDamagedArticle() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedSelection selection;
        const QString bill = OpenFixtureBill(folder);
        const QString job = QFileInfo(bill).absolutePath();
        const QString e7p = job + QStringLiteral("/Lavoro.e7p");
        QVERIFY(WriteFileBytes(e7p, ReadFileBytes(e7p).chopped(122)));
        ResetDamagedFileReports();
        dialogs.clear();

        ReloadBillIntoEditor(true, 0);
        dialogs.clear();
        dialogs.answers << AnswerYes;
        PlayKeys(QStringLiteral("@13,2|=2001|E"));
        CheckCells({"13,19=R.01", "13,9=42,00"});
        QVERIFY(!dialogs.shown.isEmpty());
        QCOMPARE(dialogs.shown.constFirst().request.defaultAnswer, int(AnswerNo));
        QVERIFY2(dialogs.messages().constFirst().contains(QStringLiteral("Il file [") + e7p +
                                                          QStringLiteral("] non contiene il record intero dell'articolo D.01.")),
                 qPrintable(dialogs.messages().join(QStringLiteral(" / "))));

        // The bill as it was saved, the local list with the copy.
        ReloadBillIntoEditor(true, 0);
        ResetDamagedFileReports();
        dialogs.clear();
        PlayKeys(QStringLiteral("@13,2|=1234|E"));
        CheckCells({"13,9=", "13,10="});
        QCOMPARE(BillEditor.GridWorksTotal, FixtureBillTotal);
        const QStringList messages = dialogs.messages();
        QCOMPARE(messages.filter(QStringLiteral("Articolo D.01 danneggiato: il file [") + e7p).size(), 1);
        QCOMPARE(messages.constLast(), ErrorText(QStringLiteral("Articolo 1234 non trovato nell'elenco prezzi")));
    }

    // A job folder that can only be read: one message naming it as the bill opens; moving
    // over the rows and taking an article of the reference list say nothing more.
    void readOnlyJobFolderIsSaidOnce() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedSelection selection;
        const QString bill = OpenFixtureBill(folder);
        const QString job = QFileInfo(bill).absolutePath();
        const QMap<QString, QByteArray> before = FolderBytes(job);
        if (!MakeFolderReadOnly(job)) QSKIP("this file system lets the tests write in any folder");
        struct Restore {
            QString folder;
            ~Restore() { MakeFolderWritable(folder); }
        } restore{job};
        // The bill opened afresh: both lists read from the folder.
        ResetPriceListState();
        PriceListFile[0].clear();
        PriceListFile[1].clear();
        SetCurrentBill(bill);
        dialogs.clear();

        ReloadBillIntoEditor(true, 0);
        WalkRows();
        PlayKeys(QStringLiteral("@13,2|=2001|E"));
        WalkRows();
        CheckCells({"13,19=R.01", "13,9=42,00"});
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("ATTENZIONE: La cartella [") + job +
                             QStringLiteral("] può essere solo letta: il computo è aperto in sola lettura e non "
                                            "potrà esservi salvato")});
        MakeFolderWritable(job);
        QCOMPARE(FolderBytes(job), before);
    }
};

QUIB_TEST_MAIN(TestBillListAccess)
#include "tst_bill_list_access.moc"
