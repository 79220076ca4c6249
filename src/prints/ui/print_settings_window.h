#pragma once
// The print-settings dialogs of the bill's documents: TFormDtStCmet "Dati Stampa Computo"
// (kinds 0 to 3 and 8) and TFormDtStLcat "Dati Stampa Lista Categorie ..." (kinds 4 to 7).
// The window shows a PrintSettingsForm (prints/print_settings.h) and hands every value back
// to it before a button acts: no value lives only in a widget. Each data control carries the
// name of the dialog's layout as its object name (the names of the named configurations).
#include "core/ui/quib_dialog.h"
#include "prints/print_settings.h"

#include <array>
#include <functional>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace quib {

class PrintSettingsWindow : public QuibDialog {
    Q_OBJECT
public:
    // "Copertine" without page-model covers: the job's text cover of the printed document.
    void openTextCover();
    PrintSettingsWindow(PrintSettingsForm& form, QWidget* parent = nullptr);
    ~PrintSettingsWindow() override;

    PrintSettingsForm& form() { return form_; }
    // Form to widgets (captions, lists, values, dependent states) and back.
    void showForm();
    void readForm();

    // The font and colour dialogs (replaceable in tests): true when confirmed.
    std::function<bool(FontDialogValues&)> fontPicker;
    std::function<bool(int&)> colourPicker;

    QTabWidget* PageControl1 = nullptr;
    // "Articoli"
    QRadioButton* ShortButton = nullptr;  // "Ridotta"
    QRadioButton* WholeButton = nullptr;  // "Intera"
    QCheckBox* LimitLinesBox = nullptr;   // "massimo numero di righe"
    QSpinBox* MaxLinesEdit = nullptr;
    QSpinBox* DiameterFromEdit = nullptr;  // TFormDtStLmis, rebar schedule: "dal Diametro"
    QSpinBox* DiameterToEdit = nullptr;    // "al "
    QButtonGroup* CodeGroup = nullptr;  // " Codice "
    QRadioButton* AllItemsButton = nullptr;    // "Tutte"
    QRadioButton* ItemRangeButton = nullptr;   // "da N°"
    QSpinBox* ItemFromEdit = nullptr;
    QSpinBox* ItemToEdit = nullptr;
    QGroupBox* SortBox = nullptr;
    QButtonGroup* SortGroup = nullptr;
    QCheckBox* NewProgressiveBox = nullptr;
    QCheckBox* AscendingBox = nullptr;
    QCheckBox* JustifiedBox = nullptr;
    // "Dati"
    QListWidget* ColumnList = nullptr;  // TFormDtStCmet only
    QListWidget* OptionList = nullptr;
    QButtonGroup* PageNumberGroup = nullptr;  // "No", "Sopra", "Sotto"
    QSpinBox* FirstPageEdit = nullptr;        // "iniziando da"
    QCheckBox* ColourPrintBox = nullptr;
    std::array<QPushButton*, 4> ColourPanels{};  // "Etichette", "Linee", "val.Neg." (Cmet), "val.Evid."
    QButtonGroup* NotesGroup = nullptr;  // "No", "all'Inizio", "in Mezzo", "alla Fine"
    QCheckBox* NotesOnNewPageBox = nullptr;
    // "Note"
    QPlainTextEdit* NotesMemo = nullptr;
    QPushButton* ClearNotesButton = nullptr;   // "Cancella"
    QPushButton* SaveNotesButton = nullptr;    // "Salva con nome"
    QPushButton* CopyNotesButton = nullptr;    // "Copia da ..."
    // "Dimensioni"
    std::array<QLabel*, 9> WidthLabels{};
    std::array<QSpinBox*, 9> WidthEdits{};
    QCheckBox* FitColumnsBox = nullptr;
    QSpinBox* ThicknessEdit = nullptr;
    QComboBox* LineSpacingBox = nullptr;  // "Interlinea"
    QSpinBox* TopEdit = nullptr;
    QSpinBox* BottomEdit = nullptr;
    QSpinBox* LeftEdit = nullptr;
    QSpinBox* RightEdit = nullptr;
    std::array<QPushButton*, 3> FontButtons{};  // default, description, title
    // "Data/Firme"
    std::array<QComboBox*, 6> EndSignatureBoxes{};
    QCheckBox* PrintEndBox = nullptr;
    std::array<QComboBox*, 3> PageSignatureBoxes{};
    QCheckBox* PrintPageBox = nullptr;
    QComboBox* TitleBox = nullptr;
    QCheckBox* PrintTitleBox = nullptr;
    QLineEdit* PlaceEdit = nullptr;  // "Luogo"
    QLineEdit* DateEdit = nullptr;   // "data"
    QPushButton* CalendarButton = nullptr;  // "Calendario"
    QCheckBox* PrintPlaceDateBox = nullptr;
    // "Preferenze"
    QButtonGroup* CategoryGroup = nullptr;  // TFormDtStCmet only
    QCheckBox* SummaryOnNewPageBox = nullptr;  // Lcat: "Righe vuote dopo i lavori a corpo"
    QSpinBox* BlankLinesEdit = nullptr;        // TFormDtStLcat only
    QCheckBox* TotalInLireBox = nullptr;       // Lcat: "Stampa Lista Categorie allargata (su 7 colonne)"
    QCheckBox* HighlightLumpSumBox = nullptr;
    QCheckBox* LumpSumOnNewPageBox = nullptr;
    QCheckBox* PrintWorkNotesBox = nullptr;
    // Buttons
    QPushButton* PrintButton = nullptr;    // "&Stampa"
    QPushButton* PreviewButton = nullptr;  // "&Anteprima"
    QPushButton* CoversButton = nullptr;   // "Copertine"
    QPushButton* CancelButton = nullptr;   // "Annulla"
    QPushButton* HelpButton = nullptr;     // "&Help"
    QPushButton* PrinterButton = nullptr;  // "Scelta stampante"
    QPushButton* SaveDefaultsButton = nullptr;  // "Salva configurazione"
    QPushButton* RestoreButton = nullptr;       // "Ripristina conf. iniziale"
    QPushButton* SaveNamedButton = nullptr;
    QPushButton* LoadNamedButton = nullptr;

private:
    // TFormDtStLmis is built on the bill dialog's full set of controls.
    bool cmet() const { return form_.Dialog == PrintSettingsDialog::Cmet || lmis(); }
    bool lmis() const { return form_.Dialog == PrintSettingsDialog::Lmis; }
    bool riep() const { return form_.Dialog == PrintSettingsDialog::Riep; }
    // TFormDtStRiep: the list dialog's widgets under the recap dialog's names, the controls it
    // has not hidden, its two flags moved to "Dati".
    void adaptToRecap();
    // TFormDtStLmis: the bill dialog's widgets under the book dialog's names and lists.
    void adaptToBook();
    void build();
    QWidget* buildArticlesPage();
    QWidget* buildDataPage();
    QWidget* buildNotesPage();
    QWidget* buildSizesPage();
    QWidget* buildSignaturesPage();
    QWidget* buildPreferencesPage();
    void buildButtons(QWidget* panel);
    void updateStates();
    void showColours();
    void pickColour(int panel);
    void pickFont(int which);
    void printOrPreview(bool preview);
    // Reads the widgets, runs a step on the form and shows the form again.
    void act(const std::function<void()>& step);

