#pragma once
// Users, module rights and the access log ("quibPkey.dat", "quibLog.dat").
#include <QString>

#include <array>

namespace quib {

enum AccessModule {
    ModulePriceLists = 1,
    ModuleBill,
    ModuleAccounting,
    ModuleAttachments,
    ModuleCosts,
    ModuleUtilities
};

struct UserSlot {
    QString AccessLetters;
    QString FullName;
    QString UserName;
    QString Password;
    bool Active = true;
};

constexpr int kAccessModules = 6;
constexpr int kUserSlots = 100;
inline constexpr char kUserFileName[] = "quibPkey.dat";
inline constexpr char kAccessLogName[] = "quibLog.dat";
inline constexpr char kAdministratorName[] = "AMMINISTRATORE";
using UserSlots = std::array<UserSlot, kUserSlots>;
extern UserSlots UserTable;
extern QString AdminPassword;
extern bool AccessControlOn;      // stored in the user file
extern bool AccessControlOnCopy;  // its copy in the last-use file
extern QString CurrentUser;
// Who logged in during this run (empty: nobody did). CurrentUser keeps the name of the last
// run to propose it; the end line of the log names this one.
extern QString SessionUser;
// The last login asked was cancelled or failed five times: the person at the keyboard is
// nobody the program knows, and is asked nothing more before the program ends.
extern bool LoginRefused;

QString ModuleName(int module);
QString ScrambleLine(const QString& line);
void LoadUserFile();
// Writes the whole user file through a temporary file and a rename; false (with the reason)
// when it could not be written: the previous file is then untouched.
bool WriteUserFile(const UserSlots& table, const QString& adminPassword, bool controlOn,
                   QString* error = nullptr);
// WriteUserFile of the table, the administrator password and the switch in force.
bool SaveUserFile(QString* error = nullptr);
bool IsAdminPassword(const QString& text);
// Asks name and password through the dialog seam; both come back trimmed and upper case.
bool AskUserPassword(QString& name, QString& password);
bool CheckUserPassword(const QString& name, const QString& password, bool showMessage);
// The login at start-up or after a pause; false means the program ends.
bool LoginUser(bool pause);
// Whether the control is in force (the switch of the user file or its copy in the last-use
// file), with the user file read now.
bool AccessControlInForce();
bool CheckModuleAccess(int module, bool changesData, bool showMessage);
// Whether the control is in force and the current user's access to the module is "Protetto"
// (the password asked again); never for the administrator.
bool ModuleAccessProtected(int module);
QString UserAccessString(const QString& name);
// Appends one line to "quibLog.dat": date, time, " - " and the event.
void WriteAccessLog(const QString& event);

}  // namespace quib
