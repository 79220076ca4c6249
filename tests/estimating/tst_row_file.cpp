/*
 * Checks that saving and loading row files keeps rows, header settings and the user's earlier
 * files intact. A small golden document is built in memory and compared both with stored fixture
 * bytes and with what loading gives back, so the helpers at the top and the fixtures must change
 * together. The remaining tests bend one thing at a time: blank rows, long paths, rounding
 * answers, truncated data, folders that refuse writes. Saving and loading also depend on
 * program-wide state such as Settings, PriceListFile and ArticleList, which is reset before a test
 * sets what it needs. ScriptedDialogs supplies the answers and records what was shown, so silence
 * is checked as well as messages.
 */
#include "core/documents.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/row_file.h"
#include "pricelists/price_list.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Also stored inside the golden fixture, so a change here needs new fixture bytes. The backslashes
// matter to headerPathGoesThroughTheJobsFolder, which expects the last part to be split off at
// them.
const QString GoldenPath = QStringLiteral("C:\\Prezzari\\Regione Umbria 2024");

// The three codes differ from one another and so do the two discount flags, so two fields swapped
// in the file layout can't cancel out unnoticed.
RowFileHeader GoldenHeader() {
    RowFileHeader h;
    h.PriceColumn = 1;
    h.PriceCode = 24;
    h.AmountCode = 12;
    h.QuantityCode = 13;
    h.PriceListPath = GoldenPath;
    h.NoDiscountOnSafety = true;
    h.NoDiscountOnLabour = false;
    return h;
}

// Well over 200 characters with one accented letter, to test that a long comment comes back whole,
// unlike the short one in the first row.
QString LongComment() {
    return QStringLiteral(
        "Fornitura e posa in opera di conglomerato cementizio per strutture in elevazione, "
        "classe di resistenza C25/30, compresi casseri, armo e disarmo, vibratura e ogni onere "
        "per dare il lavoro finito a regola d'arte; è esclusa l'armatura metallica.");
}

// The two rows of the golden files, built as the editor builds them.
RowList GoldenRows() {
    RowList rows;
    RowNode& a = AppendRowNode(rows);
    a.Code = 123;
    a.AlphaCode = QStringLiteral("01.A.001/à");
    a.Quantity = 7;
    a.Price = 10;
    // The length text 2x1,75 works out to 3.5, hence the formula flag on the second factor below.
    // 2 times 3.5 gives the quantity of 7 set by hand above; the two zero factors take no part in
    // it.
    a.Factors = {2, 3.5, 0, 0};
    SetRowNumberText(a, QStringLiteral("2"));
    SetRowLengthText(a, QStringLiteral("2x1,75"));
    SetRowComment(a, QStringLiteral("Scavo già eseguito: però così"));
    a.FactorIsFormula = {0, 1, 0, 0};
    a.CategoryCode = 2015300;
    a.RegisterPage = 3;
    a.BookPage = 12;
    a.BookNumber = 1;
    a.Figure = 4;
    a.MeasureDate = {15, 3, 2024};
    a.RegisterDate = {20, 3, 2024};
    // These percentages, like those of the second row, are exact in binary floating point (12.5 is
    // 25/2, 3.25 is 13/4), so comparing them for equality after a round trip is sound.
    a.LabourPercent = 12.5f;
    a.SafetyPercent = 3.25f;

    // Leaves the numeric code, the dates and the register and book fields at their defaults, so
    // the golden files also cover unset fields next to the filled ones of the first row.
    RowNode& b = AppendRowNode(rows);
    b.AlphaCode = QStringLiteral("NP.01");
    b.Quantity = 1;
    b.Price = 1500;
    b.Factors = {1, 0, 0, 0};
    SetRowNumberText(b, QStringLiteral("1"));
    SetRowComment(b, LongComment());
    b.CategoryCode = 1000000;
    b.LumpSum = 1;
    b.LabourPercent = 0.5f;
    b.SafetyPercent = 1.75f;
    return rows;
}

