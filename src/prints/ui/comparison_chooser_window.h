#pragma once
// TForm20 "Quadro comparativo": the project and the variant bill of the comparison table,
// each in its frame with "Sfoglia"; "Stampa" confirms, "Annulla" leaves BillFile as it was.
#include "core/ui/quib_dialog.h"
#include "prints/comparison_chooser.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace quib {

class TForm20 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm20(QWidget* parent = nullptr);

    QGroupBox* ProjectFrame = nullptr;  // " Computo di progetto "
    QLabel* ProjectName = nullptr;
    QPushButton* ProjectBrowse = nullptr;  // "Sfoglia"
    QGroupBox* VariantFrame = nullptr;     // " Computo di perizia "
    QLabel* VariantName = nullptr;
    QPushButton* VariantBrowse = nullptr;
    QPushButton* SumsButton = nullptr;    // "&Somme a disposizione"
    QPushButton* PrintButton = nullptr;   // "Stampa"
    QPushButton* CancelButton = nullptr;  // "Annulla"

    // The result: confirmed with "Stampa".
    bool Confirmed = false;

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    ComparisonChoice choice_;
};

// Installs TForm20 as the window of ShowComparisonChooser.
void InstallComparisonChooserWindow(QWidget* parent);

}  // namespace quib
