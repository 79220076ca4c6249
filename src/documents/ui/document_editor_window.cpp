/*
 * Runs the text document editor: one window with menus, format bar, ruler and status line around a
 * text field that guards protected text. OpenDocumentEditor makes or reuses the window; prepare
 * fills it through loadFile or newDocument, and the save methods write it through writeTo.
 * EditorState holds the file name, default extension and modes they share. Typing, pasting and
 * inserting are checked with changeAllowed and named in pendingAction before the change, so that
 * the undo menu can name the step. refreshAttributes brings bars, menus and ruler in line with the
 * caret.
 */
#include "documents/ui/document_editor_window.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/file_stamp.h"
#include "core/help_topic.h"
#include "core/paths.h"
#include "core/rtf_reader.h"
#include "core/safe_save.h"
#include "core/settings.h"
#include "core/shell_open.h"
#include "accounting/works_data_form.h"
#include "documents/document_editor.h"
#include "documents/merge_keys.h"
#include "documents/ui/editor_dialogs.h"
#include "printing/ui/program_printer.h"
#include "printing/ui/text_report_window.h"

#include <QAbstractTextDocumentLayout>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace quib {

// The one editor window, made by OpenDocumentEditor on first use and kept after it closes, with
// its text. The destructor sets it back to null, so a window deleted with its parent is made anew
// at the next call.
TEditorMainForm* EditorMainForm = nullptr;

namespace {

// The document as the question about a file changed by another program names it.
constexpr DocumentNoun TextDocumentNoun{"Il documento"};
constexpr int kTextMargin = 6;  // pixels kept free on either side of the text
const char* const kEditorFont = "Arial";
// Also the size shown and offered where a text's format has no size of its own.
constexpr int kEditorPoints = 8;

// Silent when no dialog handler is installed.
void Beep() {
    if (DialogHandler* handler = CurrentDialogHandler()) handler->beep();
}

// Points to the document's pixels and back, a point being 4/3 of a pixel of 96 to the inch.
double PointsToPixels(int points) { return points * 4.0 / 3.0; }
// Whole points survive the ruler's rounding to pixels: 10 points are 13.33 pixels, kept there as
// 13, and 13 / 1.3333 = 9.75 rounds to 10 again.
int PixelsToPoints(double pixels) { return qRound(pixels / 1.3333333333333333); }

struct NamedColour {
    const char* name;
    QRgb rgb;
};
// The values are 0xRRGGBB without an alpha part; a QColor made from a QRgb ignores alpha and comes
// out opaque.
constexpr NamedColour kStandardColours[16] = {
    {"Black", 0x000000},  {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},    {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF},
};

// The current attributes: those of the selection, else of the word the caret stands inside.
// At a word's edge, after a blank or on an empty line there is no such word: the format then
// is that of what is typed next, so that a button pressed while typing formats what follows.
QTextCursor AttributeCursor(const QTextEdit* editor) {
    QTextCursor cursor = editor->textCursor();
    if (cursor.hasSelection()) return cursor;
    const QTextBlock block = cursor.block();
    const int at = cursor.positionInBlock();
    const QString text = block.text();
    const auto wordChar = [&text](int i) { return i >= 0 && i < text.size() && text.at(i).isLetterOrNumber(); };
    // In a line holding just "casa", the caret at 2 has letters on both sides and the word is
    // selected. At 0 or 4 one side fails, and the cursor goes back without a selection, which
    // callers take as "format what is typed next".
    if (wordChar(at - 1) && wordChar(at)) cursor.select(QTextCursor::WordUnderCursor);
    return cursor;
}

}  // namespace

// --- The text -------------------------------------------------------------------------------

DocumentTextEdit::DocumentTextEdit(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
    setTabChangesFocus(false);
    setMouseTracking(true);
}

// Tells whether the characters from "from" up to but not including "to" may be replaced. The two
// may come in either order, and equal values ask about an insertion between two characters. While
// windowEdit is raised the answer is yes, which lets the window itself fill the document, replace
// keys and change the protection.
bool DocumentTextEdit::changeAllowed(int from, int to) const {
    if (windowEdit) return true;
    const QTextDocument* doc = document();
    auto protectedAt = [doc](int position) {
        // characterCount includes the closing paragraph separator, so an empty document counts 1
        // and has no position to protect. Positions before the start or past the end count as
        // free, which lets callers ask about them at the edges of the text.
        if (position < 0 || position >= doc->characterCount() - 1) return false;
        const QTextBlock block = doc->findBlock(position);
        // A paragraph separator belongs to no fragment, so the search ends without a match there
        // and the position counts as free.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (position >= f.position() && position < f.position() + f.length())
                return IsProtectedText(f.charFormat());
        }
        return false;
    };
    // An insertion is refused only strictly inside protected text. With characters 5 to 8
    // protected, typing at 5 or at 9 has a free neighbour and is allowed, while at 6 both
    // neighbours are protected.
    if (from == to) return !(protectedAt(from - 1) && protectedAt(from));
    for (int p = std::min(from, to); p < std::max(from, to); ++p)
        if (protectedAt(p)) return false;
    return true;
}

// Without a selection start and end are equal, so this becomes the insertion test at the caret.
bool DocumentTextEdit::selectionAllowed() const {
    const QTextCursor c = textCursor();
    return changeAllowed(c.selectionStart(), c.selectionEnd());
}

// The protection is tested before the base class acts, and a refusal is only signalled; the window
// answers it with a beep. The name has to be set before cut(), because the document reports the
// new undo step while the cut is being made and the window takes the name at that moment.
void DocumentTextEdit::guardedCut() {
    if (!selectionAllowed()) {
        emit refused();
        return;
    }
    pendingAction = QStringLiteral("taglia");
    cut();
}

// paste() ends in insertFromMimeData, which tests the protection again and keeps the name set
// here.
void DocumentTextEdit::guardedPaste() {
    if (!selectionAllowed()) {
        emit refused();
        return;
    }
    pendingAction = QStringLiteral("incolla");
    paste();
}

// Works out which characters the key would change, asks changeAllowed about them and names the
// coming undo step; the base class then does the editing. Shortcuts for cut and paste take the
// guarded methods, and keys that change no text pass straight through.
void DocumentTextEdit::keyPressEvent(QKeyEvent* event) {
    const QTextCursor c = textCursor();
    int from = c.selectionStart(), to = c.selectionEnd();
    bool changes = false;
    QString name = QStringLiteral("digitazione");
    if (event->matches(QKeySequence::Cut)) {
        guardedCut();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        guardedPaste();
        return;
    }
    // Undo and redo go to the window, which moves the step's name between its two lists together
    // with the step. Handled by the base class, they would leave the names behind.
    if (event->matches(QKeySequence::Undo)) {
        emit undoRequested();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        emit redoRequested();
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        changes = true;
        // Without a selection Backspace removes the character before the caret: at 5 the range
        // becomes 4 to 5. At 0 it stays empty, passes the test, and there is nothing to remove.
        if (from == to) from = std::max(0, from - 1);
        name = QStringLiteral("cancellazione");
    } else if (event->key() == Qt::Key_Delete) {
        changes = true;
        // Delete takes the character after the caret. At the end of the text the range reaches
        // past the last character, which changeAllowed counts as free.
        if (from == to) to = from + 1;
        name = QStringLiteral("cancellazione");
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab) {
        // The text of these keys is a control character, which the printable test below would not
        // count as a change.
        changes = true;
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint() &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        changes = true;
    }
    if (changes) {
        if (!changeAllowed(from, to)) {
            emit refused();
            return;
        }
        pendingAction = name;
    }
    QTextEdit::keyPressEvent(event);
}

// Remembers the link under a left press; any other button empties it, so that the release finds no
// link to follow.
void DocumentTextEdit::mousePressEvent(QMouseEvent* event) {
    pressedAnchor_ = event->button() == Qt::LeftButton ? anchorAt(event->position().toPoint()) : QString();
    QTextEdit::mousePressEvent(event);
}

void DocumentTextEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first, so that the selection tested below is the one the release leaves.
    QTextEdit::mouseReleaseEvent(event);
    // A click, not a drag selecting the link's text.
    if (event->button() == Qt::LeftButton && !pressedAnchor_.isEmpty() && !textCursor().hasSelection() &&
        anchorAt(event->position().toPoint()) == pressedAnchor_)
        emit linkClicked(pressedAnchor_);
    pressedAnchor_.clear();
}

// The base class does not take a picture on its own. Accepting it here also makes canPaste true
// for such a clipboard, which is what enables "&Incolla".
bool DocumentTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

// Pasting, dropping and "Incolla Speciale" meet here, so the protection is tested once more for
// them together. A picture that comes alone is stored in the document as PNG; the rest is left to
// the base class.
void DocumentTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!selectionAllowed()) {
        emit refused();
        return;
    }
    // Callers that have a better name, such as the drop, have set it already.
    if (pendingAction.isEmpty()) pendingAction = QStringLiteral("incolla");
    // Data offering a picture beside text or HTML is inserted as text. To get the picture from
    // such a clipboard the other formats must be left out, as pasteSpecial does.
    if (source->hasImage() && !source->hasHtml() && !source->hasText()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        if (image.isNull()) return;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The count runs through the whole program run, so that no two pasted pictures share a
        // name; a second resource under the same name would take the place of the first.
        static int pasted = 0;
        const QString name = QStringLiteral("incollata:%1").arg(++pasted);
        // The inserted format holds nothing but the picture's name and size. The data must be in
        // the document under that name before the layout looks for it.
        document()->addResource(QTextDocument::ImageResource, QUrl(name), bytes);
        QTextImageFormat format;
        format.setName(name);
        format.setWidth(image.width());
        format.setHeight(image.height());
        textCursor().insertImage(format);
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

// Dropped local files are handed to the window to be opened instead of having their addresses
// inserted as text. Data without a local file, web addresses included, follows the normal drop and
// gets its own name in the undo menu.
void DocumentTextEdit::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    QStringList files;
    if (data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) files << url.toLocalFile();
    if (!files.isEmpty()) {
        event->acceptProposedAction();
        emit filesDropped(files);
        return;
    }
    pendingAction = QStringLiteral("drag and drop");
    QTextEdit::dropEvent(event);
}

