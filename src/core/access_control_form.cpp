/*
 * Moves the user table and the access switch into an editable form and back.
 * CurrentAccessControlForm takes a snapshot of the globals, edits touch only that form, and
 * StoreAccessControlForm checks it, writes the user file and only then replaces the globals. The
 * state helpers translate between a string of one letter per module and the texts shown for it.
 * AccessToggleFrees lives outside the form, so a new snapshot does not reset it. Nothing here
 * calls AdminGate on its own: the caller has to pass it before showing the form.
 */
#include "core/access_control_form.h"

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/text.h"

#include <QFile>

namespace quib {

bool AccessToggleFrees = true;

namespace {

const QString kAdminName = QString::fromLatin1(kAdministratorName);

// Pads to two digits with zeros without cutting longer numbers: 7 gives "07", 100 gives "100".
QString RowNumberText(int row) { return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0')); }

}  // namespace

QString AccessStateText(const QString& letter) {
    const QString l = UpperText(letter.left(1));
    if (l == QLatin1String("L")) return QStringLiteral("Libero");
    if (l == QLatin1String("P")) return QStringLiteral("Protetto");
    if (l == QLatin1String("N")) return QStringLiteral("No modifica");
    return QStringLiteral("Bloccato");
}

QStringList AccessStatesOf(const QString& letters) {
    QStringList states;
    // Past the end of the string mid() gives an empty text, which reads as blocked: "LP" gives
    // "Libero", "Protetto" and four times "Bloccato". Letters after the sixth are ignored.
    for (int m = 0; m < kAccessModules; ++m) states << AccessStateText(letters.mid(m, 1));
    return states;
}

// The result follows the enum's order, not the order of the tests: "No modifica" is 3, while
// "Bloccato" and unknown texts are 2.
int AccessStateChoiceOf(const QString& state) {
    const QString l = UpperText(state.left(1));
    if (l == QLatin1String("L")) return StateFree;
    if (l == QLatin1String("P")) return StateProtected;
    if (l == QLatin1String("N")) return StateNoChanges;
    return StateBlocked;
}

QString AccessStateOfChoice(int choice) {
    switch (choice) {
    case StateFree: return QStringLiteral("Libero");
    case StateProtected: return QStringLiteral("Protetto");
    case StateNoChanges: return QStringLiteral("No modifica");
    default: return QStringLiteral("Bloccato");
    }
}

QString AccessLettersFromStates(const QStringList& states) {
    QString letters;
    // One letter is enough because the four state texts start with different ones, so
    // AccessStateText can read them back. An empty state becomes free here, although a missing
    // letter reads as blocked: "Libero", "No modifica" and an empty text give "LNL".
    for (const QString& s : states) letters += s.isEmpty() ? QStringLiteral("L") : s.left(1);
    return letters;
}

QString PressAccessToggle() {
    // The state is taken before the flip, so a press writes what the caption announced until then.
    const QString state = AccessToggleFrees ? QStringLiteral("Libero") : QStringLiteral("Bloccato");
    AccessToggleFrees = !AccessToggleFrees;
    return state;
}

QString AccessToggleCaption() {
    return AccessToggleFrees ? QStringLiteral("Tutti Liberi") : QStringLiteral("Tutti Bloccati");
}

AccessControlForm CurrentAccessControlForm() {
    AccessControlForm form;
    TextGrid& g = form.users;
    g.resize(kUserSlots + 1, UserGridColumns);
    g.fixedColumns = 1;
    const char* headings[] = {"N.",       "Cognome e Nome", "Nome Utente",
                              "Password", "Attivo S/N",     "Tipo Accesso"};
    for (int c = 0; c < UserGridColumns; ++c) g.setCell(0, c, QString::fromLatin1(headings[c]));
    for (int n = 1; n <= kUserSlots; ++n) {
        const UserSlot& s = UserTable[std::size_t(n - 1)];
        g.setCell(n, UserColNumber, RowNumberText(n));
        g.setCell(n, UserColFullName, s.FullName);
        g.setCell(n, UserColUserName, s.UserName);
        g.setCell(n, UserColPassword, s.Password);
        // The blank of an inactive user does not start with "S", so storing an untouched row keeps
        // it inactive.
        g.setCell(n, UserColActive, s.Active ? QStringLiteral("S") : QStringLiteral(" "));
        g.setCell(n, UserColAccess, s.AccessLetters);
    }
    form.controlOn = AccessControlOn;
    return form;
}

void UserGridCellEntered(TextGrid& users, int row, int column) {
    if (row < 1 || row >= users.rowCount() || column <= UserColNumber || column >= users.columnCount())
        return;
    // The heading is not a value to repeat.
    if (users.cell(row, column) == QLatin1String("+") && row > 1)
        users.setCell(row, column, users.cell(row - 1, column));
    // Runs after the "+" replacement, so a repeated text is turned to upper case too; the full
    // name keeps its case.
    if (column >= UserColUserName) users.setCell(row, column, UpperText(users.cell(row, column)));
}

QString AdminPasswordProblem(const AccessControlForm& form) {
    if (!form.changeAdminPassword) return QString();
    // Typed as at a login: trimmed and in upper case.
    if (!IsAdminPassword(UpperText(TrimBlanks(form.oldPassword))))
        return QStringLiteral("Password non riconosciuta");
    // Both entries are compared in the form that would be stored: " abc" and "ABC" coincide.
    if (UpperText(TrimBlanks(form.newPassword)) != UpperText(TrimBlanks(form.newPasswordAgain)))
        return QStringLiteral("Le nuove password non coincidono");
    // An empty password would open the administrator's login to anyone.
    if (TrimBlanks(form.newPassword).isEmpty()) return QStringLiteral("La password non può essere vuota");
    return QString();
}

bool StoreAccessControlForm(const AccessControlForm& form) {
    const QString problem = AdminPasswordProblem(form);
    if (!problem.isEmpty()) {
        ErrorBox(problem);
        return false;
    }
    // Filled apart from UserTable, so that a failed write leaves the users in force as they were.
    UserSlots table;
    const TextGrid& g = form.users;
    for (int n = 1; n <= kUserSlots; ++n) {
        UserSlot& s = table[std::size_t(n - 1)];
        s.FullName = TrimBlanks(g.cell(n, UserColFullName));
        s.UserName = UpperText(TrimBlanks(g.cell(n, UserColUserName)));
        s.Password = UpperText(TrimBlanks(g.cell(n, UserColPassword)));
        const QString active = g.cell(n, UserColActive);
        // Only the first character counts, in either case: "si" is active, while "N" and an empty
        // cell are not.
        s.Active = active.startsWith(QLatin1Char('S')) || active.startsWith(QLatin1Char('s'));
        // Stored in upper case, so that the letters in force are those the state grid shows.
        s.AccessLetters = UpperText(TrimBlanks(g.cell(n, UserColAccess)));
    }
    // A password that a login could not type (outer blanks, lower case) would lock the
    // administrator out: it is kept as a login reads it.
    const QString admin = form.changeAdminPassword ? UpperText(TrimBlanks(form.newPassword)) : AdminPassword;
    QString reason;
    if (!WriteUserFile(table, admin, form.controlOn, &reason)) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + QString::fromLatin1(kUserFileName) +
                 (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason));
        return false;
    }
    UserTable = table;
    AdminPassword = admin;
    AccessControlOn = form.controlOn;
    // Control is in force when either the switch or its copy is on, so a copy left on would keep
    // it active after switching it off here.
    AccessControlOnCopy = AccessControlOn;
    return true;
}

bool AdminGate() {
    QString name = kAdminName;
    QString password;
    // The name is compared as well because the dialog can change the one proposed. Cancelling ends
    // in the same refusal message as a wrong password.
    if (AskUserPassword(name, password) && name == kAdminName && IsAdminPassword(password)) return true;
    ErrorBox(QStringLiteral("Accesso consentito al solo Amministratore"));
    return false;
}

bool DeleteAccessLog() {
    if (!AskYesNo(QStringLiteral("Confermi cancellazione archivio Accessi"))) return false;
    const QString path = DataFilePath(QString::fromLatin1(kAccessLogName));
    // A log that does not exist counts as deleted; only a failed removal is reported.
    if (!QFile::exists(path) || QFile::remove(path)) return true;
    ErrorBox(QStringLiteral("Impossibile cancellare il file ") + QString::fromLatin1(kAccessLogName));
    return false;
}

}  // namespace quib
