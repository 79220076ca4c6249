#include "core/access_control.h"
#include "core/codepage.h"
#include "core/dates.h"
#include "core/line_file.h"
#include "core/session.h"
#include "core/wait_window.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

const QString kAdmin = QStringLiteral("AMMINISTRATORE");
const QTime kNow(9, 5, 3);

QString LogPath(const TempProgramFolder& folder) { return folder.path(QStringLiteral("quibLog.dat")); }

// The lines of the access log without their date and time ("Inizio: MARIO" ...).
QStringList LogEvents(const TempProgramFolder& folder) {
    QStringList events;
    for (const QString& line : SplitLines(ReadFileBytes(LogPath(folder)))) {
        const qsizetype dash = line.indexOf(QStringLiteral(" - "));
        events << (dash < 0 ? line : line.mid(dash + 3));
    }
    return events;
}

// A user file with three users: MARIO (free, "N", blocked, lower-case "l"), LUIGI inactive,
// and a second MARIO further down that the look-up never reaches.
void WriteUsers(bool controlOn) {
    LoadUserFile();
    UserTable[4] = UserSlot{QStringLiteral("LNBl"), QStringLiteral("Rossi Mario"), QStringLiteral("MARIO"),
                            QStringLiteral("PW1"), true};
    UserTable[6] = UserSlot{QStringLiteral("LLLLLL"), QStringLiteral("Verdi Luigi"), QStringLiteral("LUIGI"),
                            QStringLiteral("PW2"), false};
    UserTable[8] = UserSlot{QStringLiteral("LLLLLL"), QStringLiteral("Bianchi Mario"),
                            QStringLiteral("MARIO"), QStringLiteral("ALTRA"), true};
    UserTable[9] = UserSlot{QStringLiteral("PPPPPP"), QStringLiteral("Neri Anna"), QStringLiteral("ANNA"),
                            QStringLiteral("PW3"), true};
    AdminPassword = QStringLiteral("SEGRETO");
    AccessControlOn = controlOn;
    QVERIFY(SaveUserFile());
}

}  // namespace

class TestAccessControl : public QObject {
    Q_OBJECT
private slots:
    void init() {
        SetDateClock([] { return QDate(2024, 3, 15); });
        DecodeToday();
        SetSessionClock([] { return QDateTime(QDate(2024, 3, 15), kNow); });
    }
    void cleanup() {
        SetSessionClock({});
        SetDateClock({});
        DecodeToday();
    }

    // --- Scrambling ---------------------------------------------------------------------

