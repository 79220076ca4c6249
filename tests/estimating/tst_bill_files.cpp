// The bill editor's file commands: saving, saving under another name and archiving (with a
// write that fails half-way), the close question, the rows of another bill inserted at the
// current row, and the document parameters of "Opzioni ...".
#include "bill_editing_harness.h"
#include "core/paths.h"
#include "core/safe_save.h"
#include "core/text.h"
#include "estimating/bill_files.h"
#include "estimating/bill_summary_file.h"
#include "estimating/document_dialogs.h"
#include "pricelists/article_lookup.h"
#include "support/file_bytes.h"
#include "support/test_main.h"

#include <cmath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cmath>
#include <map>

using namespace quib;
using namespace quib::test;

namespace {

const QString SaveQuestion = QStringLiteral("Salvare le modifiche");

// The next save of the file at path fails as a full disk would make it fail: once the new
// content is complete, its temporary file vanishes, so the rename that should put it in
// place finds nothing.
class WriteFailure {
public:
    explicit WriteFailure(const QString& path) {
        if (path.isEmpty()) return;
        const QFileInfo info(path);
        folder_ = info.absolutePath();
        pattern_ = QLatin1Char('.') + info.fileName() + QStringLiteral(".*.tmp");
        SafeSaveStepHook = [this](SafeSaveStep step) {
            if (step != SafeSaveStep::NewFileWritten) return;
            const QDir dir(folder_);
            for (const QString& name : dir.entryList({pattern_}, QDir::Files | QDir::Hidden))
                if (QFile::remove(dir.filePath(name))) ++failures;
        };
    }
    ~WriteFailure() { SafeSaveStepHook = nullptr; }
    WriteFailure(const WriteFailure&) = delete;
    WriteFailure& operator=(const WriteFailure&) = delete;
    int failures = 0;

private:
    QString folder_;
    QString pattern_;
};

// The files of folder whose name is base followed by an extension, with their bytes.
std::map<QString, QByteArray> FilesNamed(const QString& folder, const QString& base) {
    std::map<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({base + QStringLiteral(".*")}, QDir::Files))
        files[name.mid(base.size() + 1)] = ReadFileBytes(dir.filePath(name));
    return files;
}

// Every file of the folder, hidden ones included, with its bytes.
std::map<QString, QByteArray> AllFiles(const QString& folder) {
    std::map<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        files[name] = ReadFileBytes(dir.filePath(name));
    return files;
}

QStringList Extensions(const std::map<QString, QByteArray>& files) {
    QStringList out;
    for (const auto& [ext, bytes] : files) out << ext;
    return out;
}

// The extensions of the bill's local price list on disk.
QStringList LocalListExtensions(const QString& billBase) {
    QStringList out;
    for (const char* ext : {"cat", "d7s", "d7t", "e7p", "k7y"})
        if (QFile::exists(billBase + QLatin1Char('.') + QLatin1String(ext))) out << QLatin1String(ext);
    return out;
}

RowList ReadRows(const QString& path, RowFileHeader* header = nullptr) {
    RowList rows;
    RowFileHeader h;
    LoadRowFile(path, rows, true, h);
    if (header) *header = h;
    return rows;
}

// Row 2's "Num." becomes 3: an edit only the grid holds.
void EditRowTwo() {
    PlayKeys(QStringLiteral("@2,4|=3|E"));
    QVERIFY(BillEditor.Modified);
}

// The edit of EditRowTwo is in the rows of the file.
void CheckEditSaved(const QString& path) {
    const RowList rows = ReadRows(path);
    QCOMPARE(CountRows(rows), 12);
    const RowNode& second = *std::next(rows.begin());
    QCOMPARE(GetRowNumberText(second), QStringLiteral("3,00"));
    QCOMPARE(second.Factors[0], 3.0);
}

void WriteSummary() {
    LoadBillSummary();
    BillSums[0].Desc = QStringLiteral("IVA sui lavori");
    BillSums[0].Perc = 10;
    BillSums[1].Desc = QStringLiteral("Imprevisti");
    BillSums[1].Imp = 1500;
    QVERIFY(SaveBillSummary());
}

// A second bill with its own local list, one of whose articles the first bill's lists lack.
const FixtureArticle OtherOnlyArticle = {3001, "Z.01", "Ringhiera in ferro", 150, "kg"};