    PrintSettingsForm& form_;
    bool showing_ = false;
};

class TFormDtStCmet : public PrintSettingsWindow {
    Q_OBJECT
public:
    using PrintSettingsWindow::PrintSettingsWindow;
};

class TFormDtStLcat : public PrintSettingsWindow {
    Q_OBJECT
public:
    using PrintSettingsWindow::PrintSettingsWindow;
};

// "Stampa Riepilogo x Categorie" (the recaps): opens on "Data/Firme".
class TFormDtStRiep : public PrintSettingsWindow {
    Q_OBJECT
public:
    using PrintSettingsWindow::PrintSettingsWindow;
};

// "Stampa Libretto" (the book, the SAL, the register and its summary): opens on "Dati".
class TFormDtStLmis : public PrintSettingsWindow {
    Q_OBJECT
public:
    using PrintSettingsWindow::PrintSettingsWindow;
};

// The controls of the settings dialogs: a spin edit and a check box with the name of the
// dialog's layout, and a button that is no default button.
QSpinBox* PrintSettingsSpin(QWidget* parent, const char* name, int low, int high);
QCheckBox* PrintSettingsCheck(QWidget* parent, const char* name, const QString& caption);
QPushButton* PrintSettingsButton(QWidget* parent, const QString& caption, const QString& hint = QString());

// "M" and "C", the named configurations' buttons.
std::pair<QPushButton*, QPushButton*> NamedConfigurationButtons(QWidget* panel);
// "Scelta stampante", "Salva configurazione", "Ripristina conf. iniziale" and the named
// configurations on the form; act reads the window, runs the step and shows the form again.
struct ConfigurationButtons {
    QPushButton* printer;
    QPushButton* saveDefaults;
    QPushButton* restore;
    QPushButton* saveNamed;
    QPushButton* loadNamed;
};
void ConnectConfigurationButtons(QDialog* window, PrintSettingsForm& form, const ConfigurationButtons& buttons,
                                 const std::function<void(const std::function<void()>&)>& act);

// The font dialog on a print font (the dialog seam): true when confirmed.
bool ChoosePrintFont(FontDialogValues& values);
// The colour dialog (the dialog seam) on a Windows colour: true when confirmed.
bool ChoosePrintColour(int& colour);

// Installs the dialogs as the window of the print-settings entries, and the bill engine's
// preview and print (RunEstimatePrint) as the engine they start.
void InstallPrintSettingsWindows(QWidget* parent);

}  // namespace quib