// A failed check returns from this helper only: the calling test is marked as failed but runs on.
// The size check comes first because the second iterator advances without an end test of its own.
void CompareRecords(const RowList& actual, const RowList& expected) {
    QCOMPARE(actual.size(), expected.size());
    auto e = expected.begin();
    for (const RowNode& node : actual) {
        QCOMPARE(node.AlphaCode, e->AlphaCode);
        QCOMPARE(node.TextHalf1, e->TextHalf1);
        QCOMPARE(node.TextHalf2, e->TextHalf2);
        // The cast limits the comparison to the RowRecord part of the node. The text fields are
        // compared one by one before it, since QCOMPARE prints both values while this check can
        // only say that something differs.
        QVERIFY(static_cast<const RowRecord&>(node) == static_cast<const RowRecord&>(*e));
        ++e;
    }
}

// A data folder this process cannot write in; false when the system lets us write anyway.
bool MakeUnwritable(const QString& folder) {
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(folder + QStringLiteral("/probe"));
    // Trying to create a file is the real test: for a process running as root the permission bits
    // set above don't stop the open.
    if (!probe.open(QIODevice::WriteOnly)) return true;
    probe.close();
    probe.remove();
    // Running with every permission: the immutable attribute still stops us.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) != 0) return false;
    if (!probe.open(QIODevice::WriteOnly)) return true;
    probe.close();
    probe.remove();
    return false;
}

