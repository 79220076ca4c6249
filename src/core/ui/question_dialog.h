#pragma once
// TForm40 (caption from the caller), TFormLeggiStr (caption from the caller), TFormPassWord
// "Controllo": the program's question and message window, its one-line text input and the
// password window, and the dialog handler that shows them for the logic.
#include "core/dialogs.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QLineEdit;
class QCheckBox;
class QWidget;
class QFileDialog;
class QPrinter;

namespace quib {

class TForm40 : public QDialog {
    Q_OBJECT
public:
    explicit TForm40(const QuestionRequest& request, QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Image1 = nullptr;
    QWidget* Panel1n = nullptr;
    QPushButton* Button1_si = nullptr;
    QPushButton* Button2_no = nullptr;
    QPushButton* Button3_tutti = nullptr;
    QPushButton* Button4_annulla = nullptr;
    int answer() const { return answer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answerWith(int value);
    int answer_ = 0;
};

class TFormLeggiStr : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeggiStr(const AskTextRequest& request, QWidget* parent = nullptr);
    QLabel* Label = nullptr;
    QLineEdit* LabeledEdit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    AskTextReply reply() const;
};

class TFormPassWord : public QDialog {
    Q_OBJECT
public:
    explicit TFormPassWord(const QString& proposedName, QWidget* parent = nullptr);
    QLineEdit* NameEdit = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QCheckBox* AdminBox = nullptr;

private:
    QString proposed_;
};

// A field of a name or password of the access control: what is typed turns upper case (the
// code page's upper case); a password field shows each character as "o".
void MakeUpperCaseField(QLineEdit* edit);
void MakePasswordField(QLineEdit* edit);

// Shows the real windows; installed by the program at start.
class WidgetDialogHandler : public DialogHandler {
public:
    int question(const QuestionRequest& request) override;
    void beep() override;
    AskTextReply askText(const AskTextRequest& request) override;
    QString chooseOpenFile(const FileDialogRequest& request) override;
    QString chooseSaveFile(const FileDialogRequest& request) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    bool askPassword(QString& name, QString& password) override;
    bool chooseColour(qint32& colour, const QString& title) override;
    bool chooseFont(QFont& font, const QString& title) override;
    int chooseItem(const QString& title, const QString& label, const QStringList& items) override;
    PrintDialogReply choosePrinter(const PrintDialogRequest& request) override;
};

// The font the font dialog opens on: the family and the style (face name) the font is drawn
// with. Without the face name the dialog looks the style up by its translated name
// ("Normale"), finds none and selects the family's first face ("Bold Italic"); a family that
// is only an alias ("Arial") would not be found at all.
QFont DialogStartFont(const QFont& font);
// The font chosen in a dialog opened on initial: the caller's own family name when the face
// shown was kept, the weight, slant and size chosen.
QFont DialogChosenFont(const QFont& initial, const QFont& chosen);

// "Descrizione|*.ext|..." as Qt's name filters.
QString ToQtFilter(const QString& filter);

// The extension of the filter's first pattern ("L6d" of "Libretto delle Misure|*.L6d"), or
// empty when that pattern names none.
QString FilterDefaultSuffix(const QString& filter);

// The extension of a Qt name filter's first pattern ("RTF" of "Rich Text Files (*.RTF)").
QString QtFilterSuffix(const QString& qtFilter);

// The open dialog of a request: an existing file, or any name when allowNewFile.
void SetUpOpenDialog(QFileDialog& dialog, const FileDialogRequest& request);
// The save dialog of a request; Qt's own overwrite question only when the caller asks none.
// A name typed without an extension gets that of the file type chosen.
void SetUpSaveDialog(QFileDialog& dialog, const FileDialogRequest& request);
// After the print dialog: the pages listed in "Pagine" (the printer's page ranges or the
// print system's option) go into the reply, and are taken off the printer, so that the print
// system does not pick them again out of the job the program prints.
void TakeListedPages(QPrinter& printer, int lastPage, PrintDialogReply& reply);

}  // namespace quib
