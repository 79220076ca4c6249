// The personnel list of a job without its window: the file's bytes, reading it back with the
// names capitalised, adding people, the sort, and saving without a book.
#include "accounting/personnel_list.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

QStringList PersonnelNames(const TextGrid& g) {
    QStringList names;
    for (int r = 1; r < g.rowCount(); ++r) names << g.cell(r, PersonnelCodeColumn) + QLatin1Char('/') + g.cell(r, PersonnelNameColumn);
    while (!names.isEmpty() && names.last() == QLatin1String("/")) names.removeLast();
    return names;
}

}  // namespace

class TestPersonnelList : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    void init() {
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        BookFile = folder_->path(QStringLiteral("Lavori"));
        ResetPersonnelGrid();
    }
    void cleanup() {
        dialogs_.reset();
        folder_.reset();
    }

    // Another copy of the program saved the list after this one read it: the save asks, and
    // "No" leaves the file as the other saved it.
    void saveOverAListAnotherCopyChanged() {
        PersonnelGrid.setCell(1, PersonnelNameColumn, QStringLiteral("Mario Rossi"));
        QVERIFY(SavePersonnelList());
        LoadBookPersonnel();
        const QByteArray others = ReadFileBytes(PersonnelFile()) + "2\r\nLuigi Bianchi\r\n";
        QVERIFY(WriteFileBytes(PersonnelFile(), others));
        dialogs_->answers << AnswerNo;
        QVERIFY(!SavePersonnelList());
        QCOMPARE(
            dialogs_->messages(),
            QStringList{QStringLiteral("L'elenco del personale «%1» è stato modificato da un altro programma "
                                       "dopo l'apertura. Sovrascriverlo?")
                            .arg(QFileInfo(PersonnelFile()).fileName())});
        QCOMPARE(ReadFileBytes(PersonnelFile()), others);
    }

    // The grid written: the golden bytes (a blank category kept, a nameless row left out); the
    // golden file read back into the same rows. No ".old" copy is made.
    void goldenFile() {
        const QByteArray golden = ReadFileBytes(FixturePath(QStringLiteral("golden_personnel.TbP")));
        QVERIFY(!golden.isEmpty());
        PersonnelGrid.setCell(1, PersonnelCodeColumn, QStringLiteral("1"));
        PersonnelGrid.setCell(1, PersonnelNameColumn, QStringLiteral("Mario Rossi"));
        PersonnelGrid.setCell(2, PersonnelNameColumn, QStringLiteral("Luigi Bianchi"));
        PersonnelGrid.setCell(3, PersonnelCodeColumn, QStringLiteral("3"));
        PersonnelGrid.setCell(4, PersonnelCodeColumn, QStringLiteral("2"));
        PersonnelGrid.setCell(4, PersonnelNameColumn, QStringLiteral("Niccolò Bàrtoli"));
        QVERIFY(SavePersonnelList());
        QCOMPARE(ReadFileBytes(PersonnelFile()), golden);
        QVERIFY(SavePersonnelList());
        QVERIFY(!QFileInfo::exists(BookFile + QStringLiteral(".old")));
        QCOMPARE(QFileInfo(PersonnelFile()).dir().entryList(QDir::Files), QStringList{QStringLiteral("Lavori.TbP")});

        LoadBookPersonnel();
        QCOMPARE(PersonnelNames(PersonnelGrid),
                 (QStringList{"1/Mario Rossi", "/Luigi Bianchi", "2/Niccolò Bàrtoli"}));
        QVERIFY(PersonnelGrid.rowCount() >= 3 + 31);
    }

    // Names stored in any case read back with each word capitalised; a file cut after a
    // category gives a person without a name; a missing file leaves the list empty.
    void readingNormalises() {
        QVERIFY(WriteFileBytes(PersonnelFile(), QByteArray("1\r\nmario ROSSI\r\n2\r\n  anna   verdi \r\n3\r\n")));
        LoadBookPersonnel();
        QCOMPARE(PersonnelNames(PersonnelGrid), (QStringList{"1/Mario Rossi", "2/Anna   Verdi", "3/"}));
        QCOMPARE(LastPersonnelRow(), 2);
        QVERIFY(QFile::remove(PersonnelFile()));
        LoadBookPersonnel();
        QCOMPARE(LastPersonnelRow(), 0);
    }

    // A person present is not added again, whatever its code and wherever it stands: after a
    // row in the middle was cleared, adding everyone again adds nothing; a new person takes
    // the cleared row; a full grid grows.
    void addingPeople() {
        AddPersonnel(QStringLiteral("1"), QStringLiteral("mario rossi"));
        AddPersonnel(QStringLiteral("2"), QStringLiteral("Luigi Bianchi"));
        AddPersonnel(QStringLiteral("3"), QStringLiteral("Anna Verdi"));
        AddPersonnel(QStringLiteral("5"), QStringLiteral("Mario Rossi"));
        AddPersonnel(QStringLiteral("5"), QStringLiteral("   "));
        QCOMPARE(PersonnelNames(PersonnelGrid), (QStringList{"1/Mario Rossi", "2/Luigi Bianchi", "3/Anna Verdi"}));
        PersonnelGrid.setCell(2, PersonnelCodeColumn, QString());
        PersonnelGrid.setCell(2, PersonnelNameColumn, QString());
        AddPersonnel(QStringLiteral("1"), QStringLiteral("Mario Rossi"));
        AddPersonnel(QStringLiteral("3"), QStringLiteral("Anna Verdi"));
        QCOMPARE(PersonnelNames(PersonnelGrid), (QStringList{"1/Mario Rossi", "/", "3/Anna Verdi"}));
        AddPersonnel(QStringLiteral("4"), QStringLiteral("Carla Neri"));
        QCOMPARE(PersonnelNames(PersonnelGrid), (QStringList{"1/Mario Rossi", "4/Carla Neri", "3/Anna Verdi"}));
        for (int i = 0; i < PersonnelStartRows; ++i) AddPersonnel(QStringLiteral("1"), QStringLiteral("Persona %1").arg(i));
        QCOMPARE(LastPersonnelRow(), 3 + PersonnelStartRows);
        QString code, name;
        QVERIFY(GetPersonnelRow(2, code, name));
        QCOMPARE(name, QStringLiteral("Carla Neri"));
        QVERIFY(!GetPersonnelRow(0, code, name));
        QVERIFY(!GetPersonnelRow(PersonnelGrid.rowCount(), code, name));
    }

    // The sort by name: by character value (upper case first), equal names in their order,
    // blank rows last.
    void sortByName() {
        const char* rows[][2] = {{"1", "Rossi"}, {"", ""}, {"2", "bianchi"}, {"3", "Bianchi"}, {"4", "Rossi"}};
        for (int r = 0; r < 5; ++r) {
            PersonnelGrid.setCell(r + 1, PersonnelCodeColumn, QString::fromLatin1(rows[r][0]));
            PersonnelGrid.setCell(r + 1, PersonnelNameColumn, QString::fromLatin1(rows[r][1]));
        }
        SortPersonnelByName();
        QCOMPARE(PersonnelNames(PersonnelGrid), (QStringList{"3/Bianchi", "1/Rossi", "4/Rossi", "2/bianchi"}));
    }

    // Without a book the list is not saved, and it is said.
    void savingWithoutABook() {
        BookFile.clear();
        QVERIFY(!SavePersonnelList());
        QCOMPARE(dialogs_->messages().size(), 1);
    }
};

QUIB_TEST_MAIN(TestPersonnelList)
#include "tst_personnel_list.moc"
