#pragma once
// The two small pickers of the page model editor: TFormScAllineam "Scelta Allineamento", the
// alignment of a field placement, and TFormScTipo "Tipo di disegno", the kind of a shape.
#include "core/ui/quib_dialog.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace quib {

class TFormScAllineam : public QuibDialog {
    Q_OBJECT
public:
    TFormScAllineam(int alignment, bool offerCaption, QWidget* parent = nullptr);

    QCheckBox* CaptionBox = nullptr;        // "Stampare ache il nome del campo"
    QRadioButton* AlignButtons[4] = {};     // "default", "a sinistra", "centrato", "a destra"
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    int selectedItem() const;
    // 100 when the box is ticked (shown or not), plus the item.
    int alignment() const;
};

class TFormScTipo : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormScTipo(int kind, QWidget* parent = nullptr);

    QRadioButton* KindButtons[6] = {};  // "Rettangolo" ... "Rettangolo arrotondato pieno"
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    int selectedItem() const;
};

// The alignment window on alignment, the caption box offered or not; true, with the new
// alignment, when closed with "OK".
bool ChooseModelAlignment(int& alignment, bool offerCaption);
// The shape-kind window; true, with kind 1 to 6, when closed with "OK".
bool ChooseShapeKind(int& kind);

}  // namespace quib