// --- The ruler ------------------------------------------------------------------------------

EditorRuler::EditorRuler(DocumentTextEdit* editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setFixedHeight(22);
    setMouseTracking(false);
    // The guide line is a child of the text's viewport, so that it is drawn over the text while a
    // marker is dragged; a child of the ruler could not reach beyond the ruler's 22 pixels.
    guide_ = new QWidget(editor->viewport());
    guide_->setFixedWidth(1);
    guide_->setStyleSheet(QStringLiteral("border-left: 1px dotted palette(window-text);"));
    guide_->hide();
}

// The ruler's x at which the text's left margin begins. The viewport lies inside the editor's
// frame, so both are measured in their common parent. With the viewport at 1, the ruler at 0 and
// no scrolling this is 1 - 0 + 6 = 7; scrolled 20 pixels to the right it is -13.
int EditorRuler::origin() const {
    const QPoint viewport = editor_->viewport()->mapTo(parentWidget(), QPoint(0, 0));
    return viewport.x() - x() + kTextMargin - editor_->horizontalScrollBar()->value();
}

int EditorRuler::textWidth() const { return std::max(0, editor_->viewport()->width() - 2 * kTextMargin); }

// The block format holds the first line's indent relative to the left margin, while the marker
// needs its distance from the text's edge: a margin of 40 and an indent of -20 put it at 20.
// applyIndents does the reverse.
void EditorRuler::follow() {
    const QTextBlockFormat f = editor_->textCursor().blockFormat();
    leftMarker = qRound(f.leftMargin());
    firstMarker = qRound(f.leftMargin() + f.textIndent());
    rightMarker = qRound(f.rightMargin());
    update();
}

// Marker 0 is the first line, 1 the left margin and 2 the right margin. The right one is measured
// from the far edge, so it moves with the width of the window.
int EditorRuler::markerPosition(int marker) const {
    const int x0 = origin();
    if (marker == 0) return x0 + firstMarker;
    if (marker == 1) return x0 + leftMarker;
    return x0 + textWidth() - rightMarker;
}

void EditorRuler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    const int x0 = origin();
    p.setPen(palette().color(QPalette::Mid));
    const int width = textWidth();
    // A tick at every default tab stop, as a run of tabs and bars would show them.
    const double tab = editor_->document()->defaultTextOption().tabStopDistance();
    // The limit of 100 ends the loop even with a tab distance of zero; otherwise the break at the
    // end of the text's width does.
    for (int i = 1; i <= 100; ++i) {
        const int x = x0 + qRound(i * tab);
        if (x > x0 + width) break;
        p.drawLine(x, height() - 8, x, height() - 3);
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawLine(x0, height() - 1, x0 + width, height() - 1);
    auto marker = [&](int x, bool top) {
        QPolygon tri;
        if (top)
            tri << QPoint(x - 4, 0) << QPoint(x + 4, 0) << QPoint(x, 7);
        else
            tri << QPoint(x - 4, height() - 1) << QPoint(x + 4, height() - 1) << QPoint(x, height() - 8);
        p.setBrush(palette().color(QPalette::Button));
        p.drawPolygon(tri);
    };
    // A marker being dragged is drawn where the mouse is. The stored margins stay as they were
    // until the release, so the other two markers don't move with it.
    const int first = dragging_ == 0 ? dragX_ : x0 + firstMarker;
    const int left = dragging_ == 1 ? dragX_ : x0 + leftMarker;
    const int right = dragging_ == 2 ? dragX_ : x0 + width - rightMarker;
    marker(first, true);
    marker(left, false);
    marker(right, false);
}

// Starts a drag when the press is within 5 pixels of a marker. The first line's marker answers in
// the upper half of the ruler and the other two in the lower half, which tells them apart when
// first line and left margin stand at the same place.
void EditorRuler::mousePressEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    const int y = event->position().toPoint().y();
    const int x0 = origin();
    const int positions[3] = {markerPosition(0), markerPosition(1), markerPosition(2)};
    dragging_ = -1;
    for (int i = 0; i < 3; ++i) {
        const bool topHalf = y < height() / 2;
        if (std::abs(x - positions[i]) <= 5 && (i == 0 ? topHalf : !topHalf)) dragging_ = i;
    }
    if (dragging_ < 0) return;
    dragX_ = positions[dragging_];
    guide_->setGeometry(dragX_ - x0 + kTextMargin, 0, 1, editor_->viewport()->height());
    guide_->show();
    update();
}

void EditorRuler::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ < 0) return;
    const int x0 = origin();
    // The marker is held inside the ruler, so that it can't be dragged out of sight.
    dragX_ = std::clamp(event->position().toPoint().x(), 0, std::max(0, width() - 8));
    guide_->move(dragX_ - x0 + kTextMargin, 0);
    update();
}

// Turns the end of the drag into three indents in points, the undragged ones taken from the
// paragraph as follow() read it. With the text's edge at 7, a left marker dropped at 87 is 80
// pixels in, which is 60 points. First line and right margin are kept from going below zero.
void EditorRuler::mouseReleaseEvent(QMouseEvent*) {
    if (dragging_ < 0) return;
    guide_->hide();
    const int x0 = origin();
    int first = PixelsToPoints(firstMarker);
    int left = PixelsToPoints(leftMarker);
    int right = PixelsToPoints(rightMarker);
    if (dragging_ == 0) first = std::max(0, PixelsToPoints(dragX_ - x0));
    if (dragging_ == 1) left = PixelsToPoints(dragX_ - x0);
    if (dragging_ == 2) right = std::max(0, PixelsToPoints(x0 + textWidth() - dragX_));
    // Ended before the signal is sent, because applyIndents answers it at once, and its refresh
    // must put the markers back under the paragraph's own values.
    dragging_ = -1;
    emit indentsChosen(first, left, right);
    update();
}

// --- The window -----------------------------------------------------------------------------

TEditorMainForm::TEditorMainForm(QWidget* parent) : QuibDialog(QStringLiteral("EditorMainForm"), parent) {
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setAcceptDrops(true);
    resize(780, 560);
    Editor = new DocumentTextEdit(this);
    QFont font(QString::fromLatin1(kEditorFont));
    font.setPointSize(kEditorPoints);
    Editor->document()->setDefaultFont(font);
    Editor->document()->setDocumentMargin(kTextMargin);
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu = new QMenuBar(this);
    layout->setMenuBar(MainMenu);
    buildMenus();
    buildBars();
    layout->addWidget(SpeedBar);
    layout->addWidget(FormatBar);
    Ruler = new EditorRuler(Editor, this);
    layout->addWidget(Ruler);
    layout->addWidget(Editor, 1);
    StatusBar = new QStatusBar(this);
    PositionPanel = new QLabel(StatusBar);
    ModifiedPanel = new QLabel(StatusBar);
    HintPanel = new QLabel(StatusBar);
    PositionPanel->setMinimumWidth(130);
    ModifiedPanel->setMinimumWidth(80);
    StatusBar->addWidget(PositionPanel);
    StatusBar->addWidget(ModifiedPanel);
    StatusBar->addWidget(HintPanel, 1);
    layout->addWidget(StatusBar);

    connect(Editor, &QTextEdit::cursorPositionChanged, this, &TEditorMainForm::refreshAttributes);
    connect(Editor, &QTextEdit::selectionChanged, this, &TEditorMainForm::refreshAttributes);
    connect(Editor, &QTextEdit::textChanged, this, &TEditorMainForm::textChanged);
    connect(Editor, &DocumentTextEdit::refused, this, [] { Beep(); });
    connect(Editor, &DocumentTextEdit::linkClicked, this, [](const QString& target) {
        if (!OpenWithShell(target)) WarningBox(QStringLiteral("Impossibile aprire il collegamento ") + target);
    });
    connect(Editor, &DocumentTextEdit::filesDropped, this, &TEditorMainForm::dropFiles);
    // A new undo step takes the name of the action that made it; formats and the window's own
    // changes have none.
    connect(Editor->document(), &QTextDocument::undoCommandAdded, this, [this] {
        undoNames_ << Editor->pendingAction;
        // A new step makes the document drop the steps that could be redone, so their names go
        // too.
        redoNames_.clear();
        Editor->pendingAction.clear();
        refreshUndo();
    });
    // Saving clears the modified flag without changing the text, and this connection takes
    // "Modificato" off the status line then.
    connect(Editor->document(), &QTextDocument::modificationChanged, this, &TEditorMainForm::textChanged);
    connect(Editor, &DocumentTextEdit::undoRequested, this, [this] { undoRedo(true); });
    connect(Editor, &DocumentTextEdit::redoRequested, this, [this] { undoRedo(false); });
    connect(Ruler, &EditorRuler::indentsChosen, this, &TEditorMainForm::applyIndents);
    // The pop-up shows the main menu's own actions, so they are enabled or disabled here exactly
    // as there.
    connect(Editor, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(action(QStringLiteral("Taglia")));
        menu.addAction(action(QStringLiteral("&Copia")));
        menu.addAction(action(QStringLiteral("&Incolla")));
        menu.exec(Editor->viewport()->mapToGlobal(at));
    });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        const bool can = Editor->canPaste();
        action(QStringLiteral("&Incolla"))->setEnabled(can);
    });
    setHelpPage(QStringLiteral("allegati/editor.html"));
    newDocument();
}

// Another window may have taken over the pointer by now; it is cleared only if it still points
// here.
TEditorMainForm::~TEditorMainForm() {
    if (EditorMainForm == this) EditorMainForm = nullptr;
}

// Some texts change while the window is open: the undo item takes the name of the step and the key
// items take captions of the job. The "caption" property keeps the text an action was made with,
// so it can still be found. The first match is returned, and null when there is none.
QAction* TEditorMainForm::action(const QString& text) const {
    for (QAction* a : findChildren<QAction*>())
        if (a->text() == text || a->property("caption").toString() == text) return a;
    return nullptr;
}

// Buttons are known by their tool tip, which must match to the last character.
QToolButton* TEditorMainForm::button(const QString& hint) const {
    for (QToolButton* b : findChildren<QToolButton*>())
        if (b->toolTip() == hint || (b->defaultAction() && b->defaultAction()->toolTip() == hint)) return b;
    return nullptr;
}