QString WriteSecondBill(const QString& folder) {
    QDir().mkpath(folder);
    const QString base = folder + QStringLiteral("/Secondo");
    const FixtureArticle articles[] = {JobArticles[1], OtherOnlyArticle};
    WritePriceList(base, 0, articles);
    RowList rows;
    rows.push_back(FixtureRow(0, "", {}, QStringLiteral("Esterni")));
    rows.push_back(FixtureRow(3001, "Z.01", {QStringLiteral("12"), QStringLiteral("2,5")}, QString(), 150));
    rows.push_back(FixtureRow(3001, "Z.01", {QStringLiteral("4")}));  // the price of the row above
    rows.push_back(FixtureRow(102, "A.02", {QStringLiteral("2"), QStringLiteral("1,5")}, QString(), 90));
    SaveRowFile(base + QStringLiteral(".c6d"), rows, FixtureHeader(base));
    FreeArticleList(0);
    PriceListFile[0].clear();
    return base + QStringLiteral(".c6d");
}

// The stored part and the run number of two row lists, node by node.
void CompareRows(const RowList& actual, const RowList& expected, bool withOrderNumbers) {
    QCOMPARE(CountRows(actual), CountRows(expected));
    int i = 0;
    for (auto a = actual.begin(), e = expected.begin(); a != actual.end(); ++a, ++e, ++i) {
        QVERIFY2(static_cast<const RowRecord&>(*a) == static_cast<const RowRecord&>(*e),
                 qPrintable(QStringLiteral("row %1: %2 %3 \"%4\", expected %5 %6 \"%7\"")
                                .arg(i)
                                .arg(a->Code)
                                .arg(a->Quantity)
                                .arg(GetRowComment(*a))
                                .arg(e->Code)
                                .arg(e->Quantity)
                                .arg(GetRowComment(*e))));
        if (withOrderNumbers) QCOMPARE(a->OrderNumber, e->OrderNumber);
    }
}

// What the temporary-file method gives: the current grid as rows (blank rows kept), the
// other bill's rows spliced before the current row's node (or after the last one), written
// as a row file and read back with quantities computed.
RowList RowsByTheTemporaryFile(const QString& otherBill, const QString& scratch) {
    RowList expected;
    if (!GridToBillRows(true)) return expected;
    RowList current = BillRows;
    const int at = int(std::distance(BillRows.begin(), BillCurrentRowNode()));
    RowList other;
    RowFileHeader header;
    LoadRowFile(otherBill, other, false, header);
    ComputeRowQuantities(other, true);
    current.splice(std::next(current.begin(), at), other);
    SaveRowFile(scratch, current, header);
    LoadRowFile(scratch, expected, false, header);
    ComputeRowQuantities(expected, true);
    QFile::remove(scratch);
    QFile::remove(BackupName(scratch));
    return expected;
}

}  // namespace

