#pragma once
// TFormDtStCert "Stampa Certificato": the print settings of the payment certificate, on the
// pages "Dati" and "Dimensioni" (it opens on "Dimensioni"). It shows a PrintSettingsForm
// (prints/print_settings.h) and has no notes page, no signatures, no title and no covers.
// "&Anteprima" and "&Stampa" start the print from the button, the dialog still on the screen.
#include "core/ui/quib_dialog.h"
#include "prints/print_settings.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace quib {

class TFormDtStCert : public QuibDialog {
    Q_OBJECT
public:
    TFormDtStCert(PrintSettingsForm& form, QWidget* parent = nullptr);
    ~TFormDtStCert() override;

    void showForm();
    void readForm();

    // The font and colour dialogs (replaceable in tests): true when confirmed.
    std::function<bool(FontDialogValues&)> fontPicker;
    std::function<bool(int&)> colourPicker;

    QTabWidget* PageControl1 = nullptr;
    // "Dati"
    QCheckBox* PreviousBox = nullptr;   // CheckBox2 "Certificati precedenti"
    QCheckBox* InsuranceBox = nullptr;  // CheckBox4 "Dichiarazione Polizza Infortuni"
    QCheckBox* ColourPrintBox = nullptr;  // CheckBox1 "stampa a colori"
    std::array<QPushButton*, 2> ColourPanels{};  // Panel2 "Etichette", Panel3 "Linee"
    QCheckBox* JustifiedBox = nullptr;  // CheckBox5 "Giustifica"
    // "Dimensioni": "Numero", "Data", "Importo", "Parziali", "Totali"
    std::array<QSpinBox*, 5> WidthEdits{};
    QCheckBox* FitColumnsBox = nullptr;   // CheckBox3
    QSpinBox* ThicknessEdit = nullptr;    // SpinEdit1 "Spessore Linee "
    QComboBox* LineSpacingBox = nullptr;  // ComboBox1 "Interlinea"
    QSpinBox* TopEdit = nullptr;
    QSpinBox* BottomEdit = nullptr;
    QSpinBox* LeftEdit = nullptr;
    QSpinBox* RightEdit = nullptr;
    QPushButton* FontButton = nullptr;  // "Caratteri di default"
    // Buttons
    QPushButton* PrintButton = nullptr;    // "&Stampa"
    QPushButton* PreviewButton = nullptr;  // "&Anteprima"
    QPushButton* CancelButton = nullptr;   // "Annulla"
    QPushButton* HelpButton = nullptr;     // "&Help"
    QPushButton* PrinterButton = nullptr;  // "Scelta stampante"
    QPushButton* SaveDefaultsButton = nullptr;  // "Salva configurazione"
    QPushButton* RestoreButton = nullptr;       // "Ripristina conf. iniziale"
    QPushButton* SaveNamedButton = nullptr;
    QPushButton* LoadNamedButton = nullptr;

private:
    QWidget* buildDataPage();
    QWidget* buildSizesPage();
    void showColours();
    void pickColour(int panel);
    void printOrPreview(bool preview);
    void act(const std::function<void()>& step);

    PrintSettingsForm& form_;
};

}  // namespace quib