// An empty shortcut sets none. A null "run" makes no connection, for the checkable items that
// connect themselves because they need the checked state.
QAction* TEditorMainForm::addCommand(QMenu* menu, const QString& text, const QString& shortcut,
                                     const std::function<void()>& run) {
    QAction* a = menu->addAction(text);
    a->setProperty("caption", text);
    if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut));
    if (run) connect(a, &QAction::triggered, this, [run] { run(); });
    return a;
}

void TEditorMainForm::buildMenus() {
    QMenu* file = MainMenu->addMenu(QStringLiteral("&File"));
    // Changes are settled first; a cancelled question or a failed save leaves the text as it is.
    addCommand(file, QStringLiteral("&Nuovo"), QStringLiteral("Ctrl+N"), [this] {
        if (settleChanges()) newDocument();
    });
    addCommand(file, QStringLiteral("&Apri..."), QStringLiteral("Ctrl+O"), [this] { openDocument(false); });
    addCommand(file, QStringLiteral("Apri come Modello"), QStringLiteral("F4"), [this] { openDocument(true); });
    addCommand(file, QStringLiteral("&Salva"), QStringLiteral("Ctrl+S"), [this] { save(); });
    addCommand(file, QStringLiteral("Salva &con Nome..."), QString(), [this] { saveAs(); });
    addCommand(file, QStringLiteral("Salva Selezionato..."), QString(), [this] { saveSelected(); });
    addCommand(file, QStringLiteral("Salva come Modello"), QString(), [this] { saveAsModel(); });
    file->addSeparator();
    addCommand(file, QStringLiteral("Stampa"), QStringLiteral("Ctrl+P"), [this] { print(); });
    file->addSeparator();
    addCommand(file, QStringLiteral("Chiudi"), QStringLiteral("Alt+X"), [this] { close(); });

    QMenu* edit = MainMenu->addMenu(QStringLiteral("&Modifica"));
    QAction* undo = addCommand(edit, QStringLiteral("&Annulla"), QStringLiteral("Ctrl+Z"), [this] { undoRedo(true); });
    // refreshUndo writes the step's name into the text of this item and of the redo item, so it
    // finds them by object name.
    undo->setObjectName(QStringLiteral("UndoItem"));
    QAction* redo = addCommand(edit, QStringLiteral("&Ripristina"), QStringLiteral("Ctrl+Y"), [this] { undoRedo(false); });
    redo->setObjectName(QStringLiteral("RedoItem"));
    edit->addSeparator();
    addCommand(edit, QStringLiteral("Taglia"), QStringLiteral("Ctrl+X"), [this] { Editor->guardedCut(); });
    addCommand(edit, QStringLiteral("&Copia"), QStringLiteral("Ctrl+C"), [this] { Editor->copy(); });
    addCommand(edit, QStringLiteral("&Incolla"), QStringLiteral("Ctrl+V"), [this] { Editor->guardedPaste(); });
    addCommand(edit, QStringLiteral("Incolla &Speciale..."), QString(), [this] { pasteSpecial(); });
    addCommand(edit, QStringLiteral("Seleziona tutto"), QStringLiteral("Ctrl+A"), [this] { Editor->selectAll(); });
    edit->addSeparator();
    addCommand(edit, QStringLiteral("&Trova..."), QStringLiteral("Ctrl+F"), [this] { showFind(false); });
    addCommand(edit, QStringLiteral("Trova Successivo"), QStringLiteral("F3"), [this] { findNext(); });
    addCommand(edit, QStringLiteral("Sostituisci"), QStringLiteral("Ctrl+H"), [this] { showFind(true); });

    QMenu* insert = MainMenu->addMenu(QStringLiteral("&Inserisci"));
    addCommand(insert, QStringLiteral("&Immagine..."), QString(), [this] { insertPicture(); });

    QMenu* format = MainMenu->addMenu(QStringLiteral("F&ormato"));
    addCommand(format, QStringLiteral("Caratteri..."), QString(), [this] { chooseFont(); });
    addCommand(format, QStringLiteral("Paragrafo..."), QString(), [this] { showParagraphDialog(); });
    format->addSeparator();
    QAction* protect = addCommand(format, QStringLiteral("Pr&otetto"), QString(), nullptr);
    protect->setCheckable(true);
    connect(protect, &QAction::triggered, this, [this](bool on) {
        // changeCharacters refuses protected text. Without windowEdit a protection could be set
        // but not taken off again.
        Editor->windowEdit = true;
        changeCharacters([on](QTextCharFormat& f) { SetProtectedText(f, on); });
        Editor->windowEdit = false;
    });
    QAction* hidden = addCommand(format, QStringLiteral("Nascosto"), QString(), nullptr);
    hidden->setCheckable(true);
    // No windowEdit here: text that is protected can't be hidden or shown before its protection is
    // taken off.
    connect(hidden, &QAction::triggered, this,
            [this](bool on) { changeCharacters([on](QTextCharFormat& f) { SetHiddenText(f, on); }); });

    KeyMenu = MainMenu->addMenu(QStringLiteral("&Dati"));
    KeyMenu->setObjectName(QStringLiteral("KeyMenu"));
    buildKeyMenu(KeyMenu);
    QMenu* tools = MainMenu->addMenu(QStringLiteral("&Utilità"));
    // The item's text, the menu's title and the "Dati" button are set together in setKeyMode, so
    // the mode must be changed through it.
    KeyModeItem = addCommand(tools, QStringLiteral("I&nserisci Chiavi"), QString(), [this] { setKeyMode(!EditorState.keyMode); });
    addCommand(tools, QStringLiteral("Sostituisci Chiavi"), QString(), [this] { replaceKeys(); });
    addCommand(tools, QStringLiteral("Visual. Domande"), QString(), [this] { showQuestions(); });
    addCommand(tools, QStringLiteral("Dati Lavoro"), QString(), [] {
        // The data of the job whose values the keys take.
        ShowWorksDataForm(EditorDocumentKind != 0 || TextCoverKind >= 30 ? WorksDataAccountingSide
                                                                         : WorksDataEstimatingSide);
    });

    QMenu* help = MainMenu->addMenu(QStringLiteral("&?"));
    addCommand(help, QStringLiteral("&Manuale"), QString(), [] { ShowHelpTopic(QStringLiteral("allegati/editor.html")); });
    addCommand(help, QStringLiteral("&Versione..."), QString(), [] {
        OkMessageBox(QStringLiteral("-"), QStringLiteral("quib %1\nEditor di documenti")
                                              .arg(QCoreApplication::applicationVersion().isEmpty()
                                                       ? QStringLiteral("8")
                                                       : QCoreApplication::applicationVersion()));
    });
}

