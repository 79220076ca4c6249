#pragma once
// Every test starts from the program's initial state, with the data folder in a
// temporary folder of its own.
#include <QString>
#include <QTemporaryDir>

namespace quib::test {

// Puts every program-wide value back to its start-of-run default.
void ResetProgramState();

// A fresh data folder for one test: ProgramFolder points into it while the object lives.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path(const QString& name = QString()) const;  // a file inside it
    bool isValid() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Path of a fixture in tests/data.
QString FixturePath(const QString& name);

}  // namespace quib::test
