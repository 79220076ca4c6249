/*
 * Checks the access control as a whole: the user file and its scrambling, the password and module
 * checks, the login, the access log and the administrator's window without its window. The
 * functions under test share global state (UserTable, AdminPassword, the switch AccessControlOn
 * with its copy, CurrentUser), so a test first prepares those globals and a temporary program
 * folder, often through WriteUsers. Answers for the dialogs are queued in a ScriptedDialogs before
 * the call, because the windows take them from there. Afterwards the test compares the result, the
 * messages shown, the names proposed and the bytes left on the disk. A reload with LoadUserFile
 * tells what reached the file from what merely stayed in memory.
 */
#include "core/access_control.h"
#include "core/access_control_form.h"
#include "core/codepage.h"
#include "core/dates.h"
#include "core/line_file.h"
#include "core/session.h"
#include "core/text_file_lines.h"
#include "core/wait_window.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Written in upper case because a login brings typed names to upper case: "amministratore" ends up
// as this name. It has no slot in the table; its password is AdminPassword.
const QString kAdmin = QStringLiteral("AMMINISTRATORE");
// init gives this time to the session clock, so the stamp of a log line is known in advance and
// whole lines can be compared.
const QTime kNow(9, 5, 3);

QString LogPath(const TempProgramFolder& folder) { return folder.path(QStringLiteral("quibLog.dat")); }

// The lines of the access log without their date and time ("Inizio: MARIO" ...).
QStringList LogEvents(const TempProgramFolder& folder) {
    // SplitLines takes the raw bytes of the log apart, so an event that spilled over two lines
    // counts as two entries here.
    QStringList events;
    for (const QString& line : SplitLines(ReadFileBytes(LogPath(folder)))) {
        // Only the first dash ends the stamp; one inside the event stays part of it. A line
        // without a dash is kept whole, so a malformed line shows up in the comparison instead of
        // vanishing.
        const qsizetype dash = line.indexOf(QStringLiteral(" - "));
        events << (dash < 0 ? line : line.mid(dash + 3));
    }
    return events;
}

// A user file: MARIO (free, "N", blocked, lower-case "l", a blank, lower-case "n"), GINO with
// one letter only, LUIGI inactive, ANNA protected everywhere, and a second MARIO further down
// that the look-up never reaches.
void WriteUsers(bool controlOn) {
    // Loading first replaces what the table held: in a folder without a user file the slots not
    // assigned below get the defaults, an empty name and active.
    LoadUserFile();
    UserTable[4] = UserSlot{QStringLiteral("LNBl n"), QStringLiteral("Rossi Mario"), QStringLiteral("MARIO"),
                            QStringLiteral("PW1"), true};
    UserTable[5] = UserSlot{QStringLiteral("L"), QStringLiteral("Gialli Gino"), QStringLiteral("GINO"),
                            QStringLiteral("PW4"), true};
    UserTable[6] = UserSlot{QStringLiteral("LLLLLL"), QStringLiteral("Verdi Luigi"), QStringLiteral("LUIGI"),
                            QStringLiteral("PW2"), false};
    // Differs from the first MARIO in both password and letters, so a look-up that went on to this
    // slot would show: "ALTRA" would be accepted and module 3 would be free.
    UserTable[8] = UserSlot{QStringLiteral("LLLLLL"), QStringLiteral("Bianchi Mario"),
                            QStringLiteral("MARIO"), QStringLiteral("ALTRA"), true};
    UserTable[9] = UserSlot{QStringLiteral("PPPPPP"), QStringLiteral("Neri Anna"), QStringLiteral("ANNA"),
                            QStringLiteral("PW3"), true};
    // Password and switch are set before saving, since they are the last two lines of the same
    // file.
    AdminPassword = QStringLiteral("SEGRETO");
    AccessControlOn = controlOn;
    // A failure here marks the test as failed but returns from this helper only; the calling test
    // runs on.
    QVERIFY(SaveUserFile());
}

}  // namespace

// Qt Test runs the private slots in turn as tests. A slot ending in _data supplies the rows for
// the test of the same name, and init and cleanup run around each row, not once for the whole
// class.
class TestAccessControl : public QObject {
    Q_OBJECT
private slots:
    // The date clock has to be set before DecodeToday, so that the day it decodes is the fixed
    // one. The session clock gets the same day, which keeps the log stamps in step with it.
    void init() {
        SetDateClock([] { return QDate(2024, 3, 15); });
        DecodeToday();
        SetSessionClock([] { return QDateTime(QDate(2024, 3, 15), kNow); });
    }
    // Runs after a failed test too, so a fixed clock never leaks into the next one. The empty
    // functions take the fixed clocks out, and DecodeToday follows so that the decoded day does
    // not stay at 15 March 2024.
    void cleanup() {
        SetSessionClock({});
        SetDateClock({});
        DecodeToday();
    }

    // --- Scrambling ---------------------------------------------------------------------

    void scrambleLine_data() {
        // Qt Test stores a plain literal as a QString read as UTF-8, which is why "€" can be
        // written directly in these rows.
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("scrambled");
        // 'A' ^ '8' = 'y', 'B' ^ '3' = 'q', 'C' ^ '0' = 's'.
        QTest::newRow("letters") << "ABC"
                                 << "yqs";
        // A blank XOR a digit is below 32: blanks stay.
        QTest::newRow("blanks stay") << "   "
                                     << "   ";
        // An empty line has to stay empty: most slots of a user file hold empty fields, and each
        // still takes its own line.
        QTest::newRow("empty") << ""
                               << "";
        // The code page's bytes are scrambled: "€" is 0x80, 0x80 ^ '8' = 0xB8 "¸".
        QTest::newRow("euro by its byte") << "€"
                                          << "¸";
        // The key wraps after 13 characters: the 14th is scrambled with the first digit again.
        QTest::newRow("key wraps") << "AAAAAAAAAAAAAA"
                                   << "yrqswptxuvptqy";
        // A blank that stays still uses up its key digit: 'B' in fourth place is scrambled with
        // the fourth digit, 0x42 ^ 0x32 = 0x70 'p'. With the third digit it would become 0x42 ^
        // 0x30 = 0x72 'r'.
        QTest::newRow("flag true") << "Si Bool"
                                   << "kZ pY^Y";
    }
    // The same function scrambles and restores, because XOR with the same digit twice cancels out:
    // 'A' ^ '8' = 'y' and 'y' ^ '8' = 'A'. A change that made the two directions differ would
    // leave existing user files unreadable.
    void scrambleLine() {
        QFETCH(QString, plain);
        QFETCH(QString, scrambled);
        QCOMPARE(ScrambleLine(plain), scrambled);
        QCOMPARE(ScrambleLine(scrambled), plain);
    }