// Buttons of the upper bar trigger the menu's actions and have no code of their own. Those of the
// format bar change the text directly, and refreshAttributes sets them back to what the caret
// stands on.
void TEditorMainForm::buildBars() {
    SpeedBar = new QToolBar(this);
    SpeedBar->setIconSize(QSize(16, 16));
    auto speed = [this](const QString& command, const QString& text, const QString& hint) {
        auto* b = new QToolButton(SpeedBar);
        b->setText(text);
        b->setToolTip(hint);
        b->setStatusTip(hint);
        // Found by the menu caption, so buildMenus must have run and the caption must be the same
        // in both places; the connections below need a real action.
        QAction* a = action(command);
        connect(b, &QToolButton::clicked, a, &QAction::trigger);
        // The button follows the action's enabled state but keeps its own text, so it still says
        // "Annulla" when the menu item has taken the name of a step.
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        SpeedBar->addWidget(b);
        return b;
    };
    speed(QStringLiteral("&Nuovo"), QStringLiteral("Nuovo"), QStringLiteral("Nuovo"));
    speed(QStringLiteral("&Apri..."), QStringLiteral("Apri"), QStringLiteral("Apri"));
    speed(QStringLiteral("&Salva"), QStringLiteral("Salva"), QStringLiteral("Salva"));
    speed(QStringLiteral("Stampa"), QStringLiteral("Stampa"), QStringLiteral("Stampa"));
    SpeedBar->addSeparator();
    speed(QStringLiteral("Taglia"), QStringLiteral("Taglia"), QStringLiteral("Taglia"));
    speed(QStringLiteral("&Copia"), QStringLiteral("Copia"), QStringLiteral("Copia"));
    speed(QStringLiteral("&Incolla"), QStringLiteral("Incolla"), QStringLiteral("Incolla"));
    speed(QStringLiteral("&Annulla"), QStringLiteral("Annulla"), QStringLiteral("Annulla"));
    speed(QStringLiteral("&Ripristina"), QStringLiteral("Ripristina"), QStringLiteral("Ripristina"));
    speed(QStringLiteral("&Trova..."), QStringLiteral("Trova"), QStringLiteral("Trova"));

    FormatBar = new QToolBar(this);
    FontName = new QFontComboBox(FormatBar);
    FontName->setWritingSystem(QFontDatabase::Latin);
    FontSize = new QSpinBox(FormatBar);
    FontSize->setRange(1, 1638);
    FontSize->setValue(kEditorPoints);
    FormatBar->addWidget(FontName);
    FormatBar->addWidget(FontSize);
    connect(FontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        // refreshAttributes sets this box to the caret's font, which sends the same signal as a
        // choice by the user. Without the test, moving the caret would format the text.
        if (refreshing_) return;
        const QString family = f.family();
        changeCharacters([family](QTextCharFormat& c) { c.setFontFamilies({family}); });
        Editor->setFocus();
    });
    // The signal also comes while digits are being typed into the box. The focus therefore stays
    // here, unlike after the choice of a font, where it goes back to the text.
    connect(FontSize, &QSpinBox::valueChanged, this, [this](int size) {
        if (refreshing_ || size < 1) return;
        changeCharacters([size](QTextCharFormat& c) { c.setFontPointSize(size); });
    });
    auto toggle = [this](const QString& text, const QString& hint, const std::function<void(bool)>& run) {
        auto* b = new QToolButton(FormatBar);
        b->setText(text);
        b->setToolTip(hint);
        b->setStatusTip(hint);
        b->setCheckable(true);
        // "clicked" comes from the user alone. setChecked in refreshAttributes does not send it,
        // so bringing a button in line with the caret changes no text.
        connect(b, &QToolButton::clicked, this, [run](bool on) { run(on); });
        FormatBar->addWidget(b);
        return b;
    };
    QFont boldFont = font();
    boldFont.setBold(true);
    toggle(QStringLiteral("G"), QStringLiteral("Grassetto"), [this](bool on) {
        changeCharacters([on](QTextCharFormat& f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    })->setFont(boldFont);
    toggle(QStringLiteral("C"), QStringLiteral("Corsivo"),
           [this](bool on) { changeCharacters([on](QTextCharFormat& f) { f.setFontItalic(on); }); });
    toggle(QStringLiteral("S"), QStringLiteral("Sottolineato"), [this](bool on) {
        changeCharacters([on](QTextCharFormat& f) {
            // Hidden text is marked with a dotted underline, so taking the single underline away
            // puts the dots back.
            f.setUnderlineStyle(on ? QTextCharFormat::SingleUnderline
                                   : (IsHiddenText(f) ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline));
        });
    });
    // The menu is handed back through the reference, into ColourMenu or BackgroundMenu. The last
    // flag tells buildColourMenu which of the two colours its entries change.
    auto colourButton = [this](const QString& text, const QString& hint, QMenu*& menu, bool background) {
        auto* b = new QToolButton(FormatBar);
        b->setText(text);
        b->setToolTip(hint);
        b->setStatusTip(hint);
        menu = new QMenu(b);
        buildColourMenu(menu, background);
        b->setMenu(menu);
        b->setPopupMode(QToolButton::InstantPopup);
        FormatBar->addWidget(b);
    };
    colourButton(QStringLiteral("A"), QStringLiteral("Colore testo"), ColourMenu, false);
    colourButton(QStringLiteral("Sf"), QStringLiteral("Colore sfondo"), BackgroundMenu, true);
    FormatBar->addSeparator();
    // refreshAttributes finds these buttons by their hints, so the texts must stay the same there,
    // including the space that ends "Testo Centrato ".
    const struct {
        const char* text;
        const char* hint;
        Qt::Alignment alignment;
    } aligns[4] = {{"Sx", "Testo allineato a Sinistra", Qt::AlignLeft},
                   {"Ce", "Testo Centrato ", Qt::AlignHCenter},
                   {"Dx", "Testo allineato a Destra", Qt::AlignRight},
                   {"Gi", "Testo Giustificato", Qt::AlignJustify}};
    for (const auto& a : aligns) {
        const Qt::Alignment alignment = a.alignment;
        // The button's own state is ignored. A click on the alignment already in force would pop
        // the button up, and the refresh at the end of setAlignment presses it again.
        toggle(QString::fromLatin1(a.text), QString::fromLatin1(a.hint),
               [this, alignment](bool) { setAlignment(alignment); });
    }
    FormatBar->addSeparator();
    toggle(QStringLiteral("x²"), QStringLiteral("Apice"), [this](bool on) {
        // Superscript and subscript are values of one property, so setting either ends the other,
        // and the refresh that follows releases the other button.
        changeCharacters([on](QTextCharFormat& f) {
            f.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
        });
    });
    toggle(QStringLiteral("x₂"), QStringLiteral("Pedice"), [this](bool on) {
        changeCharacters([on](QTextCharFormat& f) {
            f.setVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
        });
    });
    toggle(QStringLiteral("•"), QStringLiteral("Rientri"), [this](bool) { toggleBullets(); });
    InsDati = new QToolButton(FormatBar);
    InsDati->setText(QStringLiteral("Dati"));
    InsDati->setToolTip(QStringLiteral("Inserisci Dati"));
    InsDati->setCheckable(true);
    connect(InsDati, &QToolButton::clicked, this, [this] { setKeyMode(!EditorState.keyMode); });
    FormatBar->addWidget(InsDati);
}

// --- Merge keys ----------------------------------------------------------------------------------

namespace {

struct KeyItem {
    int code;
    const char* caption;  // null: the caption of the code
};

struct KeySubmenu {
    const char* title;
    std::vector<KeyItem> items;
};

// Both ends are included. The null caption leaves the text to FixedKeyCaption or to the key
// itself.
std::vector<KeyItem> Codes(int first, int last) {
    std::vector<KeyItem> items;
    for (int c = first; c <= last; ++c) items.push_back({c, nullptr});
    return items;
}

std::vector<KeySubmenu> KeyMenus() {
    std::vector<KeySubmenu> menus;
    menus.push_back({"Dati generali", Codes(101, 119)});
    std::vector<KeyItem> contract = {{201, "Tutti"}};
    for (const KeyItem& k : Codes(202, 208)) contract.push_back(k);
    for (int n = 1; n <= 4; ++n) contract.push_back({208 + n, nullptr});
    menus.push_back({"Dati contrattuali", contract});
    menus.push_back({"Importi", Codes(401, 411)});
    // Codes 615 and 616 are left out of this run because they have their place, with captions,
    // under "SAL e Certificati".
    std::vector<KeyItem> various = Codes(608, 614);
    for (const KeyItem& k : Codes(617, 627)) various.push_back(k);
    menus.push_back({"Varie", various});
    menus.push_back({"Date", Codes(501, 509)});
    menus.push_back({"Altre date", Codes(701, 715)});
    menus.push_back({"SAL e Certificati",
                     {{601, "Numero SAL"}, {602, "Data SAL"}, {603, "Importo SAL"}, {604, "Data certificato"},
                      {605, "Importo certificato"}, {606, "Numero Libretto"}, {607, "Importo sicurezza"},
                      {615, "% Mano d'opera"}, {616, "% Mano d'opera imp."}}});
    menus.push_back({"Dati pers.  1-15", Codes(901, 915)});
    menus.push_back({"Dati pers. 16-30", Codes(916, 930)});
    menus.push_back({"Dati pers. 31-45", Codes(931, 945)});
    menus.push_back({"Dati pers. 46-60", Codes(946, 960)});
    menus.push_back({"Dati Studio", {{801, "Nome"}}});
    for (int n = 2; n <= 8; ++n) menus.back().items.push_back({800 + n, nullptr});
    menus.push_back({"Domande aggiuntive", Codes(301, 320)});
    menus.push_back({"Lavoro in Economia", {{831, "Totale"}, {832, "Dal"}, {833, "Al"}}});
    return menus;
}

// The fixed captions of the items that have no field name.
QString FixedKeyCaption(int code) {
    // Code 210 becomes "Atto n. 2", 703 "Data 3" and 804 "riga 4". An empty result tells
    // buildKeyMenu that the caption has to be fetched from the merge key.
    if (code >= 209 && code <= 212) return QStringLiteral("Atto n. ") + QString::number(code - 208);
    if (code >= 701 && code <= 715) return QStringLiteral("Data ") + QString::number(code - 700);
    if (code >= 802 && code <= 808) return QStringLiteral("riga ") + QString::number(code - 800);
    return QString();
}

}  // namespace

// An item's caption comes from the table, else from FixedKeyCaption, else it is the bare code
// until prepare runs refreshKeyCaptions.
void TEditorMainForm::buildKeyMenu(QMenu* menu) {
    for (const KeySubmenu& sub : KeyMenus()) {
        QMenu* m = menu->addMenu(QString::fromUtf8(sub.title));
        for (const KeyItem& item : sub.items) {
            QString caption = item.caption ? QString::fromUtf8(item.caption) : FixedKeyCaption(item.code);
            QAction* a = m->addAction(caption.isEmpty() ? QString::number(item.code) : caption);
            a->setData(item.code);
            a->setProperty("caption", a->text());
            // Collects the items without a caption of their own; these are the ones the two
            // refresh methods rename.
            if (!item.caption && FixedKeyCaption(item.code).isEmpty()) keyItems_ << a;
            const int code = item.code;
            connect(a, &QAction::triggered, this, [this, code] { insertKey(code); });
        }
    }
}

// The captions are read inside WithMergeKeyJobData, the same way insertKey reads the values, so
// that names and values come from the same job.
void TEditorMainForm::refreshKeyCaptions() {
    WithMergeKeyJobData([this] {
        for (QAction* a : keyItems_) a->setText(GetMergeKeyValue(a->data().toInt(), true, false));
    });
}

// Renames just the additional questions, codes 301 to 320, which depend on the document being
// edited; the other captions stay as refreshKeyCaptions left them.
void TEditorMainForm::refreshQuestionCaptions() {
    for (QAction* a : keyItems_) {
        const int code = a->data().toInt();
        if (code > 300 && code <= 320) a->setText(GetMergeKeyValue(code, true, false));
    }
}

// Keeps the stored mode and the three places that show it in agreement. The menu's title names
// what is inserted now, while the item's text names what a click would switch to: with keys on it
// reads "Inserisci Dati".
void TEditorMainForm::setKeyMode(bool on) {
    EditorState.keyMode = on;
    KeyMenu->setTitle(on ? QStringLiteral("&Chiavi") : QStringLiteral("&Dati"));
    KeyModeItem->setText(on ? QStringLiteral("I&nserisci Dati") : QStringLiteral("I&nserisci Chiavi"));
    InsDati->setChecked(on);
}

// With key mode on, the key itself is put into the text, to be filled in later by replaceKeys;
// with it off, the job's present value is inserted. Either way the text takes the place of the
// selection, unless that is protected.
void TEditorMainForm::insertKey(int code) {
    QString text;
    if (EditorState.keyMode) {
        // The flag is shared and is read again after the insertion, so an earlier question must
        // not be left standing in it.
        DocumentQuestionAsked = false;
        text = FormatMergeKey(code);
        if (!InputConfirmed) return;
    } else {
        WithMergeKeyJobData([&] { text = GetMergeKeyValue(code, false, false); });
    }
    QTextCursor cursor = Editor->textCursor();
    if (!Editor->changeAllowed(cursor.selectionStart(), cursor.selectionEnd())) {
        Beep();
        return;
    }
    Editor->pendingAction = QStringLiteral("digitazione");
    // One edit block makes a value of several lines a single undo step, which takes the name set
    // above.
    cursor.beginEditBlock();
    // The pair is tried before the single characters, so a Windows line end gives one new
    // paragraph and not two.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) cursor.insertBlock();
        cursor.insertText(lines.at(i));
    }
    cursor.endEditBlock();
    Editor->setTextCursor(cursor);
    // A question came up while the key was being made. The questions are read again from the text,
    // which now contains that key, and the menu shows them.
    if (EditorState.keyMode && DocumentQuestionAsked) {
        ReadDocumentQuestions(*Editor->document());
        refreshQuestionCaptions();
    }
}

