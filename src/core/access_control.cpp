#include "core/access_control.h"

#include "core/codepage.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/safe_save.h"
#include "core/session.h"
#include "core/text.h"
#include "core/wait_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace quib {

UserSlots UserTable;
QString AdminPassword = QStringLiteral("TOLV RAP");
bool AccessControlOn = false;
bool AccessControlOnCopy = false;
QString CurrentUser;
QString SessionUser;
bool LoginRefused = false;

namespace {
const QString kAdmin = QString::fromLatin1(kAdministratorName);
const QString kUserFile = QString::fromLatin1(kUserFileName);
const QString kLogFile = QString::fromLatin1(kAccessLogName);
const QString kTrue = QStringLiteral("Si Bool");
const QString kFalse = QStringLiteral("No Bool");

bool ControlActive() { return AccessControlOn || AccessControlOnCopy; }
}  // namespace

QString ModuleName(int module) {
    switch (module) {
    case 1: return QStringLiteral("Elenco Prezzi");
    case 2: return QStringLiteral("Computo Metrico");
    case 3: return QStringLiteral("Contabilità Lavori");
    case 4: return QStringLiteral("Allegati");
    case 5: return QStringLiteral("Costi Cantiere");
    case 6: return QStringLiteral("Utilità");
    default: return QString();
    }
}

QString ScrambleLine(const QString& line) {
    static const char kKey[] = "8302615947150";
    // The file holds code-page bytes: scramble those, not the Unicode values, or a character
    // such as "€" (0x80 in the file, U+20AC in memory) would turn into one the code page
    // cannot hold, and be lost when written.
    QString out = line;
    int pos = 0;
    for (QChar& c : out) {
        const int d = codepage::fromUnicode(c) ^ static_cast<unsigned char>(kKey[pos]);
        if (d >= 32) c = codepage::toUnicode(static_cast<unsigned char>(d));
        pos = (pos + 1) % 13;
    }
    return out;
}

namespace {

constexpr int kUserFileLines = kUserSlots * 5 + 2;

// The damaged user file last reported (path, size and time), so that the several readings of
// one start or one pause say it once.
QString g_reportedDamage;

// A user file is whole when it holds every line, the last one ended by its line break: a
// file cut anywhere (a full disk, a stick pulled out) lacks lines or the last break, and its
// missing lines would read as empty names, an empty administrator password and the switch off.
bool WholeUserFile(const QByteArray& bytes) {
    return bytes.endsWith('\n') && SplitLines(bytes).size() >= kUserFileLines;
}

void ReportDamagedUserFile(const QString& path, const QFileInfo& info) {
    const QString key = path + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|') +
                        QString::number(info.lastModified().toMSecsSinceEpoch());
    if (key == g_reportedDamage) return;
    g_reportedDamage = key;
    // Said before the login window, and never behind the wait window.
    if (WaitWindowShown) CloseWaitWindow();
    ErrorBox(QStringLiteral("File danneggiato [") + QDir::toNativeSeparators(path) +
             QStringLiteral("]\nUtenti e password non sono stati letti: vale la password iniziale "
                            "dell'Amministratore finché in \"Controllo Accessi al Programma\" non si "
                            "salvano nuovi dati."));
}

}  // namespace

void LoadUserFile() {
    UserTable.fill(UserSlot());
    AdminPassword = QStringLiteral("TOLV RAP");
    AccessControlOn = false;
    const QString path = DataFilePath(kUserFile);
    QFile file(path);
    // A missing or unreadable file leaves the defaults, without a word.
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    const bool readWhole = file.error() == QFileDevice::NoError;
    file.close();
    if (!readWhole || !WholeUserFile(bytes)) {
        // Never trusted in part: it counts as a missing file, and stays on the disk as it is
        // until the administrator saves new users.
        ReportDamagedUserFile(path, QFileInfo(path));
        return;
    }
    g_reportedDamage.clear();
    LineReader r(SplitLines(bytes));
    for (UserSlot& s : UserTable) {
        s.AccessLetters = ScrambleLine(r.next());
        s.FullName = ScrambleLine(r.next());
        s.UserName = ScrambleLine(r.next());
        s.Password = ScrambleLine(r.next());
        s.Active = ScrambleLine(r.next()) == kTrue;
    }
    AdminPassword = ScrambleLine(r.next());
    AccessControlOn = ScrambleLine(r.next()) == kTrue;
}

bool WriteUserFile(const UserSlots& table, const QString& adminPassword, bool controlOn, QString* error) {
    // A value holding a line break would shift every line after it.
    auto line = [](const QString& value) { return ScrambleLine(SingleLine(value)); };
    LineWriter w;
    for (const UserSlot& s : table) {
        w << line(s.AccessLetters) << line(s.FullName) << line(s.UserName) << line(s.Password)
          << line(s.Active ? kTrue : kFalse);
    }
    w << line(adminPassword) << line(controlOn ? kTrue : kFalse);
    // The passwords are only scrambled: the file is for its owner's eyes alone.
    return WriteOwnerOnlyFile(DataFilePath(kUserFile), JoinLines(w.lines()), error);
}

