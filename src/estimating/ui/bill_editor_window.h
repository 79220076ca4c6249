#pragma once
// TForm11 "Computo Metrico": the bill-of-quantities editor. The row editor window with the
// bill's 20-column grid, its menus and toolbar, and the bill's own commands (files, recap,
// job data). Created once at start and shown modally by RunBillEditor; the document side
// (estimating/bill_document.h) fills its grid.
#include "estimating/bill_document.h"
#include "estimating/ui/row_editor_window.h"

namespace quib {

class TForm11 : public RowEditorWindow {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent = nullptr);
    ~TForm11() override;

    // RunBillEditor: prepares the editor on the current bill and shows it modally.
    void RunEditor();
    void AutoSizeBillColumns() { AutoSizeColumns(); }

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

private:
    std::function<bool()> saveAsFunction();
};

extern TForm11* Form11;
// Creates Form11 and makes RunBillEditor show it. The program calls it once at start.
void CreateForm11(QWidget* parent = nullptr);
void DestroyForm11();

}  // namespace quib
