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

constexpr int kUserSlots = 100;
extern std::array<UserSlot, kUserSlots> UserTable;
extern QString AdminPassword;
extern bool AccessControlOn;      // stored in the user file
extern bool AccessControlOnCopy;  // its copy in the last-use file
extern QString CurrentUser;

QString ModuleName(int module);
QString ScrambleLine(const QString& line);
void LoadUserFile();
bool SaveUserFile();
bool IsAdminPassword(const QString& text);
// Asks name and password through the dialog seam; both come back trimmed and upper case.
bool AskUserPassword(QString& name, QString& password);
bool CheckUserPassword(const QString& name, const QString& password, bool showMessage);
// The login at start-up or after a pause; false means the program ends.
bool LoginUser(bool pause);
bool CheckModuleAccess(int module, bool changesData, bool showMessage);
QString UserAccessString(const QString& name);
// Appends one line to "quibLog.dat": date, time, " - " and the event.
void WriteAccessLog(const QString& event);

}  // namespace quib