// Fills in the keys of the whole document with the job's data and tells whether a key was
// replaced. When none was, the file name stays and nothing else is done.
bool TEditorMainForm::replaceKeys() {
    bool replaced = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Keys may stand in protected text, which the replacement has to change as well.
        Editor->windowEdit = true;
        WithMergeKeyJobData([&] { replaced = ReplaceKeysInEditor(*Editor->document()); });
        Editor->windowEdit = false;
        QApplication::restoreOverrideCursor();
    }
    if (!replaced) return false;
    // The filled text must not overwrite its model on "&Salva": a text with keys is a model
    // whatever its extension, only the job's own documents stay the target.
    if (!IsJobDocumentExtension(EditorState.fileName)) {
        // The extension is set here because the next save finds no file name, goes to saveAs and
        // proposes this one.
        EditorState.defaultExt = EditorDocumentExt(EditorDocumentKind);
        setFileName(QString::fromLatin1(EditorUntitled));
    }
    refreshUndo();
    return true;
}

// The questions are read from the text first, so that keys typed or deleted since the last reading
// count. The captions are refreshed even when the user gives up.
bool TEditorMainForm::showQuestions() {
    ReadDocumentQuestions(*Editor->document());
    const bool ok = AskDocumentQuestions();
    refreshQuestionCaptions();
    return ok;
}

// The dialog works on a copy, so cancelling leaves the cover kind as it was.
bool TEditorMainForm::chooseCoverKind() {
    int kind = TextCoverKind;
    if (!ChooseTextCoverKind(kind, this)) return false;
    TextCoverKind = kind;
    return true;
}

void TEditorMainForm::buildColourMenu(QMenu* menu, bool background) {
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    // "shown" paints the swatch and "value" is what gets applied. They differ for "Automatic"
    // alone, which shows the palette's colour but carries an invalid QColor, meaning no colour of
    // its own.
    auto add = [&](const QString& name, const QColor& shown, const QColor& value) {
        QAction* a = menu->addAction(TJvXPColorMenuItemPainter::swatch(shown), name);
        a->setCheckable(true);
        a->setData(value);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, value, background] {
            changeCharacters([value, background](QTextCharFormat& f) {
                if (!background)
                    SetOwnTextColour(f, value);
                else if (value.isValid())
                    f.setBackground(QBrush(value));
                else
                    f.clearBackground();
            });
        });
    };
    for (const NamedColour& c : kStandardColours)
        add(QString::fromLatin1(c.name), QColor(c.rgb), QColor(c.rgb));
    add(QStringLiteral("Automatic"),
        QApplication::palette().color(background ? QPalette::Base : QPalette::WindowText), QColor());
    // The mark is set each time the menu opens, from the text at the caret. Text without its own
    // background leaves "current" invalid, which equals the value of "Automatic", and that entry
    // is marked.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, background] {
        const QTextCharFormat f = AttributeCursor(Editor).charFormat();
        QColor current;
        if (!background)
            current = OwnTextColour(f);
        else if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            current = f.background().color();
        for (QAction* a : menu->actions()) a->setChecked(a->data().value<QColor>() == current);
    });
}

// --- Opening and state --------------------------------------------------------------------------

void TEditorMainForm::prepare(const QString& baseName, int kind) {
    // What belongs to the previous document, meaning state, questions, answers and key mode, is
    // cleared before a text is loaded, since the loading below fills some of it again.
    ResetEditorState(baseName, kind);
    ClearDocumentQuestions();
    ClearDocumentAnswers();
    setKeyMode(false);
    refreshKeyCaptions();
    refreshUndo();
    refreshAttributes();
    if (kind == 0 && !baseName.trimmed().isEmpty()) {
        // The job's own cover text, else the model of the cover kind under the job's cover
        // name, so that "&Salva" leaves the model alone; else an empty text under that name.
        const QString cover = baseName + QStringLiteral(".") + EditorDocumentExt(0);
        const QString model = FindTextCoverModel(TextCoverKind);
        if (QFileInfo::exists(cover)) {
            loadFile(cover);
        } else {
            if (model.isEmpty() || !loadFile(model)) newDocument();
            // Set after the loading, because loadFile has just made the model the current file, or
            // newDocument the untitled one.
            setFileName(cover);
        }
        refreshQuestionCaptions();
        refreshCaption();
        return;
    }
    refreshQuestionCaptions();
    // A new document at once, or the open dialog: cancelled, the text last edited stays.
    if (Settings.NewDocInEditor) {
        if (settleChanges()) newDocument();
    } else {
        openDocument(false);
    }
    // ResetEditorState may have changed the file name without passing through setFileName, and a
    // cancelled dialog would leave the old title standing.
    refreshCaption();
}

// Leaves an empty, unmodified text without a file name. The two lists of undo names are emptied
// together with the document's own stacks, and the note about unread parts goes too, since there
// is no longer a file it could refer to.
bool TEditorMainForm::newDocument() {
    Editor->windowEdit = true;
    Editor->clear();
    QTextCharFormat typing;
    QFont font(QString::fromLatin1(kEditorFont));
    font.setPointSize(kEditorPoints);
    typing.setFont(font);
    // Set explicitly, so that the first text typed carries the editor's font and size.
    Editor->setCurrentCharFormat(typing);
    Editor->document()->clearUndoRedoStacks();
    Editor->document()->setModified(false);
    Editor->setReadOnly(false);
    Editor->windowEdit = false;
    undoNames_.clear();
    redoNames_.clear();
    dropped_.clear();
    droppedFile_.clear();
    HintPanel->clear();
    setFileName(QString::fromLatin1(EditorUntitled));
    refreshUndo();
    return true;
}

// Opens a file chosen by the user, or, for a cover opened as a model, the model of a cover kind
// without a file dialog. False means that the user cancelled or the file couldn't be read.
bool TEditorMainForm::openDocument(bool modelsFirst) {
    if (!settleChanges()) return false;
    if (modelsFirst && EditorDocumentKind == 0) {
        if (!chooseCoverKind()) return false;
        QString model = FindTextCoverModel(TextCoverKind);
        // With no model found, the path it would have is used, so that loadFile can name the file
        // in its message.
        if (model.isEmpty()) model = GetTextCoverModelPath(TextCoverKind);
        if (!loadFile(model)) return false;
        Editor->setReadOnly(false);
        return true;
    }
    FileDialogRequest request;
    request.title = modelsFirst ? QStringLiteral("Apri come Modello") : QStringLiteral("Apri");
    request.filter = EditorFilter(EditorDocumentKind, modelsFirst, true);
    request.startFolder = EditorDocumentFolder();
    const QString chosen = ChooseOpenFileIn(request, EditorDocumentFolder());
    if (chosen.trimmed().isEmpty()) return false;
    ClearDocumentAnswers();
    if (!loadFile(chosen)) return false;
    ReadDocumentQuestions(*Editor->document());
    refreshQuestionCaptions();
    return true;
}

// The document in the window is not touched until the file has been read completely, so a failure
// leaves the text and its name as they were. The stamp is taken before the bytes, so that a change
// made by another program in between is noticed at the next save.
bool TEditorMainForm::loadFile(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        ErrorBox(QStringLiteral("Il file ") + path + QStringLiteral(" non esiste"));
        return false;
    }
    QByteArray bytes;
    // What is read now is what a later save of the document may replace without asking.
    RememberFileStamp(path);
    // readAll returns what it got even when it breaks off, so the file's error is asked for as
    // well; a file cut short must not pass for the whole document.
    if (!file.open(QIODevice::ReadOnly) || (bytes = file.readAll(), file.error() != QFileDevice::NoError)) {
        ErrorBox(QStringLiteral("Impossibile leggere il file ") + path);
        return false;
    }
    const RtfDocument read = ReadRtfOrPlainText(bytes);
    Editor->windowEdit = true;
    QTextDocument* doc = Editor->document();
    // With undo off, filling the document creates no steps, and switching it off empties the
    // stacks. The name lists are emptied below to match.
    doc->setUndoRedoEnabled(false);
    FillTextDocument(read, *doc, true);
    doc->setUndoRedoEnabled(true);
    Editor->windowEdit = false;
    Editor->moveCursor(QTextCursor::Start);
    doc->setModified(false);
    undoNames_.clear();
    redoNames_.clear();
    // What the reader had to leave out is remembered with the file's absolute path. save() warns
    // only when that same file is about to be overwritten; under another name the original keeps
    // those parts.
    dropped_ = read.dropped;
    droppedFile_ = dropped_.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    HintPanel->setText(dropped_.isEmpty() ? QString()
                                          : QStringLiteral("Letto in parte: non gestiti ") + dropped_.join(QStringLiteral(", ")));
    setFileName(path);
    Editor->setFocus();
    refreshUndo();
    textChanged();
    return true;
}

// Names change through here so that the title follows. An assignment straight to
// EditorState.fileName has to be followed by refreshCaption.
void TEditorMainForm::setFileName(const QString& path) {
    EditorState.fileName = path;
    refreshCaption();
}

void TEditorMainForm::refreshCaption() {
    const QString name = QFileInfo(EditorState.fileName).fileName();
    setWindowTitle(QStringLiteral("%1 - quib").arg(name));
    Editor->document()->setMetaInformation(QTextDocument::DocumentTitle, name);
}