bool SaveUserFile(QString* error) { return WriteUserFile(UserTable, AdminPassword, AccessControlOn, error); }

bool IsAdminPassword(const QString& text) { return text == AdminPassword; }

bool AskUserPassword(QString& name, QString& password) {
    DialogHandler* h = CurrentDialogHandler();
    if (!h) return false;
    QString n = name, p;
    if (!h->askPassword(n, p)) return false;
    name = codepage::upper(TrimBlanks(n));
    password = codepage::upper(TrimBlanks(p));
    return true;
}

bool CheckUserPassword(const QString& name, const QString& password, bool showMessage) {
    QString failure;
    if (IsBlank(name)) {
        failure = QStringLiteral("Nome inesistente");
    } else if (name == kAdmin) {
        if (!IsAdminPassword(password)) failure = QStringLiteral("Password non corretta");
    } else {
        const UserSlot* slot = nullptr;
        for (const UserSlot& s : UserTable)
            if (s.UserName == name) {
                slot = &s;
                break;
            }
        if (!slot)
            failure = QStringLiteral("Nome inesistente");
        else if (!slot->Active)
            failure = QStringLiteral("Utente non autorizzato");
        else if (slot->Password != password)
            failure = QStringLiteral("Password non corretta");
    }
    if (failure.isEmpty()) return true;
    if (showMessage) ErrorBox(failure);
    return false;
}

bool LoginUser(bool pause) {
    LoadUserFile();
    if (!ControlActive() && !pause) return true;
    // The password window must not open behind the wait window.
    if (WaitWindowShown) CloseWaitWindow();
    QString name = CurrentUser;
    for (int attempt = 0; attempt < 5; ++attempt) {
        QString password;
        if (!AskUserPassword(name, password)) {
            LoginRefused = true;
            return false;
        }
        if (CheckUserPassword(name, password, true)) {
            CurrentUser = name;
            SessionUser = name;
            LoginRefused = false;
            WriteAccessLog((pause ? QStringLiteral("Pausa: ") : QStringLiteral("Inizio: ")) + name);
            return true;
        }
        WriteAccessLog(QStringLiteral("ERRORE: ") + name);
    }
    LoginRefused = true;
    return false;
}

bool AccessControlInForce() {
    LoadUserFile();
    return ControlActive();
}

QString UserAccessString(const QString& name) {
    if (!IsBlank(name))
        for (const UserSlot& s : UserTable)
            if (s.UserName == name) return s.AccessLetters + QStringLiteral("      ");
    return QStringLiteral("      ");
}

static bool ReconfirmUser() {
    if (!ControlActive()) return true;
    QString name = CurrentUser;
    for (;;) {
        QString password;
        if (!AskUserPassword(name, password)) return false;
        if (name == CurrentUser || name == kAdmin) {
            if (CheckUserPassword(name, password, true)) return true;
        }
    }
}

// The current user's letter for the module; blank (blocked) past the user's letters.
static QChar ModuleAccessLetter(int module) {
    const QString letters = UserAccessString(CurrentUser);
    return module >= 1 && module <= letters.size() ? letters.at(module - 1) : QChar(' ');
}

bool ModuleAccessProtected(int module) {
    return ControlActive() && CurrentUser != kAdmin && ModuleAccessLetter(module) == QLatin1Char('P');
}

bool CheckModuleAccess(int module, bool changesData, bool showMessage) {
    if (!ControlActive()) return true;
    if (CurrentUser == kAdmin) return true;
    // Compared as stored: a lower-case letter is not one of the four and blocks.
    const QChar c = ModuleAccessLetter(module);
    bool allowed = false;
    if (c == QLatin1Char('L'))
        allowed = true;
    else if (c == QLatin1Char('N'))
        allowed = !changesData;
    else if (c == QLatin1Char('P'))
        allowed = ReconfirmUser();
    if (!allowed && showMessage)
        InfoBox(
            QStringLiteral("Utente non autorizzato all'utilizzo del modulo \"%1\"").arg(ModuleName(module)));
    return allowed;
}

void WriteAccessLog(const QString& event) {
    QFile f(DataFilePath(kLogFile));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    // One event, one line: a typed name holding a line break cannot forge a second entry.
    const QString line = TodayText() + QLatin1Char(' ') + LongTimeText(SessionClock().time()) +
                         QStringLiteral(" - ") + ControlsToBlanks(event);
    f.write(codepage::encode(line) + "\r\n");
}

}  // namespace quib
