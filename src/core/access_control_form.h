#pragma once
// What the administrator's window "Controlli accessi al programma" edits, without the window:
// the user grid, the states of one user's modules, the change of the administrator password,
// the rules that store it all on "OK", and the password gate before the window.
#include "core/access_control.h"
#include "core/text_grid.h"

#include <QStringList>

namespace quib {

// The columns of the user grid; row 0 is the heading, row n shows user slot n.
enum UserGridColumn {
    UserColNumber = 0,  // "N."
    UserColFullName,    // "Cognome e Nome"
    UserColUserName,    // "Nome Utente"
    UserColPassword,    // "Password"
    UserColActive,      // "Attivo S/N"
    UserColAccess,      // "Tipo Accesso"
    UserGridColumns
};

// The choices of " Stato ", in their order.
enum AccessStateChoice { StateFree = 0, StateProtected, StateBlocked, StateNoChanges };

struct AccessControlForm {
    TextGrid users;                    // 101 rows: the heading, then the 100 slots
    bool controlOn = false;            // " Accesso iniziale al programma ": its second choice
    bool changeAdminPassword = false;  // "Modifica password amministratore"
    QString oldPassword;
    QString newPassword;
    QString newPasswordAgain;
};

// "L" "Libero", "P" "Protetto", "N" "No modifica"; anything else, blank or missing included,
// "Bloccato". The letter is compared in upper case.
QString AccessStateText(const QString& letter);
// The state texts of the six modules for a user's access letters.
QStringList AccessStatesOf(const QString& letters);
// The " Stato " choice of a state text (by its first letter) and the state text of a choice.
int AccessStateChoiceOf(const QString& state);
QString AccessStateOfChoice(int choice);
// "Tipo Accesso" from the state rows: the first letter of each state, "L" for an empty one.
QString AccessLettersFromStates(const QStringList& states);

// The button that frees or blocks every module at once: it frees at the start of the run and
// alternates with each press for the rest of it.
extern bool AccessToggleFrees;
// A press: the state it writes into every module row ("Libero" or "Bloccato").
QString PressAccessToggle();
// The button's caption after a press.
QString AccessToggleCaption();

// The table, the switch and an empty password change, as in force.
AccessControlForm CurrentAccessControlForm();
// Enter or Tab in a user cell: "+" takes the text of the cell above (from the second user row
// on); from "Nome Utente" rightwards the text turns upper case.
void UserGridCellEntered(TextGrid& users, int row, int column);
// Why the administrator password change cannot be made: "Password non riconosciuta",
// "Le nuove password non coincidono", "La password non può essere vuota"; empty when it can,
// or when it is not asked.
QString AdminPasswordProblem(const AccessControlForm& form);

// "OK": the grid rows become the user slots, the switch and the administrator password are
// taken, the user file is written and the last-use copy of the switch follows. A password
// change that cannot be made, or a file that cannot be written, is reported and nothing
// changes (false).
bool StoreAccessControlForm(const AccessControlForm& form);

// The administrator's password before the window, whoever is logged in; a refusal says
// "Accesso consentito al solo Amministratore".
bool AdminGate();

// "Cancella": after the question "Confermi cancellazione archivio Accessi", deletes the access
// log. True when it was deleted.
bool DeleteAccessLog();

}  // namespace quib
