/*
 * Drives the article editor as a user would but without a real window: typing into its form,
 * saving, moving between articles, closing and deleting. A test builds a small price list in slot
 * 1, gives the fake view a script, queues answers for the dialogs and calls an entry point such as
 * InsertArticle or ModifyArticle. The editor opens the view, which plays the script inside the
 * modal call, so checks after the call see the finished run. Results are read from the list in
 * memory, the record files and the recorded messages. Editor, list and options are globals, so
 * they must be set before the call.
 */
#include "core/documents.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "pricelists/article_editor.h"
#include "pricelists/article_lookup.h"
#include "pricelists/article_selection.h"
#include "pricelists/categories.h"
#include "pricelists/description_tools.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/price_list_params.h"
#include "pricelists/units.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QTest>

#include <functional>
#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// The window as the editor sees it: the script plays the user while the window is "on
// screen"; closing ends the modal run.
class FakeView : public ArticleEditorView {
public:
    // Left empty, the modal run returns at once, as if the window had been closed straight away.
    std::function<void(ArticleEditor&)> script;
    bool open = false;
    bool modeless = false;
    int shows = 0;
    int closes = 0;
    bool leftOpen = false;  // the script ended with the window still open

    void showEditor() override { ++shows; }
    // The window counts as open before the script starts, so that a closeEditor call inside it can
    // be seen. What is left in "open" at the end goes to leftOpen before the flag is cleared.
    void runModal() override {
        open = true;
        if (script) script(TheArticleEditor);
        leftOpen = open;
        open = false;
    }
    // Returns at once and plays no script: in this mode the caller goes on working while the
    // window is shown, as the delete loop does.
    void showModeless() override {
        open = true;
        modeless = true;
    }
    // Clears the flag but cannot stop the script, whose remaining lines still run. A test can
    // therefore close, look at the result and carry on.
    void closeEditor() override {
        open = false;
        ++closes;
    }
};

ArticleEditor& E() { return TheArticleEditor; }

// What the user types into the boxes.
void TypeCodes(const QString& code, const QString& alpha) {
    E().Form.Code = code;
    // The form is filled directly, without real boxes, so the flag that marks a box as edited has
    // to be set along with its text.
    E().Form.CodeModified = true;
    E().Form.AlphaCode = alpha;
    E().Form.AlphaCodeModified = true;
}

void TypeFull(const QStringList& lines) {
    E().Form.FullLines = lines;
    E().Form.FullModified = true;
}

void TypePrice(int column, const QString& text) {
    // Columns count from 0 here but from 1 in the messages: column 1 is reported as "Prezzo 2".
    E().Form.Prices[std::size_t(column)] = text;
    E().Form.PriceModified[std::size_t(column)] = true;
}

void Select(PriceListSlot slot, const QList<int>& nodes) {
    // Clears the old selection first, so that exactly the given nodes are selected. They are
    // positions in the list, not article codes.
    SetAllSelected(false, slot);
    for (int n : nodes) ArticleList[slot][std::size_t(n)].Selected = 1;
}

// The working article := record articleNo of the slot.
ArticleBuffer ReadBack(PriceListSlot slot, std::int32_t articleNo) {
    // Overwrites the global working article, so it belongs after the editor has finished. The copy
    // is what lets a test hold two articles at once and compare them.
    LoadArticleByNumber(articleNo, slot);
    ArticleBuffer copy;
    CopyArticleBuffer(copy, ArticleData);
    return copy;
}

// A new QFileInfo for each call reads the size from disk again, so sizes before and after a save
// can be compared. A file that does not exist gives 0.
qint64 FileSize(const QString& path) { return QFileInfo(path).size(); }

}  // namespace

// The view is a member and the editor a global, so the view is attached before each test and
// detached after it.
class TestArticleEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    FakeView view_;

    QString ListFile(const char* ext) const {
        return folder_->path(QStringLiteral("Listino.") + QLatin1String(ext));
    }

    // A list of articles with the given codes (alphanumeric "A.<code>") in slot 1.
    void MakeList(const QList<int>& codes) {
        // The file name of the slot is set before articles are added to it, and the reload at the
        // end brings them into ArticleList. Without codes the list stays empty but still has its
        // name.
        PriceListFile[1] = folder_->path(QStringLiteral("Listino"));
        for (int code : codes)
            AddArticle(1, code, QStringLiteral("A.") + QString::number(code),
                       QStringLiteral("Voce ") + QString::number(code),
                       QStringLiteral("Descrizione della voce ") + QString::number(code));
        ReloadPriceList(1);
    }

