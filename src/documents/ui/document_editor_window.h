#pragma once
// The rich-text document editor: specifications ("Capitolati") and attachments ("Documenti")
// written in RTF, with its menus, speed and format bars, ruler and status bar. One window for
// the run: the text last edited stays in it between two openings.
#include "core/ui/quib_dialog.h"

#include <QStringList>
#include <QTextEdit>

class QAction;
class QActionGroup;
class QCheckBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QSpinBox;
class QStatusBar;
class QTextCharFormat;
class QToolBar;
class QToolButton;

namespace quib {

// The editor's text: refuses changes to protected text, opens links on a click and hands
// dropped files to the window.
class DocumentTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit DocumentTextEdit(QWidget* parent = nullptr);
    // Whether the user may change the text between two positions (an insertion when equal).
    bool changeAllowed(int from, int to) const;
    // The name of the action the next undo step records ("digitazione", "taglia" ...).
    QString pendingAction;
    // Set while the window itself changes the text: protection does not hold then.
    bool windowEdit = false;
    void guardedCut();
    void guardedPaste();
    // Inserts what data holds as a paste would, protection holding.
    void insertData(const QMimeData* data) { insertFromMimeData(data); }

signals:
    void filesDropped(const QStringList& files);
    void linkClicked(const QString& target);
    void refused();
    void undoRequested();
    void redoRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool selectionAllowed() const;
    QString pressedAnchor_;
};

// The ruler over the text: tick marks and the three indent markers of the paragraph.
class EditorRuler : public QWidget {
    Q_OBJECT
public:
    explicit EditorRuler(DocumentTextEdit* editor, QWidget* parent = nullptr);
    // The markers' positions in pixels from the text's left edge (right: from its right).
    int firstMarker = 0, leftMarker = 0, rightMarker = 0;
    void follow();  // the markers at the current paragraph's indents
    // Where a marker (0 first line, 1 left, 2 right) stands in the ruler.
    int markerPosition(int marker) const;

signals:
    // In points: first-line, left and right indents of the paragraph.
    void indentsChosen(int first, int left, int right);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int origin() const;  // x of the text's left edge in the ruler
    int textWidth() const;
    DocumentTextEdit* editor_;
    int dragging_ = -1;  // 0 first line, 1 left, 2 right
    int dragX_ = 0;
    QWidget* guide_ = nullptr;  // the dotted line over the text while a marker is dragged
};

class TEditorMainForm : public QuibDialog {
    Q_OBJECT
public:
    explicit TEditorMainForm(QWidget* parent = nullptr);
    ~TEditorMainForm() override;

    // The opening: the state reset for the kind and what is shown decided (no window shown).
    void prepare(const QString& baseName, int kind);

    QMenuBar* MainMenu = nullptr;
    QToolBar* SpeedBar = nullptr;
    QToolBar* FormatBar = nullptr;
    QFontComboBox* FontName = nullptr;
    QSpinBox* FontSize = nullptr;
    EditorRuler* Ruler = nullptr;
    DocumentTextEdit* Editor = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* PositionPanel = nullptr;
    QLabel* ModifiedPanel = nullptr;
    QLabel* HintPanel = nullptr;
    QMenu* ColourMenu = nullptr;
    // "&Dati" / "&Chiavi": the key menus, each item holding its code.
    QMenu* KeyMenu = nullptr;
    QAction* KeyModeItem = nullptr;   // "I&nserisci Chiavi" / "I&nserisci Dati"
    QToolButton* InsDati = nullptr;
    // Key mode on or off, with the captions that say it.
    void setKeyMode(bool on);
    // A click on the key item of a code: its key (key mode) or its value replaces the selection.
    void insertKey(int code);
    // The captions of the key items: the field captions of the job, the questions of the text.
    void refreshKeyCaptions();
    void refreshQuestionCaptions();
    bool replaceKeys();      // "Sostituisci Chiavi"
    bool showQuestions();    // "Visual. Domande"
    bool chooseCoverKind();  // kind 0: the cover kind of "Apri/Salva come Modello"
    QMenu* BackgroundMenu = nullptr;

    // A command of the menus, bars and context menu, by its caption ("&Salva", "Grassetto").
    QAction* action(const QString& text) const;
    QToolButton* button(const QString& hint) const;

    // The commands (also reached through their actions).
    bool newDocument();
    bool openDocument(bool modelsFirst);
    bool save();
    bool saveAs();
    bool saveSelected();
    bool saveAsModel();
    void print();
    bool loadFile(const QString& path);
    // A modified text is saved, left or kept as the user answers; false: the command stops.
    bool settleChanges();
    // What the last opened file held that is not kept (empty when all was understood).
    const QStringList& droppedParts() const { return dropped_; }
    // The find and replace dialog (created on first use).
    QDialog* findDialog() const { return findDialog_; }
    bool findNext(bool fromDialog = false);
    void replaceOne();
    int replaceAll();

protected:
    void done(int result) override;

private:
    void buildMenus();
    void buildBars();
    QAction* addCommand(QMenu* menu, const QString& text, const QString& shortcut,
                        const std::function<void()>& run);
    bool writeTo(const QString& path, bool selectionOnly);
    bool chooseSaveName(bool modelsFirst, QString& path);
    void setFileName(const QString& path);
    void refreshCaption();
    void refreshAttributes();
    void refreshUndo();
    void textChanged();
    // Applies change to every run of the current attributes (selection, else the word at the
    // caret, else the typing format).
    void changeCharacters(const std::function<void(QTextCharFormat&)>& change);
    void setAlignment(Qt::Alignment alignment);
    void toggleBullets();
    void showParagraphDialog();
    void chooseFont();
    void insertPicture();
    void pasteSpecial();
    void showFind(bool replace);
    void buildColourMenu(QMenu* menu, bool background);
    void buildKeyMenu(QMenu* menu);
    QList<QAction*> keyItems_;  // items whose caption is their code's
    void dropFiles(const QStringList& files);
    void applyIndents(int first, int left, int right);

    QStringList dropped_;
    QString droppedFile_;  // the file whose parts were not understood
    void undoRedo(bool undo);
    QList<QString> undoNames_;  // the names of the undo steps, the last on top
    QList<QString> redoNames_;
    QDialog* findDialog_ = nullptr;
    QLineEdit* findEdit_ = nullptr;
    QLineEdit* replaceEdit_ = nullptr;
    QCheckBox* caseBox_ = nullptr;
    QCheckBox* wordBox_ = nullptr;
    QWidget* replaceRow_ = nullptr;
    QString lastSearch_;
    bool refreshing_ = false;
};

extern TEditorMainForm* EditorMainForm;

// Opens the editor on a kind of document (1 "Capitolati", 2 "Documenti") and returns when it
// is closed. baseName: the job document a cover text belongs to, or empty.
void OpenDocumentEditor(const QString& baseName, int kind, QWidget* parent = nullptr);

}  // namespace quib