// To be called before the text is replaced or the window closed; true means that the caller may go
// on. With "Yes" the answer is that of the save, so cancelling the file dialog there also stops
// the caller.
bool TEditorMainForm::settleChanges() {
    if (!Editor->document()->isModified()) return true;
    const int answer = AskQuestion(QString(),
                                   QStringLiteral("Il documento ") + QFileInfo(EditorState.fileName).fileName() +
                                       QStringLiteral(" è stato modificato. Salvare le modifiche"),
                                   false, true);
    if (answer == AnswerYes) return save();
    if (answer != AnswerNo) return false;
    // "No" answers for these changes: the text stays in the window for the next opening,
    // which must not ask about them again.
    Editor->document()->setModified(false);
    textChanged();
    return true;
}

// QDialog's accept, reject and closing end in this call. Returning without calling the base class
// therefore keeps the window open after a cancelled question or a failed save.
void TEditorMainForm::done(int result) {
    // Closing keeps the text in the window for the next opening, saved or not.
    if (isVisible() && !settleChanges()) return;
    QuibDialog::done(result);
}

// --- Saving -----------------------------------------------------------------------------------

bool TEditorMainForm::writeTo(const QString& path, bool selectionOnly) {
    // Used by the saving methods for the actual writing: it asks about parts the format can't
    // hold, writes, and reports a failure. File name and modified flag are left to the caller,
    // which must change them only when this returns true.
    const QTextCursor c = Editor->textCursor();
    const int from = selectionOnly ? c.selectionStart() : 0;
    const int to = selectionOnly ? c.selectionEnd() : Editor->document()->characterCount();
    // Pasted text may hold what the file cannot keep: said before it is lost, "No" first.
    const QStringList lost = UnwrittenRtfParts(*Editor->document(), from, to);
    if (!lost.isEmpty() &&
        !AskYesNoDefaultNo(QStringLiteral("ATTENZIONE: il documento contiene parti che il file non conserva (") +
                           lost.join(QStringLiteral(", ")) +
                           QStringLiteral("): salvandolo andrebbero perse. Salvarlo comunque?")))
        return false;
    QString error;
    bool written = false;
    if (selectionOnly) {
        written = WriteFileAtomically(path, WriteRtf(*Editor->document(), c.selectionStart(), c.selectionEnd()),
                                         &error);
    } else {
        written = WriteRtfFile(path, *Editor->document(), &error);
    }
    if (!written) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + (error.isEmpty() ? QString() : "\n" + error));
        return false;
    }
    // The file's new stamp is taken over, so that the next save doesn't take this one for a change
    // by another program.
    RememberFileStamp(path);
    return true;
}

// The questions come before the writing, and each of them can end the save with the file
// untouched: lost parts, overwriting a model, a file changed meanwhile. An untitled document goes
// to saveAs instead.
bool TEditorMainForm::save() {
    if (EditorState.fileName == QLatin1String(EditorUntitled)) return saveAs();
    const QString path = DefaultExt(EditorState.fileName, EditorState.defaultExt);
    // Absolute paths are compared, so the same file reached through a relative name is recognised
    // too.
    if (!dropped_.isEmpty() && QFileInfo(path).absoluteFilePath() == droppedFile_) {
        const int answer = AskQuestion(
            QString(),
            QStringLiteral("ATTENZIONE: il file ") + path + QStringLiteral(" contiene parti che l'editor non gestisce (") +
                dropped_.join(QStringLiteral(", ")) +
                QStringLiteral("): salvandolo andrebbero perse. Salvarlo comunque? (No: Salva con Nome)"),
            false, true);
        if (answer == AnswerCancel) return false;
        if (answer == AnswerNo) return saveAs();
    }
    // saveAsModel raises modelSave, and then the user has already asked for a model and isn't
    // asked again.
    if (IsModelExtension(path) && !EditorState.modelSave && !AskYesNo(QStringLiteral("Confermi scrittura Modello")))
        return false;
    // Another program (a second copy of this one) may have saved the document since it was read.
    if (!ConfirmSaveOverChangedFile(path, TextDocumentNoun)) return false;
    if (!writeTo(path, false)) return false;
    // The name may have gained the default extension above, so it is stored again. The file now
    // holds exactly what the editor holds, so the warning about lost parts no longer applies.
    setFileName(path);
    dropped_.clear();
    droppedFile_.clear();
    HintPanel->clear();
    Editor->document()->setModified(false);
    return true;
}

// Gives the full name to save under in "path", which counts only when true is returned. The
// untitled name isn't proposed in the dialog.
bool TEditorMainForm::chooseSaveName(bool modelsFirst, QString& path) {
    FileDialogRequest request;
    request.title = QStringLiteral("Salva con Nome");
    request.filter = EditorFilter(EditorDocumentKind, modelsFirst, false);
    request.startFolder = EditorDocumentFolder();
    request.confirmsOverwrite = true;
    if (EditorState.fileName != QLatin1String(EditorUntitled)) request.fileName = EditorState.fileName;
    const QString chosen = ChooseSaveFileIn(request, EditorDocumentFolder());
    if (chosen.trimmed().isEmpty()) return false;
    const QString ext = modelsFirst ? EditorModelExt(EditorDocumentKind) : EditorState.defaultExt;
    path = DefaultExt(chosen, ext);
    // Asked after the extension has been added: a name typed without one may turn into that of an
    // existing file.
    if (QFileInfo::exists(path) && !ConfirmOverwrite(path)) return false;
    return true;
}

// There is no test for a file changed by another program, because chooseSaveName has just asked
// about replacing any file of that name. Name and modified flag change only after a successful
// write.
bool TEditorMainForm::saveAs() {
    QString path;
    if (!chooseSaveName(EditorState.modelSave, path)) return false;
    if (IsModelExtension(path) && !EditorState.modelSave && !AskYesNo(QStringLiteral("Confermi scrittura Modello")))
        return false;
    if (!writeTo(path, false)) return false;
    setFileName(path);
    dropped_.clear();
    droppedFile_.clear();
    HintPanel->clear();
    Editor->document()->setModified(false);
    return true;
}

// Writes the selection to a file of its own. The document keeps its name and its modified mark,
// since the whole of it hasn't been saved.
bool TEditorMainForm::saveSelected() {
    if (!Editor->textCursor().hasSelection()) {
        WarningBox(QStringLiteral("nessun testo selezionato"));
        return false;
    }
    QString path;
    if (!chooseSaveName(false, path)) return false;
    return writeTo(path, true);
}

bool TEditorMainForm::saveAsModel() {
    // A cover model has a fixed path for each kind, so the user picks the kind and not a file
    // name.
    if (EditorDocumentKind == 0) {
        if (!chooseCoverKind()) return false;
        const QString path = GetTextCoverModelPath(TextCoverKind);
        if (QFileInfo::exists(path) && !ConfirmOverwrite(path)) return false;
        if (!writeTo(path, false)) return false;
        setFileName(path);
        Editor->document()->setModified(false);
        return true;
    }
    // While raised, the flag makes saveAs offer the model filter and extension and skip the
    // question about writing a model. It is lowered whatever the outcome, or later saves would be
    // treated as models too.
    EditorState.modelSave = true;
    const bool saved = saveAs();
    EditorState.modelSave = false;
    return saved;
}

// --- Printing -----------------------------------------------------------------------------------

void TEditorMainForm::print() {
    QPrinter& printer = ProgramPrinter();
    // Taken before the orientation is changed, so that it holds the state the shared printer had
    // on entry.
    PrinterStateGuard keep(printer);
    // Documents are upright, whatever sheet a print before turned.
    printer.setPageOrientation(QPageLayout::Portrait);
    if (!AskPrintDialog().accepted) return;
    printer.setDocName(QFileInfo(EditorState.fileName).fileName());
    // Hidden text stays on the screen only.
    std::unique_ptr<QTextDocument> shown(CloneWithoutHiddenText(*Editor->document()));
    // A run that prints no page counts as a failure. The pages come from a copy, so leaving out
    // the hidden text doesn't touch the document or its undo steps.
    if (!PrintWithWatch(printer, [&](QPrinter& p) { return PrintTextDocumentPages(*shown, p, false) > 0; }))
        ErrorBox(QStringLiteral("Impossibile stampare il documento ") + QFileInfo(EditorState.fileName).fileName());
}

// --- Formats -----------------------------------------------------------------------------------

void TEditorMainForm::changeCharacters(const std::function<void(QTextCharFormat&)>& change) {
    // The common way of changing character formats. Without a selection or a word at the caret the
    // change goes into the typing format alone; otherwise it is applied piece by piece over the
    // range, as one undo step, provided that the range holds no protected text.
    QTextCursor cursor = AttributeCursor(Editor);
    if (!cursor.hasSelection()) {
        QTextCharFormat typing = Editor->currentCharFormat();
        change(typing);
        Editor->setCurrentCharFormat(typing);
        refreshAttributes();
        return;
    }
    if (!Editor->changeAllowed(cursor.selectionStart(), cursor.selectionEnd())) {
        Beep();
        return;
    }
    const int from = cursor.selectionStart(), to = cursor.selectionEnd();
    // Format changes have no name in the undo menu, and a name left over from before must not
    // stick to this step.
    Editor->pendingAction.clear();
    QTextCursor edit(Editor->document());
    edit.beginEditBlock();
    // Run by run, so that each keeps what the change does not touch (its own colour...).
    QList<QPair<int, int>> runs;
    // The runs are collected before the first change, because setting a format splits and joins
    // fragments and would upset the iteration. A run is cut to the range: for 5 to 12, a fragment
    // from 3 to 8 gives 5 to 8.
    for (QTextBlock b = Editor->document()->findBlock(from); b.isValid() && b.position() < to; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int s = std::max(from, f.position()), e = std::min(to, f.position() + f.length());
            if (s < e) runs.append({s, e});
        }
    for (const auto& [s, e] : runs) {
        edit.setPosition(s);
        edit.setPosition(e, QTextCursor::KeepAnchor);
        // The format of the run's first character, not of the one before it.
        QTextCursor probe(Editor->document());
        // A cursor reports the format of the character before it, hence the step of one.
        probe.setPosition(s + 1);
        QTextCharFormat format = probe.charFormat();
        change(format);
        // The whole format is set rather than merged, since a merge can add or change properties
        // but not remove them, and clearing the background needs that.
        edit.setCharFormat(format);
    }
    edit.endEditBlock();
    refreshAttributes();
}

