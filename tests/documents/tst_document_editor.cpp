#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/rtf_reader.h"
#include "core/settings.h"
#include "core/shell_open.h"
#include "documents/document_editor.h"
#include "documents/ui/document_editor_window.h"
#include "documents/ui/editor_dialogs.h"
#include "support/file_bytes.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace quib;
using quib::test::FixturePath;
using quib::test::ReadFileBytes;
using quib::test::ScriptedDialogs;
using quib::test::TempProgramFolder;
using quib::test::WriteFileBytes;

namespace {

// Selects the text between two positions of the editor.
void Select(TEditorMainForm& w, int from, int to) {
    QTextCursor c(w.Editor->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    w.Editor->setTextCursor(c);
}

void Caret(TEditorMainForm& w, int at) { Select(w, at, at); }

// "Paragrafo" answered with values (an empty function cancels it).
void RunParagraphDialog(TEditorMainForm& w, const std::function<void(TParagraphFormatForm&)>& fill) {
    QTimer::singleShot(0, [fill] {
        auto* form = qobject_cast<TParagraphFormatForm*>(QApplication::activeModalWidget());
        if (!form) return;
        if (fill) {
            fill(*form);
            form->accept();
        } else {
            form->reject();
        }
    });
    w.action(QStringLiteral("Paragrafo..."))->trigger();
}

QAction* ColourItem(QMenu* menu, const QString& name) {
    for (QAction* a : menu->actions())
        if (a->text() == name) return a;
    return nullptr;
}

QTextCharFormat FormatAt(TEditorMainForm& w, int position) {
    QTextCursor c(w.Editor->document());
    c.setPosition(position + 1);
    return c.charFormat();
}

// The text as its RTF says it: the runs read back from the bytes "Salva" writes, each bold,
// italic, underlined, superscript or subscript run marked as <b>, <i>, <u>, <sup>, <sub>.
QString MarkedRtfText(const QTextDocument& document) {
    QTextDocument back;
    FillTextDocument(ReadRtf(WriteRtf(document)), back);
    QString out;
    for (QTextBlock b = back.begin(); b.isValid(); b = b.next()) {
        if (b != back.begin()) out += QLatin1Char('\n');
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat c = f.charFormat();
            QStringList tags;
            if (c.fontWeight() >= QFont::Bold) tags << QStringLiteral("b");
            if (c.fontItalic()) tags << QStringLiteral("i");
            if (c.underlineStyle() == QTextCharFormat::SingleUnderline) tags << QStringLiteral("u");
            if (c.verticalAlignment() == QTextCharFormat::AlignSuperScript) tags << QStringLiteral("sup");
            if (c.verticalAlignment() == QTextCharFormat::AlignSubScript) tags << QStringLiteral("sub");
            QString run = f.text();
            for (const QString& t : tags) run = QLatin1Char('<') + t + QLatin1Char('>') + run + QStringLiteral("</") + t + QLatin1Char('>');
            out += run;
        }
    }
    return out;
}

}  // namespace

class TestDocumentEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<TEditorMainForm> window_;

    // An editor shown as an opening leaves it, on kind 1.
    TEditorMainForm& open() {
        window_ = std::make_unique<TEditorMainForm>();
        window_->prepare(QString(), 1);
        window_->show();
        return *window_;
    }