    void scrambleLine_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("scrambled");
        // 'A' ^ '8' = 'y', 'B' ^ '3' = 'q', 'C' ^ '0' = 's'.
        QTest::newRow("letters") << "ABC"
                                 << "yqs";
        // A blank XOR a digit is below 32: blanks stay.
        QTest::newRow("blanks stay") << "   "
                                     << "   ";
        QTest::newRow("empty") << ""
                               << "";
        // The code page's bytes are scrambled: "€" is 0x80, 0x80 ^ '8' = 0xB8 "¸".
        QTest::newRow("euro by its byte") << "€"
                                          << "¸";
        // The key wraps after 13 characters: the 14th is scrambled with the first digit again.
        QTest::newRow("key wraps") << "AAAAAAAAAAAAAA"
                                   << "yrqswptxuvptqy";
        QTest::newRow("flag true") << "Si Bool" << ScrambleLine(QStringLiteral("Si Bool"));
    }
    void scrambleLine() {
        QFETCH(QString, plain);
        QFETCH(QString, scrambled);
        QCOMPARE(ScrambleLine(plain), scrambled);
        QCOMPARE(ScrambleLine(scrambled), plain);
    }

    // Every character the file can hold comes back, at every key position.
    void scrambleIsItsOwnInverse() {
        for (int pos = 0; pos < 13; ++pos) {
            for (int byte = 32; byte < 256; ++byte) {
                const QString line = QString(pos, QLatin1Char('x')) + codepage::toUnicode(uchar(byte));
                const QString scrambled = ScrambleLine(line);
                QVERIFY2(codepage::canEncode(scrambled.back()), qPrintable(QString::number(byte)));
                QCOMPARE(ScrambleLine(scrambled), line);
            }
        }
    }

    // --- User file ----------------------------------------------------------------------

    void aMissingUserFileGivesTheDefaults() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        UserTable[3].UserName = QStringLiteral("VECCHIO");
        AdminPassword = QStringLiteral("X");
        AccessControlOn = true;
        LoadUserFile();
        QVERIFY(UserTable[3].UserName.isEmpty());
        QVERIFY(UserTable[3].Active);
        QCOMPARE(AdminPassword, QStringLiteral("TOLV RAP"));
        QVERIFY(!AccessControlOn);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void userFileLayoutAndRoundTrip() {
        TempProgramFolder folder;
        WriteUsers(true);
        UserTable[4].FullName = QStringLiteral("Città € Œ");
        QVERIFY(SaveUserFile());
        const QByteArray bytes = ReadFileBytes(folder.path(QStringLiteral("quibPkey.dat")));
        const QStringList lines = SplitLines(bytes);
        QCOMPARE(lines.size(), 502);
        QVERIFY(bytes.endsWith("\r\n"));
        // Slot 5: lines 21-25, each scrambled on its own from the first key digit.
        QCOMPARE(lines.at(20), ScrambleLine(QStringLiteral("LNBl")));
        QCOMPARE(lines.at(22), ScrambleLine(QStringLiteral("MARIO")));
        QCOMPARE(lines.at(24), ScrambleLine(QStringLiteral("Si Bool")));
        QCOMPARE(lines.at(34), ScrambleLine(QStringLiteral("No Bool")));  // slot 7 inactive
        QCOMPARE(lines.at(500), ScrambleLine(QStringLiteral("SEGRETO")));
        QCOMPARE(lines.at(501), ScrambleLine(QStringLiteral("Si Bool")));
        QVERIFY(!bytes.contains("MARIO"));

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

    // A flag is true only when its line reads exactly "Si Bool".
    void flagLines_data() {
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
        WriteUsers(false);
        QStringList lines = SplitLines(ReadFileBytes(folder.path(QStringLiteral("quibPkey.dat"))));
        lines[501] = ScrambleLine(text);
        lines[24] = ScrambleLine(text);
        QVERIFY(WriteLineFile(folder.path(QStringLiteral("quibPkey.dat")), lines));
        LoadUserFile();
        QCOMPARE(AccessControlOn, on);
        QCOMPARE(UserTable[4].Active, on);
    }

    // --- Checks -------------------------------------------------------------------------

    void checkUserPassword_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("failure");
        QTest::newRow("blank name") << "   "
                                    << "PW1"
                                    << "Nome inesistente";
        QTest::newRow("administrator") << kAdmin << "SEGRETO"
                                       << "";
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
        QTest::newRow("the first slot of a name decides") << "MARIO"
                                                          << "ALTRA"
                                                          << "Password non corretta";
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
        QCOMPARE(CheckUserPassword(name, password, false), failure.isEmpty());
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(CheckUserPassword(name, password, true), failure.isEmpty());
        QCOMPARE(dialogs.messages(), failure.isEmpty() ? QStringList() : QStringList{"Errore: " + failure});
    }

    void userAccessString() {
        TempProgramFolder folder;
        WriteUsers(true);
        QCOMPARE(UserAccessString(QStringLiteral("MARIO")), QStringLiteral("LNBl      "));
        QCOMPARE(UserAccessString(QStringLiteral("PIPPO")), QStringLiteral("      "));
        QCOMPARE(UserAccessString(QString()), QStringLiteral("      "));
    }

    void checkModuleAccess_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<bool>("changesData");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("L free") << 1 << true << true;
        QTest::newRow("N without changes") << 2 << false << true;
        QTest::newRow("N with changes") << 2 << true << false;
        QTest::newRow("B blocked") << 3 << false << false;
        QTest::newRow("lower-case l blocks") << 4 << false << false;
        QTest::newRow("no letter blocks") << 5 << false << false;
        QTest::newRow("no module") << 0 << false << false;
    }
    void checkModuleAccess() {
        QFETCH(int, module);
        QFETCH(bool, changesData);
        QFETCH(bool, allowed);
        TempProgramFolder folder;
        WriteUsers(true);
        LoadUserFile();
        CurrentUser = QStringLiteral("MARIO");
        ScriptedDialogs dialogs;
        QCOMPARE(CheckModuleAccess(module, changesData, false), allowed);
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(CheckModuleAccess(module, changesData, true), allowed);
        const QString refusal =
            QStringLiteral("Utente non autorizzato all'utilizzo del modulo \"%1\"").arg(ModuleName(module));
        QCOMPARE(dialogs.messages(), allowed ? QStringList() : QStringList{refusal});
        QVERIFY(dialogs.proposedNames.isEmpty());
        // The administrator, and everyone while the control is off, may do everything.
        CurrentUser = kAdmin;
        QVERIFY(CheckModuleAccess(module, changesData, true));
        CurrentUser = QStringLiteral("MARIO");
        AccessControlOn = false;
        QVERIFY(CheckModuleAccess(module, changesData, true));
        AccessControlOnCopy = true;  // either switch turns it on
        QCOMPARE(CheckModuleAccess(module, changesData, false), allowed);
    }

    // "P": the password is asked again, for the user or the administrator; other names are
    // ignored, a wrong password asks again, cancel refuses.
    void protectedModuleAsksThePasswordAgain() {
        TempProgramFolder folder;
        WriteUsers(true);
        LoadUserFile();
        CurrentUser = QStringLiteral("ANNA");
        ScriptedDialogs dialogs;
        dialogs.passwords << qMakePair(QStringLiteral("MARIO"), QStringLiteral("PW1"))
                          << qMakePair(QStringLiteral("anna"), QStringLiteral("sbagliata"))
                          << qMakePair(QStringLiteral(" anna "), QStringLiteral(" pw3 "));
        QVERIFY(CheckModuleAccess(ModuleCosts, true, true));
        QCOMPARE(dialogs.proposedNames, (QStringList{"ANNA", "MARIO", "ANNA"}));
        QCOMPARE(dialogs.messages(), QStringList{"Errore: Password non corretta"});
        QCOMPARE(CurrentUser, QStringLiteral("ANNA"));

        dialogs.clear();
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
        QVERIFY(LoginUser(false));
        QVERIFY(dialogs.proposedNames.isEmpty());
        QVERIFY(!QFile::exists(LogPath(folder)));
    }

    // Deleting the user file does not switch the control off: only the administrator with
    // the default password gets in.
    void copyOfTheSwitchAloneAsksTheLogin() {
        TempProgramFolder folder;
        AccessControlOnCopy = true;
        CurrentUser = QStringLiteral("MARIO");
        ScriptedDialogs dialogs;
        dialogs.passwords << qMakePair(QStringLiteral("MARIO"), QStringLiteral("PW1"))
                          << qMakePair(QStringLiteral("amministratore"), QStringLiteral("tolv rap"));
        QVERIFY(LoginUser(false));
        QCOMPARE(CurrentUser, kAdmin);
        QCOMPARE(dialogs.proposedNames, (QStringList{"MARIO", "MARIO"}));
        QCOMPARE(dialogs.messages(), QStringList{"Errore: Nome inesistente"});
        QCOMPARE(LogEvents(folder), (QStringList{"ERRORE: MARIO", "Inizio: AMMINISTRATORE"}));
    }

    void loginAtStartAndAfterAPause() {
        TempProgramFolder folder;
        WriteUsers(true);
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
        QCOMPARE(dialogs.proposedNames, (QStringList{"LUIGI", "MARIO"}));
        QCOMPARE(LogEvents(folder), (QStringList{"Inizio: MARIO", "Pausa: MARIO"}));
        QVERIFY(dialogs.shown.isEmpty());
        // A pause asks even with the control off.
        AccessControlOn = false;
        WriteUsers(false);
        dialogs.passwords << qMakePair(QStringLiteral("MARIO"), QStringLiteral("PW1"));
        QVERIFY(LoginUser(true));
        QCOMPARE(dialogs.proposedNames.size(), 3);
    }

    void cancelEndsTheLoginWithoutAnErrorLine() {
        TempProgramFolder folder;
        WriteUsers(true);
        ScriptedDialogs dialogs;
        QVERIFY(!LoginUser(false));
        QCOMPARE(dialogs.proposedNames.size(), 1);
        QVERIFY(LogEvents(folder).isEmpty());
    }

    void theFifthFailedTryEndsTheLogin() {
        TempProgramFolder folder;
        WriteUsers(true);
        CurrentUser = QStringLiteral("MARIO");
        ScriptedDialogs dialogs;
        for (int i = 1; i <= 6; ++i)
            dialogs.passwords << qMakePair(QStringLiteral("UTENTE%1").arg(i), QStringLiteral("PW1"));
        QVERIFY(!LoginUser(false));
        QCOMPARE(dialogs.proposedNames, (QStringList{"MARIO", "UTENTE1", "UTENTE2", "UTENTE3", "UTENTE4"}));
        QCOMPARE(dialogs.passwords.size(), 1);
        QCOMPARE(LogEvents(folder), (QStringList{"ERRORE: UTENTE1", "ERRORE: UTENTE2", "ERRORE: UTENTE3",
                                                 "ERRORE: UTENTE4", "ERRORE: UTENTE5"}));
        QCOMPARE(dialogs.messages().size(), 5);
        QCOMPARE(CurrentUser, QStringLiteral("MARIO"));
    }

    // --- Access log ---------------------------------------------------------------------

    void logLinesAreAppended() {
        TempProgramFolder folder;
        WriteAccessLog(QStringLiteral("Inizio: MARIO"));
        WriteAccessLog(QStringLiteral("ERRORE: città"));
        const QString stamp = QStringLiteral("15/03/2024 ") + LongTimeText(kNow) + QStringLiteral(" - ");
        QCOMPARE(ReadFileBytes(LogPath(folder)),
                 codepage::encode(stamp + "Inizio: MARIO\r\n" + stamp + "ERRORE: città\r\n"));
    }

    // A typed name holding line breaks stays on its one line.
    void oneEventOneLine() {
        TempProgramFolder folder;
        WriteAccessLog(QStringLiteral("ERRORE: X\r\n15/03/2024 09:00:00 - Inizio: AMMINISTRATORE"));
        const QStringList events = LogEvents(folder);
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first(), QStringLiteral("ERRORE: X  15/03/2024 09:00:00 - Inizio: AMMINISTRATORE"));
    }

    void aLogThatCannotBeWrittenIsSkippedSilently() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(QDir().mkpath(LogPath(folder)));
        WriteAccessLog(QStringLiteral("Inizio: MARIO"));
        QVERIFY(QFileInfo(LogPath(folder)).isDir());
        QVERIFY(dialogs.shown.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAccessControl)
#include "tst_access_control.moc"