// The format holds nothing but the alignment, so the merge leaves the margins and spacing of the
// selected paragraphs alone.
void TEditorMainForm::setAlignment(Qt::Alignment alignment) {
    QTextBlockFormat f;
    f.setAlignment(alignment);
    Editor->textCursor().mergeBlockFormat(f);
    refreshAttributes();
}

// The paragraph at the caret decides for the whole selection: if it is in a list, the selected
// paragraphs leave their lists, else they form a new one. The edit block makes this one undo step.
void TEditorMainForm::toggleBullets() {
    QTextCursor cursor = Editor->textCursor();
    cursor.beginEditBlock();
    if (cursor.currentList()) {
        const QTextDocument* doc = Editor->document();
        for (QTextBlock b = doc->findBlock(cursor.selectionStart());
             b.isValid() && b.position() <= cursor.selectionEnd(); b = b.next())
            if (QTextList* list = b.textList()) {
                list->remove(b);
                QTextCursor c(b);
                QTextBlockFormat f = b.blockFormat();
                // QTextList::remove turns the list's indent into one of the paragraph's own, so it
                // is set to zero to bring the text back to the margin. The format is read after
                // the removal, when it no longer ties the paragraph to the list.
                f.setIndent(0);
                c.setBlockFormat(f);
            }
    } else {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        cursor.createList(list);
    }
    cursor.endEditBlock();
    refreshAttributes();
}

void TEditorMainForm::showParagraphDialog() {
    const QTextBlockFormat f = Editor->textCursor().blockFormat();
    ParagraphValues v;
    v.leftIndent = PixelsToPoints(f.leftMargin());
    v.rightIndent = PixelsToPoints(f.rightMargin());
    v.firstIndent = PixelsToPoints(f.textIndent());
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    // The dialog's numbers are 0 left, 1 right, 2 centred and 3 justified; the array of alignments
    // further down must keep the same order.
    v.alignment = (a & Qt::AlignJustify) ? 3 : (a & Qt::AlignHCenter) ? 2 : (a & Qt::AlignRight) ? 1 : 0;
    v.spaceBefore = PixelsToPoints(f.topMargin());
    v.spaceAfter = PixelsToPoints(f.bottomMargin());
    v.lineSpacing = f.lineHeightType() == QTextBlockFormat::MinimumHeight ||
                            f.lineHeightType() == QTextBlockFormat::FixedHeight
                        ? PixelsToPoints(f.lineHeight())
                        : 0;
    if (!ShowParagraphDialog(v, this)) return;
    QTextBlockFormat out;
    out.setLeftMargin(PointsToPixels(v.leftIndent));
    out.setRightMargin(PointsToPixels(v.rightIndent));
    out.setTextIndent(PointsToPixels(v.firstIndent));
    const Qt::Alignment alignments[4] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    out.setAlignment(alignments[std::clamp(v.alignment, 0, 3)]);
    out.setTopMargin(PointsToPixels(v.spaceBefore));
    out.setBottomMargin(PointsToPixels(v.spaceAfter));
    // Zero stands for single spacing. A height in points is set as a minimum, so that a line with
    // larger characters or a picture still gets the room it needs.
    if (v.lineSpacing > 0)
        out.setLineHeight(PointsToPixels(v.lineSpacing), QTextBlockFormat::MinimumHeight);
    else
        out.setLineHeight(0, QTextBlockFormat::SingleHeight);
    Editor->textCursor().mergeBlockFormat(out);
    refreshAttributes();
}

// The ruler gives both the first line and the left margin from the text's edge, in points, while
// Qt wants the first line relative to the margin. First 15 and left 30 become a margin of 40
// pixels and an indent of 20 - 40 = -20.
void TEditorMainForm::applyIndents(int first, int left, int right) {
    QTextBlockFormat f;
    f.setLeftMargin(PointsToPixels(left));
    f.setTextIndent(PointsToPixels(first) - PointsToPixels(left));
    f.setRightMargin(PointsToPixels(right));
    Editor->textCursor().mergeBlockFormat(f);
    refreshAttributes();
}

void TEditorMainForm::chooseFont() {
    const QTextCharFormat current = AttributeCursor(Editor).charFormat();
    QFont initial = current.font();
    // The font dialog needs a size to start from even when the text's format has none.
    if (current.fontPointSize() <= 0) initial.setPointSize(kEditorPoints);
    const std::optional<QFont> chosen = ChooseFont(initial, QStringLiteral("Caratteri"));
    if (!chosen) return;
    const QFont f = *chosen;
    changeCharacters([f](QTextCharFormat& c) {
        c.setFontFamilies({f.family()});
        if (f.pointSizeF() > 0) c.setFontPointSize(f.pointSizeF());
        c.setFontWeight(f.bold() ? QFont::Bold : QFont::Normal);
        c.setFontItalic(f.italic());
        // Only the single underline is taken away. Another style, such as the dots of hidden text,
        // is not the dialog's to change and stays.
        if (f.underline())
            c.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        else if (c.underlineStyle() == QTextCharFormat::SingleUnderline)
            c.setUnderlineStyle(IsHiddenText(c) ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline);
    });
}

// The picture is read and decoded before the text is touched, so an unreadable file ends in a
// message with the document unchanged. The protection is tested at the place of insertion, after
// which the data is added as a resource and the format refers to it by name.
void TEditorMainForm::insertPicture() {
    FileDialogRequest request;
    request.title = QStringLiteral("Immagine");
    request.filter = QStringLiteral(
        "Immagini|*.bmp;*.png;*.jpg;*.jpeg;*.gif|Bitmap (*.bmp)|*.bmp|PNG (*.png)|*.png|"
        "JPEG (*.jpg)|*.jpg;*.jpeg|GIF (*.gif)|*.gif");
    request.startFolder = EditorDocumentFolder();
    const QString chosen = ChooseOpenFile(request);
    if (chosen.trimmed().isEmpty() || !QFileInfo::exists(chosen)) return;
    QFile file(chosen);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes)) {
        ErrorBox(QStringLiteral("Impossibile leggere l'immagine ") + chosen);
        return;
    }
    // PNG and JPEG are stored as they are, other pictures as PNG.
    if (!bytes.startsWith("\x89PNG") && !bytes.startsWith("\xFF\xD8")) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    if (!Editor->changeAllowed(Editor->textCursor().selectionStart(), Editor->textCursor().selectionEnd())) {
        Beep();
        return;
    }
    // Counted apart from the pasted pictures; the different prefix keeps the two series of names
    // from meeting.
    static int inserted = 0;
    const QString name = QStringLiteral("inserita:%1").arg(++inserted);
    Editor->document()->addResource(QTextDocument::ImageResource, QUrl(name), bytes);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(image.width());
    format.setHeight(image.height());
    Editor->pendingAction = QStringLiteral("incolla");
    Editor->textCursor().insertImage(format);
}

void TEditorMainForm::pasteSpecial() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) return;
    // The two lists run side by side, since the choices depend on the clipboard: with text and a
    // picture but no HTML, the second choice has index 1 and kind 2.
    QStringList offers;
    QList<int> kinds;  // 0 formatted, 1 plain, 2 picture
    if (data->hasHtml()) {
        offers << QStringLiteral("Testo formattato");
        kinds << 0;
    }
    if (data->hasText()) {
        offers << QStringLiteral("Testo non formattato");
        kinds << 1;
    }
    if (data->hasImage()) {
        offers << QStringLiteral("Immagine");
        kinds << 2;
    }
    if (offers.isEmpty()) {
        WarningBox(QStringLiteral("gli appunti non contengono nulla che si possa incollare"));
        return;
    }
    const int chosen = ChooseItem(QStringLiteral("Incolla Speciale"), QStringLiteral("Incolla come:"), offers);
    if (chosen < 0) return;
    const int kind = kinds.value(chosen, 1);
    // Holds the chosen format alone. insertFromMimeData prefers text to a picture, so passing the
    // whole clipboard on would ignore the choice.
    QMimeData only;
    if (kind == 0) only.setHtml(data->html());
    if (kind == 1) only.setText(data->text());
    if (kind == 2) only.setImageData(data->imageData());
    // Through the text's own insertion, which holds the protection.
    Editor->pendingAction = QStringLiteral("incolla");
    Editor->insertData(&only);
}

// --- Find and replace -----------------------------------------------------------------------

void TEditorMainForm::showFind(bool replace) {
    // Built on first use and afterwards just hidden, so that the search text and options are kept.
    // Until then the pointers to its fields are null, which findNext takes into account.
    if (!findDialog_) {
        findDialog_ = new QDialog(this);
        findDialog_->setObjectName(QStringLiteral("FindDialog"));
        auto* grid = new QGridLayout(findDialog_);
        findEdit_ = new QLineEdit(findDialog_);
        replaceEdit_ = new QLineEdit(findDialog_);
        caseBox_ = new QCheckBox(QStringLiteral("&Maiuscole/minuscole"), findDialog_);
        wordBox_ = new QCheckBox(QStringLiteral("Solo parole &intere"), findDialog_);
        grid->addWidget(new QLabel(QStringLiteral("&Trova:")), 0, 0);
        grid->addWidget(findEdit_, 0, 1);
        replaceRow_ = new QLabel(QStringLiteral("&Sostituisci con:"));
        grid->addWidget(replaceRow_, 1, 0);
        grid->addWidget(replaceEdit_, 1, 1);
        grid->addWidget(caseBox_, 2, 1);
        grid->addWidget(wordBox_, 3, 1);
        auto* next = new QPushButton(QStringLiteral("Trova &successivo"), findDialog_);
        auto* one = new QPushButton(QStringLiteral("Sostituisci"), findDialog_);
        auto* all = new QPushButton(QStringLiteral("Sostituisci &tutto"), findDialog_);
        auto* cancel = new QPushButton(QStringLiteral("Annulla"), findDialog_);
        one->setObjectName(QStringLiteral("ReplaceButton"));
        all->setObjectName(QStringLiteral("ReplaceAllButton"));
        next->setDefault(true);
        grid->addWidget(next, 0, 2);
        grid->addWidget(one, 1, 2);
        grid->addWidget(all, 2, 2);
        grid->addWidget(cancel, 3, 2);
        connect(next, &QPushButton::clicked, this, [this] { findNext(true); });
        connect(one, &QPushButton::clicked, this, &TEditorMainForm::replaceOne);
        connect(all, &QPushButton::clicked, this, [this] { replaceAll(); });
        connect(cancel, &QPushButton::clicked, findDialog_, &QDialog::hide);
    }
    findDialog_->setWindowTitle(replace ? QStringLiteral("Sostituisci") : QStringLiteral("Trova"));
    // Find and replace share one dialog; the row and buttons for replacing are shown or hidden at
    // each call.
    for (QWidget* w : {static_cast<QWidget*>(replaceEdit_), replaceRow_}) w->setVisible(replace);
    for (const char* name : {"ReplaceButton", "ReplaceAllButton"})
        findDialog_->findChild<QPushButton*>(QString::fromLatin1(name))->setVisible(replace);
    const QTextCursor c = Editor->textCursor();
    // A selection running over several paragraphs isn't taken as the search text, because the
    // document's search looks inside single paragraphs and would not find it.
    if (c.hasSelection() && !c.selectedText().contains(QChar::ParagraphSeparator)) findEdit_->setText(c.selectedText());
    findDialog_->show();
    findDialog_->raise();
    findEdit_->setFocus();
    findEdit_->selectAll();
}