class TestBillFiles : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProgramState(); }
    void cleanup() {
        SafeSaveStepHook = nullptr;
        SafeSaveFaultHook = nullptr;
        SetDocumentParametersDialog({});
    }

    // "Salva", "Salva con Nome" and "Archivia in ..." of an edited bill, each also with one of
    // its writes failing: a failed save is reported, the bill keeps its name and its
    // reference list and stays modified; a cancelled or refused name writes nothing.
    void saveCycle_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<QString>("name");  // what the save dialog gives
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("failing");  // the file whose write fails
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QStringList>("messages");
        const QString save = QStringLiteral("Salva");
        const QString saveAs = QStringLiteral("Salva con nome");
        const QString archive = QStringLiteral("Archivia");
        const QString target = QStringLiteral("copie/Nuovo");
        const QString refused = ErrorText(QStringLiteral("Impossibile salvare il file "));
        const QString overwrite = QStringLiteral("Confermi riscrittura ");
        const QList<int> none;
        const QStringList quiet;
        QTest::newRow("Salva") << save << false << QString() << false << none << QString() << true << quiet;
        QTest::newRow("Salva, the row file fails") << save << false << QString() << false << none
                                                   << QStringLiteral("job/Lavoro.c6d") << false << QStringList{refused};
        QTest::newRow("Salva con nome, with a summary")
            << saveAs << true << target << false << none << QString() << true << quiet;
        QTest::newRow("Salva con nome, without a summary")
            << saveAs << false << target << false << none << QString() << true << quiet;
        QTest::newRow("Salva con nome, the row file fails") << saveAs << true << target << false << none
                                                            << target + QStringLiteral(".c6d") << false
                                                            << QStringList{refused};
        QTest::newRow("Salva con nome, the summary fails") << saveAs << true << target << false << none
                                                           << target + QStringLiteral(".c6t") << false
                                                           << QStringList{refused};
        QTest::newRow("Salva con nome, the price list copy fails")
            << saveAs << false << target << false << none << target + QStringLiteral(".k7y") << false
            << QStringList{ErrorText(QStringLiteral("Impossibile copiare l'elenco prezzi del computo in "))};
        QTest::newRow("Salva con nome over an existing bill, Si")
            << saveAs << true << target << true << QList<int>{AnswerYes} << QString() << true
            << QStringList{overwrite};
        QTest::newRow("Salva con nome over an existing bill, No")
            << saveAs << true << target << true << QList<int>{AnswerNo} << QString() << false
            << QStringList{overwrite};
        QTest::newRow("Salva con nome, cancelled")
            << saveAs << true << QString() << false << none << QString() << false << quiet;
        QTest::newRow("Archivia, with a summary")
            << archive << true << target << false << none << QString() << true << quiet;
        QTest::newRow("Archivia, without a summary")
            << archive << false << target << false << none << QString() << true << quiet;
        QTest::newRow("Archivia, the row file fails") << archive << true << target << false << none
                                                      << target + QStringLiteral(".c6d") << false
                                                      << QStringList{refused};
    }
    void saveCycle() {
        QFETCH(QString, command);
        QFETCH(bool, summary);
        QFETCH(QString, name);
        QFETCH(bool, targetExists);
        QFETCH(QList<int>, answers);
        QFETCH(QString, failing);
        QFETCH(bool, saved);
        QFETCH(QStringList, messages);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString bill = OpenFixtureBill(folder);
        const QString oldBase = StripExt(bill);
        const QString jobFolder = folder.path(QStringLiteral("job"));
        const QString copies = folder.path(QStringLiteral("copie"));
        QDir().mkpath(copies);
        const QString newBase = copies + QStringLiteral("/Nuovo");
        if (summary) WriteSummary();
        if (targetExists) {
            // Another bill of that name, with a summary of its own.
            QVERIFY(SaveRowFile(newBase + QStringLiteral(".c6d"), FixtureBillRows(), FixtureHeader(oldBase)));
            QVERIFY(WriteFileAtomically(newBase + QStringLiteral(".c6t"), "altro"));
        }
        const QString oldReference = BillPriceListPath;
        EditRowTwo();
        const std::map<QString, QByteArray> oldFiles = FilesNamed(jobFolder, QStringLiteral("Lavoro"));
        const std::map<QString, QByteArray> targetBefore = FilesNamed(copies, QStringLiteral("Nuovo"));
        if (!name.isEmpty()) dialogs.saveFiles.enqueue(folder.path(name));
        dialogs.answers.append(answers);

        bool ok = false;
        {
            WriteFailure failure(failing.isEmpty() ? QString() : folder.path(failing));
            if (command == QLatin1String("Salva"))
                ok = SaveBill();
            else if (command == QLatin1String("Salva con nome"))
                ok = SaveBillAs();
            else
                ok = ArchiveBill();
            if (!failing.isEmpty()) QCOMPARE(failure.failures, 1);
        }
        QCOMPARE(ok, saved);
        QCOMPARE(dialogs.messages().size(), messages.size());
        for (int i = 0; i < messages.size(); ++i)
            QVERIFY2(dialogs.messages()[i].startsWith(messages[i]), qPrintable(dialogs.messages()[i]));
        if (command != QLatin1String("Salva")) {
            QCOMPARE(dialogs.fileRequests.size(), 1);
            QCOMPARE(dialogs.fileRequests[0].title, command == QLatin1String("Archivia")
                                                        ? QStringLiteral("Archiviazione Computo Metrico in ...")
                                                        : QStringLiteral("Computo Metrico"));
            QCOMPARE(dialogs.fileRequests[0].filter, QStringLiteral("Computo Metrico|*.c6d"));
        }

        // The bill's own files change only by a plain save; a save elsewhere leaves them.
        std::map<QString, QByteArray> oldAfter = FilesNamed(jobFolder, QStringLiteral("Lavoro"));
        if (command == QLatin1String("Salva") && saved) {
            CheckEditSaved(bill);
            QCOMPARE(ReadFileBytes(BackupName(bill)), oldFiles.at(QStringLiteral("c6d")));
            oldAfter.erase(QStringLiteral("c6d"));
            QVERIFY(oldAfter.size() == oldFiles.size() - 1);
        } else {
            QVERIFY(oldAfter == oldFiles);
        }
        QVERIFY(!QFileInfo::exists(BackupName(bill)) || command == QLatin1String("Salva"));

        if (!saved) {
            QCOMPARE(BillFile, oldBase);
            QCOMPARE(BillPriceListPath, oldReference);
            QVERIFY(BillEditor.Modified);
            QVERIFY(BillEditor.Caption.endsWith(ModifiedTag(true)));
            // A refused or failed save leaves nothing of the bill under the new name.
            QVERIFY(FilesNamed(copies, QStringLiteral("Nuovo")) == targetBefore);
            return;
        }
        QVERIFY(!BillEditor.Modified);
        if (command == QLatin1String("Salva")) {
            QCOMPARE(BillFile, oldBase);
            return;
        }

        // Saved under the new name: the rows, the summary when the bill had one, the local list.
        QCOMPARE(BillFile, newBase);
        QCOMPARE(BillEditor.Caption, QStringLiteral("Computo Metrico - ") + DisplayFileName(newBase));
        const std::map<QString, QByteArray> newFiles = FilesNamed(copies, QStringLiteral("Nuovo"));
        QStringList expected = LocalListExtensions(oldBase) << QStringLiteral("c6d");
        if (summary) expected << QStringLiteral("c6t");
        expected.sort();
        QCOMPARE(Extensions(newFiles), expected);
        for (const QString& ext : LocalListExtensions(oldBase))
            QVERIFY2(newFiles.at(ext) == oldFiles.at(ext), qPrintable(ext));
        if (summary) {
            // The summary follows with the figures of the rows saved: row 2 now 3 x 3,5 x 1,5 =
            // 15,75 m³ x 12,50 = 196,88 instead of 131,25, so 11.134,15 + 65,63 = 11.199,78;
            // the sum at 10 % follows it, the fixed one stays.
            QCOMPARE(BillFile, newBase);
            QVERIFY(LoadBillSummary());
            QCOMPARE(std::llround(BillWorksTotal * 100), 1119978LL);
            QCOMPARE(std::llround(BillNetTotal * 100), 1119978LL);
            QCOMPARE(BillSums[0].Desc, QStringLiteral("IVA sui lavori"));
            QCOMPARE(std::llround(BillSums[0].Imp * 100), 111998LL);  // 1.119,98
            QCOMPARE(BillSums[1], (RRiepSomme{QStringLiteral("Imprevisti"), 0, 1500}));
        }
        CheckEditSaved(newBase + QStringLiteral(".c6d"));
        if (targetExists) QVERIFY(QFileInfo::exists(BackupName(newBase + QStringLiteral(".c6d"))));
        RowFileHeader header;
        ReadRows(newBase + QStringLiteral(".c6d"), &header);
        if (command == QLatin1String("Archivia")) {
            // The archive is self-contained: its header names its own local list.
            QCOMPARE(header.PriceListPath, newBase);
            QCOMPARE(BillPriceListPath, newBase);
        } else {
            QCOMPARE(header.PriceListPath, oldReference);
            QCOMPARE(BillPriceListPath, oldReference);
        }
    }

    // "Salva con nome" and "Archivia" over another bill (rows, summary, a whole price list and
    // the backups), with each file operation of the save failing in turn: the target's folder
    // stays byte for byte as it was, nothing left beside it, and the bill keeps its name and
    // its change; once nothing fails, the bill is there whole and the other one's files are
    // its backups.
    void saveOverABillAllOrNothing_data() {
        QTest::addColumn<bool>("archive");
        QTest::addColumn<bool>("summary");
        QTest::newRow("Salva con nome, with a summary") << false << true;
        QTest::newRow("Salva con nome, without a summary") << false << false;
        QTest::newRow("Archivia, with a summary") << true << true;
    }
    void saveOverABillAllOrNothing() {
        QFETCH(bool, archive);
        QFETCH(bool, summary);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString bill = OpenFixtureBill(folder);
        if (summary) WriteSummary();
        const QString copies = folder.path(QStringLiteral("copie"));
        QDir().mkpath(copies);
        const QString target = copies + QStringLiteral("/Altro");
        for (const char* ext : {".c6d", ".c6t", ".k7y", ".e7p", ".d7s", ".d7t", ".cat", "c6d.old", "c6t.old"})
            QVERIFY(WriteFileBytes(target + QLatin1String(ext), QByteArray("altro computo ") + ext));
        EditRowTwo();
        const std::map<QString, QByteArray> before = AllFiles(copies);
        int failAt = 1;
        for (;; ++failAt) {
            QVERIFY2(failAt < 200, "the save never got through");
            dialogs.clear();
            dialogs.saveFiles.enqueue(target + QStringLiteral(".c6d"));
            dialogs.answers.enqueue(AnswerYes);  // replace the other bill
            int operations = 0;
            SafeSaveFaultHook = [&](const QString&) { return ++operations != failAt; };
            const bool saved = archive ? ArchiveBill() : SaveBillAs();
            SafeSaveFaultHook = nullptr;
            if (operations < failAt) {
                QVERIFY2(saved, qPrintable(dialogs.messages().join('\n')));
                break;
            }
            const QString step = QStringLiteral("operation %1").arg(failAt);
            QVERIFY2(!saved, qPrintable(step));
            QVERIFY2(AllFiles(copies) == before, qPrintable(step));
            QVERIFY2(dialogs.messages().last().startsWith(ErrorText(QStringLiteral("Impossibile "))),
                     qPrintable(dialogs.messages().join('\n')));
            QCOMPARE(BillFile, StripExt(bill));
            QVERIFY(BillEditor.Modified);
        }
        QVERIFY(failAt > 8);  // rows and price list, each staged and put in place
        QCOMPARE(BillFile, target);
        CheckEditSaved(target + QStringLiteral(".c6d"));
        const std::map<QString, QByteArray> after = AllFiles(copies);
        for (const QString& ext : LocalListExtensions(StripExt(bill)))
            QCOMPARE(after.at(QStringLiteral("Altro.") + ext),
                     ReadFileBytes(StripExt(bill) + QLatin1Char('.') + ext));
        QCOMPARE(after.at(QStringLiteral("Altroc6d.old")), before.at(QStringLiteral("Altro.c6d")));
        // A bill without a summary leaves the other one's only as its backup.
        QCOMPARE(after.count(QStringLiteral("Altro.c6t")), std::size_t(summary ? 1 : 0));
        QCOMPARE(after.at(QStringLiteral("Altroc6t.old")), before.at(QStringLiteral("Altro.c6t")));
        for (const auto& [name, bytes] : after)
            QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(name));
    }

    // After "Salva con Nome" the editor works on the new bill: an article of the reference list
    // typed now goes into the new bill's local list, not into the old one's.
    void saveAsThenArticleGoesToTheNewLocalList() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString bill = OpenFixtureBill(folder);
        const QString newBase = folder.path(QStringLiteral("job/Nuovo"));
        dialogs.saveFiles.enqueue(newBase + QStringLiteral(".c6d"));
        QVERIFY(SaveBillAs());
        ReloadBillIntoEditor(false, 0);
        const std::map<QString, QByteArray> oldList = FilesNamed(folder.path(QStringLiteral("job")),
                                                                 QStringLiteral("Lavoro"));
        PlayKeys(QStringLiteral("@13,2|=2001|E"));
        CheckCells({QStringLiteral("13,19=R.01")});
        QCOMPARE(PriceListFile[0], newBase);
        QVERIFY(FilesNamed(folder.path(QStringLiteral("job")), QStringLiteral("Lavoro")) == oldList);
        LoadPriceList(newBase, 0);
        QVERIFY(FindArticle(QStringLiteral("R.01"), 2001, LookupBoth, 0));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // "Salva con Nome" onto the name of a price list that has no bill beside it asks before
    // replacing that list; "No" leaves the list as it was and saves nothing.
    void saveAsOverAPriceListAsks() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        const QString listBase = folder.path(QStringLiteral("job/Prezzari/Regionale"));
        const std::map<QString, QByteArray> before =
            FilesNamed(folder.path(QStringLiteral("job/Prezzari")), QStringLiteral("Regionale"));
        dialogs.saveFiles.enqueue(listBase + QStringLiteral(".c6d"));
        dialogs.answers.enqueue(2);  // No
        QVERIFY(!SaveBillAs());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown.first().request.message.contains(QStringLiteral("Confermi riscrittura")));
        QVERIFY(FilesNamed(folder.path(QStringLiteral("job/Prezzari")), QStringLiteral("Regionale")) == before);
    }

    // A bill without a summary saved over one that had it: the old summary is kept only as its
    // backup, never read as the new bill's.
    void saveAsOverABillWithASummary() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        const QString other = folder.path(QStringLiteral("job/Altro"));
        QVERIFY(WriteFileBytes(other + QStringLiteral(".c6d"), ReadFileBytes(BillFile + QStringLiteral(".c6d"))));
        QVERIFY(WriteFileBytes(other + QStringLiteral(".c6t"), QByteArray("vecchio riepilogo\r\n")));
        dialogs.saveFiles.enqueue(other + QStringLiteral(".c6d"));
        dialogs.answers.enqueue(1);  // Si: replace the other bill
        QVERIFY(SaveBillAs());
        QVERIFY(!QFile::exists(other + QStringLiteral(".c6t")));
        QCOMPARE(ReadFileBytes(BackupName(other + QStringLiteral(".c6t"))), QByteArray("vecchio riepilogo\r\n"));
    }

    // The question before the editor closes: unchanged it closes; "Si" saves and closes only
    // when the save worked; "No" closes without saving; "Annulla" stays. A bill without a name
    // asks one; "Ok" with that dialog cancelled leaves the question to the close.
    void closeQuestion_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("okFirst");  // "Ok" pressed before the close
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("saveNames");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QString refused = ErrorText(QStringLiteral("Impossibile salvare il file "));
        QTest::newRow("unchanged") << false << true << false << 0 << none << QString() << true << false << none;
        QTest::newRow("Si") << true << true << false << int(AnswerYes) << none << QString() << true << true
                            << QStringList{SaveQuestion};
        QTest::newRow("Si, the save fails") << true << true << false << int(AnswerYes) << none
                                            << QStringLiteral("job/Lavoro.c6d") << false << false
                                            << QStringList{SaveQuestion, refused};
        QTest::newRow("No") << true << true << false << int(AnswerNo) << none << QString() << true << false
                            << QStringList{SaveQuestion};
        QTest::newRow("Annulla") << true << true << false << int(AnswerCancel) << none << QString() << false
                                 << false << QStringList{SaveQuestion};
        QTest::newRow("unnamed, Si, a name chosen")
            << true << false << false << int(AnswerYes) << QStringList{QStringLiteral("job/Nuovo")} << QString()
            << true << true << QStringList{SaveQuestion};
        QTest::newRow("unnamed, Si, the name cancelled")
            << true << false << false << int(AnswerYes) << none << QString() << false << false
            << QStringList{SaveQuestion};
        QTest::newRow("unnamed, Ok with the name cancelled, then No")
            << true << false << true << int(AnswerNo) << none << QString() << true << false
            << QStringList{SaveQuestion};
    }
    void closeQuestion() {
        QFETCH(bool, modified);
        QFETCH(bool, named);
        QFETCH(bool, okFirst);
        QFETCH(int, answer);
        QFETCH(QStringList, saveNames);
        QFETCH(QString, failing);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        QFETCH(QStringList, messages);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString bill = OpenFixtureBill(folder);
        if (modified) EditRowTwo();
        if (!named) BillFile.clear();
        const QByteArray before = ReadFileBytes(bill);
        for (const QString& name : saveNames) dialogs.saveFiles.enqueue(folder.path(name));

        if (okFirst) {
            // "Ok": the name is asked, cancelled; the window goes on to close.
            QVERIFY(BillOkCloses([] { return SaveBillAs(); }));
            QCOMPARE(dialogs.fileRequests.size(), 1);
            QVERIFY(dialogs.shown.isEmpty());
            QVERIFY(BillEditor.Modified);
        }
        dialogs.answers.enqueue(answer);
        bool closing = false;
        {
            WriteFailure failure(failing.isEmpty() ? QString() : folder.path(failing));
            closing = ConfirmCloseBill();
        }
        QCOMPARE(closing, closes);
        QCOMPARE(dialogs.messages().size(), messages.size());
        for (int i = 0; i < messages.size(); ++i)
            QVERIFY2(dialogs.messages()[i].startsWith(messages[i]), qPrintable(dialogs.messages()[i]));
        if (!dialogs.shown.isEmpty()) {
            const QuestionRequest& question = dialogs.shown[0].request;
            QCOMPARE(question.title, QStringLiteral("Computo Metrico"));
            QVERIFY(!question.showAll);
            QVERIFY(question.showCancel);
        }
        QCOMPARE(BillEditor.Modified, modified && !saved);
        const QString savedTo = saveNames.isEmpty() ? bill : folder.path(saveNames[0]) + QStringLiteral(".c6d");
        if (saved) {
            CheckEditSaved(savedTo);
        } else {
            QCOMPARE(ReadFileBytes(bill), before);
            QVERIFY(named || !QFileInfo::exists(savedTo) || savedTo == bill);
        }
        // What was typed is still in the grid when the editor stays.
        if (!closes && modified) CheckCells({QStringLiteral("2,4=3,00")});
    }

    // "C&omputo": another bill's rows go in before the current row (after the last row when
    // the current row is below them), just as the round trip through a temporary row file
    // places them; its articles missing from this bill's local list are copied into it; both
    // price lists end as they were. The grid's own unsaved edit and a row left blank take part.
    void insertOtherBill_data() {
        QTest::addColumn<bool>("sameBill");
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<int>("before");  // rows of this bill before the inserted ones
        QTest::newRow("at the top") << false << 1 << 0;
        QTest::newRow("in the middle") << false << 5 << 3;  // row 3 is left blank
        QTest::newRow("on the blank row") << false << 3 << 2;
        QTest::newRow("at the end") << false << 40 << 11;
        QTest::newRow("the same bill, in the middle") << true << 9 << 7;
        QTest::newRow("the same bill, at the end") << true << 40 << 11;
    }
    void insertOtherBill() {
        QFETCH(bool, sameBill);
        QFETCH(int, currentRow);
        QFETCH(int, before);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString second = sameBill ? QString() : WriteSecondBill(folder.path(QStringLiteral("altro")));
        const QString bill = OpenFixtureBill(folder);
        const QString other = sameBill ? bill : second;
        EditRowTwo();
        PlayKeys(QStringLiteral("@3,3"));
        ClearGridRow(3);
        QVERIFY(BillGrid().isRowBlank(3));
        BillCurrentCellChanged(currentRow, BillColComment);
        const QString lists[] = {PriceListFile[0], PriceListFile[1]};
        const std::size_t counts[] = {ArticleList[0].size(), ArticleList[1].size()};
        const std::map<QString, QByteArray> localBefore = FilesNamed(folder.path(QStringLiteral("job")),
                                                                     QStringLiteral("Lavoro"));
        const QString fileBefore = BillFile;
        const QString referenceBefore = BillPriceListPath;

        const RowList expected = RowsByTheTemporaryFile(other, folder.path(QStringLiteral("atteso.c6d")));
        QCOMPARE(CountRows(expected), 11 + (sameBill ? 12 : 4));
        QCOMPARE(GetRowComment(*std::next(expected.begin(), before)),
                 sameBill ? QStringLiteral("Piano terra") : QStringLiteral("Esterni"));

        dialogs.openFiles.enqueue(other);
        QVERIFY(InsertOtherBill());
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QCOMPARE(dialogs.fileRequests[0].title, QStringLiteral("Computo da inserire"));
        QCOMPARE(dialogs.fileRequests[0].filter, QStringLiteral("Computo Metrico|*.c6d"));
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join('\n')));
        CompareRows(BillRows, expected, true);
        // The grid shows exactly those rows, and reads back as them.
        RowGrid& grid = BillGrid();
        QCOMPARE(grid.lastFilledRow(), CountRows(expected));
        QCOMPARE(grid.rowCount(), CountRows(expected) + BillSpareGridRows);
        QVERIFY(GridToBillRows(false));
        CompareRows(BillRows, expected, false);

        QVERIFY(BillEditor.Modified);
        QCOMPARE(BillFile, fileBefore);
        QCOMPARE(BillPriceListPath, referenceBefore);
        QCOMPARE(PriceListFile[0], lists[0]);
        QCOMPARE(PriceListFile[1], lists[1]);
        QCOMPARE(ArticleList[1].size(), counts[1]);
        QVERIFY(!QFileInfo::exists(DataFilePath(QStringLiteral("cmet_tmp.c6d"))));
        if (sameBill) {
            QCOMPARE(ArticleList[0].size(), counts[0]);
            QVERIFY(FilesNamed(folder.path(QStringLiteral("job")), QStringLiteral("Lavoro")) == localBefore);
        } else {
            // The second bill's own article is now in this bill's local list, on disk too.
            QCOMPARE(ArticleList[0].size(), counts[0] + 1);
            QVERIFY(FindArticle(QStringLiteral("Z.01"), 3001, LookupBoth, 0));
            QCOMPARE(grid.cell(before + 2, BillColDescription), QStringLiteral("Ringhiera in ferro"));
            QCOMPARE(grid.cell(before + 2, BillColAmount), QStringLiteral("4.500,00"));
            QCOMPARE(grid.cell(before + 3, BillColAmount), QStringLiteral("600,00"));
        }
    }

    // Cancelled, nothing changes; a bill that can't be read inserts nothing.
    void insertOtherBillCancelledOrUnreadable() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        BillCurrentCellChanged(5, BillColComment);
        QVERIFY(!InsertOtherBill());
        QCOMPARE(BillGrid().lastFilledRow(), 12);
        QVERIFY(!BillEditor.Modified);

        const QString damaged = folder.path(QStringLiteral("rotto.c6d"));
        QVERIFY(WriteFileAtomically(damaged, QByteArray(100, 'x')));
        dialogs.openFiles.enqueue(damaged);
        InsertOtherBill();
        QCOMPARE(BillGrid().lastFilledRow(), 12);
        QCOMPARE(BillGrid().cell(5, BillColLastCode), QStringLiteral("A.02"));
        QVERIFY(!dialogs.messages().isEmpty());  // the damaged file is named
        QVERIFY(dialogs.messages()[0].contains(QStringLiteral("rotto.c6d")));
    }

    // "Opzioni ...": with program-wide rounding the new codes are written to the system
    // settings (so every bill gets them); with the bill's own rounding they go into its header
    // at the next save. Either way the grid is recomputed with them.
    void documentParameters_data() {
        QTest::addColumn<bool>("localRounding");
        QTest::newRow("program-wide rounding") << false;
        QTest::newRow("the bill's own rounding") << true;
    }
    void documentParameters() {
        QFETCH(bool, localRounding);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString bill = OpenFixtureBill(folder);
        Settings.UseLocalRounding = localRounding;
        Settings.RoundBillPrices = Settings.RoundBillAmounts = Settings.RoundBillQuantities = 12;
        const QString settingsFile = folder.path(QString::fromLatin1(SystemSettingsFileName));
        QVERIFY(SaveSystemSettings());
        const QByteArray settingsBefore = ReadFileBytes(settingsFile);
        DocumentParametersRequest shown;
        SetDocumentParametersDialog([&shown](DocumentParametersRequest& request) {
            shown = request;
            request.firstCode = 15;   // prices: three decimals
            request.secondCode = 15;  // quantities
            request.thirdCode = 1;    // amounts: whole numbers
            request.noDiscountOnLabour = true;
            return true;
        });
        QVERIFY(EditBillDocumentParameters());
        QCOMPARE(shown.firstCode, 12);
        QVERIFY(!shown.rebarMode);
        QVERIFY(shown.noDiscountOnSafety);
        QCOMPARE(BillGrid().cell(2, BillColQuantity), QStringLiteral("10,500"));
        QCOMPARE(BillGrid().cell(2, BillColAmount), QStringLiteral("131"));

        Settings.RoundBillQuantities = Settings.RoundBillAmounts = Settings.RoundBillPrices = 12;
        Settings.BillNoDiscountOnLabour = false;
        LoadSystemSettings();
        if (localRounding) {
            QCOMPARE(ReadFileBytes(settingsFile), settingsBefore);
            QCOMPARE(Settings.RoundBillQuantities, 12);
            // The bill's header gets them at the next save.
            Settings.RoundBillQuantities = Settings.RoundBillPrices = 15;
            Settings.RoundBillAmounts = 1;
            QVERIFY(SaveBill());
            RowFileHeader header;
            ReadRows(bill, &header);
            QCOMPARE(header.QuantityCode, 15);
            QCOMPARE(header.PriceCode, 15);
            QCOMPARE(header.AmountCode, 1);
        } else {
            QCOMPARE(Settings.RoundBillQuantities, 15);
            QCOMPARE(Settings.RoundBillPrices, 15);
            QCOMPARE(Settings.RoundBillAmounts, 1);
            QVERIFY(Settings.BillNoDiscountOnLabour);
        }
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A bill just opened: options confirmed with a change make it modified (the close question
    // then offers to save them); confirmed as they were, it stays unmodified.
    void parametersChangeMarksTheBillModified_data() {
        QTest::addColumn<int>("priceColumn");
        QTest::addColumn<int>("amountCode");
        QTest::addColumn<bool>("noDiscountOnSafety");
        QTest::addColumn<bool>("modified");
        QTest::newRow("nothing changed") << 0 << 12 << true << false;
        QTest::newRow("amounts rounded otherwise") << 0 << 10 << true << true;
        QTest::newRow("another price column") << 1 << 12 << true << true;
        QTest::newRow("discount on safety") << 0 << 12 << false << true;
    }
    void parametersChangeMarksTheBillModified() {
        QFETCH(int, priceColumn);
        QFETCH(int, amountCode);
        QFETCH(bool, noDiscountOnSafety);
        QFETCH(bool, modified);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        Settings.UseLocalRounding = true;
        PriceColumn = 0;
        Settings.RoundBillPrices = Settings.RoundBillAmounts = Settings.RoundBillQuantities = 12;
        Settings.BillNoDiscountOnSafety = true;
        SetBillModified(false, true);
        SetDocumentParametersDialog([&](DocumentParametersRequest& request) {
            request.priceColumn = priceColumn;
            request.thirdCode = amountCode;
            request.noDiscountOnSafety = noDiscountOnSafety;
            return true;
        });
        QVERIFY(EditBillDocumentParameters());
        SetDocumentParametersDialog({});
        QCOMPARE(BillEditor.Modified, modified);
        QCOMPARE(BillEditor.Caption.endsWith(ModifiedTag(true)), modified);
    }
};

QUIB_TEST_GUILESS_MAIN(TestBillFiles)
#include "tst_bill_files.moc"