// The attribute has to go first, because permissions can't be changed on an immutable folder. The
// result of chattr is ignored: where the attribute was never set or the tool doesn't exist,
// restoring the permissions is enough.
void MakeWritable(const QString& folder) {
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace

class TestRowFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again for each data row, so settings made
    // by one case don't carry over to the next.
    void init() { ResetProgramState(); }

    void writesTheGoldenBytes() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = folder.path(QStringLiteral("Computo.c6d"));
        QVERIFY(SaveRowFile(path, GoldenRows(), GoldenHeader()));
        // Whole files are compared, so padding and unused bytes count as much as the fields do.
        QCOMPARE(ReadFileBytes(path), ReadFileBytes(FixturePath(QStringLiteral("golden_rows.c6d"))));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Both fixtures must load to the same rows and header; they differ in the bytes that carry no
    // data.
    void readsTheGoldenFiles_data() {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("zero padding") << QStringLiteral("golden_rows.c6d");
        QTest::newRow("junk padding of earlier versions") << QStringLiteral("golden_rows_dirty.c6d");
    }
    void readsTheGoldenFiles() {
        QFETCH(QString, fixture);
        ScriptedDialogs dialogs;
        Settings.WorkingFolderMode = 0;  // the stored path as it is
        // With this off, the rounding codes in the file would not be taken over and the header
        // checks below would fail; see headerRoundingCodes.
        Settings.UseLocalRounding = true;
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(FixturePath(fixture), rows, true, header), RowFileStatus::Loaded);
        CompareRecords(rows, GoldenRows());
        const RowFileHeader g = GoldenHeader();
        QCOMPARE(header.PriceColumn, g.PriceColumn);
        QCOMPARE(header.PriceCode, g.PriceCode);
        QCOMPARE(header.AmountCode, g.AmountCode);
        QCOMPARE(header.QuantityCode, g.QuantityCode);
        QCOMPARE(header.PriceListPath, g.PriceListPath);
        QCOMPARE(header.NoDiscountOnSafety, g.NoDiscountOnSafety);
        QCOMPARE(header.NoDiscountOnLabour, g.NoDiscountOnLabour);
        QCOMPARE(GetRowComment(rows.front()), QStringLiteral("Scavo già eseguito: però così"));
        QCOMPARE(GetRowLengthText(rows.front()), QStringLiteral("2x1,75"));
        QCOMPARE(GetRowComment(rows.back()), LongComment());
        QCOMPARE(GetRowNumberText(rows.back()), QStringLiteral("1"));
        // Order numbers run from 1 in list order after a load.
        QCOMPARE(rows.front().OrderNumber, 1);
        QCOMPARE(rows.back().OrderNumber, 2);
        // Here the name already carries its extension, while longPathIsCut passes it without one.
        // Both forms must reach the file.
        QCOMPARE(ReadRowFilePriceListPath(FixturePath(fixture), QStringLiteral("c6d")), GoldenPath);
        QVERIFY(dialogs.shown.isEmpty());

        // Written again, a file of an earlier version comes out clean.
        TempProgramFolder folder;
        const QString copy = folder.path(QStringLiteral("Copia.c6d"));
        QVERIFY(SaveRowFile(copy, rows, header));
        QCOMPARE(ReadFileBytes(copy), ReadFileBytes(FixturePath(QStringLiteral("golden_rows.c6d"))));
    }

    void headerPathGoesThroughTheJobsFolder() {
        ScriptedDialogs dialogs;
        Settings.WorkingFolderMode = 3;
        Settings.AllJobsInWorkingFolder = true;
        RowList rows;
        RowFileHeader header;
        LoadRowFile(FixturePath(QStringLiteral("golden_rows.c6d")), rows, true, header);
        // The first check ties the result to ResolveInJobsFolder. The second pins the actual
        // ending, so the test still fails if that function merely returns its input.
        QCOMPARE(header.PriceListPath, ResolveInJobsFolder(GoldenPath));
        QVERIFY2(header.PriceListPath.endsWith(QStringLiteral("Lavori/Regione Umbria 2024")),
                 qPrintable(header.PriceListPath));
    }

    void blankRowsGiveAHeaderOnlyFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = folder.path(QStringLiteral("Vuoto.c6d"));
        RowList rows;
        // Factors and a number text alone don't make a row worth saving: without a code, an alpha
        // code or a comment it is dropped like the untouched row after it.
        RowNode& factorsOnly = AppendRowNode(rows);
        factorsOnly.Factors = {2, 3, 0, 0};
        SetRowNumberText(factorsOnly, QStringLiteral("2"));
        AppendRowNode(rows);
        QVERIFY(SaveRowFile(path, rows, GoldenHeader()));
        // The header takes up exactly one record, so a file without rows is one record long.
        QCOMPARE(QFileInfo(path).size(), qint64(RowFileRecordSize));

        Settings.WorkingFolderMode = 0;
        RowList loaded;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(path, loaded, true, header), RowFileStatus::Loaded);
        // A load never hands back an empty list here: with no rows in the file, the list holds a
        // single blank one.
        QCOMPARE(CountRows(loaded), 1);
        QVERIFY(static_cast<const RowRecord&>(loaded.front()) == RowRecord());
        QCOMPARE(header.QuantityCode, 13);
        QCOMPARE(header.PriceListPath, GoldenPath);
    }

    // Five rows go in and the first, third and fifth come back, kept by a code, a comment and an
    // alpha code respectively.
    void emptyRowsAreDroppedInOrder() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = folder.path(QStringLiteral("Righe.c6d"));
        RowList rows;
        AppendRowNode(rows).Code = 1;
        AppendRowNode(rows);
        SetRowComment(AppendRowNode(rows), QStringLiteral("Solo commento"));
        AppendRowNode(rows).Factors = {5, 0, 0, 0};
        AppendRowNode(rows).AlphaCode = QStringLiteral("Z.9");
        QVERIFY(SaveRowFile(path, rows, RowFileHeader()));
        RowList loaded;
        RowFileHeader header;
        LoadRowFile(path, loaded, false, header);
        QCOMPARE(CountRows(loaded), 3);
        auto it = loaded.begin();
        QCOMPARE(it->Code, 1);
        QCOMPARE(GetRowComment(*++it), QStringLiteral("Solo commento"));
        QCOMPARE((++it)->AlphaCode, QStringLiteral("Z.9"));
    }

    void longPathIsCut() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = folder.path(QStringLiteral("Lungo.c6d"));
        RowFileHeader header;
        // 9 characters of folder plus 241 give 250, which is 10 more than the file keeps. The save
        // still succeeds and shortens the path without failing.
        header.PriceListPath = QStringLiteral("/listini/") + QString(241, QLatin1Char('p'));
        QCOMPARE(header.PriceListPath.size(), 250);
        RowList rows;
        AppendRowNode(rows).Code = 1;
        QVERIFY(SaveRowFile(path, rows, header));
        QCOMPARE(ReadRowFilePriceListPath(StripExt(path), QStringLiteral("c6d")),
                 header.PriceListPath.left(240));
        // The extension is cut to 5 characters; a file that isn't there gives an empty path.
        QCOMPARE(ReadRowFilePriceListPath(StripExt(path), QStringLiteral("c6dxyz")), QString());
        QCOMPARE(ReadRowFilePriceListPath(folder.path(QStringLiteral("Nessuno")), QStringLiteral("c6d")),
                 QString());
    }

    void headerRoundingCodes_data() {
        QTest::addColumn<bool>("localRounding");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("priceCode");
        QTest::addColumn<int>("quantityCode");
        QTest::addColumn<int>("questions");
        // The last column is the number of questions expected. The file holds price code 24 and
        // quantity code 2, the caller starts with 18 and 10. Yes gives 24 and 2; No refuses only
        // the quantity code, giving 24 and 10; with local rounding off nothing is asked and 18 and
        // 10 stay. The answers are cast because Qt Test wants the exact type of the column.
        QTest::newRow("local, confirmed") << true << int(AnswerYes) << 24 << 2 << 1;
        QTest::newRow("local, refused") << true << int(AnswerNo) << 24 << 10 << 1;
        QTest::newRow("system codes") << false << int(AnswerYes) << 18 << 10 << 0;
    }
    void headerRoundingCodes() {
        QFETCH(bool, localRounding);
        QFETCH(int, answer);
        QFETCH(int, priceCode);
        QFETCH(int, quantityCode);
        QFETCH(int, questions);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // Queued before the load, which asks its question while it runs. In the row for system
        // codes the answer stays unused.
        dialogs.answers.enqueue(answer);
        Settings.WorkingFolderMode = 0;
        const QString path = folder.path(QStringLiteral("Decine.c6d"));
        RowFileHeader written = GoldenHeader();
        written.QuantityCode = 2;  // tens
        RowList rows;
        QVERIFY(SaveRowFile(path, rows, written));

        Settings.UseLocalRounding = localRounding;
        RowFileHeader header;
        // The header is input as well as output: what the load doesn't take from the file keeps
        // these values. They differ from the stored ones, so each check shows which side won.
        header.PriceCode = 18;
        header.AmountCode = 18;
        header.QuantityCode = 10;
        header.PriceColumn = 0;
        LoadRowFile(path, rows, true, header);
        QCOMPARE(dialogs.shown.size(), questions);
        // Taking the first entry is only valid when a dialog was shown.
        if (questions)
            QCOMPARE(dialogs.shown.first().request.message,
                     QStringLiteral("Arrotondamento quantità non decimale. Confermi"));
        QCOMPARE(header.PriceCode, priceCode);
        QCOMPARE(header.QuantityCode, quantityCode);
        // Taken whatever the rounding setting.
        QCOMPARE(header.PriceColumn, 1);
        QCOMPARE(header.PriceListPath, GoldenPath);
        QVERIFY(header.NoDiscountOnSafety);
    }

    void damagedPriceColumnIsIgnored() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = folder.path(QStringLiteral("Colonna.c6d"));
        QByteArray bytes = ReadFileBytes(FixturePath(QStringLiteral("golden_rows.c6d")));
        // The second byte of the file holds the price column.
        bytes[1] = 7;  // there are three prices
        QVERIFY(WriteFileBytes(path, bytes));
        RowList rows;
        RowFileHeader header;
        header.PriceColumn = 2;
        QCOMPARE(LoadRowFile(path, rows, true, header), RowFileStatus::Loaded);
        // The out-of-range column leaves the caller's value in place, and the file still counts as
        // loaded with its other header fields in use.
        QCOMPARE(header.PriceColumn, 2);
        QCOMPARE(header.QuantityCode, 13);
    }

    // Passing false for the header keeps the caller's price column and codes. The path is replaced
    // all the same, by the current entry of PriceListFile and not by the one stored in the file.
    void withoutHeaderOnlyThePathChanges() {
        ScriptedDialogs dialogs;
        PriceListFile[1] = QStringLiteral("/listini/Riferimento");
        RowFileHeader header;
        header.PriceColumn = 2;
        header.QuantityCode = 11;
        header.PriceListPath = QStringLiteral("altro");
        RowList rows;
        QCOMPARE(LoadRowFile(FixturePath(QStringLiteral("golden_rows.c6d")), rows, false, header),
                 RowFileStatus::Loaded);
        QCOMPARE(CountRows(rows), 2);
        QCOMPARE(header.PriceColumn, 2);
        QCOMPARE(header.QuantityCode, 11);
        QCOMPARE(header.PriceListPath, QStringLiteral("/listini/Riferimento"));
    }

    // The caller's old rows are discarded for one blank row, and the path falls back to
    // PriceListFile even though the header was asked for. Unlike an unreadable file, a missing one
    // is no error and shows no message.
    void missingFileIsANewDocument() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = QStringLiteral("/listini/Riferimento");
        RowList rows;
        AppendRowNode(rows).Code = 9;
        RowFileHeader header;
        header.PriceColumn = 2;
        QCOMPARE(LoadRowFile(folder.path(QStringLiteral("Nuovo.c6d")), rows, true, header),
                 RowFileStatus::Missing);
        QCOMPARE(CountRows(rows), 1);
        QVERIFY(IsRowEmpty(rows.front()));
        QCOMPARE(header.PriceColumn, 2);
        QCOMPARE(header.PriceListPath, QStringLiteral("/listini/Riferimento"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void unreadableFilesAreReported_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("rows");
        // One row is expected in all three cases, for different reasons. Here the header and the
        // first row are whole and the second row breaks off after 300 bytes, so the first
        // survives. In the other two no row can be read and the list gets its single blank one.
        QTest::newRow("ends inside a row") << RowFileRecordSize * 2 + 300 << 1;
        QTest::newRow("shorter than its header") << 500 << 1;
        QTest::newRow("empty") << 0 << 1;
    }
    void unreadableFilesAreReported() {
        QFETCH(int, size);
        QFETCH(int, rows);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = folder.path(QStringLiteral("Rotto.c6d"));
        QVERIFY(
            WriteFileBytes(path, ReadFileBytes(FixturePath(QStringLiteral("golden_rows.c6d"))).left(size)));
        RowList loaded;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(path, loaded, true, header), RowFileStatus::Unreadable);
        QCOMPARE(CountRows(loaded), rows);
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown.first().request.message.contains(path));
        // Only the longest cut still contains the complete first row, so only there is its code
        // known.
        if (size > RowFileRecordSize * 2) QCOMPARE(loaded.front().Code, 123);
    }

    void saveKeepsTheOldFileAsBackup() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = folder.path(QStringLiteral("Computo.c6d"));
        // The backup name drops the dot of the extension and adds .old, so Computo.c6d becomes
        // Computoc6d.old.
        const QString backup = folder.path(QStringLiteral("Computoc6d.old"));
        QVERIFY(WriteFileBytes(path, QByteArray("vecchio")));
        QVERIFY(WriteFileBytes(backup, QByteArray("vecchissimo")));
        QVERIFY(SaveRowFile(path, GoldenRows(), GoldenHeader()));
        // Only one generation is kept: the previous document replaces the older backup.
        QCOMPARE(ReadFileBytes(backup), QByteArray("vecchio"));
        QCOMPARE(ReadFileBytes(path), ReadFileBytes(FixturePath(QStringLiteral("golden_rows.c6d"))));
        // Only the document and its backup are left in the folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void failedSaveLeavesBothFiles() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString sub = folder.path(QStringLiteral("chiusa"));
        QVERIFY(QDir().mkpath(sub));
        const QString path = sub + QStringLiteral("/Computo.c6d");
        const QString backup = sub + QStringLiteral("/Computoc6d.old");
        QVERIFY(WriteFileBytes(path, QByteArray("vecchio")));
        QVERIFY(WriteFileBytes(backup, QByteArray("vecchissimo")));
        // MakeUnwritable may have changed the permissions before giving up, so they are restored
        // before QSKIP leaves the function.
        if (!MakeUnwritable(sub)) {
            MakeWritable(sub);
            QSKIP("the folder can't be made read-only here");
        }
        // The result is held until the folder is writable again. A check placed in between would
        // return on failure and leave a locked folder behind.
        const bool saved = SaveRowFile(path, GoldenRows(), GoldenHeader());
        MakeWritable(sub);
        QVERIFY(!saved);
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown.first().request.message.contains(
            QStringLiteral("Impossibile salvare il file ") + path));
        // The backup step must not run ahead of a save that can't finish: neither file may be
        // moved or replaced.
        QCOMPARE(ReadFileBytes(path), QByteArray("vecchio"));
        QCOMPARE(ReadFileBytes(backup), QByteArray("vecchissimo"));
    }

    // The save reports the failure once and doesn't create the folder.
    void savingToAMissingFolderFails() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = folder.path(QStringLiteral("manca/Computo.c6d"));
        QVERIFY(!SaveRowFile(path, GoldenRows(), GoldenHeader()));
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(!QFileInfo::exists(path));
    }

    void storedPathCaseIsResolved() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(QFile::copy(FixturePath(QStringLiteral("golden_rows.c6d")),
                            folder.path(QStringLiteral("Computo.c6d"))));
        RowList rows;
        RowFileHeader header;
        // On a case-sensitive file system this name doesn't exist as written, so the load has to
        // find the stored spelling instead of reporting a missing file.
        QCOMPARE(LoadRowFile(folder.path(QStringLiteral("COMPUTO.C6D")), rows, false, header),
                 RowFileStatus::Loaded);
        QCOMPARE(CountRows(rows), 2);
        QVERIFY(SaveRowFile(folder.path(QStringLiteral("COMPUTO.C6D")), rows, header));
        // The backup takes its name from the stored spelling. Two files in total show that the
        // save replaced Computo.c6d and didn't add a second document in capitals.
        QVERIFY(QFileInfo::exists(folder.path(QStringLiteral("Computoc6d.old"))));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
    }

    void flagsTheArticlesADocumentUses() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString base = folder.path(QStringLiteral("Lavoro"));
        RowList rows;
        AppendRowNode(rows).Code = 5;
        AppendRowNode(rows).AlphaCode = QStringLiteral("x1");
        SetRowComment(AppendRowNode(rows), QStringLiteral("Solo commento"));
        AppendRowNode(rows).Code = 5;
        QVERIFY(SaveRowFile(base + QStringLiteral(".L6d"), rows, RowFileHeader()));

        auto article = [](std::int32_t code, const QString& alpha, std::uint8_t selected) {
            ArticleNode node;
            node.Code = code;
            node.AlphaCode = alpha;
            node.Selected = selected;
            return node;
        };
        // Both articles with code 5 are expected to be flagged, and X1 matches the x1 of the
        // document whatever the case. Y shares the unset code 0 with the x1 row, and article 8
        // shares an empty alpha code with the rows of code 5, but unset codes must not count as a
        // match. Article 7 starts selected and must stay so, since flagging only adds.
        ArticleList[0].assign({article(5, QStringLiteral("A"), 0),
                          article(5, QStringLiteral("B"), 0),
                          article(0, QStringLiteral("X1"), 0),
                          article(0, QStringLiteral("Y"), 0),
                          article(7, QString(), 1),
                          article(8, QString(), 0)});
        FlagArticlesUsedByDocument(base + QStringLiteral(".dat"), true, 0);  // no bill: nothing
        // The base name has no extension; the rows come from the .L6d file saved above.
        FlagArticlesUsedByDocument(base, false, 0);
        QList<int> selected;
        for (const ArticleNode& node : ArticleList[0]) selected << node.Selected;
        // The extra parentheses keep the commas of the list from being read as separate macro
        // arguments.
        QCOMPARE(selected, (QList<int>{1, 1, 1, 0, 1, 0}));
    }
};

// The test class is defined in a source file and not in a header, so its generated moc code is
// included after it, where the full class is visible.
QUIB_TEST_GUILESS_MAIN(TestRowFile)
#include "tst_row_file.moc"
