#pragma once
// TForm25 "Libretto delle Misure": the measurement-book editor. The row editor window with
// the book's 26-column grid, its menus and toolbar, its keys (dates, the guard on rows printed
// in the register) and the book's own commands (files, another book, sort, category totals).
// Created once at start and shown modally by ShowMeasurementBookEditor.
#include "estimating/ui/row_editor_window.h"

namespace quib {

class TForm25 : public RowEditorWindow {
    Q_OBJECT
public:
    explicit TForm25(QWidget* parent = nullptr);
    ~TForm25() override;

    // ShowMeasurementBookEditor: the editor prepared on the current book and shown modally.
    void RunEditor();

protected:
    std::function<void()> commandFor(RowEditorCommand command) override;
    bool confirmClose() override;
    bool openDocumentInEditor() override;
    bool archiveDocument() override;
    bool okCloses() override;
    void editDocumentParameters() override;
    DocumentOptionsShown documentOptions() override;
    ActivePriceListShown activePriceList() override;
    bool changeReferencePriceList() override;
    bool gridKey(int key, Qt::KeyboardModifiers modifiers) override;
    bool cellEdit(int row, int column, const QString& text) override;
    void setShowFilePath(bool on) override;
    void setNoDiscountOnSafety(bool on) override;
    void setNoDiscountOnLabour(bool on) override;
    bool& autoColumnWidths() override;
    int& lastFittedColumn() override;
};

extern TForm25* Form25;
// Creates Form25 and makes ShowMeasurementBookEditor show it. The program calls it once at
// start.
void CreateForm25(QWidget* parent = nullptr);
void DestroyForm25();

}  // namespace quib
