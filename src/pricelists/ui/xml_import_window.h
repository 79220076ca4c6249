#pragma once
// "Importa Articoli" (TFormImpSix): brings a price list published as XML into a slot in three
// steps, "Leggi Tabelle", "Controlla" and "Importa", over four pages: "Parametri", the tables
// of the file, "Test" (errors, category grid, the file itself) and "Anteprima" (the preview,
// edited before it is imported).
#include "core/ui/quib_dialog.h"
#include "pricelists/xml_import.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QCache>
#include <QElapsedTimer>

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace quib {

class TextGridModel;

// The preview rows as a grid: column 0 the row number, the others editable.
class XmlPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit XmlPreviewModel(XmlPreviewRows* rows, QObject* parent = nullptr);
    void reload();
    // Empties the cells of the indexes (the row number stays).
    void clearCells(const QModelIndexList& indexes);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    XmlPreviewRows* rows_;
};

// The XML file as read-only lines: the line number (0-based, as the error list gives it) and
// the text, read from the file for the rows in view.
class XmlFileLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit XmlFileLinesModel(const XmlTextFile* file, QObject* parent = nullptr);
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const XmlTextFile* file_;
    mutable QCache<int, QString> texts_;
};

class TFormImpSix : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormImpSix(PriceListSlot slot, QWidget* parent = nullptr);
    ~TFormImpSix() override;

    // At opening and by "Azzera".
    void ResetWindow();
    // "Leggi Tabelle", "Controlla", "Importa" and the re-enable button.
    void ReadTables();
    void CheckArticles();
    void ImportArticles();
    void ReenableSteps();
    void UpdateXmlButtons();
    // Shows the file view of the page "Test" at a line.
    void ShowFileLine(qint64 line);

    XmlImportSession& session() { return session_; }
    XmlPreviewModel* previewModel() const { return previewModel_; }
    XmlFileLinesModel* fileModel() const { return fileModel_; }

    QTabWidget* Pages = nullptr;
    QWidget* PageParametri = nullptr;
    QWidget* PageTabelle = nullptr;
    QWidget* PageTest = nullptr;
    QWidget* PageAnteprima = nullptr;

    // "Parametri"
    QLineEdit* Edit2_nf = nullptr;
    QPushButton* BrowseButton = nullptr;
    QGroupBox* RadioGroup_Cat = nullptr;
    std::array<QRadioButton*, 3> CategoryButtons{};
    QCheckBox* CheckBox_GestLingue = nullptr;
    QGroupBox* LanguageGroup = nullptr;
    QLineEdit* Edit_ElLing = nullptr;
    QLineEdit* Edit_LingImp = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    std::array<QRadioButton*, 2> CodeTypeButtons{};
    QSpinBox* SpinEdit_MaxRighe = nullptr;
    QCheckBox* CheckBox_AggCodNum = nullptr;
    QCheckBox* CheckBox_TpXsd = nullptr;
    QGroupBox* RadioGroup_xsd = nullptr;
    std::array<QRadioButton*, 2> DialectButtons{};
    QCheckBox* CheckBox_Sic = nullptr;
    QLabel* InitialPartLabel = nullptr;

    // "Tabelle (UM, Quot, ecc)"
    QGroupBox* UnitsGroup = nullptr;
    QGroupBox* CategoriesGroup = nullptr;
    QGroupBox* GroupsGroup = nullptr;
    QGroupBox* QuotationsGroup = nullptr;
    QTableView* StringGrid_UM = nullptr;
    QTableView* StringGrid_Cat = nullptr;
    QTableView* StringGrid_Grp = nullptr;
    QTableView* StringGrid_Qtz = nullptr;
    QGroupBox* PricesGroup = nullptr;
    QLineEdit* Edit_Prz1 = nullptr;
    QLineEdit* Edit_Prz2 = nullptr;
    QLineEdit* Edit_Prz3 = nullptr;

    // "Test"
    QPlainTextEdit* ErrorList = nullptr;
    QTableView* StringGrid_Aus = nullptr;
    QLabel* FileNameLabel = nullptr;
    QTableView* FileView = nullptr;

    // "Anteprima"
    QTableView* StringGrid_Ant = nullptr;

    // The buttons and the state shown below the pages.
    QPushButton* ReadTablesButton = nullptr;
    QPushButton* CheckButton = nullptr;
    QPushButton* ImportButton = nullptr;
    QPushButton* ReenableButton = nullptr;
    QPushButton* ResetButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* LinesLabel = nullptr;
    QLabel* WarningLabel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildParametersPage();
    QWidget* buildTablesPage();
    QWidget* buildTestPage();
    QWidget* buildPreviewPage();
    QLayout* buildButtons();
    void connectControls();
    // The controls into the session's options, and back.
    void readOptions();
    void showOptions();
    // Tables, category grid, preview, error list and labels after a step.
    void showResults();
    void updateTableGroups();
    void browse();
    void progress(qint64 done, qint64 total, qint64 line);
    void startProgress();

    XmlImportSession session_;
    XmlPreviewModel* previewModel_ = nullptr;
    XmlFileLinesModel* fileModel_ = nullptr;
    std::array<TextGridModel*, 4> tableModels_{};
    TextGridModel* categoryModel_ = nullptr;
    QElapsedTimer paintTimer_;
    int barPosition_ = 0;
    bool readingLines_ = false;  // the progress runs over the file, with its line count known
};

// The one import window while it is open.
extern TFormImpSix* FormImpSix;

// Opens the window on the slot (the main window's command passes the reference slot 1),
// modally; it is freed when closed.
void ImportXmlPriceList(PriceListSlot slot, QWidget* parent = nullptr);

}  // namespace quib