    // Every character the file can hold comes back, at every key position.
    void scrambleIsItsOwnInverse() {
        // 13 is the length of the key, so each byte from 32 to 255 meets each digit once: 13 * 224
        // = 2912 lines.
        for (int pos = 0; pos < 13; ++pos) {
            for (int byte = 32; byte < 256; ++byte) {
                // The leading x's only push the tested character to key position pos.
                const QString line = QString(pos, QLatin1Char('x')) + codepage::toUnicode(uchar(byte));
                const QString scrambled = ScrambleLine(line);
                // The scrambled character must itself exist in the code page; otherwise it could
                // not be written to the file, and the line would not come back.
                QVERIFY2(codepage::canEncode(scrambled.back()), qPrintable(QString::number(byte)));
                QCOMPARE(ScrambleLine(scrambled), line);
            }
        }
    }

    // --- User file ----------------------------------------------------------------------

    void aMissingUserFileGivesTheDefaults() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // Values that differ from the defaults are put in first, so the checks below prove that
        // loading resets them rather than leaving them alone.
        UserTable[3].UserName = QStringLiteral("VECCHIO");
        AdminPassword = QStringLiteral("X");
        AccessControlOn = true;
        LoadUserFile();
        QVERIFY(UserTable[3].UserName.isEmpty());
        QVERIFY(UserTable[3].Active);
        QCOMPARE(AdminPassword, QStringLiteral("TOLV RAP"));
        QVERIFY(!AccessControlOn);
        // A missing file is an ordinary first start and is passed over in silence, unlike a
        // damaged one, which is named in an error.
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The file is 100 slots of 5 lines, then the administrator's password and the switch: 100 * 5
    // + 2 = 502 lines. Field f of slot index i is found at lines.at(i * 5 + f), so the active flag
    // of index 6 is at 6 * 5 + 4 = 34.
    void userFileLayoutAndRoundTrip() {
        TempProgramFolder folder;
        WriteUsers(true);
        // "€" and "Œ" are not in Latin-1, so this name comes back only if file and loader both use
        // the program's code page. WriteUsers has already saved, hence the second save.
        UserTable[4].FullName = QStringLiteral("Città € Œ");
        QVERIFY(SaveUserFile());
        const QByteArray bytes = ReadFileBytes(folder.path(QStringLiteral("quibPkey.dat")));
        const QStringList lines = SplitLines(bytes);
        QCOMPARE(lines.size(), 502);
        QVERIFY(bytes.endsWith("\r\n"));
        // Slot 5: lines 21-25, each scrambled on its own from the first key digit.
        QCOMPARE(lines.at(20), ScrambleLine(QStringLiteral("LNBl n")));
        QCOMPARE(lines.at(22), ScrambleLine(QStringLiteral("MARIO")));
        QCOMPARE(lines.at(24), ScrambleLine(QStringLiteral("Si Bool")));
        QCOMPARE(lines.at(34), ScrambleLine(QStringLiteral("No Bool")));  // slot 7 inactive
        QCOMPARE(lines.at(500), ScrambleLine(QStringLiteral("SEGRETO")));
        QCOMPARE(lines.at(501), ScrambleLine(QStringLiteral("Si Bool")));
        // The comparisons above go through ScrambleLine themselves and would still hold if it
        // returned its input unchanged; this one looks for the plain name in the raw bytes.
        QVERIFY(!bytes.contains("MARIO"));

        // Copied before loading, because LoadUserFile overwrites UserTable in place.
        const auto saved = UserTable;
        LoadUserFile();
        QCOMPARE(UserTable[4].FullName, QStringLiteral("Città € Œ"));
        for (int i = 0; i < kUserSlots; ++i) {
            QCOMPARE(UserTable[i].AccessLetters, saved[i].AccessLetters);
            QCOMPARE(UserTable[i].UserName, saved[i].UserName);
            QCOMPARE(UserTable[i].Password, saved[i].Password);
            QCOMPARE(UserTable[i].Active, saved[i].Active);
        }
        QCOMPARE(AdminPassword, QStringLiteral("SEGRETO"));
        QVERIFY(AccessControlOn);
    }

    // Two users (one inactive), an accented name and a "€", against a file built from the
    // layout by tests/data/golden_users.py.
    void userFileGoldenBytes() {
        // Comparing with a file made by another program catches a mistake that saving and loading
        // share, which a round trip cannot see. The table is not loaded first, so the bytes match
        // only while the slots not set here are at their defaults when the test starts.
        TempProgramFolder folder;
        UserTable[0] = UserSlot{QStringLiteral("LLNBPL"), QStringLiteral("Città Perù €"),
                                QStringLiteral("MARIO"), QStringLiteral("PW€1"), true};
        // Index 1 is left out on purpose of the layout: a default slot between two filled ones
        // must still take its five lines.
        UserTable[2] = UserSlot{QStringLiteral("BBBBBB"), QStringLiteral("Verdi Luigi"),
                                QStringLiteral("LUIGI"), QStringLiteral("SEGRETA"), false};
        AdminPassword = QStringLiteral("SEGRETO");
        AccessControlOn = true;
        QVERIFY(SaveUserFile());
        const QString path = folder.path(QStringLiteral("quibPkey.dat"));
        const QByteArray golden = ReadFileBytes(FixturePath(QStringLiteral("golden_users.dat")));
        QVERIFY(!golden.isEmpty());
        QCOMPARE(ReadFileBytes(path), golden);
        QCOMPARE(SplitLines(golden).size(), 502);

        const UserSlots saved = UserTable;
        // Emptied first, together with the switch, so that equal fields below can only have come
        // from the file.
        UserTable.fill(UserSlot());
        AccessControlOn = false;
        QVERIFY(WriteFileBytes(path, golden));
        LoadUserFile();
        for (std::size_t i = 0; i < saved.size(); ++i) {
            QCOMPARE(UserTable[i].AccessLetters, saved[i].AccessLetters);
            QCOMPARE(UserTable[i].FullName, saved[i].FullName);
            QCOMPARE(UserTable[i].UserName, saved[i].UserName);
            QCOMPARE(UserTable[i].Password, saved[i].Password);
            QCOMPARE(UserTable[i].Active, saved[i].Active);
        }
        QCOMPARE(AdminPassword, QStringLiteral("SEGRETO"));
        QVERIFY(AccessControlOn);
    }