private slots:
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        // Drops the script and the counters of the test before. The object itself stays the same,
        // so the pointer given to the editor remains valid.
        view_ = FakeView();
        E().SetView(&view_);
        // These options are globals, so they are set again for each test.
        AutoShortDescription = false;
        JustifyDescriptions = false;
    }
    // The view is detached first, so that the editor no longer points at it while the rest is
    // taken down.
    void cleanup() {
        E().SetView(nullptr);
        dialogs_.reset();
        folder_.reset();
    }

    // --- Insert -------------------------------------------------------------------------

    void autoNumbering_data() {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<bool>("autoNumber");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("alpha");
        QTest::addColumn<int>("stored");  // the numeric code saved (0: the save stays disabled)
        // In an empty list numbering starts at 1, and the alphanumeric code proposed is the same
        // text as the numeric one.
        QTest::newRow("empty list") << QList<int>{} << true << "1"
                                    << "1" << 1;
        // The highest code counts, not the last: 1200 + 1 = 1201. The box shows it as "1 201", the
        // alphanumeric code keeps that blank, and the number is stored as 1201.
        QTest::newRow("highest + 1 with separators") << QList<int>{5, 1200, 7} << true << "1 201"
                                                     << "1 201" << 1201;
        // The next number would be 999999999, which is not proposed, so both boxes stay empty.
        QTest::newRow("no code after 999999998") << QList<int>{999999998} << true << ""
                                                 << "" << 0;
        QTest::newRow("numbering off") << QList<int>{5} << false << ""
                                       << "" << 0;
    }
    void autoNumbering() {
        QFETCH(QList<int>, codes);
        QFETCH(bool, autoNumber);
        QFETCH(QString, code);
        QFETCH(QString, alpha);
        QFETCH(int, stored);
        MakeList(codes);
        AutoNumberArticleCodes = autoNumber;
        // A check that fails in here returns from the lambda alone: the modal run then ends, and
        // the checks after InsertArticle still run.
        view_.script = [&](ArticleEditor& e) {
            QCOMPARE(e.Mode, int(InsertMode));
            QCOMPARE(e.Caption(), "Inserisci - " + DisplayFileName(PriceListFile[1]));
            QCOMPARE(e.HelpPage, "elencoP\\ins_articolo.html");
            QCOMPARE(e.Form.Code, code);
            QCOMPARE(e.Form.AlphaCode, alpha);
            QVERIFY(!e.SaveEnabled());  // no description yet
            TypeFull({QStringLiteral("Scavo")});
            // Saving needs a description and a code. With numbering off, or at the end of the
            // range, there is no code yet and the button stays disabled.
            QCOMPARE(e.SaveEnabled(), stored != 0);
            // Formulas in number boxes are switched on while the window is up and off again when
            // InsertArticle returns.
            QVERIFY(FormulasInNumbers);
            // Pressed in the disabled case too, where it must store nothing. The list size checked
            // below would show it.
            e.PressSave();
            if (stored == 0) {
                TypeCodes(QStringLiteral("77"), QStringLiteral("X.77"));
                QVERIFY(e.SaveEnabled());
            }
            // Closes the view directly, without the question RequestClose would ask, so the typed
            // code 77 is dropped and not saved.
            view_.closeEditor();
        };
        InsertArticle(1);
        QVERIFY(!FormulasInNumbers);
        // One more entry when a code was proposed and saved, otherwise the same number as before.
        QCOMPARE(ArticleList[1].size(), std::size_t(codes.size() + (stored ? 1 : 0)));
        if (stored) {
            QCOMPARE(ArticleList[1].back().Code, stored);
            QCOMPARE(ArticleList[1].back().AlphaCode, alpha);
        }
    }

    // Saving appends the article and starts the next one, the window staying open.
    void insertSavesAndGoesOn() {
        MakeList({4});
        const qint64 d7s = FileSize(ListFile("d7s"));
        view_.script = [&](ArticleEditor& e) {
            // The blanks around the code are cut and the letters made capital when it is stored,
            // so B.12 is expected below.
            TypeCodes(QStringLiteral("12"), QStringLiteral(" b.12 "));
            TypeFull({QStringLiteral("Muratura in mattoni pieni"), QStringLiteral("e malta.")});
            E().Form.ShortLines = {QStringLiteral("Muratura")};
            // Typed with a decimal comma and rounded to the cent: 12,345 becomes 12.35.
            TypePrice(0, QStringLiteral("12,345"));
            TypePrice(1, QStringLiteral("3+2"));  // a formula
            E().Form.Unit = QStringLiteral("mc");
            E().Form.LumpSum = true;
            E().Form.Labour = QStringLiteral("30");
            // The number is read from the front of each text: " 15 x" counts as 15, so the three
            // levels pack to 2, 15 and 300.
            E().Form.Categories = {QStringLiteral("  2 "), QStringLiteral(" 15 x"), QStringLiteral("300")};
            e.PressSave();
            QVERIFY(view_.open);
            QCOMPARE(e.Mode, int(InsertMode));
            // The proposal follows the code just saved, 12 + 1, and the description is empty
            // again.
            QCOMPARE(e.Form.Code, QStringLiteral("13"));  // the next one
            QVERIFY(e.Form.FullLines.isEmpty());
            view_.closeEditor();
        };
        InsertArticle(1);
        QVERIFY(dialogs_->shown.isEmpty());
        // One record of 253 bytes is the header, the other two are the article from MakeList and
        // the new one.
        QCOMPARE(FileSize(ListFile("k7y")), 3 * 253);
        QCOMPARE(FileSize(ListFile("d7s")), d7s + 3 * 60);  // one short line, two full lines
        const ArticleNode& node = ArticleList[1].back();
        QCOMPARE(node.Code, 12);
        QCOMPARE(node.AlphaCode, QStringLiteral("B.12"));
        const ArticleBuffer a = ReadBack(1, node.ArticleNo);
        QCOMPARE(a.Prices[0], 12.35);
        QCOMPARE(a.Prices[1], 5.0);
        QCOMPARE(a.Unit, QStringLiteral("mc"));
        QCOMPARE(int(a.LumpSum), 1);
        QCOMPARE(a.LabourPercent, 30.0f);
        QCOMPARE(a.CategoryCode, PackCategory(2, 15, 300));
        // Stored lines come back with a blank at the end, even where none was typed.
        QCOMPARE(ChainTexts(a.ShortText), QStringList{"Muratura "});
        QCOMPARE(ChainToBoxLines(a.FullText), (QStringList{"Muratura in mattoni pieni ", "e malta. "}));
    }

    // With CarryLastArticleData the next article shows the data just saved, and its
    // descriptions go into new records.
    void carryLastArticleData() {
        MakeList({});
        CarryLastArticleData = true;
        view_.script = [&](ArticleEditor& e) {
            TypeCodes(QStringLiteral("1"), QStringLiteral("A"));
            TypeFull({QStringLiteral("Intonaco civile")});
            E().Form.ShortLines = {QStringLiteral("Intonaco")};
            TypePrice(0, QStringLiteral("8,50"));
            E().Form.Unit = QStringLiteral("mq");
            E().Form.Categories[1] = QStringLiteral("  4 ");
            e.PressSave();
            QCOMPARE(e.Form.Code, QStringLiteral("2"));
            // The codes are not carried over with the rest: the new number replaces the typed "A".
            QCOMPARE(e.Form.AlphaCode, QStringLiteral("2"));
            QCOMPARE(e.Form.FullLines, QStringList{"Intonaco civile "});
            QCOMPARE(e.Form.ShortLines, QStringList{"Intonaco "});
            QCOMPARE(e.Form.Prices[0], QStringLiteral("8,50"));
            QCOMPARE(e.Form.Unit, QStringLiteral("mq"));
            // Compared up to the third character, the width of the number, as other text may
            // follow it in the box.
            QCOMPARE(e.Form.Categories[1].left(3), QStringLiteral("  4"));
            // Carried data does not count as a change, so closing now would not ask. An explicit
            // save still stores it as a second article.
            QVERIFY(!e.FormChanged());
            e.PressSave();
            view_.closeEditor();
        };
        InsertArticle(1);
        QCOMPARE(ArticleList[1].size(), std::size_t(2));
        const ArticleBuffer first = ReadBack(1, ArticleList[1][0].ArticleNo);
        const ArticleBuffer second = ReadBack(1, ArticleList[1][1].ArticleNo);
        QCOMPARE(FileSize(ListFile("d7s")), 5 * 60);  // header + two records per article
        // Each article must own its description records. If they shared them, a change to one
        // description would show in the other article too.
        QVERIFY(first.ShortTextFirst != second.ShortTextFirst);
        QVERIFY(first.FullTextFirst != second.FullTextFirst);
        QCOMPARE(ChainTexts(first.FullText), ChainTexts(second.FullText));
        QCOMPARE(second.Code, 2);
        QCOMPARE(second.CategoryCode, PackCategory(0, 4, 0));
    }

    // Which questions appear depends on the codes that already exist, the numeric one being asked
    // about first. The article is stored if no question is answered with No.
    void duplicateCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("alpha");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("saved");
        const QString numeric = "Codice numerico duplicato (5). Confermi salvataggio";
        // The message shows the code as it was typed, "a.5", although it was matched with A.5 in
        // the list.
        const QString alphanumeric = "Codice alfanumerico duplicato (a.5). Confermi salvataggio";
        QTest::newRow("neither exists") << "6"
                                        << "B.6" << QList<int>{} << QStringList{} << true;
        QTest::newRow("numeric, Si") << "5"
                                     << "B.6" << QList<int>{AnswerYes} << QStringList{numeric} << true;
        QTest::newRow("numeric, No") << "5"
                                     << "B.6" << QList<int>{AnswerNo} << QStringList{numeric} << false;
        QTest::newRow("alphanumeric, No")
            << "6"
            << "a.5" << QList<int>{AnswerNo}
            << QStringList{"Codice alfanumerico duplicato (a.5). Confermi salvataggio"} << false;
        QTest::newRow("both, Si then No")
            << "5"
            << "a.5" << QList<int>{AnswerYes, AnswerNo} << QStringList{numeric, alphanumeric} << false;
        // The first No already settles that nothing is saved, but the second question is still
        // asked, and its Yes changes nothing.
        QTest::newRow("both, No then Si")
            << "5"
            << "a.5" << QList<int>{AnswerNo, AnswerYes} << QStringList{numeric, alphanumeric} << false;
        QTest::newRow("both, Si twice")
            << "5"
            << "a.5" << QList<int>{AnswerYes, AnswerYes} << QStringList{numeric, alphanumeric} << true;
    }
    void duplicateCodes() {
        QFETCH(QString, code);
        QFETCH(QString, alpha);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, questions);
        QFETCH(bool, saved);
        MakeList({5, 8});
        // Answers are used up in the order they are queued, so they must follow the order of the
        // questions.
        for (int a : answers) dialogs_->answers.enqueue(a);
        view_.script = [&](ArticleEditor& e) {
            TypeCodes(code, alpha);
            TypeFull({QStringLiteral("Voce nuova")});
            e.PressSave();
            // No article is current after the save, whether it went through or was refused.
            QCOMPARE(CurrentArticle[1], NoArticle);
            // Refused: the window keeps what was typed.
            if (!saved) QCOMPARE(e.Form.FullLines, QStringList{"Voce nuova"});
            view_.closeEditor();
        };
        InsertArticle(1);
        // Compares everything shown, so an error box or a question too many fails the test as
        // well.
        QCOMPARE(dialogs_->messages(), questions);
        QCOMPARE(ArticleList[1].size(), std::size_t(saved ? 3 : 2));
    }

    // Fields that do not read are reported by field and nothing is stored.
    void unreadableFields_data() {
        // The number picks the box in the switch of the test: 0 is the numeric code, 1 and 2 are
        // prices, 4 the labour share, 5 the safety share, and 6 falls to the default case, the
        // third category box.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("numeric code") << 0 << "12?"
                                      << "Errore: Codice articolo numerico errato";
        QTest::newRow("price 2") << 2 << "dodici"
                                 << "Errore: Prezzo errato (Prezzo 2)";
        // Refused already when its box is left, and kept for mending.
        QTest::newRow("price 1 beyond the cent")
            << 1 << "1000000000" << "Errore: Prezzo 1 supera 999 999 999,99, il numero più grande accettato";
        QTest::newRow("labour") << 4 << "%"
                                << "Errore: % Manodopera errata";
        // Looks like a number but is too large for a double, so it must be refused like text that
        // does not read.
        QTest::newRow("safety") << 5 << "1e999"
                                << "Errore: % Sicurezza errata";
        QTest::newRow("category not a number") << 6 << "abc"
                                               << "Errore: Categoria errata";
        // Reads as a number but lies below the valid codes, and gets the same message as text
        // would.
        QTest::newRow("category out of range") << 6 << "-5 "
                                               << "Errore: Categoria errata";
    }
    void unreadableFields() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        MakeList({5});
        // The files are kept byte for byte before the attempt, so that a partial write shows as
        // well as a change in size.
        const QByteArray e7p = ReadFileBytes(ListFile("e7p"));
        const QByteArray k7y = ReadFileBytes(ListFile("k7y"));
        Select(1, {0});
        view_.script = [&](ArticleEditor& e) {
            switch (field) {
            // The alphanumeric code typed is the article's own, so the numeric one is the single
            // thing wrong.
            case 0: TypeCodes(text, QStringLiteral("A.5")); break;
            case 1:
                TypePrice(0, text);
                // Stands for leaving the box: the price is reported at once and the text stays as
                // typed. The messages are cleared afterwards, so that the final check sees just
                // the one from the save.
                e.NormalizePrice(0);
                QCOMPARE(e.Form.Prices[0], text);
                QCOMPARE(dialogs_->messages(), QStringList{message});
                dialogs_->clear();
                break;
            case 2: TypePrice(1, text); break;
            case 4: e.Form.Labour = text; break;
            case 5: e.Form.Safety = text; break;
            default: e.Form.Categories[2] = text; break;
            }
            e.PressSave();
            QVERIFY(view_.open);
            // The editor did not move on: the first selected article is still the one shown.
            QCOMPARE(e.Shown, 0);
            view_.closeEditor();
        };
        // False because nothing was saved during the run.
        QVERIFY(!ModifyArticle(1));
        QCOMPARE(dialogs_->messages(), QStringList{message});
        QCOMPARE(ReadFileBytes(ListFile("e7p")), e7p);
        QCOMPARE(ReadFileBytes(ListFile("k7y")), k7y);
    }

    // Record files that do not open: reported, nothing stored, the typed article kept.
    void filesThatDoNotOpen() {
        // The folder "manca" was not created, so the record files of this list can be neither
        // opened nor made.
        PriceListFile[1] = folder_->path(QStringLiteral("manca/Listino"));
        ReloadPriceList(1);
        view_.script = [&](ArticleEditor& e) {
            TypeCodes(QStringLiteral("1"), QStringLiteral("A"));
            TypeFull({QStringLiteral("Scavo")});
            e.PressSave();
            QCOMPARE(e.Form.FullLines, QStringList{"Scavo"});
            // Saved stays false on a failed write, and the typed text is still in the form for
            // another try.
            QVERIFY(!e.Saved);
            view_.closeEditor();
        };
        InsertArticle(1);
        QCOMPARE(dialogs_->shown.size(), 1);
        QVERIFY(dialogs_->shown[0].request.message.startsWith("Errore: File articoli non trovato ["));
        QVERIFY(ArticleList[1].empty());
    }

    // A list whose article file was cut inside A.2's record: "Salva" asks first, naming A.2,
    // on "No"; after "No" every later "Salva", and "Fine" > "Sì", says why nothing was saved,
    // and the typed article stays.
    void refusedDamagedListSaysWhyEachTime() {
        MakeList({1, 2});
        const QString e7p = ListFile("e7p");
        // Records here are 122 bytes, the first being the header. The cut keeps 244 + 61 = 305 of
        // 366 bytes: the header, A.1 and half of A.2.
        QVERIFY(WriteFileBytes(e7p, ReadFileBytes(e7p).left(122 * 2 + 61)));
        ReloadPriceList(1);
        // The three files are joined into one array, so a single comparison at the end covers
        // them.
        QByteArray before;
        for (const char* ext : {"k7y", "e7p", "d7s"}) before += ReadFileBytes(ListFile(ext));
        const QString refused = ErrorText(QStringLiteral("File danneggiato [") + e7p +
                                          QStringLiteral("]: non riparato, nulla è stato scritto"));
        // One answer for three saves: the question is asked on the first alone, and the refusal is
        // remembered after that.
        dialogs_->answers << AnswerNo;
        // Starts as true so that the check after the run fails if the script did not get to set
        // it.
        bool closed = true;
        view_.script = [&](ArticleEditor& e) {
            TypeCodes(QStringLiteral("9"), QStringLiteral("N.9"));
            TypeFull({QStringLiteral("Scavo")});
            // The first press shows the repair question, the second and third show the refusal.
            // Together with the closing question and the refusal after its Yes, that makes the
            // five messages counted below.
            for (int i = 0; i < 3; ++i) e.PressSave();
            QVERIFY(!e.Saved);
            dialogs_->answers << AnswerYes;  // "Salvare le modifiche"
            e.RequestClose();
            closed = !view_.open;
            QCOMPARE(e.Form.FullLines, QStringList{"Scavo"});
            // The failed save kept the window open, so the script has to close it itself.
            view_.closeEditor();
        };
        InsertArticle(1);
        QVERIFY(!closed);
        const QStringList messages = dialogs_->messages();
        QCOMPARE(messages.size(), 5);
        QVERIFY(messages[0].contains(QStringLiteral("non contiene il record intero dell'articolo A.2.")));
        QCOMPARE(dialogs_->shown[0].request.defaultAnswer, int(AnswerNo));
        QCOMPARE(messages.mid(1), (QStringList{refused, refused, QStringLiteral("Salvare le modifiche"), refused}));
        QByteArray after;
        for (const char* ext : {"k7y", "e7p", "d7s"}) after += ReadFileBytes(ListFile(ext));
        QCOMPARE(after, before);
        QCOMPARE(ArticleList[1].size(), std::size_t(2));
    }

    // --- Modify, view, choose -----------------------------------------------------------

    void modifyThreeSelected() {
        MakeList({1, 2, 3, 4});
        // Nodes 0, 2 and 3 are A.1, A.3 and A.4. Moving on must skip A.2, which is not selected.
        Select(1, {0, 2, 3});
        QStringList seen;
        view_.script = [&](ArticleEditor& e) {
            QCOMPARE(e.Caption(), "Modifica - " + DisplayFileName(PriceListFile[1]));
            QVERIFY(e.NavigationVisible());
            QCOMPARE(e.NavigationText(), QStringLiteral("1/3"));
            QVERIFY(!e.DuplicateEnabled());
            QVERIFY(e.EditToolsEnabled());
            TypePrice(0, QStringLiteral("99"));
            // A save in this mode goes on to the next selected article, so the loop starts at 2/3.
            e.PressSave();
            for (int i = 0; i < 2; ++i) {
                QVERIFY(view_.open);
                seen << e.NavigationText() + " " + e.Form.AlphaCode;
                e.PressSave();
            }
            QVERIFY(!view_.open);  // saving the third closes
        };
        QVERIFY(ModifyArticle(1));
        QCOMPARE(seen, (QStringList{"2/3 A.3", "3/3 A.4"}));
        QVERIFY(dialogs_->shown.isEmpty());
        QCOMPARE(ReadBack(1, ArticleList[1][0].ArticleNo).Prices[0], 99.0);
        // The new price must reach the list in memory as well as the file, without a reload.
        QCOMPARE(ArticleList[1][0].Prices[0], 99.0);
        // The header and four articles, as before: the changed record replaced the old one and was
        // not appended.
        QCOMPARE(FileSize(ListFile("e7p")), 5 * 122);  // rewritten in place
    }

    void modifyNothingSelected() {
        MakeList({1, 2});
        SetAllSelected(false, 1);
        // None of the three entry points may open the window when nothing is selected, so the
        // script fails if it is run at all.
        view_.script = [](ArticleEditor&) { QFAIL("no window without a selected article"); };
        QVERIFY(!ModifyArticle(1));
        ViewArticle(1);
        QVERIFY(!ConfirmChosenArticle(1));
        QCOMPARE(CurrentArticle[1], NoArticle);
    }

    // Moving away from a changed article asks first; Annulla stays.
    void navigationAsksInModifyMode() {
        MakeList({1, 2, 3});
        Select(1, {0, 1, 2});
        // Cancel answers the question raised by MoveNext, No the one raised by MoveTo.
        dialogs_->answers << AnswerCancel << AnswerNo;
        view_.script = [&](ArticleEditor& e) {
            TypePrice(2, QStringLiteral("4"));
            e.MoveNext();
            QCOMPARE(e.NavigationText(), QStringLiteral("1/3"));
            QCOMPARE(e.Form.Prices[2], QStringLiteral("4"));
            // MoveTo takes the position among the selected articles, counted from 1. The No drops
            // the typed price and lets the move go ahead.
            e.MoveTo(3);
            QCOMPARE(e.NavigationText(), QStringLiteral("3/3"));
            QCOMPARE(e.Form.AlphaCode, QStringLiteral("A.3"));
            e.MovePrevious();  // nothing changed: no question
            QCOMPARE(e.NavigationText(), QStringLiteral("2/3"));
            view_.closeEditor();
        };
        QVERIFY(!ModifyArticle(1));
        QCOMPARE(dialogs_->messages(), (QStringList{"Salvare le modifiche", "Salvare le modifiche"}));
        // The price typed in the third column was given up, so the record still has its old value.
        QCOMPARE(ReadBack(1, ArticleList[1][0].ArticleNo).Prices[2], 0.0);
    }

    void closeQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Si saves and closes") << int(AnswerYes) << true << true;
        QTest::newRow("No closes") << int(AnswerNo) << true << false;
        QTest::newRow("Annulla stays") << int(AnswerCancel) << false << false;
    }
    void closeQuestion() {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        MakeList({1});
        Select(1, {0});
        dialogs_->answers << answer;
        bool closedByQuestion = false;
        view_.script = [&](ArticleEditor& e) {
            e.RequestClose();  // nothing changed: closes without asking
            QVERIFY(!view_.open);
            // The close just made was needed to check that an unchanged form does not ask. The
            // window is marked open again so that the same script can test the changed form.
            view_.open = true;
            // Set without an edited flag, and the editor still notices: the change is found from
            // the form's content.
            e.Form.Unit = QStringLiteral("kg");
            e.RequestClose();
            closedByQuestion = !view_.open;
            // Needed for the Annulla row, where the window is still open here. In the other rows
            // the view is closed already.
            view_.closeEditor();
        };
        QCOMPARE(ModifyArticle(1), saved);
        QCOMPARE(closedByQuestion, closed);
        QCOMPARE(dialogs_->messages(), QStringList{"Salvare le modifiche"});
        QCOMPARE(dialogs_->shown[0].request.title, QString());
        QVERIFY(dialogs_->shown[0].request.showCancel);
        // "m" is the unit the article was created with, so it has to be there when nothing was
        // saved.
        QCOMPARE(ReadBack(1, ArticleList[1][0].ArticleNo).Unit,
                 saved ? QStringLiteral("kg") : QStringLiteral("m"));
    }

    // After an insert-mode save the next article typed is not dropped silently on closing.
    void closingAfterInsertSaveAsks() {
        MakeList({});
        // A single answer is enough: the first article is saved by the button, which does not ask,
        // and the question comes on closing.
        dialogs_->answers << AnswerYes;
        view_.script = [&](ArticleEditor& e) {
            TypeCodes(QStringLiteral("1"), QStringLiteral("A"));
            TypeFull({QStringLiteral("Prima voce")});
            e.PressSave();
            TypeCodes(QStringLiteral("2"), QStringLiteral("B"));
            TypeFull({QStringLiteral("Seconda voce")});
            // The Yes both stores the second article and closes the window, so two articles are
            // expected although the save was pressed once.
            e.RequestClose();
            QVERIFY(!view_.open);
        };
        InsertArticle(1);
        QCOMPARE(dialogs_->messages(), QStringList{"Salvare le modifiche"});
        QCOMPARE(ArticleList[1].size(), std::size_t(2));
        QCOMPARE(ArticleList[1][1].AlphaCode, QStringLiteral("B"));
    }

    void viewMode() {
        MakeList({1, 2});
        Select(1, {0, 1});
        view_.script = [&](ArticleEditor& e) {
            QCOMPARE(e.Caption(), "Visualizza - " + DisplayFileName(PriceListFile[1]));
            QVERIFY(e.ReadOnly());
            QVERIFY(!e.SaveVisible());
            QVERIFY(e.FineVisible());
            QVERIFY(!e.EditToolsEnabled());
            e.MoveNext();
            QCOMPARE(e.Form.AlphaCode, QStringLiteral("A.2"));
            // The form is changed in spite of the read-only mode, to show that closing goes by the
            // mode and not by the content.
            e.Form.Unit = QStringLiteral("kg");
            e.RequestClose();  // never asks in view mode
            QVERIFY(!view_.open);
        };
        ViewArticle(1);
        QVERIFY(dialogs_->shown.isEmpty());
    }

    // "chosen" is a position in the list, not among the selected articles: with nodes 1 and 3
    // selected, Ok gives 1 at first and 3 after moving on.
    void chooseMode_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("chosen");
        QTest::newRow("&Fine") << "Fine" << int(NoArticle);
        QTest::newRow("&Ok on the first") << "Ok" << 1;
        QTest::newRow("&Ok after Succ.") << "next, Ok" << 3;
    }
    void chooseMode() {
        QFETCH(QString, how);
        QFETCH(int, chosen);
        MakeList({1, 2, 3, 4});
        Select(1, {1, 3});
        view_.script = [&](ArticleEditor& e) {
            QCOMPARE(e.Caption(), "Ricerca - " + DisplayFileName(PriceListFile[1]));
            QCOMPARE(e.SaveCaption(), QStringLiteral("&Ok"));
            QVERIFY(e.SaveEnabled());
            QVERIFY(e.ReadOnly());
            QCOMPARE(e.NavigationText(), QStringLiteral("1/2"));
            if (how.startsWith("next")) e.MoveNext();
            // In this mode the save button confirms the article shown, while a close leaves no
            // article chosen.
            if (how.endsWith("Ok"))
                e.PressSave();
            else
                e.RequestClose();
        };
        QCOMPARE(ConfirmChosenArticle(1), chosen != NoArticle);
        QCOMPARE(CurrentArticle[1], chosen);
        // Both ways out must end the modal run by themselves. The script does not close the view.
        QVERIFY(!view_.leftOpen);
    }

    // --- Delete ---------------------------------------------------------------------------

    void deleteWithAll_data() {
        // The answer for the first article is given singly. The All that follows deletes the
        // second and the rest of the selection without asking again.
        QTest::addColumn<int>("first");
        QTest::addColumn<QList<int>>("kept");
        QTest::newRow("first kept") << int(AnswerNo) << QList<int>{1};
        QTest::newRow("first deleted") << int(AnswerYes) << QList<int>{};
    }
    void deleteWithAll() {
        QFETCH(int, first);
        QFETCH(QList<int>, kept);
        MakeList({1, 2, 3, 4, 5, 6});
        Select(1, {0, 1, 2, 3, 4});
        // Taken before the deletion, as the files must keep their sizes.
        const qint64 d7s = FileSize(ListFile("d7s")), e7p = FileSize(ListFile("e7p")),
                     k7y = FileSize(ListFile("k7y"));
        // Five articles are selected but two questions appear: one for article 1 and one for
        // article 2, whose All also covers 3, 4 and 5.
        dialogs_->answers << first << AnswerAll;
        DeleteArticles(1);
        // Deletion shows the article next to the question and so uses the modeless window, which
        // must be closed by the end.
        QVERIFY(view_.modeless);
        QVERIFY(!view_.open);
        QCOMPARE(E().Caption(), "Cancella - " + DisplayFileName(PriceListFile[1]));
        QCOMPARE(dialogs_->messages(),
                 (QStringList{"Cancellare questo articolo", "Cancellare questo articolo"}));
        QCOMPARE(dialogs_->shown[0].request.title, QStringLiteral("Attenzione!"));
        QVERIFY(dialogs_->shown[0].request.showAll && dialogs_->shown[0].request.showCancel);
        // The list was reloaded: the deleted entries are gone, the sixth was never selected.
        QList<int> codes;
        for (const ArticleNode& node : std::as_const(ArticleList[1])) codes << node.Code;
        QCOMPARE(codes, kept + QList<int>{6});
        // Nothing is removed from the files: the deleted records are cleared in place.
        QCOMPARE(FileSize(ListFile("d7s")), d7s);
        QCOMPARE(FileSize(ListFile("e7p")), e7p);
        QCOMPARE(FileSize(ListFile("k7y")), k7y);
        const QByteArray index = ReadFileBytes(ListFile("k7y"));
        ArticleSummary summary;
        // The header takes the first 253 bytes and article 1 the next, so this offset is the entry
        // of article 2, deleted in both rows.
        QVERIFY(DecodeIndexRecord(index.constData() + 2 * 253, summary));
        QCOMPARE(summary.Code, NoRecord);
        QCOMPARE(summary.ArticleNo, NoRecord);
        // The article record is still there and can be read, but its codes and description link
        // are emptied.
        const ArticleBuffer cleared = ReadBack(1, 2);
        QCOMPARE(cleared.Code, NoRecord);
        QCOMPARE(cleared.FullTextFirst, NoRecord);
        QVERIFY(cleared.AlphaCode.isEmpty());
    }

    // A damaged article asked about for deletion is named first (its form holds no code to
    // tell it by), and its entry goes; the article record it lost is never written.
    void deleteDamagedArticle() {
        const QString list = folder_->path(QStringLiteral("L"));
        WriteFixtureList(list, QStringLiteral("record lost"));
        LoadPriceList(list, 1);
        Select(1, {4, 5});  // B.5, B.6
        const qint64 e7p = FileSize(list + QStringLiteral(".e7p"));
        dialogs_->answers << AnswerYes << AnswerYes << AnswerYes;  // mend the list, delete B.5, B.6
        DeleteArticles(1);
        // The order matters: the repair question, the question for B.5, the notice that B.6 is
        // damaged, and then the question for B.6.
        const QStringList messages = dialogs_->messages();
        QCOMPARE(messages.size(), 4);
        QVERIFY(messages[0].contains(QStringLiteral("non contiene il record intero dell'articolo B.6.")));
        QCOMPARE(messages[1], QStringLiteral("Cancellare questo articolo"));
        QCOMPARE(messages[2], ErrorText(QStringLiteral("Articolo B.6 danneggiato: il file [") + list +
                                        QStringLiteral(".e7p] non ne contiene il record intero. L'articolo non può "
                                                       "essere usato finché non viene reinserito.")));
        QCOMPARE(messages[3], QStringLiteral("Cancellare questo articolo"));
        QStringList left;
        for (const ArticleNode& node : std::as_const(ArticleList[1])) left << node.AlphaCode.toString().trimmed();
        QCOMPARE(left, (QStringList{"B.1", "B.2", "B.3", "B.4"}));
        // The size is the same as before, so clearing B.6 did not append a record in place of the
        // one it lost.
        QCOMPARE(FileSize(list + QStringLiteral(".e7p")), e7p);
    }

    void deleteCancelled() {
        MakeList({1, 2, 3});
        Select(1, {0, 1, 2});
        // Yes deletes article 1, Cancel on article 2 ends the loop. Article 3 is not asked about,
        // and the deletion already made stands.
        dialogs_->answers << AnswerYes << AnswerCancel;
        DeleteArticles(1);
        QCOMPARE(dialogs_->shown.size(), 2);
        QCOMPARE(ArticleList[1].size(), std::size_t(2));
        QCOMPARE(ArticleList[1][0].Code, 2);
    }

    // An index file cut short since it was read: the loop stops at the entry it lost, with a
    // message, instead of appending a record; what was deleted before stays deleted.
    void deleteStopsAtALostEntry() {
        MakeList({1, 2, 3});
        Select(1, {0, 1, 2});
        QFile index(ListFile("k7y"));
        // The header and three entries take four records. Keeping three cuts off the entry of
        // article 3, while the list in memory still has it because it is not reloaded.
        QVERIFY(index.resize(3 * 253));
        dialogs_->answers << AnswerAll;
        DeleteArticles(1);
        // The question answered with All, then the error when the loop comes to the third article.
        QCOMPARE(dialogs_->messages().size(), 2);
        QVERIFY(dialogs_->messages().at(1).startsWith("Errore: File danneggiato ["));
        QCOMPARE(FileSize(ListFile("k7y")), 3 * 253);
        // The first two were deleted, and the third has no entry left in the file for the reload
        // to find.
        QVERIFY(ArticleList[1].empty());
    }

    // --- Tools ----------------------------------------------------------------------------

    void tools() {
        MakeList({1});
        CategoryNames[SubCategoryLevel][300] = QStringLiteral("Scavi");
        (void)SaveCategoryNames(true, 1);
        // The words to find and replace are globals, set before the window opens.
        // ContinueReplaceAndSave works with them at the end of the script.
        FindWord = QStringLiteral("zeta");
        ReplaceWord = QStringLiteral("ZETA");
        // The text the user would type when AskFinalLine asks for the closing line.
        dialogs_->textReplies.enqueue(AskTextReply{true, QStringLiteral("Compreso il trasporto."), false});
        Select(1, {0});
        view_.script = [&](ArticleEditor& e) {
            // The list's parameters were read when the window opened.
            ShortDescHeadChars = 10;
            ShortDescTailChars = 8;
            TypeFull({QStringLiteral("alfa beta gamma delta epsilon zeta eta theta")});
            e.MakeShortDescription();
            // The first 10 characters are "alfa beta " with its blank. The last 8 are "ta theta",
            // and the word cut at the front is left out, so "theta" remains after the mark.
            QCOMPARE(e.Form.ShortLines, QStringList{"alfa beta  [...] theta"});
            QVERIFY(e.ContinueReplaceEnabled());
            // Appending a final line is possible after one has been given, so it is off here and
            // on after AskFinalLine.
            QVERIFY(!e.AppendFinalLineEnabled());
            e.AskFinalLine();
            QCOMPARE(e.Form.FullLines.last(), QStringLiteral("Compreso il trasporto."));
            QVERIFY(e.AppendFinalLineEnabled());
            // Sub-category typed by number: the upper levels stay.
            e.Form.Categories = {QStringLiteral("  2 "), QStringLiteral(" 15 "), QStringLiteral("300")};
            e.SubCategoryEntered();
            // The number alone is completed with the name stored for it, 300 becoming "300 Scavi".
            QCOMPARE(e.Form.Categories, (std::array<QString, 3>{"  2 ", " 15 ", "300 Scavi"}));
            e.Form.Categories[2] = QStringLiteral("ab");
            e.SubCategoryEntered();
            // Put right by hand, as the invalid text would make the save below fail.
            e.Form.Categories[2] = QStringLiteral("300 Scavi");
            e.ContinueReplaceAndSave();  // replaces, saves, and (one article) closes
            QVERIFY(!view_.open);
        };
        QVERIFY(ModifyArticle(1));
        // The one message comes from leaving the sub-category box with "ab" in it. The save itself
        // adds none.
        QCOMPARE(dialogs_->messages(), QStringList{"Errore: Categoria errata"});
        const ArticleBuffer a = ReadBack(1, ArticleList[1][0].ArticleNo);
        QCOMPARE(ChainToBoxLines(a.FullText),
                 QStringList{"alfa beta gamma delta epsilon ZETA eta thetaCompreso il trasporto. "});
        QCOMPARE(a.CategoryCode, PackCategory(2, 15, 300));
    }

    // "Azzera dati" keeps the numeric code only; "Duplica articolo" takes a picked article's
    // content as a new one.
    void resetAndDuplicate() {
        MakeList({1, 2});
        AutoNumberArticleCodes = true;
        // Takes the place of the selection window and picks node 1, article A.2. A request for
        // more than one article is turned down, which would make the duplication below fail.
        SetArticleSelector([](const ArticleSelectionRequest& r) {
            if (!r.single) return false;
            ArticleList[r.slot][1].Selected = 1;
            LoadCurrentArticle(r.slot);  // the selection window's panel reads articles too
            return true;
        });
        view_.script = [&](ArticleEditor& e) {
            QVERIFY(e.DuplicateEnabled());
            TypeFull({QStringLiteral("Scavo")});
            e.ResetData();
            // The numeric code proposed for the new article, 2 + 1, survives the reset.
            QCOMPARE(e.Form.Code, QStringLiteral("3"));
            QVERIFY(e.Form.AlphaCode.isEmpty());
            QVERIFY(e.Form.FullLines.isEmpty());
            // Takes the content of A.2 but not its codes: the proposed number 3 goes into both
            // code boxes.
            e.DuplicateArticle();
            QCOMPARE(e.Form.Code, QStringLiteral("3"));
            QCOMPARE(e.Form.AlphaCode, QStringLiteral("3"));
            QCOMPARE(e.Form.FullLines, QStringList{"Descrizione della voce 2 "});
            e.PressSave();
            view_.closeEditor();
        };
        InsertArticle(1);
        // The selector is global and would otherwise stay in place for the tests that follow.
        SetArticleSelector({});
        QCOMPARE(ArticleList[1].size(), std::size_t(3));
        const ArticleBuffer copy = ReadBack(1, ArticleList[1][2].ArticleNo);
        const ArticleBuffer source = ReadBack(1, ArticleList[1][1].ArticleNo);
        QCOMPARE(ChainTexts(copy.FullText), ChainTexts(source.FullText));
        // The texts are equal but start at different records, so the copy can be edited without
        // touching A.2.
        QVERIFY(copy.FullTextFirst != source.FullTextFirst);
    }

    // The unit list is read from the units file at the first showing and again only after
    // the file was written.
    void unitListFollowsTheFile() {
        MakeList({1});
        Select(1, {0});
        // Written before the window opens, because the first showing reads the file.
        QVERIFY(WriteFileBytes(folder_->path(QString::fromLatin1(UnitsFileName)), "mq\r\nkg\r\n"));
        view_.script = [&](ArticleEditor& e) {
            QCOMPARE(e.UnitChoices, (QStringList{"mq", "kg"}));
            QVERIFY(WriteFileBytes(folder_->path(QString::fromLatin1(UnitsFileName)), "t\r\n"));
            e.RefreshUnits();
            QCOMPARE(e.UnitChoices, (QStringList{"mq", "kg"}));  // not written by the program
            // Adds to the file as it now stands, so the reread list has "t" from the outside
            // change as well as "cad", and the two old units are gone.
            QVERIFY(AppendUnit(QStringLiteral("cad")));
            e.RefreshUnits();
            QCOMPARE(e.UnitChoices, (QStringList{"t", "cad"}));
            view_.closeEditor();
        };
        ModifyArticle(1);
    }
};

// As the class with Q_OBJECT is defined in this source file, its moc output has to be included
// here.
QUIB_TEST_MAIN(TestArticleEditor)
#include "tst_article_editor.moc"