private slots:
    void init() {
        quib::test::ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        EditorState = EditorSession();
        EditorDocumentKind = 0;
    }
    void cleanup() {
        if (window_) window_->Editor->document()->setModified(false);
        window_.reset();
        folder_.reset();
    }

    // From the main window: "Capitolati", typed text, a bold word, a paragraph centred and
    // indented with "Paragrafo", a red word, "Salva con Nome...": the bytes; opened again, the
    // same formats.
    void specificationFromTheMainWindow() {
        ScriptedDialogs dialogs;
        const QString path = folder_->path(QStringLiteral("capitolato"));
        dialogs.saveFiles << path;
        auto main = std::make_unique<TForm1>(folder_->path(), QStringList());
        QAction* item = main->MenuAction(Action::Specifications);
        QVERIFY(item && item->isEnabled());
        QVERIFY(main->MenuAction(Action::Documents)->isEnabled());
        bool ran = false;
        QString caption;
        QTimer::singleShot(0, [&] {
            TEditorMainForm* w = EditorMainForm;
            if (!w || QApplication::activeModalWidget() != w) return;
            ran = true;
            caption = w->windowTitle();
            QTest::keyClicks(w->Editor, QStringLiteral("Titolo del capitolato"));
            QTest::keyClick(w->Editor, Qt::Key_Return);
            QTest::keyClicks(w->Editor, QStringLiteral("Prima riga con parola rossa"));
            Select(*w, 0, 6);
            w->button(QStringLiteral("Grassetto"))->click();
            Caret(*w, 3);
            RunParagraphDialog(*w, [](TParagraphFormatForm& f) {
                f.LeftEdit->setValue(20);
                f.RightEdit->setValue(10);
                f.FirstEdit->setValue(5);
                f.AlignmentGroup->button(2)->setChecked(true);
                f.BeforeEdit->setValue(6);
                f.AfterEdit->setValue(3);
                f.LineEdit->setValue(14);
            });
            const int red = w->Editor->toPlainText().indexOf(QStringLiteral("rossa"));
            Select(*w, red, red + 5);
            ColourItem(w->ColourMenu, QStringLiteral("Red"))->trigger();
            w->action(QStringLiteral("Salva &con Nome..."))->trigger();
            w->close();
        });
        item->trigger();
        QVERIFY(ran);
        QCOMPARE(caption, QStringLiteral("SenzaNome - quib"));
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QCOMPARE(dialogs.fileRequests[0].filter,
                 QStringLiteral("Capitolati (*.CAP)|*.cap|Modelli Capitol. (*.MCA)|*.mca|Rich Text Files (*.RTF)|*.RTF"));
        QCOMPARE(EditorState.fileName, path + ".cap");
        // Worked by hand: 20, 10 and 5 points are 400, 200 and 100 twips; 6 and 3 points of
        // space 120 and 60; 14 points of line 280; 8 points 16 half points.
        const QByteArray expected =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\r\n"
            "{\\colortbl;\\red255\\green0\\blue0;}\r\n"
            "\\pard\\qc\\li400\\ri200\\fi100\\sb120\\sa60\\sl280\\slmult0{\\f0\\fs16\\b Titolo}"
            "{\\f0\\fs16  del capitolato}\\par\r\n"
            "\\pard{\\f0\\fs16 Prima riga con parola }{\\f0\\fs16\\cf1 rossa}\\par\r\n"
            "}\r\n";
        QCOMPARE(ReadFileBytes(path + ".cap"), expected);

        // Opened again: the same formats.
        TEditorMainForm& w = open();
        dialogs.openFiles << path + ".cap";
        w.action(QStringLiteral("&Apri..."))->trigger();
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("Titolo del capitolato\nPrima riga con parola rossa"));
        const QTextBlockFormat first = w.Editor->document()->firstBlock().blockFormat();
        QCOMPARE(first.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(qRound(first.leftMargin() * 15), 400);
        QCOMPARE(qRound(first.rightMargin() * 15), 200);
        QCOMPARE(qRound(first.textIndent() * 15), 100);
        QCOMPARE(first.lineHeightType(), int(QTextBlockFormat::MinimumHeight));
        QCOMPARE(FormatAt(w, 0).fontWeight(), int(QFont::Bold));
        QCOMPARE(FormatAt(w, 7).fontWeight(), int(QFont::Normal));
        const int red = w.Editor->toPlainText().indexOf(QStringLiteral("rossa"));
        QCOMPARE(OwnTextColour(FormatAt(w, red)), QColor(255, 0, 0));
        QVERIFY(!OwnTextColour(FormatAt(w, red - 2)).isValid());
        QCOMPARE(w.windowTitle(), QStringLiteral("capitolato.cap - quib"));
        // The paragraph dialog shows what the file holds.
        Caret(w, 2);
        ParagraphValues seen;
        RunParagraphDialog(w, [&seen](TParagraphFormatForm& f) { seen = f.values(); });
        QCOMPARE(seen.leftIndent, 20);
        QCOMPARE(seen.firstIndent, 5);
        QCOMPARE(seen.alignment, 2);
        QCOMPARE(seen.lineSpacing, 14);
        main.reset();
    }

    // A document saved under a name with the extension txt is written in rich-text format.
    void textExtensionWritesRtf() {
        ScriptedDialogs dialogs;
        TEditorMainForm& w = open();
        QTest::keyClicks(w.Editor, QStringLiteral("nota"));
        dialogs.saveFiles << folder_->path(QStringLiteral("nota.txt"));
        QVERIFY(w.saveAs());
        QVERIFY(ReadFileBytes(folder_->path(QStringLiteral("nota.txt"))).startsWith("{\\rtf1"));
        QVERIFY(!w.Editor->document()->isModified());
        QCOMPARE(w.ModifiedPanel->text(), QString());
    }

    // With the selection empty, Bold applies to the word at the caret; an undo of a format has
    // no name, an undo of typing is "digitazione".
    void boldAtTheCaretAndUndoNames() {
        ScriptedDialogs dialogs;
        TEditorMainForm& w = open();
        QAction* undo = w.findChild<QAction*>(QStringLiteral("UndoItem"));
        QTest::keyClicks(w.Editor, QStringLiteral("prima secondaa"));
        QCOMPARE(undo->text(), QStringLiteral("&Annulla digitazione"));
        QTest::keyClick(w.Editor, Qt::Key_Backspace);
        QCOMPARE(undo->text(), QStringLiteral("&Annulla cancellazione"));
        QCOMPARE(w.ModifiedPanel->text(), QStringLiteral("Modificato"));
        Caret(w, 8);
        w.button(QStringLiteral("Grassetto"))->click();
        QCOMPARE(FormatAt(w, 6).fontWeight(), int(QFont::Bold));
        QCOMPARE(FormatAt(w, 12).fontWeight(), int(QFont::Bold));
        QCOMPARE(FormatAt(w, 0).fontWeight(), int(QFont::Normal));
        QCOMPARE(FormatAt(w, 5).fontWeight(), int(QFont::Normal));
        QVERIFY(w.button(QStringLiteral("Grassetto"))->isChecked());
        QCOMPARE(undo->text(), QStringLiteral("&Annulla "));
        undo->trigger();
        QCOMPARE(FormatAt(w, 6).fontWeight(), int(QFont::Normal));
        QCOMPARE(undo->text(), QStringLiteral("&Annulla cancellazione"));
        QCOMPARE(w.findChild<QAction*>(QStringLiteral("RedoItem"))->text(), QStringLiteral("&Ripristina "));
        Caret(w, 8);
        QCOMPARE(w.PositionPanel->text(), QStringLiteral("Line:   1  Col:   9"));
    }

    // The format buttons while typing, no selection: only what is typed while the button is
    // down takes the format; inside a word the button formats the word. Steps: "t..." types,
    // "=n" puts the caret at n, anything else is the hint of a button clicked.
    void formatButtonsWhileTyping_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("rtf");  // written by hand
        const struct {
            const char* hint;
            const char* tag;
        } buttons[] = {{"Grassetto", "b"}, {"Corsivo", "i"}, {"Sottolineato", "u"}, {"Apice", "sup"}, {"Pedice", "sub"}};
        for (const auto& b : buttons) {
            const QString hint = QString::fromLatin1(b.hint), tag = QString::fromLatin1(b.tag);
            QTest::newRow(qPrintable(hint + " on and off while typing"))
                << QStringList{"tProva ", hint, "tparola", hint, "t normale"}
                << "Prova <" + tag + ">parola</" + tag + "> normale";
        }
        QTest::newRow("after a blank mid-line: what is typed")
            << QStringList{"tuno due", "=4", "Grassetto", "tX"} << "uno <b>X</b>due";
        QTest::newRow("at a word's end: what is typed")
            << QStringList{"tuno due", "=3", "Corsivo", "tY"} << "uno<i>Y</i> due";
        QTest::newRow("on an empty line") << QStringList{"Sottolineato", "ttutto"} << "<u>tutto</u>";
        QTest::newRow("inside a word: the word") << QStringList{"tuno due", "=5", "Grassetto"} << "uno <b>due</b>";
    }
    void formatButtonsWhileTyping() {
        QFETCH(QStringList, steps);
        QFETCH(QString, rtf);
        ScriptedDialogs dialogs;
        TEditorMainForm& w = open();
        for (const QString& step : steps) {
            if (step.startsWith(QLatin1Char('t')))
                QTest::keyClicks(w.Editor, step.mid(1));
            else if (step.startsWith(QLatin1Char('=')))
                Caret(w, step.mid(1).toInt());
            else
                w.button(step)->click();
        }
        QCOMPARE(MarkedRtfText(*w.Editor->document()), rtf);
    }

    // A model of another extension with keys, "Sostituisci Chiavi", Ctrl+S: the filled text
    // is saved under a name asked for, the model's bytes stay.
    void replacedKeysNeverOverwriteTheModel() {
        ScriptedDialogs dialogs;
        const QString model = folder_->path(QStringLiteral("lettera.rtf"));
        const QByteArray modelBytes = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\r\n\\pard{\\f0\\fs16 Operatore: [[102Operatore]]}\\par\r\n}\r\n";
        QVERIFY(WriteFileBytes(model, modelBytes));
        TEditorMainForm& w = open();
        QVERIFY(w.loadFile(model));
        w.action(QStringLiteral("Sostituisci Chiavi"))->trigger();
        QVERIFY(!w.Editor->toPlainText().contains(QStringLiteral("[[")));
        QCOMPARE(EditorState.fileName, QStringLiteral("SenzaNome"));
        const QString filled = folder_->path(QStringLiteral("compilata"));
        dialogs.saveFiles << filled;
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        QTest::keyClick(w.Editor, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QCOMPARE(ReadFileBytes(model), modelBytes);
        QVERIFY(QFileInfo(EditorState.fileName).fileName().startsWith(QStringLiteral("compilata")));
        QVERIFY(QFile::exists(EditorState.fileName));
    }

    // Line spacing 0 keeps single spacing after "OK"; 10 gives at-least spacing of 10.
    void paragraphLineSpacing_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("twips");
        QTest::newRow("0: single") << 0 << int(QTextBlockFormat::SingleHeight) << 0;
        QTest::newRow("10: at least 10 points") << 10 << int(QTextBlockFormat::MinimumHeight) << 200;
    }
    void paragraphLineSpacing() {
        QFETCH(int, line);
        QFETCH(int, type);
        QFETCH(int, twips);
        ScriptedDialogs dialogs;
        TEditorMainForm& w = open();
        QTest::keyClicks(w.Editor, QStringLiteral("riga"));
        RunParagraphDialog(w, [line](TParagraphFormatForm& f) { f.LineEdit->setValue(line); });
        const QTextBlockFormat f = w.Editor->document()->firstBlock().blockFormat();
        QCOMPARE(f.lineHeightType(), type);
        QCOMPARE(qRound(f.lineHeight() * 15), twips);
        // "Annulla" changes nothing.
        RunParagraphDialog(w, {});
        QCOMPARE(w.Editor->document()->firstBlock().blockFormat().lineHeightType(), type);
    }

    // A modified text is never replaced without a question: Annulla keeps it, No leaves it.
    void newAsksOverAModifiedText() {
        ScriptedDialogs dialogs;
        TEditorMainForm& w = open();
        QTest::keyClicks(w.Editor, QStringLiteral("testo"));
        dialogs.answers << AnswerCancel;
        w.action(QStringLiteral("&Nuovo"))->trigger();
        QCOMPARE(dialogs.messages(),
                 QStringList{QString::fromUtf8("Il documento SenzaNome è stato modificato. Salvare le modifiche")});
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("testo"));
        dialogs.answers << AnswerNo;
        w.action(QStringLiteral("&Nuovo"))->trigger();
        QCOMPARE(w.Editor->toPlainText(), QString());
        // Si saves first; a cancelled save stops the command.
        QTest::keyClicks(w.Editor, QStringLiteral("altro"));
        dialogs.answers << AnswerYes;
        w.action(QStringLiteral("&Nuovo"))->trigger();
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("altro"));
        dialogs.answers << AnswerYes;
        dialogs.saveFiles << folder_->path(QStringLiteral("altro"));
        w.action(QStringLiteral("&Nuovo"))->trigger();
        QCOMPARE(w.Editor->toPlainText(), QString());
        QVERIFY(QFile::exists(folder_->path(QStringLiteral("altro.cap"))));
        // Closing asks too, and Annulla keeps the window open.
        QTest::keyClicks(w.Editor, QStringLiteral("x"));
        dialogs.answers << AnswerCancel;
        w.close();
        QVERIFY(w.isVisible());
        dialogs.answers << AnswerNo;
        w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("x"));  // kept for the next opening
        // ... and the next opening does not ask again about the changes "No" answered for.
        const int asked = dialogs.shown.size();
        Settings.NewDocInEditor = false;
        w.prepare(QString(), 1);  // the open dialog cancelled: the text stays
        QCOMPARE(dialogs.shown.size(), asked);
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("x"));
        QVERIFY(!w.Editor->document()->isModified());
        QVERIFY(w.ModifiedPanel->text().isEmpty());
        Settings.NewDocInEditor = true;
        w.prepare(QString(), 1);
        QCOMPARE(dialogs.shown.size(), asked);
        QCOMPARE(w.Editor->toPlainText(), QString());
    }

    // Pasted text with a heading and a table: saving says first that the table cannot be
    // kept, on "No"; "No" writes nothing, "Si" writes; the heading opens again at its size.
    void pastedFormatsAskBeforeTheyAreLost() {
        ScriptedDialogs dialogs;
        TEditorMainForm& w = open();
        QMimeData pasted;
        pasted.setHtml(QStringLiteral("<h1>Capitolato</h1><table border=\"1\"><tr><td>Voce</td><td>Prezzo</td></tr>"
                                      "</table><p>Fine</p>"));
        w.Editor->insertData(&pasted);
        const QString path = folder_->path(QStringLiteral("incollato.cap"));
        dialogs.saveFiles << folder_->path(QStringLiteral("incollato"));
        dialogs.answers << AnswerNo;
        QVERIFY(!w.saveAs());
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("ATTENZIONE: il documento contiene parti che il file non conserva "
                                            "(tabelle): salvandolo andrebbero perse. Salvarlo comunque?")});
        QCOMPARE(dialogs.shown[0].request.defaultAnswer, int(AnswerNo));
        QVERIFY(!QFile::exists(path));
        QVERIFY(w.Editor->document()->isModified());
        // Closing asks to save, and the save asks again: "No" there keeps the window open.
        dialogs.clear();
        dialogs.answers << AnswerYes << AnswerNo;
        dialogs.saveFiles << folder_->path(QStringLiteral("incollato"));
        w.close();
        QVERIFY(w.isVisible());
        QCOMPARE(dialogs.shown.size(), 2);
        QVERIFY(!QFile::exists(path));
        dialogs.saveFiles << folder_->path(QStringLiteral("incollato"));
        dialogs.answers << AnswerYes;
        QVERIFY(w.saveAs());
        QVERIFY(!w.Editor->document()->isModified());
        QVERIFY(w.loadFile(path));
        QCOMPARE(w.Editor->document()->firstBlock().text(), QStringLiteral("Capitolato"));
        // Twice the editor's 8 points, as it showed before.
        QCOMPARE(FormatAt(w, 0).fontPointSize(), 16.0);
        QVERIFY(w.Editor->toPlainText().contains(QStringLiteral("Voce\nPrezzo")));
    }

    // A file the reader did not fully understand: the status bar says so, and "&Salva" over
    // it asks, naming what would be lost; No offers "Salva con Nome...".
    void saveOverAnExternalFileAsks() {
        ScriptedDialogs dialogs;
        const QByteArray external = ReadFileBytes(FixturePath(QStringLiteral("external.rtf")));
        const QString path = folder_->path(QStringLiteral("external.rtf"));
        QVERIFY(WriteFileBytes(path, external));
        TEditorMainForm& w = open();
        QVERIFY(w.loadFile(path));
        QVERIFY(w.HintPanel->text().contains(QStringLiteral("tabelle")));
        QTest::keyClicks(w.Editor, QStringLiteral("x"));
        dialogs.answers << AnswerCancel;
        QVERIFY(!w.save());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown[0].request.message.contains(QStringLiteral("(tabelle)")));
        QVERIFY(dialogs.shown[0].request.message.contains(path));
        QCOMPARE(ReadFileBytes(path), external);
        dialogs.answers << AnswerNo;
        dialogs.saveFiles << folder_->path(QStringLiteral("copia.rtf"));
        QVERIFY(w.save());
        QCOMPARE(ReadFileBytes(path), external);
        QVERIFY(ReadFileBytes(folder_->path(QStringLiteral("copia.rtf"))).contains("Capitolato esterno"));
        QCOMPARE(EditorState.fileName, folder_->path(QStringLiteral("copia.rtf")));
    }

    // Another copy of the program saved the document after this window opened it: "&Salva"
    // asks, and "No" leaves the file as the other saved it and the text in the window.
    void saveOverADocumentAnotherCopyChanged() {
        ScriptedDialogs dialogs;
        const QString path = folder_->path(QStringLiteral("capitolato.rtf"));
        QVERIFY(WriteFileBytes(path, "{\\rtf1 Capitolato}"));
        TEditorMainForm& w = open();
        QVERIFY(w.loadFile(path));
        const QByteArray others = "{\\rtf1 Capitolato dell'altro}";
        QVERIFY(WriteFileBytes(path, others));
        QTest::keyClicks(w.Editor, QStringLiteral("x"));
        dialogs.answers << AnswerNo;
        QVERIFY(!w.save());
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral(
                     "Il documento «capitolato.rtf» è stato modificato da un altro programma dopo "
                     "l'apertura. Sovrascriverlo?")});
        QCOMPARE(ReadFileBytes(path), others);
        QVERIFY(w.Editor->document()->isModified());
    }

    // Missing files and failed writes are named; nothing changes.
    void missingFileAndFailedWrite() {
        ScriptedDialogs dialogs;
        TEditorMainForm& w = open();
        QTest::keyClicks(w.Editor, QStringLiteral("resta"));
        QVERIFY(!w.loadFile(folder_->path(QStringLiteral("manca.cap"))));
        QCOMPARE(dialogs.messages(), QStringList{quib::test::ErrorText("Il file " + folder_->path("manca.cap") + " non esiste")});
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("resta"));
        QCOMPARE(EditorState.fileName, QStringLiteral("SenzaNome"));
        dialogs.clear();
        dialogs.saveFiles << folder_->path(QStringLiteral("nessuna/cartella/testo"));
        QVERIFY(!w.saveAs());
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages()[0].startsWith(
            quib::test::ErrorText("Impossibile salvare il file " + folder_->path("nessuna/cartella/testo.cap"))));
        QCOMPARE(EditorState.fileName, QStringLiteral("SenzaNome"));
        QVERIFY(w.Editor->document()->isModified());
    }

    // Models: "Salva come Modello" writes without the model question; "&Salva" on a model asks.
    void modelsAskBeforeTheyAreWritten() {
        ScriptedDialogs dialogs;
        TEditorMainForm& w = open();
        QTest::keyClicks(w.Editor, QStringLiteral("modello"));
        dialogs.saveFiles << folder_->path(QStringLiteral("base"));
        QVERIFY(w.saveAsModel());
        QCOMPARE(dialogs.fileRequests.last().filter.left(31), QStringLiteral("Modelli Capitol. (*.MCA)|*.mca|"));
        QCOMPARE(EditorState.fileName, folder_->path(QStringLiteral("base.mca")));
        QVERIFY(dialogs.messages().isEmpty());
        QTest::keyClicks(w.Editor, QStringLiteral("!"));
        dialogs.answers << AnswerNo;
        QVERIFY(!w.save());
        QCOMPARE(dialogs.messages(), QStringList{"Confermi scrittura Modello"});
        QVERIFY(w.Editor->document()->isModified());
    }

    // Protected text cannot be changed by typing, deleting or cutting; the rest can.
    void protectedTextHolds() {
        ScriptedDialogs dialogs;
        TEditorMainForm& w = open();
        QTest::keyClicks(w.Editor, QStringLiteral("fisso libero"));
        Select(w, 0, 5);
        w.action(QStringLiteral("Pr&otetto"))->trigger();
        QVERIFY(IsProtectedText(FormatAt(w, 2)));
        Caret(w, 2);
        QTest::keyClicks(w.Editor, QStringLiteral("x"));
        QTest::keyClick(w.Editor, Qt::Key_Delete);
        Select(w, 3, 8);
        w.action(QStringLiteral("Taglia"))->trigger();
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("fisso libero"));
        QVERIFY(dialogs.beeps >= 3);
        Caret(w, 12);
        QTest::keyClick(w.Editor, Qt::Key_Backspace);
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("fisso liber"));
    }

    // Hidden text: grey on the screen, "\v" in the file, left out of the print.
    void hiddenTextIsNotPrinted() {
        if (!quib::test::HavePoppler()) QSKIP("pdftotext is not installed");
        ScriptedDialogs dialogs;
        TEditorMainForm& w = open();
        QTest::keyClicks(w.Editor, QStringLiteral("visibile segreto fine"));
        Select(w, 9, 16);
        w.action(QStringLiteral("Nascosto"))->trigger();
        QVERIFY(IsHiddenText(FormatAt(w, 10)));
        QVERIFY(WriteRtf(*w.Editor->document()).contains("{\\f0\\fs16\\v segreto}"));
        const QString pdf = folder_->path(QStringLiteral("stampa.pdf"));
        PrintDialogReply reply;
        reply.accepted = true;
        dialogs.printReplies << reply;
        dialogs.onPrinter = [pdf](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
        };
        w.action(QStringLiteral("Stampa"))->trigger();
        const QString text = quib::test::PdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("visibile")) && text.contains(QStringLiteral("fine")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("segreto")));
        // Shown again: the text keeps its own colour.
        Select(w, 9, 16);
        w.action(QStringLiteral("Nascosto"))->trigger();
        QVERIFY(!IsHiddenText(FormatAt(w, 10)));
        QCOMPARE(FormatAt(w, 10).underlineStyle(), QTextCharFormat::NoUnderline);
    }

    // The colour menus: 16 standard colours and "Automatic", the current one checked.
    void colourMenus() {
        ScriptedDialogs dialogs;
        TEditorMainForm& w = open();
        for (QMenu* menu : {w.ColourMenu, w.BackgroundMenu}) {
            const QList<QAction*> items = menu->actions();
            QCOMPARE(items.size(), 17);
            QCOMPARE(items.first()->text(), QStringLiteral("Black"));
            QCOMPARE(items[9]->text(), QStringLiteral("Red"));
            QCOMPARE(items.last()->text(), QStringLiteral("Automatic"));
            QVERIFY(!items[9]->icon().isNull());
        }
        QTest::keyClicks(w.Editor, QStringLiteral("parola"));
        Select(w, 0, 6);
        ColourItem(w.BackgroundMenu, QStringLiteral("Yellow"))->trigger();
        emit w.BackgroundMenu->aboutToShow();
        QVERIFY(ColourItem(w.BackgroundMenu, QStringLiteral("Yellow"))->isChecked());
        emit w.ColourMenu->aboutToShow();
        QVERIFY(ColourItem(w.ColourMenu, QStringLiteral("Automatic"))->isChecked());
        QVERIFY(WriteRtf(*w.Editor->document()).contains("{\\colortbl;\\red255\\green255\\blue0;}"));
    }

    // "&Immagine...": PNG and JPEG kept as they are, other pictures as PNG; the clipboard is
    // left alone; a name that does not exist inserts nothing.
    void insertPicture_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QByteArray>("blip");
        QTest::newRow("png") << "foto.png" << QByteArray("PNG") << QByteArray("\\pngblip");
        QTest::newRow("jpeg") << "foto.jpg" << QByteArray("JPG") << QByteArray("\\jpegblip");
        QTest::newRow("bmp written as png") << "foto.bmp" << QByteArray("BMP") << QByteArray("\\pngblip");
    }
    void insertPicture() {
        QFETCH(QString, file);
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, blip);
        ScriptedDialogs dialogs;
        QImage image(30, 12, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = folder_->path(file);
        QVERIFY(image.save(path, format.constData()));
        QApplication::clipboard()->setText(QStringLiteral("appunti"));
        TEditorMainForm& w = open();
        dialogs.openFiles << folder_->path(QStringLiteral("manca.png")) << path;
        w.action(QStringLiteral("&Immagine..."))->trigger();
        QCOMPARE(w.Editor->document()->characterCount(), 1);
        w.action(QStringLiteral("&Immagine..."))->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("appunti"));
        const QByteArray rtf = WriteRtf(*w.Editor->document());
        QVERIFY2(rtf.contains("{\\pict" + blip + "\\picw30\\pich12\\picwgoal450\\pichgoal180 "), rtf.left(300));
        if (format != "BMP") {
            const QByteArray bytes = ReadFileBytes(path);
            QVERIFY(rtf.contains(bytes.toHex()));
        }
    }

    // "Incolla Speciale" offers what the clipboard holds through the program's list choice;
    // plain text drops the formatting, and a cancelled choice pastes nothing.
    void pasteSpecialOffersTheClipboardsKinds() {
        ScriptedDialogs dialogs;
        auto* data = new QMimeData;
        data->setHtml(QStringLiteral("<b>grassetto</b>"));
        data->setText(QStringLiteral("grassetto"));
        QApplication::clipboard()->setMimeData(data);
        TEditorMainForm& w = open();
        QAction* paste = w.action(QStringLiteral("Incolla &Speciale..."));
        paste->trigger();  // cancelled
        QCOMPARE(dialogs.itemRequests, (QList<QStringList>{{"Testo formattato", "Testo non formattato"}}));
        QCOMPARE(w.Editor->toPlainText(), QString());
        dialogs.itemChoices << 1;
        paste->trigger();
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("grassetto"));
        QTextCursor cursor(w.Editor->document());
        cursor.setPosition(3);
        QVERIFY(cursor.charFormat().fontWeight() != QFont::Bold);
    }

    // Opening without a new document: the open dialog, documents first, in the book's folder;
    // cancelled, the text last edited stays under its name. "Apri come Modello" lists the
    // models first.
    void openingRulesAndFilters() {
        ScriptedDialogs dialogs;
        TEditorMainForm& w = open();
        QTest::keyClicks(w.Editor, QStringLiteral("rimasto"));
        dialogs.saveFiles << folder_->path(QStringLiteral("rimasto"));
        QVERIFY(w.save());
        Settings.NewDocInEditor = false;
        BookFile = folder_->path(QStringLiteral("lavori/ponte"));
        dialogs.fileRequests.clear();
        w.prepare(QString(), 2);
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QCOMPARE(dialogs.fileRequests[0].filter,
                 QStringLiteral("Allegati (*.ALL)|*.all|Modelli Allegati (*.MAL)|*.mal|Rich Text Files (*.RTF)|*.RTF|"
                                "Files di Testo (*.TXT)|*.TXT"));
        QCOMPARE(EditorDocumentFolder(), folder_->path(QStringLiteral("lavori/")));
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("rimasto"));
        QCOMPARE(EditorState.fileName, folder_->path(QStringLiteral("rimasto.cap")));
        QCOMPARE(EditorState.defaultExt, QStringLiteral("all"));
        w.action(QStringLiteral("Apri come Modello"))->trigger();
        QVERIFY(dialogs.fileRequests.last().filter.startsWith(QStringLiteral("Modelli Allegati (*.MAL)|*.mal|Allegati")));
    }

    // "Salva Selezionato..." writes the selection alone.
    void saveSelection() {
        ScriptedDialogs dialogs;
        TEditorMainForm& w = open();
        QTest::keyClicks(w.Editor, QStringLiteral("tutto il testo"));
        QVERIFY(!w.action(QStringLiteral("Salva Selezionato..."))->isEnabled());
        Select(w, 6, 8);
        QVERIFY(w.action(QStringLiteral("Salva Selezionato..."))->isEnabled());
        dialogs.saveFiles << folder_->path(QStringLiteral("parte"));
        w.action(QStringLiteral("Salva Selezionato..."))->trigger();
        const RtfDocument part = ReadRtf(ReadFileBytes(folder_->path(QStringLiteral("parte.cap"))));
        QCOMPARE(part.plainText(), QStringLiteral("il"));
        QCOMPARE(EditorState.fileName, QStringLiteral("SenzaNome"));
        QVERIFY(w.Editor->document()->isModified());
    }

    // The ruler's markers follow the paragraph; dragged, they set its indents in whole points.
    void rulerMarkers() {
        ScriptedDialogs dialogs;
        TEditorMainForm& w = open();
        w.resize(700, 400);
        QTest::keyClicks(w.Editor, QStringLiteral("uno"));
        QTest::keyClick(w.Editor, Qt::Key_Return);
        QTest::keyClicks(w.Editor, QStringLiteral("due"));
        Caret(w, 1);
        EditorRuler* ruler = w.Ruler;
        const int left = ruler->markerPosition(1);
        QCOMPARE(ruler->markerPosition(0), left);
        // The left marker 40 pixels on: 30 points; the first line keeps its place.
        const int bottom = ruler->height() - 3;
        QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(left, bottom));
        QTest::mouseMove(ruler, QPoint(left + 40, bottom));
        QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(left + 40, bottom));
        QTextBlockFormat f = w.Editor->document()->firstBlock().blockFormat();
        QCOMPARE(qRound(f.leftMargin() * 0.75), 30);
        QCOMPARE(qRound(f.textIndent() * 0.75), -30);
        QCOMPARE(ruler->markerPosition(1), left + 40);
        QCOMPARE(ruler->markerPosition(0), left);
        // The first-line marker 20 pixels on: 15 points from the text's edge.
        QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(left, 2));
        QTest::mouseMove(ruler, QPoint(left + 20, 2));
        QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(left + 20, 2));
        f = w.Editor->document()->firstBlock().blockFormat();
        QCOMPARE(qRound(f.leftMargin() * 0.75), 30);
        QCOMPARE(qRound((f.leftMargin() + f.textIndent()) * 0.75), 15);
        // The other paragraph is left as it was; the markers move to it with the caret.
        Caret(w, 6);
        QCOMPARE(ruler->markerPosition(1), left);
        QCOMPARE(w.Editor->document()->lastBlock().blockFormat().leftMargin(), 0.0);
    }

    // A file dropped on the text is opened, after the question over a modified text.
    void droppedFileOpens() {
        ScriptedDialogs dialogs;
        const QString path = folder_->path(QStringLiteral("trascinato.cap"));
        QVERIFY(WriteFileBytes(path, "{\\rtf1 trascinato\\par}"));
        TEditorMainForm& w = open();
        QTest::keyClicks(w.Editor, QStringLiteral("mio"));
        dialogs.answers << AnswerCancel;
        emit w.Editor->filesDropped({path});
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("mio"));
        dialogs.answers << AnswerNo;
        emit w.Editor->filesDropped({path, folder_->path(QStringLiteral("altro.cap"))});
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("trascinato"));
        QCOMPARE(EditorState.fileName, path);
    }

    // A click on a link opens its target with the desktop's program.
    void linkOpensWithTheShell() {
        ScriptedDialogs dialogs;
        QStringList opened;
        SetShellOpener([&opened](const QString& f) {
            opened << f;
            return true;
        });
        TEditorMainForm& w = open();
        w.Editor->windowEdit = true;
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(QStringLiteral("https://example.org/bando"));
        w.Editor->textCursor().insertText(QStringLiteral("bando di gara"), link);
        w.Editor->windowEdit = false;
        const QRect at = w.Editor->cursorRect(QTextCursor(w.Editor->document()->findBlockByNumber(0)));
        const QPoint point(at.x() + 8, at.center().y());
        QTest::mouseClick(w.Editor->viewport(), Qt::LeftButton, {}, point);
        SetShellOpener({});
        QCOMPARE(opened, QStringList{"https://example.org/bando"});
    }

    // Find: the selected text starts it; nothing found is said; F3 beeps at the end.
    void findAndReplace() {
        ScriptedDialogs dialogs;
        TEditorMainForm& w = open();
        QTest::keyClicks(w.Editor, QStringLiteral("uno due uno"));
        Select(w, 0, 3);
        w.action(QStringLiteral("&Trova..."))->trigger();
        QVERIFY(w.findDialog()->isVisible());
        QVERIFY(w.findNext(true));
        QCOMPARE(w.Editor->textCursor().selectionStart(), 8);
        QVERIFY(!w.findNext(false));
        QCOMPARE(dialogs.beeps, 1);
        w.findDialog()->findChild<QLineEdit*>()->setText(QStringLiteral("tre"));
        QVERIFY(!w.findNext(true));
        QCOMPARE(dialogs.messages(), QStringList{"ATTENZIONE: Text \"tre\" not found."});
        w.action(QStringLiteral("Sostituisci"))->trigger();
        const QList<QLineEdit*> edits = w.findDialog()->findChildren<QLineEdit*>();
        edits[0]->setText(QStringLiteral("uno"));
        edits[1]->setText(QStringLiteral("1"));
        QCOMPARE(w.replaceAll(), 2);
        QCOMPARE(w.Editor->toPlainText(), QStringLiteral("1 due 1"));
    }
};

QUIB_TEST_MAIN(TestDocumentEditor)
#include "tst_document_editor.moc"