    // The passwords are only scrambled: the file is readable by its owner alone, also when
    // an older copy was readable by everyone.
    void userFileIsTheOwnersAlone() {
        // Two cases with different paths through the file system: an existing file, whose wide
        // permissions must be narrowed, and further down a file created anew.
        TempProgramFolder folder;
        const QString path = folder.path(QStringLiteral("quibPkey.dat"));
        QVERIFY(WriteFileBytes(path, QByteArray("vecchio\r\n")));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
        WriteUsers(true);
        // Qt reports the rights of the owner and those of the current user as separate flags. The
        // test runs as the owner, so both pairs are expected.
        const QFileDevice::Permissions ownerOnly =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
        QCOMPARE(QFile::permissions(path), ownerOnly);
        // Without removing the file, the second save would only find the permissions that the
        // first one had already narrowed.
        QVERIFY(QFile::remove(path));
        QVERIFY(SaveUserFile());  // a new file too
        QCOMPARE(QFile::permissions(path), ownerOnly);
    }

    // A value holding a line break stays on its line: the slots after it keep their places.
    void aLineBreakInAValueDoesNotShiftTheFile() {
        // Each character of a break becomes one blank, so CR LF gives two: "Rossi  Mario". Left as
        // it was, the break would make 503 lines and move the fields after it down by one, and
        // LUIGI would be read from the wrong place.
        TempProgramFolder folder;
        UserTable[0].FullName = QStringLiteral("Rossi\r\nMario");
        UserTable[1].UserName = QStringLiteral("LUIGI");
        QVERIFY(SaveUserFile());
        QCOMPARE(SplitLines(ReadFileBytes(folder.path(QStringLiteral("quibPkey.dat")))).size(), 502);
        LoadUserFile();
        QCOMPARE(UserTable[0].FullName, QStringLiteral("Rossi  Mario"));
        QCOMPARE(UserTable[1].UserName, QStringLiteral("LUIGI"));
    }

    // A flag is true only when its line reads exactly "Si Bool".
    void flagLines_data() {
        // The text is neither trimmed nor brought to one case before the comparison. An unclear
        // line therefore leaves a user inactive, and the switch off.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("on");
        QTest::newRow("Si Bool") << "Si Bool" << true;
        QTest::newRow("lower case") << "si bool" << false;
        QTest::newRow("trailing blank") << "Si Bool " << false;
        QTest::newRow("empty") << "" << false;
    }
    void flagLines() {
        QFETCH(QString, text);
        QFETCH(bool, on);
        TempProgramFolder folder;
        // The file starts with the switch off and slot index 4 active. The row that reads as true
        // thus has to turn the switch on, and the other rows have to turn the user off.
        WriteUsers(false);
        QStringList lines = SplitLines(ReadFileBytes(folder.path(QStringLiteral("quibPkey.dat"))));
        // Lines are replaced, not added, so the file keeps its 502 lines and is not taken for a
        // damaged one. Index 501 is the switch, index 24 the active flag of slot index 4.
        lines[501] = ScrambleLine(text);
        lines[24] = ScrambleLine(text);
        QVERIFY(WriteLineFile(folder.path(QStringLiteral("quibPkey.dat")), lines));
        LoadUserFile();
        QCOMPARE(AccessControlOn, on);
        QCOMPARE(UserTable[4].Active, on);
    }

    // A user file cut short (a full disk, a stick pulled out) is never read in part: its
    // missing lines would be an empty administrator password. It counts as no file (the
    // default password, no users), is named once, and stays on the disk as it was.
    void aDamagedUserFileIsNotTrusted_data() {
        QTest::addColumn<int>("keep");  // bytes kept; negative: taken off the end
        QTest::newRow("emptied") << 0;
        QTest::newRow("one byte") << 1;
        QTest::newRow("first 120 bytes") << 120;
        QTest::newRow("half") << 900;
        // Takes off just the closing CR LF: all 502 texts are still there, yet the file must count
        // as cut.
        QTest::newRow("without its last line break") << -2;
        // Takes off CR LF and three characters of the scrambled flag, so four of its seven are
        // left.
        QTest::newRow("last line cut") << -5;
    }
    void aDamagedUserFileIsNotTrusted() {
        QFETCH(int, keep);
        TempProgramFolder folder;
        WriteUsers(true);
        const QString path = folder.path(QStringLiteral("quibPkey.dat"));
        const QByteArray whole = ReadFileBytes(path);
        // The line ends alone make 502 * 2 = 1004 bytes, so the cuts at 0, 1, 120 and 900 bytes
        // really do shorten the file.
        QVERIFY(whole.size() > 1000);
        // A negative keep is added to the size: -2 keeps everything but the last two bytes.
        const QByteArray cut = keep >= 0 ? whole.left(keep) : whole.left(whole.size() + keep);
        QVERIFY(WriteFileBytes(path, cut));
        // A damaged file gives the default, control off, and the login would then let anyone
        // through without asking. The copy keeps the question in place.
        AccessControlOnCopy = true;  // the last-use file's copy of the switch
        CurrentUser = kAdmin;
        ScriptedDialogs dialogs;
        // An empty password is what would match if the missing lines were read as empty texts, so
        // that is the one tried, as often as a login allows.
        for (int i = 0; i < 5; ++i) dialogs.passwords << qMakePair(kAdmin, QString());
        QVERIFY(!LoginUser(false));
        const QString named = QStringLiteral("Errore: File danneggiato [") + path + QLatin1Char(']');
        QStringList messages = dialogs.messages();
        QVERIFY2(!messages.isEmpty() && messages.first().startsWith(named), qPrintable(messages.join(u'|')));
        // With the message about the file taken off, what remains must be exactly the wrong
        // passwords; a second naming of the file would show up here.
        messages.removeFirst();
        // Said once: the five tries are five wrong passwords.
        QCOMPARE(messages, QStringList(5, QStringLiteral("Errore: Password non corretta")));
        QCOMPARE(LogEvents(folder), QStringList(5, QStringLiteral("ERRORE: AMMINISTRATORE")));
        // Neither a user of the file nor its administrator password: the default one.
        dialogs.clear();
        // Three tries in one login: MARIO is unknown because no slot was read, the file's own
        // administrator password does not count, and the default one gets in.
        dialogs.passwords << qMakePair(QStringLiteral("MARIO"), QStringLiteral("PW1"))
                          << qMakePair(kAdmin, QStringLiteral("SEGRETO"))
                          << qMakePair(kAdmin, QStringLiteral("TOLV RAP"));
        // Called as after a pause, which asks for the password even while the control is off. The
        // file is still damaged, yet the messages compared next do not name it again.
        QVERIFY(LoginUser(true));
        QCOMPARE(dialogs.messages(),
                 (QStringList{"Errore: Nome inesistente", "Errore: Password non corretta"}));
        QVERIFY(!AccessControlOn);
        // The cut file has to stay byte for byte, so that neither a refused nor a successful login
        // destroys what is left of it.
        QCOMPARE(ReadFileBytes(path), cut);
    }

