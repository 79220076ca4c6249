#pragma once
// TFormImportaArtc "Importa Articoli": the five-page window of the delimited-text import.
// It shows the options (TextImportOptions) in its controls, keeps the conversion table of
// units in its grid, runs the import and previews how the options split the text.
#include "core/text_grid.h"
#include "core/ui/quib_dialog.h"
#include "pricelists/article.h"
#include "pricelists/text_import.h"
#include "pricelists/text_import_options.h"

#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace quib {

class TextGridModel;

class TFormImportaArtc : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormImportaArtc(PriceListSlot slot, QWidget* parent = nullptr);
    ~TFormImportaArtc() override;

    // Fills the window for its slot: the settings file, the source name, the unit table.
    void InitImportWindow();
    // The options as the controls show them.
    const TextImportOptions& options() const { return options_; }
    // Puts options into the controls (and applies what shows).
    void setOptions(const TextImportOptions& options);
    TextGrid& unitTable() { return unitTable_; }
    QString sourceName() const;
    bool running() const { return running_; }

    // The commands.
    void readSettings();   // "Leggi" of the settings file
    void writeSettings();  // "Salva"
    void browseSource();   // "Sfoglia..."
    void refreshLineCount();
    void runImport();      // the run button
    void requestStop();    // "Stop"
    void showErrors();     // "Vis. Errori"
    void showTestFile();   // "Visualizza" of the Test page
    void saveTestFile();
    void viewLine();       // "Visualizza riga"
    void deleteLine();
    void toggleErrorViewer();
    void moveToPage(int page);
    void toggleUnitMark();          // "#"
    void copyUnitReadToAssigned();  // "UM letta => da assegnare"
    void addUnitReadToUnits();      // "Aggiungi nella Tabella U.M."
    void pickUnit();                // double click on the grid
    void readUnitTable();
    void writeUnitTable();

    QTabWidget* PageControl = nullptr;
    std::array<QWidget*, 5> Pages{};

    // Page "Codice e descrizione".
    QRadioButton* RadioButton5 = nullptr;
    QSpinBox* SpinEdit7 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QRadioButton* RadioButton7 = nullptr;
    QSpinBox* SpinEdit21 = nullptr;
    QCheckBox* CheckBox_a2 = nullptr;
    QSpinBox* SpinEdit_a2 = nullptr;
    QLineEdit* Edit_a2 = nullptr;
    QRadioButton* RadioButton8 = nullptr;
    QSpinBox* SpinEdit22 = nullptr;
    QSpinBox* SpinEdit23 = nullptr;
    QCheckBox* CheckBox12 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QSpinBox* SpinEdit10 = nullptr;
    QCheckBox* CheckBox_u = nullptr;
    std::array<QSpinBox*, 3> SpinEdit_u{};
    QRadioButton* RadioButton4 = nullptr;
    QSpinBox* SpinEdit6 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QCheckBox* CheckBox28 = nullptr;
    QCheckBox* CheckBox29 = nullptr;
    QSpinBox* SpinEdit29 = nullptr;
    QCheckBox* CheckBox31 = nullptr;
    std::array<QLineEdit*, 3> SuffixEdits{};  // Edit9, Edit10, Edit11
    QCheckBox* CheckBox30 = nullptr;
    QCheckBox* CheckBox14 = nullptr;
    QRadioButton* RadioButton9 = nullptr;
    QSpinBox* SpinEdit9 = nullptr;
    QRadioButton* RadioButton10 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QSpinBox* SpinEdit5 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox13 = nullptr;

    // Page "Dati numerici".
    std::array<QCheckBox*, 3> PriceChecks{};  // CheckBox7, CheckBox8, CheckBox9
    std::array<QSpinBox*, 3> PriceSpins{};    // SpinEdit13, SpinEdit14, SpinEdit15
    QCheckBox* CheckBox6 = nullptr;
    QSpinBox* SpinEdit12 = nullptr;
    QSpinBox* SpinEdit3 = nullptr;
    QCheckBox* CheckBox22 = nullptr;
    QSpinBox* SpinEdit18 = nullptr;
    QSpinBox* SpinEdit4 = nullptr;
    QCheckBox* CheckBox23 = nullptr;
    QSpinBox* SpinEdit19 = nullptr;
    QSpinBox* SpinEdit8 = nullptr;
    QCheckBox* CheckBox21 = nullptr;
    QSpinBox* SpinEdit17 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QRadioButton* RadioButton11 = nullptr;
    QRadioButton* RadioButton12 = nullptr;
    QCheckBox* CheckBox24 = nullptr;
    QSpinBox* SpinEdit20 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QRadioButton* RadioButton13 = nullptr;
    QRadioButton* RadioButton14 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QSpinBox* SpinEdit11 = nullptr;
    QCheckBox* CheckBox_UsaTabConv = nullptr;
    QGroupBox* ConversionGroup = nullptr;
    QTableView* StringGrid_TabConv = nullptr;
    QPushButton* ReadTableButton = nullptr;
    QPushButton* SaveTableButton = nullptr;
    QPushButton* MarkButton = nullptr;
    QCheckBox* CheckBox_AggTabConv = nullptr;
    QCheckBox* CheckBox_MaggMax = nullptr;
    QMenu* ConversionMenu = nullptr;

    // Page " Parametri  ".
    QGroupBox* RadioGroup4 = nullptr;
    QButtonGroup* DelimiterGroup = nullptr;
    QGroupBox* RadioGroup_Sep = nullptr;
    QButtonGroup* QualifierGroup = nullptr;
    QCheckBox* CheckBox_csv = nullptr;
    QCheckBox* CheckBox20 = nullptr;
    QSpinBox* SpinEdit24 = nullptr;
    QCheckBox* CheckBox27 = nullptr;
    QSpinBox* SpinEdit27 = nullptr;
    QCheckBox* CheckBox19 = nullptr;
    QSpinBox* SpinEdit16 = nullptr;
    QCheckBox* CheckBox25 = nullptr;
    QSpinBox* SpinEdit26 = nullptr;
    QLabel* ArticleRecordsLabel = nullptr;
    QCheckBox* CheckBox18 = nullptr;
    QLineEdit* Edit_FilePar = nullptr;
    QPushButton* ReadSettingsButton = nullptr;
    QPushButton* SaveSettingsButton = nullptr;
    QCheckBox* CheckBox17 = nullptr;

    // Page "   Importa    ".
    QLineEdit* Edit3 = nullptr;
    QPushButton* BrowseButton = nullptr;
    QLabel* LineCountLabel = nullptr;
    QLineEdit* TargetBox = nullptr;
    QLabel* WarningLabel = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QSpinBox* SpinEdit25 = nullptr;
    QCheckBox* CheckBox11 = nullptr;
    QCheckBox* CheckBox15 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QCheckBox* CheckBox16 = nullptr;
    QCheckBox* CheckBox26 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* CheckOnlyButton = nullptr;
    QRadioButton* ImportButton = nullptr;
    QPushButton* BitBtn1n = nullptr;
    QPushButton* StopButton = nullptr;
    QPushButton* ShowErrorsButton = nullptr;
    std::array<QLabel*, 3> CounterCaptions{};
    std::array<QLabel*, 3> Counters{};  // lines read, errors, the article's codes
    QProgressBar* ProgressBar = nullptr;

    // Page "    Test     ".
    QGroupBox* TestGroup = nullptr;
    QLineEdit* TestFileBox = nullptr;
    QPushButton* ViewButton = nullptr;
    QPushButton* SaveTextButton = nullptr;
    QPlainTextEdit* TextEditor = nullptr;
    QTableView* PreviewGrid = nullptr;
    QPlainTextEdit* ErrorViewer = nullptr;
    QPushButton* ErrorViewerButton = nullptr;
    QSpinBox* LineNumber = nullptr;
    QPushButton* ViewLineButton = nullptr;
    QPushButton* DeleteLineButton = nullptr;
    QLineEdit* LineBox = nullptr;

    // The wizard's buttons.
    QPushButton* BackButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* HelpButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    struct Binding {
        std::function<void(const TextImportOptions&)> show;
        std::function<void(TextImportOptions&)> take;
    };
    QWidget* buildCodePage();
    QWidget* buildNumbersPage();
    QWidget* buildParametersPage();
    QWidget* buildImportPage();
    QWidget* buildTestPage();
    QWidget* buildButtonPanel();
    void bindCheck(QAbstractButton* box, std::function<bool&(TextImportOptions&)> field);
    void bindSpin(QSpinBox* box, std::function<int&(TextImportOptions&)> field, IntegerRange range);
    void bindText(QLineEdit* box, std::function<QString&(TextImportOptions&)> field);
    void bindPair(QRadioButton* first, QRadioButton* second, bool TextImportOptions::*firstField,
                  bool TextImportOptions::*secondField);
    // A control changed: the options from the controls, then what shows.
    void controlChanged();
    void showOptions();
    void applyControls();
    void updateWizardButtons();
    void updateRunCaption();
    void updateDelimiterCaption();
    void reloadUnitTable();
    int currentUnitRow() const;
    void setRunning(bool running);
    QStringList editorLines() const;

    PriceListSlot slot_;
    QString target_;  // the list as the window shows it (without the leading blank)
    TextImportOptions options_;
    std::vector<Binding> bindings_;
    bool showing_ = false;
    TextGrid unitTable_;
    TextGridModel* unitModel_ = nullptr;
    TextGrid preview_;
    TextGridModel* previewModel_ = nullptr;
    SourceEncoding testEncoding_ = SourceEncoding::CodePage;
    bool stopRequested_ = false;
    bool running_ = false;
    QWidget* buttonPanel_ = nullptr;
    QWidget* gradient_ = nullptr;
    // The controls of each visibility rule.
    std::vector<std::pair<std::function<bool(const ImportControls&)>, std::vector<QWidget*>>> shownWith_;
};

// The window for the slot: shows it modally, then keeps the settings file when so chosen and
// the settings file name for the next time.
void ImportArticlesFromText(PriceListSlot slot, QWidget* parent = nullptr);

}  // namespace quib