// Searches on from the caret, or from the end of the selection, to the end of the document without
// starting over at the top. With no text to look for, F3 opens the dialog, while the dialog's own
// button does nothing.
bool TEditorMainForm::findNext(bool fromDialog) {
    const QString text = findEdit_ ? findEdit_->text() : lastSearch_;
    if (text.isEmpty()) {
        if (!fromDialog) showFind(false);
        return false;
    }
    lastSearch_ = text;
    QTextDocument::FindFlags flags;
    if (caseBox_ && caseBox_->isChecked()) flags |= QTextDocument::FindCaseSensitively;
    if (wordBox_ && wordBox_->isChecked()) flags |= QTextDocument::FindWholeWords;
    const QTextCursor found = Editor->document()->find(text, Editor->textCursor(), flags);
    if (found.isNull()) {
        // The dialog's button gets a message, F3 a beep.
        if (fromDialog)
            WarningBox(QStringLiteral("Text \"%1\" not found.").arg(text));
        else
            Beep();
        return false;
    }
    Editor->setTextCursor(found);
    return true;
}

// Replaces the selection only if it is the text sought, then moves to the next occurrence. The
// first click may therefore just find, and the second replace what is then selected. A protected
// occurrence gives a beep and is passed over.
void TEditorMainForm::replaceOne() {
    const QTextCursor c = Editor->textCursor();
    const Qt::CaseSensitivity cs = caseBox_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (c.hasSelection() && c.selectedText().compare(findEdit_->text(), cs) == 0) {
        if (!Editor->changeAllowed(c.selectionStart(), c.selectionEnd())) {
            Beep();
        } else {
            Editor->pendingAction = QStringLiteral("digitazione");
            Editor->textCursor().insertText(replaceEdit_->text());
        }
    }
    findNext(true);
}

// Goes through the document from its start, whatever the caret's position, and returns the number
// of replacements. The outer edit block makes them one undo step.
int TEditorMainForm::replaceAll() {
    const QString text = findEdit_->text();
    if (text.isEmpty()) return 0;
    QTextDocument::FindFlags flags;
    if (caseBox_->isChecked()) flags |= QTextDocument::FindCaseSensitively;
    if (wordBox_->isChecked()) flags |= QTextDocument::FindWholeWords;
    QTextCursor edit(Editor->document());
    edit.beginEditBlock();
    int count = 0;
    QTextCursor at(Editor->document());
    for (;;) {
        at = Editor->document()->find(text, at, flags);
        if (at.isNull()) break;
        // The cursor still holds the occurrence as its selection, and the next search starts after
        // that, so skipping can't loop on the same place.
        if (!Editor->changeAllowed(at.selectionStart(), at.selectionEnd())) continue;
        // Leaves the cursor behind the new text, which is not searched again: replacing "a" with
        // "aa" comes to an end.
        at.insertText(replaceEdit_->text());
        ++count;
    }
    edit.endEditBlock();
    if (count == 0) WarningBox(QStringLiteral("Text \"%1\" not found.").arg(text));
    return count;
}

// --- Following the caret ------------------------------------------------------------------------

void TEditorMainForm::refreshAttributes() {
    // Raised while the font and size boxes are set, whose signals would otherwise format the text.
    // It has to be lowered at the end, or the boxes would stop working for the user.
    refreshing_ = true;
    const QTextCursor caret = Editor->textCursor();
    const QTextCursor attributes = AttributeCursor(Editor);
    QTextCharFormat f = attributes.hasSelection() ? attributes.charFormat() : Editor->currentCharFormat();
    if (attributes.hasSelection()) {
        // The first character's format, as the attributes of a selection show.
        QTextCursor probe(Editor->document());
        probe.setPosition(attributes.selectionStart() + 1);
        f = probe.charFormat();
    }
    const QStringList families = f.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? Editor->document()->defaultFont().family() : families.first();
    FontName->setCurrentFont(QFont(family));
    FontSize->setValue(f.fontPointSize() > 0 ? qRound(f.fontPointSize()) : kEditorPoints);
    auto check = [this](const QString& hint, bool on) {
        if (QToolButton* b = button(hint)) b->setChecked(on);
    };
    check(QStringLiteral("Grassetto"), f.fontWeight() >= QFont::Bold);
    check(QStringLiteral("Corsivo"), f.fontItalic());
    check(QStringLiteral("Sottolineato"), f.underlineStyle() == QTextCharFormat::SingleUnderline);
    check(QStringLiteral("Apice"), f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    check(QStringLiteral("Pedice"), f.verticalAlignment() == QTextCharFormat::AlignSubScript);
    const Qt::Alignment a = caret.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    const bool justified = a & Qt::AlignJustify;
    check(QStringLiteral("Testo Giustificato"), justified);
    check(QStringLiteral("Testo Centrato "), !justified && (a & Qt::AlignHCenter));
    check(QStringLiteral("Testo allineato a Destra"), !justified && (a & Qt::AlignRight));
    // Left is whatever is neither justified, centred nor right, so a paragraph without an
    // alignment of its own shows this button pressed.
    check(QStringLiteral("Testo allineato a Sinistra"), !justified && !(a & (Qt::AlignHCenter | Qt::AlignRight)));
    check(QStringLiteral("Rientri"), caret.currentList() != nullptr);
    if (QAction* p = action(QStringLiteral("Pr&otetto"))) p->setChecked(IsProtectedText(f));
    if (QAction* h = action(QStringLiteral("Nascosto"))) h->setChecked(IsHiddenText(f));
    // "Line" counts paragraphs and not the lines as wrapped on the screen; both numbers are shown
    // from 1.
    PositionPanel->setText(QString::asprintf("Line: %3d  Col: %3d", caret.blockNumber() + 1,
                                             caret.positionInBlock() + 1));
    const bool selected = caret.hasSelection();
    // Disabling the actions also disables the bar's buttons for cut and copy, which follow them.
    for (const char* text : {"Taglia", "&Copia", "Salva Selezionato..."})
        if (QAction* act = action(QString::fromUtf8(text))) act->setEnabled(selected);
    Ruler->follow();
    refreshing_ = false;
}

// Answers both a change of the text and a change of the modified flag, so the panel is right after
// typing, saving and loading alike.
void TEditorMainForm::textChanged() {
    ModifiedPanel->setText(Editor->document()->isModified() ? QStringLiteral("Modificato") : QString());
    refreshUndo();
}

// The last name in either list belongs to the step that would be undone or redone next. A step
// without a name shows the bare command.
void TEditorMainForm::refreshUndo() {
    QTextDocument* doc = Editor->document();
    const QString undoName = undoNames_.isEmpty() ? QString() : undoNames_.last();
    const QString redoName = redoNames_.isEmpty() ? QString() : redoNames_.last();
    if (QAction* u = findChild<QAction*>(QStringLiteral("UndoItem"))) {
        u->setText(doc->isUndoAvailable() ? QStringLiteral("&Annulla ") + undoName : QStringLiteral("&Annulla"));
        u->setEnabled(doc->isUndoAvailable());
    }
    if (QAction* r = findChild<QAction*>(QStringLiteral("RedoItem"))) {
        r->setText(doc->isRedoAvailable() ? QStringLiteral("&Ripristina ") + redoName : QStringLiteral("&Ripristina"));
        r->setEnabled(doc->isRedoAvailable());
    }
    if (QAction* p = action(QStringLiteral("&Incolla"))) p->setEnabled(Editor->canPaste());
}

// Moves one step and its name together: with "digitazione" and "incolla" in the undo list, undoing
// takes "incolla" off its end and puts it at the end of the redo list.
void TEditorMainForm::undoRedo(bool undo) {
    QTextDocument* doc = Editor->document();
    if (undo ? !doc->isUndoAvailable() : !doc->isRedoAvailable()) return;
    QList<QString>& from = undo ? undoNames_ : redoNames_;
    QList<QString>& to = undo ? redoNames_ : undoNames_;
    if (undo)
        Editor->undo();
    else
        Editor->redo();
    // With no name left an empty one is added, so that the receiving list still gains one entry
    // for the step.
    to << (from.isEmpty() ? QString() : from.takeLast());
    refreshUndo();
}

// Of several files dropped together the first is opened, after the present changes have been
// settled.
void TEditorMainForm::dropFiles(const QStringList& files) {
    if (files.isEmpty()) return;
    activateWindow();
    raise();
    if (!settleChanges()) return;
    loadFile(files.first());
}

// The parent counts only when the window is first made; later calls reuse that window. The
// document is prepared before the window is shown, and the call returns when the user closes it.
void OpenDocumentEditor(const QString& baseName, int kind, QWidget* parent) {
    if (!EditorMainForm) EditorMainForm = new TEditorMainForm(parent);
    EditorMainForm->prepare(baseName, kind);
    EditorMainForm->exec();
}

}  // namespace quib