    // --- Checks -------------------------------------------------------------------------

    void checkUserPassword_data() {
        // An empty failure means the name and password are accepted; otherwise it is the text
        // shown after "Errore: ".
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("failure");
        QTest::newRow("blank name") << "   "
                                    << "PW1"
                                    << "Nome inesistente";
        QTest::newRow("administrator") << kAdmin << "SEGRETO"
                                       << "";
        // The default password stops working as soon as the user file brings its own.
        QTest::newRow("administrator, wrong password") << kAdmin << "TOLV RAP"
                                                       << "Password non corretta";
        QTest::newRow("unknown name") << "PIPPO"
                                      << "PW1"
                                      << "Nome inesistente";
        QTest::newRow("user") << "MARIO"
                              << "PW1"
                              << "";
        QTest::newRow("wrong password") << "MARIO"
                                        << "PW2"
                                        << "Password non corretta";
        QTest::newRow("compared exactly") << "MARIO"
                                          << "pw1"
                                          << "Password non corretta";
        // Index 4 is found before index 8, and the search does not go on when the password fails
        // to match.
        QTest::newRow("the first slot of a name decides") << "MARIO"
                                                          << "ALTRA"
                                                          << "Password non corretta";
        // The active flag is looked at before the password, so an inactive user gets the same
        // answer whatever is typed.
        QTest::newRow("inactive, even with a wrong password") << "LUIGI"
                                                              << "NO"
                                                              << "Utente non autorizzato";
    }
    void checkUserPassword() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, failure);
        TempProgramFolder folder;
        WriteUsers(true);
        ScriptedDialogs dialogs;
        // The last argument only decides whether a refusal is shown; the result must be the same
        // both ways.
        QCOMPARE(CheckUserPassword(name, password, false), failure.isEmpty());
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(CheckUserPassword(name, password, true), failure.isEmpty());
        QCOMPARE(dialogs.messages(), failure.isEmpty() ? QStringList() : QStringList{"Errore: " + failure});
    }

    // Six blanks are added to the stored letters: "LNBl n" gives 12 characters, and a name without
    // a slot gives the six blanks alone. Every module from 1 to 6 therefore finds a character, and
    // a blank blocks: GINO's "L" has one in place 2.
    void userAccessString() {
        TempProgramFolder folder;
        WriteUsers(true);
        QCOMPARE(UserAccessString(QStringLiteral("MARIO")), QStringLiteral("LNBl n      "));
        QCOMPARE(UserAccessString(QStringLiteral("PIPPO")), QStringLiteral("      "));
        QCOMPARE(UserAccessString(QString()), QStringLiteral("      "));
    }

    // A module number is the place of its letter, counted from 1. MARIO's "LNBl n" gives L for 1,
    // N for 2, B for 3, l for 4, a blank for 5 and n for 6. The letters are compared with their
    // case.
    void checkModuleAccess_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("module");
        QTest::addColumn<bool>("changesData");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("L free") << "MARIO" << 1 << true << true;
        QTest::newRow("N without changes") << "MARIO" << 2 << false << true;
        QTest::newRow("N with changes") << "MARIO" << 2 << true << false;
        QTest::newRow("B blocked") << "MARIO" << 3 << false << false;
        QTest::newRow("lower-case l blocks") << "MARIO" << 4 << false << false;
        QTest::newRow("blank blocks") << "MARIO" << 5 << false << false;
        QTest::newRow("lower-case n blocks, even without changes") << "MARIO" << 6 << false << false;
        QTest::newRow("short string: its letter") << "GINO" << 1 << true << true;
        QTest::newRow("short string: no letter blocks") << "GINO" << 2 << false << false;
        QTest::newRow("user without a slot") << "PIPPO" << 1 << false << false;
        QTest::newRow("no module") << "MARIO" << 0 << false << false;
        // Place 7 of MARIO's string exists but is one of the added blanks, so it refuses like a
        // missing letter.
        QTest::newRow("module 7") << "MARIO" << 7 << false << false;
    }
    void checkModuleAccess() {
        QFETCH(QString, user);
        QFETCH(int, module);
        QFETCH(bool, changesData);
        QFETCH(bool, allowed);
        TempProgramFolder folder;
        WriteUsers(true);
        // Reads the table back, so the letters checked are the ones that went through the file,
        // blank and lower case included.
        LoadUserFile();
        CurrentUser = user;
        ScriptedDialogs dialogs;
        QCOMPARE(CheckModuleAccess(module, changesData, false), allowed);
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(CheckModuleAccess(module, changesData, true), allowed);
        const QString refusal =
            QStringLiteral("Utente non autorizzato all'utilizzo del modulo \"%1\"").arg(ModuleName(module));
        QCOMPARE(dialogs.messages(), allowed ? QStringList() : QStringList{refusal});
        // None of these letters is "P", so the password window must not have opened, whether
        // access was given or refused.
        QVERIFY(dialogs.proposedNames.isEmpty());
        // The administrator, and everyone while the control is off, may do everything.
        CurrentUser = kAdmin;
        QVERIFY(CheckModuleAccess(module, changesData, true));
        CurrentUser = user;
        // This turns the control off because the copy is still off in this test. Were the copy set
        // earlier, the refused rows would fail on the next line.
        AccessControlOn = false;
        QVERIFY(CheckModuleAccess(module, changesData, true));
        AccessControlOnCopy = true;  // either switch turns it on
        // With AccessControlOn still off, the copy alone must bring back the result of the first
        // check.
        QCOMPARE(CheckModuleAccess(module, changesData, false), allowed);
    }

    // "P": the password is asked again, for the user or the administrator; other names are
    // ignored, a wrong password asks again, cancel refuses.
    void protectedModuleAsksThePasswordAgain() {
        // ANNA has "P" for all six modules, so the choice of ModuleCosts does not matter. The user
        // file is loaded before the check so that her slot and the administrator's password come
        // from it.
        TempProgramFolder folder;
        WriteUsers(true);
        LoadUserFile();
        CurrentUser = QStringLiteral("ANNA");
        ScriptedDialogs dialogs;
        // MARIO's password is right, but he is neither the current user nor the administrator: the
        // window opens again without a message. The third answer passes since blanks around it are
        // cut and it is brought to upper case.
        dialogs.passwords << qMakePair(QStringLiteral("MARIO"), QStringLiteral("PW1"))
                          << qMakePair(QStringLiteral("anna"), QStringLiteral("sbagliata"))
                          << qMakePair(QStringLiteral(" anna "), QStringLiteral(" pw3 "));
        QVERIFY(CheckModuleAccess(ModuleCosts, true, true));
        // The window first proposes the current user, then the name typed last, in upper case.
        QCOMPARE(dialogs.proposedNames, (QStringList{"ANNA", "MARIO", "ANNA"}));
        QCOMPARE(dialogs.messages(), QStringList{"Errore: Password non corretta"});
        // Typing another name in this window must not change who is logged in.
        QCOMPARE(CurrentUser, QStringLiteral("ANNA"));

        dialogs.clear();
        // The administrator can open the module for ANNA without knowing her password.
        dialogs.passwords << qMakePair(kAdmin, QStringLiteral("SEGRETO"));
        QVERIFY(CheckModuleAccess(ModuleCosts, true, true));

        dialogs.clear();  // cancelled
        QVERIFY(!CheckModuleAccess(ModuleCosts, true, true));
        QCOMPARE(dialogs.messages(),
                 QStringList{"Utente non autorizzato all'utilizzo del modulo \"Costi Cantiere\""});
    }

    // --- Login --------------------------------------------------------------------------

    void controlOffLogsNothing() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // Relies on both switches being off: the login succeeds at once, with no window and no
        // trace in the log.
        QVERIFY(LoginUser(false));
        QVERIFY(dialogs.proposedNames.isEmpty());
        QVERIFY(!QFile::exists(LogPath(folder)));
    }

    // Deleting the user file does not switch the control off: only the administrator with
    // the default password gets in.
    void copyOfTheSwitchAloneAsksTheLogin() {
        // The folder has no user file, so the table is empty and the default administrator
        // password applies. The copy of the switch is what makes the login ask.
        TempProgramFolder folder;
        AccessControlOnCopy = true;
        CurrentUser = QStringLiteral("MARIO");
        ScriptedDialogs dialogs;
        dialogs.passwords << qMakePair(QStringLiteral("MARIO"), QStringLiteral("PW1"))
                          << qMakePair(QStringLiteral("amministratore"), QStringLiteral("tolv rap"));
        QVERIFY(LoginUser(false));
        QCOMPARE(CurrentUser, kAdmin);
        // The first proposal is CurrentUser, the second the name of the failed try; here they are
        // the same.
        QCOMPARE(dialogs.proposedNames, (QStringList{"MARIO", "MARIO"}));
        QCOMPARE(dialogs.messages(), QStringList{"Errore: Nome inesistente"});
        // A failed try is logged under the name typed, a successful one under the name in upper
        // case.
        QCOMPARE(LogEvents(folder), (QStringList{"ERRORE: MARIO", "Inizio: AMMINISTRATORE"}));
    }

    // The argument of LoginUser tells a start (false, logged as "Inizio") from the return after a
    // pause (true, logged as "Pausa").
    void loginAtStartAndAfterAPause() {
        TempProgramFolder folder;
        WriteUsers(true);
        // LUIGI is inactive and still proposed: the proposal is only a starting text, and the
        // checks apply to what is typed.
        CurrentUser = QStringLiteral("LUIGI");
        ShowWaitWindow(QStringLiteral("Attendere"), false);
        ScriptedDialogs dialogs;
        dialogs.passwords << qMakePair(QStringLiteral("  mario "), QStringLiteral(" pw1"));
        QVERIFY(LoginUser(false));
        QVERIFY(!WaitWindowShown);  // closed before the password window
        QCOMPARE(dialogs.proposedNames, QStringList{"LUIGI"});
        QCOMPARE(CurrentUser, QStringLiteral("MARIO"));
        dialogs.passwords << qMakePair(QStringLiteral("MARIO"), QStringLiteral("PW1"));
        QVERIFY(LoginUser(true));
        // The dialogs are not cleared between the two logins, so the list grows. The second
        // proposal is MARIO because the first login made him the current user.
        QCOMPARE(dialogs.proposedNames, (QStringList{"LUIGI", "MARIO"}));
        QCOMPARE(LogEvents(folder), (QStringList{"Inizio: MARIO", "Pausa: MARIO"}));
        QVERIFY(dialogs.shown.isEmpty());
        // A pause asks even with the control off.
        AccessControlOn = false;
        // Writes the file with the switch off as well, so that the control stays off even if the
        // file is read again.
        WriteUsers(false);
        dialogs.passwords << qMakePair(QStringLiteral("MARIO"), QStringLiteral("PW1"));
        QVERIFY(LoginUser(true));
        QCOMPARE(dialogs.proposedNames.size(), 3);
    }

    void cancelEndsTheLoginWithoutAnErrorLine() {
        TempProgramFolder folder;
        WriteUsers(true);
        ScriptedDialogs dialogs;
        // No answer is queued, which counts as cancelling. The login ends after one window, and
        // giving up is not logged as a failed try.
        QVERIFY(!LoginUser(false));
        QCOMPARE(dialogs.proposedNames.size(), 1);
        QVERIFY(LogEvents(folder).isEmpty());
    }

    void theFifthFailedTryEndsTheLogin() {
        TempProgramFolder folder;
        WriteUsers(true);
        CurrentUser = QStringLiteral("MARIO");
        ScriptedDialogs dialogs;
        // Six answers for five tries: the one left over at the end proves that the window did not
        // open a sixth time.
        for (int i = 1; i <= 6; ++i)
            dialogs.passwords << qMakePair(QStringLiteral("UTENTE%1").arg(i), QStringLiteral("PW1"));
        QVERIFY(!LoginUser(false));
        QCOMPARE(dialogs.proposedNames, (QStringList{"MARIO", "UTENTE1", "UTENTE2", "UTENTE3", "UTENTE4"}));
        QCOMPARE(dialogs.passwords.size(), 1);
        QCOMPARE(LogEvents(folder), (QStringList{"ERRORE: UTENTE1", "ERRORE: UTENTE2", "ERRORE: UTENTE3",
                                                 "ERRORE: UTENTE4", "ERRORE: UTENTE5"}));
        QCOMPARE(dialogs.messages().size(), 5);
        // Only a successful login changes CurrentUser; failed tries leave the earlier name for the
        // next proposal.
        QCOMPARE(CurrentUser, QStringLiteral("MARIO"));
        // Nobody logged in: the program knows no user of this run.
        QVERIFY(LoginRefused);
        QCOMPARE(SessionUser, QString());
    }

    // --- Access log ---------------------------------------------------------------------

    void logLinesAreAppended() {
        // Both lines carry the same stamp because the clock stands still, so the whole file can be
        // compared. It is compared in the code page, with CR LF after the last line too.
        TempProgramFolder folder;
        WriteAccessLog(QStringLiteral("Inizio: MARIO"));
        WriteAccessLog(QStringLiteral("ERRORE: città"));
        const QString stamp = QStringLiteral("15/03/2024 ") + LongTimeText(kNow) + QStringLiteral(" - ");
        QCOMPARE(ReadFileBytes(LogPath(folder)),
                 codepage::encode(stamp + "Inizio: MARIO\r\n" + stamp + "ERRORE: città\r\n"));
    }

    // A typed name holding line breaks stays on its one line.
    void oneEventOneLine() {
        // Left in, the break would start a second line that reads like a real login of the
        // administrator. It becomes two blanks, and LogEvents, which cuts at the first dash only,
        // returns the rest as one event.
        TempProgramFolder folder;
        WriteAccessLog(QStringLiteral("ERRORE: X\r\n15/03/2024 09:00:00 - Inizio: AMMINISTRATORE"));
        const QStringList events = LogEvents(folder);
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first(), QStringLiteral("ERRORE: X  15/03/2024 09:00:00 - Inizio: AMMINISTRATORE"));
    }

    void aLogThatCannotBeWrittenIsSkippedSilently() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // A folder in the place of the log makes opening it for writing fail without touching any
        // permissions.
        QVERIFY(QDir().mkpath(LogPath(folder)));
        WriteAccessLog(QStringLiteral("Inizio: MARIO"));
        QVERIFY(QFileInfo(LogPath(folder)).isDir());
        QVERIFY(dialogs.shown.isEmpty());
    }
    // --- The administrator's window, without the window ---------------------------------

    void accessStateText_data() {
        // What is not one of the four letters is shown as blocked, so a damaged or missing letter
        // never looks like an open module.
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("state");
        QTest::newRow("L") << "L"
                           << "Libero";
        QTest::newRow("P") << "P"
                           << "Protetto";
        QTest::newRow("N") << "N"
                           << "No modifica";
        QTest::newRow("B") << "B"
                           << "Bloccato";
        // The window reads the letter without regard to case, while CheckModuleAccess refuses a
        // lower-case "n". Storing the form writes the letters in upper case, after which the two
        // agree.
        QTest::newRow("lower case is shown by its upper case") << "n"
                                                               << "No modifica";
        QTest::newRow("blank") << " "
                               << "Bloccato";
        QTest::newRow("missing") << ""
                                 << "Bloccato";
        QTest::newRow("other") << "X"
                               << "Bloccato";
    }
    void accessStateText() {
        QFETCH(QString, letter);
        QFETCH(QString, state);
        QCOMPARE(AccessStateText(letter), state);
    }

    void statesAndLetters() {
        // Three letters give three states; the missing ones are filled up to six as blocked.
        QCOMPARE(AccessStatesOf(QStringLiteral("LpN")),
                 (QStringList{"Libero", "Protetto", "No modifica", "Bloccato", "Bloccato", "Bloccato"}));
        // Goes from choice to text and back, which needs the choices from StateFree to
        // StateNoChanges to be consecutive numbers.
        for (int choice = StateFree; choice <= StateNoChanges; ++choice)
            QCOMPARE(AccessStateChoiceOf(AccessStateOfChoice(choice)), choice);
        // An empty text selects blocked in the list, whereas AccessLettersFromStates below turns
        // an empty row into "L".
        QCOMPARE(AccessStateChoiceOf(QString()), int(StateBlocked));
        // An empty state row counts as free.
        QCOMPARE(AccessLettersFromStates({"Libero", "", "Bloccato", "No modifica", "Protetto", "Libero"}),
                 QStringLiteral("LLBNPL"));
    }

    // The button frees first, then alternates for the rest of the run.
    void toggleAlternates() {
        // The direction is kept in the global AccessToggleFrees, and the caption names what the
        // next press will do: after freeing it reads "Tutti Bloccati".
        QVERIFY(AccessToggleFrees);
        QCOMPARE(PressAccessToggle(), QStringLiteral("Libero"));
        QCOMPARE(AccessToggleCaption(), QStringLiteral("Tutti Bloccati"));
        QCOMPARE(PressAccessToggle(), QStringLiteral("Bloccato"));
        QCOMPARE(AccessToggleCaption(), QStringLiteral("Tutti Liberi"));
        QCOMPARE(PressAccessToggle(), QStringLiteral("Libero"));
        // Three presses leave the direction reversed; it is put back by hand for whatever uses it
        // next in this run.
        AccessToggleFrees = true;
    }

    void userGridCellEntered_data() {
        // Row 3 is the cell being typed in and row 2 the one above it, filled by the test. Row 0
        // holds the headings, so row 1 has nothing to repeat.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("+ takes the cell above") << 3 << int(UserColFullName) << "+"
                                                << "Rossi mario";
        QTest::newRow("the full name keeps its case") << 3 << int(UserColFullName) << "verdi luigi"
                                                      << "verdi luigi";
        QTest::newRow("user name in upper case") << 3 << int(UserColUserName) << "luigi"
                                                 << "LUIGI";
        // The copy comes before the change of case: "+" becomes "mario" from row 2, then "MARIO".
        QTest::newRow("+ then upper case") << 3 << int(UserColUserName) << "+"
                                           << "MARIO";
        QTest::newRow("password, code-page upper case") << 3 << int(UserColPassword) << "città"
                                                        << "CITTÀ";
        QTest::newRow("access letters") << 3 << int(UserColAccess) << "lpn"
                                        << "LPN";
        QTest::newRow("first row: the heading is not repeated") << 1 << int(UserColFullName) << "+"
                                                                << "+";
    }
    void userGridCellEntered() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        AccessControlForm form = CurrentAccessControlForm();
        // Row 2 is written directly, without UserGridCellEntered, so its user name stays in lower
        // case for the row that copies it.
        form.users.setCell(2, UserColFullName, QStringLiteral("Rossi mario"));
        form.users.setCell(2, UserColUserName, QStringLiteral("mario"));
        form.users.setCell(row, column, typed);
        // Called after the typed text is in the grid, since the function reads the cell and
        // replaces it in place.
        UserGridCellEntered(form.users, row, column);
        QCOMPARE(form.users.cell(row, column), shown);
    }

    // Row 0 is the heading, so row n shows UserTable[n - 1] and 100 slots make 101 rows. Numbers
    // have at least two digits: "01", but "100".
    void theGridShowsTheTable() {
        TempProgramFolder folder;
        WriteUsers(true);
        const AccessControlForm form = CurrentAccessControlForm();
        QCOMPARE(form.users.rowCount(), 101);
        QCOMPARE(form.users.cell(0, UserColAccess), QStringLiteral("Tipo Accesso"));
        QCOMPARE(form.users.cell(1, UserColNumber), QStringLiteral("01"));
        QCOMPARE(form.users.cell(100, UserColNumber), QStringLiteral("100"));
        QCOMPARE(form.users.cell(5, UserColUserName), QStringLiteral("MARIO"));
        QCOMPARE(form.users.cell(5, UserColActive), QStringLiteral("S"));
        QCOMPARE(form.users.cell(7, UserColActive), QStringLiteral(" "));  // LUIGI, inactive
        QVERIFY(form.controlOn);
    }

    // "OK": trimmed texts, names, passwords and letters in upper case, "S" or "s" active.
    void storeTakesTheGrid() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        AccessControlForm form = CurrentAccessControlForm();
        // Fills the five editable cells of one row. The texts are passed as UTF-8, as they stand
        // in the source.
        auto row = [&](int n, const char* full, const char* user, const char* pw, const char* active,
                       const char* letters) {
            form.users.setCell(n, UserColFullName, QString::fromUtf8(full));
            form.users.setCell(n, UserColUserName, QString::fromUtf8(user));
            form.users.setCell(n, UserColPassword, QString::fromUtf8(pw));
            form.users.setCell(n, UserColActive, QString::fromUtf8(active));
            form.users.setCell(n, UserColAccess, QString::fromUtf8(letters));
        };
        // Cut and brought to upper case, " mario" becomes "MARIO" and " lnbp " becomes "LNBP",
        // while the full name loses its blanks but keeps its case.
        row(1, "  Rossi mario ", " mario", "pw1 ", "s", " lnbp ");
        row(2, "Verdi", "LUIGI", "X", "", "LLLLLL");
        row(3, "Neri", "ANNA", "Y", "No", "L");
        form.controlOn = true;
        QVERIFY(StoreAccessControlForm(form));
        QVERIFY(dialogs.shown.isEmpty());
        // Storing sets the switch and its copy together. If they parted, the control would stay
        // on, since either one is enough.
        QVERIFY(AccessControlOn && AccessControlOnCopy);
        // Reads the file again, so the checks below are on what was written and not on what
        // storing left in memory.
        LoadUserFile();
        QCOMPARE(UserTable[0].FullName, QStringLiteral("Rossi mario"));
        QCOMPARE(UserTable[0].UserName, QStringLiteral("MARIO"));
        QCOMPARE(UserTable[0].Password, QStringLiteral("PW1"));
        QVERIFY(UserTable[0].Active);
        QCOMPARE(UserTable[0].AccessLetters, QStringLiteral("LNBP"));
        QVERIFY(!UserTable[1].Active);  // an empty "Attivo S/N"
        QVERIFY(!UserTable[2].Active);
        QVERIFY(UserTable[3].Active);  // untouched rows show "S"
        QVERIFY(AccessControlOn);
        QCOMPARE(AdminPassword, QStringLiteral("TOLV RAP"));
        // Switched off again: the copy follows.
        form.controlOn = false;
        QVERIFY(StoreAccessControlForm(form));
        QVERIFY(!AccessControlOn && !AccessControlOnCopy);
    }

    // The problem column is the expected message, empty when the change is accepted; admin is the
    // password the file must hold afterwards.
    void adminPasswordChange_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("admin");
        // The box is not ticked, so the three fields are ignored although the new passwords
        // differ.
        QTest::newRow("not asked") << false << ""
                                   << "A"
                                   << "B"
                                   << ""
                                   << "SEGRETO";
        QTest::newRow("changed") << true << "SEGRETO"
                                 << "NUOVA"
                                 << "NUOVA"
                                 << ""
                                 << "NUOVA";
        QTest::newRow("as a login reads it") << true << " segreto"
                                             << "nuova "
                                             << "NUOVA"
                                             << ""
                                             << "NUOVA";
        // An empty password would let anyone log in as the administrator.
        QTest::newRow("both new empty: refused") << true << "SEGRETO"
                                                 << ""
                                                 << ""
                                                 << "La password non può essere vuota"
                                                 << "SEGRETO";
        // Blanks are cut before the test for emptiness, so two different runs of blanks count as
        // two empty passwords.
        QTest::newRow("both new blank: refused") << true << "SEGRETO"
                                                 << "  "
                                                 << " "
                                                 << "La password non può essere vuota"
                                                 << "SEGRETO";
        QTest::newRow("old one wrong") << true << "SBAGLIATA"
                                       << "NUOVA"
                                       << "NUOVA"
                                       << "Password non riconosciuta"
                                       << "SEGRETO";
        QTest::newRow("new ones differ") << true << "SEGRETO"
                                         << "NUOVA"
                                         << "NOUVA"
                                         << "Le nuove password non coincidono"
                                         << "SEGRETO";
    }
    void adminPasswordChange() {
        QFETCH(bool, ticked);
        QFETCH(QString, old);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, problem);
        QFETCH(QString, admin);
        TempProgramFolder folder;
        // The file starts with the control off and the form asks for it on, so the switches show
        // whether storing went through.
        WriteUsers(false);
        const QByteArray before = ReadFileBytes(folder.path(QStringLiteral("quibPkey.dat")));
        ScriptedDialogs dialogs;
        AccessControlForm form = CurrentAccessControlForm();
        form.changeAdminPassword = ticked;
        form.oldPassword = old;
        form.newPassword = first;
        form.newPasswordAgain = second;
        form.controlOn = true;
        QCOMPARE(AdminPasswordProblem(form), problem);
        // A change that cannot be made stops "OK": nothing is written, no switch moves.
        QCOMPARE(StoreAccessControlForm(form), problem.isEmpty());
        QCOMPARE(dialogs.messages(), problem.isEmpty() ? QStringList() : QStringList{"Errore: " + problem});
        QCOMPARE(AccessControlOn, problem.isEmpty());
        QCOMPARE(AccessControlOnCopy, problem.isEmpty());
        // A refusal must come before the file is written, so its bytes are the same as before.
        if (!problem.isEmpty()) QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("quibPkey.dat"))), before);
        // After a refusal this reads the old file, so the old password has to come back.
        LoadUserFile();
        QCOMPARE(AdminPassword, admin);
    }

    void aUserFileThatCannotBeWrittenChangesNothing() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // A folder with the name of the user file makes saving fail.
        QVERIFY(QDir().mkpath(folder.path(QStringLiteral("quibPkey.dat"))));
        AccessControlForm form = CurrentAccessControlForm();
        form.users.setCell(1, UserColUserName, QStringLiteral("MARIO"));
        form.controlOn = true;
        QVERIFY(!StoreAccessControlForm(form));
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.messages().first().startsWith("Errore: Impossibile salvare il file quibPkey.dat"),
                 qPrintable(dialogs.messages().first()));
        // Memory has to follow the file: had the switch or the table changed although saving
        // failed, this run would work with users that are gone at the next start.
        QVERIFY(!AccessControlOn && !AccessControlOnCopy);
        QVERIFY(UserTable[0].UserName.isEmpty());
    }

    void adminGate_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("passes");
        QTest::newRow("administrator") << kAdmin << "SEGRETO" << true;
        QTest::newRow("typed in lower case") << "amministratore"
                                             << " segreto " << true;
        QTest::newRow("wrong password") << kAdmin << "TOLV RAP" << false;
        // A right password is not enough here: the name has to be the administrator's.
        QTest::newRow("a user with a right password") << "MARIO"
                                                      << "PW1" << false;
        QTest::newRow("cancelled") << ""
                                   << "" << false;
    }
    void adminGate() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, passes);
        TempProgramFolder folder;
        WriteUsers(true);
        CurrentUser = QStringLiteral("MARIO");
        ScriptedDialogs dialogs;
        // An empty name queues no answer, which is how the last row cancels the window.
        if (!name.isEmpty()) dialogs.passwords << qMakePair(name, password);
        QCOMPARE(AdminGate(), passes);
        // One entry only: there is a single try, and it proposes the administrator and not
        // CurrentUser.
        QCOMPARE(dialogs.proposedNames, QStringList{kAdmin});
        // Wrong password, wrong user and cancel all give the same message.
        QCOMPARE(dialogs.messages(),
                 passes ? QStringList() : QStringList{"Errore: Accesso consentito al solo Amministratore"});
        // Passing the gate is not a login, so the user at work stays the same.
        QCOMPARE(CurrentUser, QStringLiteral("MARIO"));
    }

    void deleteAccessLog() {
        TempProgramFolder folder;
        WriteAccessLog(QStringLiteral("Inizio: MARIO"));
        ScriptedDialogs dialogs;
        // The first answer must leave the file alone; the same question then comes again and is
        // answered with yes.
        dialogs.answers << AnswerNo;
        QVERIFY(!DeleteAccessLog());
        QVERIFY(QFile::exists(LogPath(folder)));
        dialogs.answers << AnswerYes;
        QVERIFY(DeleteAccessLog());
        QVERIFY(!QFile::exists(LogPath(folder)));
        QCOMPARE(dialogs.messages(), (QStringList{"Confermi cancellazione archivio Accessi",
                                                  "Confermi cancellazione archivio Accessi"}));
    }

    // The text-file window's file: a missing one has no lines; "OK" collapses the runs of
    // blanks and writes the code page with CR LF; one that is there but cannot be read is
    // told apart, so that it is not rewritten.
    void textFileWindowLines() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // Filled beforehand to show that a missing file empties the list instead of leaving it as
        // it was.
        QStringList lines{"left over"};
        QVERIFY(TextFileWindowLines(LogPath(folder), lines));
        QCOMPARE(lines, QStringList());
        // The empty last text is a line of its own, so the file ends in two line breaks, and
        // reading it back gives two lines, not one or three.
        QVERIFY(SaveTextFileWindowLines(LogPath(folder), {"15/03/2024   09:05:03 -  Inizio:  città €", ""}));
        QCOMPARE(ReadFileBytes(LogPath(folder)),
                 codepage::encode("15/03/2024 09:05:03 - Inizio: città €\r\n\r\n"));
        QVERIFY(TextFileWindowLines(LogPath(folder), lines));
        QCOMPARE(lines, (QStringList{"15/03/2024 09:05:03 - Inizio: città €", ""}));
        QVERIFY(QFile::remove(LogPath(folder)));
        // A folder in place of the file is there but cannot be read: the result is false with an
        // empty list, whereas the missing file above gave true.
        QVERIFY(QDir().mkpath(LogPath(folder)));
        QVERIFY(!TextFileWindowLines(LogPath(folder), lines));
        QCOMPARE(lines, QStringList());
        QVERIFY(!SaveTextFileWindowLines(LogPath(folder), {"x"}));
        QVERIFY(dialogs.messages().first().startsWith("Errore: Impossibile salvare il file quibLog.dat"));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc code has to be included here, after
// the class; without it the meta-object that lists the test slots would be missing.
QUIB_TEST_GUILESS_MAIN(TestAccessControl)
#include "tst_access_control.moc"
