#pragma once
// TForm44 "Parametri elaborato", TForm3 "Copia righe" and TForm14 "Ordina computo": the
// document parameters, the row range and the sort key of the row editors. Each is created
// when called, shown modally and freed; InstallDocumentDialogs puts them behind the seams of
// estimating/document_dialogs.h.
#include "core/ui/quib_dialog.h"
#include "estimating/document_dialogs.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quib {

class TForm44 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm44(const DocumentParametersRequest& request, QWidget* parent = nullptr);
    ~TForm44() override;

    // The request with the window's choices (what "OK" gives).
    DocumentParametersRequest result() const;
    // Opens the rounding editor for box 0-2 (first, second, third code).
    void editRounding(int box);
    int code(int box) const { return codes_[std::size_t(box)]; }

    QGroupBox* RoundingGroup = nullptr;
    std::array<QLabel*, 3> RoundingLabels{};    // first, second, third code
    std::array<QLineEdit*, 3> RoundingEdits{};  // the codes' captions; a click edits
    QGroupBox* PriceGroup = nullptr;            // " Nell'elaborato utilizzare il "
    std::array<QRadioButton*, 3> PriceButtons{};
    QCheckBox* SafetyBox = nullptr;  // "Non applicare ribasso sulla Sicurezza"
    QCheckBox* LabourBox = nullptr;  // "Non applicare ribasso sulla Manodopera"
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildRoundingFrame(bool localRounding);
    QWidget* buildPriceGroup();
    QWidget* buildButtonPanel();
    void openOn(const DocumentParametersRequest& request);
    DocumentParametersRequest request_;
    std::array<int, 3> codes_{};
    QButtonGroup* prices_ = nullptr;
    QWidget* buttonPanel_ = nullptr;
};

class TForm3 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm3(const RowRangeRequest& request, QWidget* parent = nullptr);
    ~TForm3() override;

    // The request with the window's choices (what "&OK" gives).
    RowRangeRequest result() const;

    QGroupBox* RangeGroup = nullptr;         // " Copiare le righe " / " Cancellare le righe "
    QSpinBox* FromSpin = nullptr;            // "dalla"
    QSpinBox* ToSpin = nullptr;              // "alla"
    QCheckBox* AllBox = nullptr;             // "Tutte"
    QGroupBox* TargetGroup = nullptr;        // " nelle righe ", copy within the grid only
    QRadioButton* PositionButton = nullptr;  // "a partire dalla posizione"
    QSpinBox* TargetSpin = nullptr;
    QRadioButton* FinalButton = nullptr;  // "finali"
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;  // the window's help button, captioned "&Help"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildRangeFrame(const RowRangeTexts& texts);
    QWidget* buildTargetFrame();
    QWidget* buildButtonPanel();
    void openOn(const RowRangeRequest& request);
    void setAllRows(bool all);
    RowRangeRequest request_;
    QList<QObject*> filtered_;
    QWidget* buttonPanel_ = nullptr;
};

class TForm14 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm14(int listKind, QWidget* parent = nullptr);

    // The chosen entry, -1 when none.
    int keyIndex() const;
    bool ascending() const;

    QGroupBox* SortGroup = nullptr;  // " Ordinare per ... "
    QList<QRadioButton*> KeyButtons;
    QCheckBox* AscendingBox = nullptr;  // "ordinamento crescente"
    QPushButton* SortButton = nullptr;  // "&Ordina"
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;  // the window's help button, captioned "&Help"

protected:

private:
    QWidget* buildKeyGroup();
    QWidget* buildButtonPanel();
    void fillKeys(const QStringList& keys);
    QButtonGroup* keys_ = nullptr;
    QWidget* buttonPanel_ = nullptr;
};

// The windows behind the seams.
bool ShowDocumentParametersDialog(DocumentParametersRequest& request, QWidget* parent = nullptr);
bool ShowRowRangeDialog(RowRangeRequest& request, QWidget* parent = nullptr);
int ShowSortKeyDialog(int listKind, bool& ascending, QWidget* parent = nullptr);

// Installs the three windows into their seams; the program calls it once at start and
// UninstallDocumentDialogs at the end.
void InstallDocumentDialogs();
void UninstallDocumentDialogs();

}  // namespace quib
