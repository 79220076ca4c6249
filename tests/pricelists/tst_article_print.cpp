#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/price_list_values.h"
#include "core/settings.h"
#include "core/wait_window.h"
#include "pricelists/article_print.h"
#include "pricelists/article_selection.h"
#include "pricelists/categories.h"
#include "pricelists/price_list.h"
#include "pricelists/ui/article_print_window.h"
#include "price_list_builder.h"
#include "printing/text_report.h"
#include "printing/ui/program_printer.h"
#include "printing/ui/text_report_window.h"
#include "support/dialog_checks.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include <cmath>

using namespace quib;
using namespace quib::test;

namespace {

// Every character 1 unit wide.
double OneUnitPerCharacter(const QString& text) { return double(text.size()); }

QString MarginBlanks(int n) { return QString(n, QLatin1Char(' ')); }

// Two articles: one with every field, one nearly empty; the category names in the list's
// ".cat"; every article selected.
void MakePrintList(const TempProgramFolder& folder) {
    // The path has no extension: the list's files add their own to it, such as ".d7s". It must be
    // set before the first article is saved.
    PriceListFile[1] = folder.path(QStringLiteral("Stampa"));
    MakeArticle(123, QStringLiteral("01.A.001"), QStringLiteral("Scavo"), QStringLiteral("Scavo di sbancamento"));
    // The remaining fields are filled in between MakeArticle and SaveNewArticle, because saving
    // takes the article from ArticleData.
    ArticleData.Unit = QStringLiteral("m³");
    ArticleData.Prices = {12.5, 1234.5, 0};
    ArticleData.LabourPercent = 30;
    ArticleData.SafetyPercent = 2.5;
    ArticleData.CategoryCode = PackCategory(2, 5, 7);
    QVERIFY(SaveNewArticle(1) != NoArticle);
    MakeArticle(7, QString(), QString(), QStringLiteral("Ferro"), 0.8);
    ArticleData.Unit = QStringLiteral("kg");
    QVERIFY(SaveNewArticle(1) != NoArticle);
    ClearCategoryNames();
    // The first index is the level (0 Corpo, 1 Cat., 2 Sub-Cat.) and the second is the code,
    // matching PackCategory(2, 5, 7) above.
    CategoryNames[0][2] = QStringLiteral("Opere edili");
    CategoryNames[1][5] = QStringLiteral("Murature");
    CategoryNames[2][7] = QStringLiteral("Intonaci");
    QVERIFY(SaveCategoryNames(true, 1));
    // Emptied again after saving, so a printed category name can only have come from the file.
    ClearCategoryNames();
    ReloadPriceList(1);
    // Set after the reload, so these are the values in force when the lines are built. The
    // currencies end in a blank, which is why the expected prices have two blanks after the name.
    PriceColumnRounding = {12, 12, 12};
    PriceColumnCurrency = {QStringLiteral("euro "), QStringLiteral("euro "), QStringLiteral("lire ")};
    Settings.RoundPercentages = 10;
    // Marked last, on the reloaded nodes, since only selected articles are printed.
    for (std::size_t n = 0; n < ArticleList[1].size(); ++n) ArticleList[1][n].Selected = 1;
}

}  // namespace

// Each test sets up its own folder, list and dialogs; init resets just the program state.
// ScriptedDialogs answers in place of the user and keeps the messages shown, so a test can also
// require that there were none.
class TestArticlePrint : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // Each letter stands for one box in a fixed order, and only a capital S ticks it. A string of
    // blanks counts as never stored and gives the default of boxes 0, 2 and 3, whereas a short
    // string like "NS" is taken literally and leaves the rest unticked.
    void flags_data() {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("boxes");  // as read back, all 14 letters
        QTest::newRow("blank reads SNSS") << "" << "SNSSNNNNNNNNNN";
        QTest::newRow("blanks read SNSS") << "   " << "SNSSNNNNNNNNNN";
        QTest::newRow("short: the rest unticked") << "NS" << "NSNNNNNNNNNNNN";
        QTest::newRow("whole") << "SSSSSSSSSSSSSS" << "SSSSSSSSSSSSSS";
        QTest::newRow("other letters untick") << "SxSs" << "SNSNNNNNNNNNNN";
    }
    // Goes from letters to boxes and back, so the result shows how the input was understood, in
    // full length.
    void flags() {
        QFETCH(QString, flags);
        QFETCH(QString, boxes);
        QCOMPARE(ArticlePrintFlagsFromBoxes(ArticlePrintBoxesFromFlags(flags)), boxes);
    }

    // The lines of the two articles for a choice of boxes (letters as in the remembered field),
    // margin 2, wrapped to 93 characters.
    void articleLines_data() {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<bool>("shortText");
        QTest::addColumn<QStringList>("lines");
        // Lines without text still carry the margin, so the empty lines in these rows are two
        // blanks and not empty strings.
        const QString m = MarginBlanks(2);
        // An article gives a code line, its description, a data line and two closing lines. Parts
        // without a ticked box drop out, so the number of lines varies from row to row.
        QTest::newRow("remembered blank: code, unit, price 1")
            << "" << false
            << QStringList{m + "123", m + "Scavo di sbancamento ", m + "euro  12,50  / m³", m, m,
                           m + "7", m + "Ferro ", m + "euro  0,80  / kg", m, m};
        // The second article has no short description and gets no line for it, while its empty
        // alphanumeric code still leaves the dash after the 7.
        QTest::newRow("both codes, short description")
            << "SS" << true
            << QStringList{m + "123  -  01.A.001", m + "Scavo ", m, m, m + "7  -  ", m, m};
        // With only the alphanumeric box ticked, the second article keeps its code line although
        // nothing is in it.
        QTest::newRow("alphanumeric code alone") << "NS" << false
                                                 << QStringList{m + "01.A.001", m + "Scavo di sbancamento ", m, m,
                                                                m, m + "Ferro ", m, m};
        // Every ticked price is written, zero ones too. The percentages follow on the same line:
        // 30 shows without decimals and 2.5 as "2,50%".
        QTest::newRow("three prices and percentages")
            << "NNNSSSNNNNNNSS" << false
            << QStringList{m + "Scavo di sbancamento ",
                           m + "euro  12,50  -  euro  1 234,50  -  lire  0,00 30% Man. 2,50% Sic.", m, m,
                           m + "Ferro ", m + "euro  0,80  -  euro  0,00  -  lire  0,00 0% Man. 0% Sic.", m, m};
        // The unit stands alone when no price is ticked; with a price it follows after a slash, as
        // in the next row.
        QTest::newRow("unit without a price") << "NNS" << false
                                              << QStringList{m + "Scavo di sbancamento ", m + "m³", m, m,
                                                             m + "Ferro ", m + "kg", m, m};
        QTest::newRow("price 2 and the unit") << "NNSNS" << false
                                              << QStringList{m + "Scavo di sbancamento ", m + "euro  1 234,50  / m³", m,
                                                             m, m + "Ferro ", m + "euro  0,00  / kg", m, m};
        // Letter 9 is the category description. Any category box brings the data line along, even
        // an empty one, and the missing code leaves two blanks after "Cat.".
        QTest::newRow("only Categoria descrizione: empty data line, names loaded")
            << "NNNNNNNNNS" << false
            << QStringList{m + "Scavo di sbancamento ", m, m + "Cat.  Murature", m, m,
                           m + "Ferro ", m, m + "Cat.  ", m, m};
        // Letters 6 to 11 are code and description in turn for the three levels. An article
        // without a category prints code 0 and no name.
        QTest::newRow("every category box")
            << "NNNNNNSSSSSS" << false
            << QStringList{m + "Scavo di sbancamento ", m, m + "Corpo 2 Opere edili", m + "Cat. 5 Murature",
                           m + "Sub-Cat. 7 Intonaci", m, m, m + "Ferro ", m, m + "Corpo 0 ", m + "Cat. 0 ",
                           m + "Sub-Cat. 0 ", m, m};
        QTest::newRow("category codes only")
            << "NNNNNNSNSNSN" << false
            << QStringList{m + "Scavo di sbancamento ", m, m + "Corpo 2", m + "Cat. 5", m + "Sub-Cat. 7", m, m,
                           m + "Ferro ", m, m + "Corpo 0", m + "Cat. 0", m + "Sub-Cat. 0", m, m};
    }
    void articleLines() {
        QFETCH(QString, flags);
        QFETCH(bool, shortText);
        QFETCH(QStringList, lines);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        MakePrintList(folder);
        ArticlePrintOptions options;
        options.boxes = ArticlePrintBoxesFromFlags(flags);
        options.shortDescription = shortText;
        options.margin = 2;
        // A width of 100 leaves 93 usable characters, more than the longest line here needs, so
        // these rows test content and not wrapping.
        QCOMPARE(BuildArticlePrintLines(1, options, 100, OneUnitPerCharacter), lines);
        QCOMPARE(dialogs.messages(), QStringList{});
    }

    // Margin 0 and 300 on the whole article; unselected articles are left out; an empty list
    // or one whose files are missing gives no line.
    void marginsAndNothingToPrint() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        MakePrintList(folder);
        ArticleList[1][1].Selected = 0;
        ArticlePrintOptions options;
        // Only the numeric code is ticked, so each article has four lines: code, description and
        // two that hold just the margin.
        options.boxes = ArticlePrintBoxesFromFlags(QStringLiteral("SN"));
        options.margin = 0;
        QCOMPARE(BuildArticlePrintLines(1, options, 100, OneUnitPerCharacter),
                 (QStringList{"123", "Scavo di sbancamento ", "", ""}));
        // The width grows to 1000, which leaves 930 units, so a margin of 300 still has room for
        // the text without narrowing.
        options.margin = 300;
        const QString m = MarginBlanks(300);
        QCOMPARE(BuildArticlePrintLines(1, options, 1000, OneUnitPerCharacter),
                 (QStringList{m + "123", m + "Scavo di sbancamento ", m, m}));
        options.margin = 999;  // out of range: 300
        QCOMPARE(BuildArticlePrintLines(1, options, 1000, OneUnitPerCharacter).first(), m + "123");

        ArticleList[1][0].Selected = 0;
        QCOMPARE(BuildArticlePrintLines(1, options, 1000, OneUnitPerCharacter), QStringList{});
        ArticleList[1][0].Selected = 1;
        // Takes away the descriptions while the list stays in memory; the article's text can then
        // no longer be read.
        QFile::remove(PriceListFile[1] + QStringLiteral(".d7s"));
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Permissions do not bind every user: an administrator may still write to the folder. The
        // expectations below therefore run only when the folder is really read-only.
        const bool locked = !QFileInfo(folder.path()).isWritable();
        // A list read in a folder that can only be read: printed, its missing description file
        // not created (reading never writes).
        if (locked) {
            // Its description lost with the file, the article is named and not printed.
            QCOMPARE(BuildArticlePrintLines(1, options, 1000, OneUnitPerCharacter), QStringList{});
            // The article is named by its alphanumeric code. Only the last message is compared, so
            // earlier ones do not matter here.
            QCOMPARE(dialogs.messages().constLast(),
                     ErrorText("Articoli danneggiati, non stampati: 01.A.001. Non potranno essere usati finché non "
                               "saranno reinseriti."));
            QVERIFY(!QFileInfo::exists(PriceListFile[1] + QStringLiteral(".d7s")));
        }
        // Write permission must come back, or the temporary folder could not be emptied when it
        // goes out of scope.
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        FreeArticleList(1);
        QCOMPARE(BuildArticlePrintLines(1, options, 1000, OneUnitPerCharacter), QStringList{});
    }

    // Articles whose record or description lines the files lost are not printed blank or cut
    // short: they are named together, the others printed.
    void damagedArticlesAreNamedNotPrinted_data() {
        // Each row names the damage done to a six-article list and the articles it costs. Cutting
        // the record file costs two articles, B.5 and B.6; the other kinds of damage cost only
        // B.6.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("damaged");
        QTest::newRow("record lost") << "record lost" << QStringList{"B.6"};
        QTest::newRow("record cut") << "record cut" << QStringList{"B.5", "B.6"};
        QTest::newRow("line lost") << "line lost" << QStringList{"B.6"};
        QTest::newRow("line cut") << "line cut" << QStringList{"B.6"};
    }
    void damagedArticlesAreNamedNotPrinted() {
        QFETCH(QString, damage);
        QFETCH(QStringList, damaged);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString list = folder.path(QStringLiteral("L"));
        WriteFixtureList(list, damage);
        LoadPriceList(list, 1);
        // Every article is selected, damaged ones included, so it is the damage and not the
        // selection that keeps them from being printed.
        for (std::size_t n = 0; n < ArticleList[1].size(); ++n) ArticleList[1][n].Selected = 1;
        ArticlePrintOptions options;
        options.boxes = ArticlePrintBoxesFromFlags(QStringLiteral("SN"));
        options.margin = 0;
        QStringList expected;
        // Damage hits the end of the list, so the intact articles are the first ones: with B.5 and
        // B.6 lost, 1 to 4 are printed with four lines each.
        for (int n = 1; n <= 6 - int(damaged.size()); ++n)
            expected << QString::number(n) << QStringLiteral("Voce B.%1 ").arg(n) << QString() << QString();
        QCOMPARE(BuildArticlePrintLines(1, options, 100, OneUnitPerCharacter), expected);
        // A file cut inside a record is named as it is opened.
        QStringList messages;
        // Only the "cut" rows expect this message, and it comes before the one about articles
        // because the file is opened first. The ending tells which file it was: ".e7p" holds the
        // records, ".d7s" the descriptions.
        if (damage.endsWith(QLatin1String("cut")))
            messages << ErrorText(QStringLiteral("File danneggiato [") + list +
                                  (damage.startsWith(QLatin1String("record")) ? ".e7p]" : ".d7s]"));
        // One message lists all the damaged articles, joined with commas, however many there are.
        messages << ErrorText(QStringLiteral("Articoli danneggiati, non stampati: %1. Non potranno essere usati "
                                             "finché non saranno reinseriti.")
                                  .arg(damaged.join(QStringLiteral(", "))));
        QCOMPARE(dialogs.messages(), messages);
    }

    // A paragraph cut to lines, each character 1 unit wide.
    void wrap_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("margin");
        QTest::addColumn<double>("usable");
        QTest::addColumn<QStringList>("lines");
        // The limit is inclusive: 11 characters fit a width of 11.
        QTest::newRow("exact fit") << "abcde fghij" << 0 << 11.0 << QStringList{"abcde fghij"};
        QTest::newRow("one short: cut after the blank") << "abcde fghij" << 0 << 10.0
                                                        << QStringList{"abcde ", "fghij"};
        // The margin takes part in the measurement: 2 + 11 is more than 11, so text that fitted
        // without a margin is now cut.
        QTest::newRow("the margin counts") << "abcde fghij" << 2 << 11.0 << QStringList{"  abcde ", "  fghij"};
        // "abcde fghij" alone would fit, but more text follows and the blank after it would be the
        // twelfth character. The cut falls back to the previous blank; at the end of a paragraph,
        // as in the first row, no such blank is needed.
        QTest::newRow("a blank that would just overflow") << "abcde fghij klm" << 0 << 11.0
                                                          << QStringList{"abcde ", "fghij klm"};
        // With no blank to cut at, the word is split at the width, and no character is dropped.
        QTest::newRow("a word longer than the line") << "abcdefghijkl" << 0 << 5.0
                                                     << QStringList{"abcde", "fghij", "kl"};
        // The cut after a blank comes first, so the long word starts on a line of its own before
        // it is split.
        QTest::newRow("a long word after a short one") << "ab cdefghij" << 0 << 5.0
                                                       << QStringList{"ab ", "cdefg", "hij"};
        QTest::newRow("margin 300 on a wide page") << "abcde fghij klm" << 300 << 311.0
                                                   << QStringList{MarginBlanks(300) + "abcde ", MarginBlanks(300) + "fghij klm"};
        // The margin shrinks to 99 of the 100 units, leaving room for one character on each line.
        QTest::newRow("margin wider than the page: narrowed, nothing lost")
            << "abc" << 300 << 100.0 << QStringList{MarginBlanks(99) + "a", MarginBlanks(99) + "b", MarginBlanks(99) + "c"};
        // Margin 4 plus one character is exactly 5, so the margin stays whole and the text goes
        // down one character at a time.
        QTest::newRow("narrowed only where needed") << "ab" << 4 << 5.0 << QStringList{"    a", "    b"};
        QTest::newRow("no room at all: one empty line") << "abc" << 2 << 3.0 << QStringList{"  "};
        QTest::newRow("empty paragraph") << "" << 2 << 50.0 << QStringList{};
    }
    void wrap() {
        QFETCH(QString, text);
        QFETCH(int, margin);
        QFETCH(double, usable);
        QFETCH(QStringList, lines);
        QCOMPARE(WrapPrintParagraph(text, MarginBlanks(margin), usable, OneUnitPerCharacter), lines);
    }

    // Usable width is 93% of the paper width, rounded to the nearest whole unit and not cut off:
    // 2.79 becomes 3.
    void usableWidth() {
        QCOMPARE(ArticlePrintUsableWidth(1000), 930.0);
        QCOMPARE(ArticlePrintUsableWidth(1001), 931.0);  // 930.93
        QCOMPARE(ArticlePrintUsableWidth(3), 3.0);       // 2.79
    }

    // A long description wrapped at the page width, in the article's lines.
    void descriptionWrapped() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Lunga"));
        MakeArticle(1, QStringLiteral("X"), QString(), QStringLiteral("uno due tre quattro cinque sei sette otto"));
        QVERIFY(SaveNewArticle(1) != NoArticle);
        ReloadPriceList(1);
        ArticleList[1][0].Selected = 1;
        ArticlePrintOptions options;
        // With both code boxes unticked there is no code line, so the description opens the
        // article.
        options.boxes = ArticlePrintBoxesFromFlags(QStringLiteral("NN"));
        // "uno due tre " takes 12 of the 17 characters and "quattro" would make 19, so it moves to
        // the next line. The blank at the end of the last text line is added to every description.
        options.margin = 3;
        // 93% of 22 rounded is 20: 3 blanks and 17 characters.
        QCOMPARE(BuildArticlePrintLines(1, options, 22, OneUnitPerCharacter),
                 (QStringList{"   uno due tre ", "   quattro cinque ", "   sei sette otto ", "   ", "   "}));
    }

    // "Stampa" to a PDF through the stand-in printer: every line in order, pages as the lines
    // need; the settings stored back.
    void printToPdf() {
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Molti"));
        for (int i = 1; i <= 30; ++i) {
            MakeArticle(i, QStringLiteral("CODICE.%1").arg(i, 3, 10, QLatin1Char('0')), QString(),
                        QStringLiteral("Articolo numero %1").arg(i), i);
            QVERIFY(SaveNewArticle(1) != NoArticle);
        }
        ReloadPriceList(1);
        for (std::size_t n = 0; n < ArticleList[1].size(); ++n) ArticleList[1][n].Selected = 1;
        const QString pdf = folder.path(QStringLiteral("articoli.pdf"));
        // Sends the output of the shared program printer to the PDF file, so it must be in place
        // before the window prints.
        SetUpStandInPrinter(ProgramPrinter(), pdf);
        // The window reads these remembered values in loadSettings, so they are set before it is
        // created: both codes, margin 4, full description.
        ArticlePrintFields = QStringLiteral("SS");
        ArticlePrintMargin = 4;
        ArticlePrintDescription = 0;

        TForm9 w(1);
        w.loadSettings();
        QCOMPARE(w.PrintFont.family(), QStringLiteral("Arial"));
        QCOMPARE(w.PrintFont.pixelSize(), 15);
        // No print reply has been queued yet, which the scripted dialog treats as a cancel. The
        // reply added below lets the second call go through.
        QVERIFY(!w.print());  // the print dialog cancelled: nothing
        QVERIFY(!QFile::exists(pdf));
        dialogs.printReplies << PrintDialogReply{true, true, 0, 0};
        QVERIFY(w.print());
        QVERIFY(!WaitWindowShown);

        // 30 articles of 5 lines; the pages the lines fill, measured apart.
        const QFont font = ArticlePrinterFont(w.PrintFont);
        // Measured on the printer and not on the screen, so that line spacing and paper height are
        // in the same units.
        const QFontMetricsF metrics(font, &ProgramPrinter());
        const double areaHeight = ProgramPrinter().paperRect(QPrinter::DevicePixel).height() -
                                  ProgramPrinter().resolution();  // half an inch top and bottom
        // Only whole lines count on a page, hence the floor. The next line rounds the number of
        // pages up, so a partly filled last page is counted too.
        const int perPage = int(std::floor(areaHeight / metrics.lineSpacing()));
        const int pages = (150 + perPage - 1) / perPage;
        QVERIFY(pages >= 2);
        const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
        // The line break at the end of the pattern matters: without it, an expected 2 would also
        // match a report of 20 pages.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
        const QString text = PdfText(pdf);
        // Each search starts where the previous article ended, so finding all thirty also proves
        // that they are in order and that none was lost at a page break.
        qsizetype at = 0;
        for (int i = 1; i <= 30; ++i) {
            // pdftotext gives the blanks between words as one.
            const QRegularExpression code(QStringLiteral("\\b%1\\s+-\\s+CODICE\\.%2").arg(i).arg(i, 3, 10, QLatin1Char('0')));
            const qsizetype codeAt = text.indexOf(code, at);
            QVERIFY2(codeAt >= 0, qPrintable(code.pattern()));
            // Searching from the code finds the nearest description. From the top of the text,
            // "Articolo numero 1" could also match inside "Articolo numero 10".
            const qsizetype descriptionAt = text.indexOf(QStringLiteral("Articolo numero %1").arg(i), codeAt);
            QVERIFY(descriptionAt > codeAt);
            at = descriptionAt;
        }
    }

    // From the main window: "Stampa" with two articles chosen, first "Anteprima" (the text
    // report window, in the chosen font), then "Stampa" (a PDF); the settings are remembered.
    void fromTheMainWindow() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        RecordedHelpPages help;
        MakePrintList(folder);
        TForm1 main(folder.path(), {});
        CreateFormAnteprimaSt(&main);
        // File, list and price columns are set again once the main window exists, so the command
        // starts from known values whatever building the window did to them.
        PriceListFile[1] = folder.path(QStringLiteral("Stampa"));
        ReloadPriceList(1);
        PriceColumnRounding = {12, 12, 12};
        PriceColumnCurrency = {QStringLiteral("euro "), QStringLiteral("euro "), QStringLiteral("lire ")};
        ArticlePrintFields.clear();
        ArticlePrintMargin = 10;
        // Takes the place of the selection step that comes before printing: it marks all articles
        // in the requested slot and reports that a choice was made. The reload above left new
        // nodes, so the marks must be set here.
        SetArticleSelector([](const ArticleSelectionRequest& r) {
            for (std::size_t n = 0; n < ArticleList[r.slot].size(); ++n) ArticleList[r.slot][n].Selected = 1;
            return true;
        });
        const QString pdf = folder.path(QStringLiteral("main.pdf"));
        SetUpStandInPrinter(ProgramPrinter(), pdf);
        dialogs.printReplies << PrintDialogReply{true, true, 0, 0};
        // Only the family changes, so the size of 15 pixels must survive the font choice, as
        // checked below.
        dialogs.fontChoices << [](QFont& f) {
            f.setFamily(QStringLiteral("Courier New"));
            return true;
        };
        bool previewed = false;
        // Registered before the command runs, because RunCommand does not return until the print
        // window is closed. The captured locals are still alive then, as the command is called in
        // this same function.
        WhenModalThenClose<TForm9>([&](TForm9* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Stampa Articoli"));
            // Blank remembered fields: numeric code, unit and price 1 ticked.
            for (int i = 0; i < ArticlePrintBoxCount; ++i)
                QCOMPARE(w->FieldBoxes[std::size_t(i)]->isChecked(), i == 0 || i == 2 || i == 3);
            QCOMPARE(w->FieldBoxes[13]->text(), QStringLiteral("% Sicurezza"));
            QVERIFY(w->FullButton->isChecked());
            QCOMPARE(w->MarginBox->value(), 10);
            QTest::mouseClick(w->HelpButton, Qt::LeftButton);
            QCOMPARE(help.pages, QStringList{"elencoP\\stampa_articolo.html"});
            QTest::mouseClick(w->FontButton, Qt::LeftButton);
            QCOMPARE(w->PrintFont.family(), QStringLiteral("Courier New"));
            QCOMPARE(w->PrintFont.pixelSize(), 15);
            // Adding box 1 to the default 0, 2 and 3 gives the "SSSS" expected in the remembered
            // fields at the end, and the margin drops from 10 to 0.
            w->FieldBoxes[1]->setChecked(true);
            w->MarginBox->setValue(0);
            // The handler for the report window must be waiting before the click on preview, since
            // that click opens a second modal window on top of this one.
            WhenModal<TFormAnteprimaSt>([&](TFormAnteprimaSt* report) {
                previewed = true;
                QCOMPARE(report->Editor->toPlainText(),
                         QStringList({"123  -  01.A.001", "Scavo di sbancamento ", "euro  12,50  / m³", "", "",
                                      "7  -  ", "Ferro ", "euro  0,80  / kg", "", ""})
                             .join('\n'));
                QCOMPARE(report->Editor->document()->defaultFont().family(), QStringLiteral("Courier New"));
                QTest::mouseClick(report->ExitButton, Qt::LeftButton);
            });
            QTest::mouseClick(w->PreviewButton, Qt::LeftButton);
            // Without this flag a preview that never opened would go unnoticed, as the checks
            // inside the handler would simply not run.
            QVERIFY(previewed);
            QVERIFY(w->isVisible());  // the preview leaves the window open
            // The preview lines pass through a shared list, which must be empty again before the
            // real print starts.
            QVERIFY(TextReportLines.isEmpty());
            // Uses up the one queued print reply. Unlike the preview, a completed print closes the
            // window.
            QTest::mouseClick(w->PrintButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        main.RunCommand(Action::PrintPriceList);
        QVERIFY(previewed);
        QCOMPARE(dialogs.messages(), QStringList{});
        // The choices made in the window are back in the remembered settings once it has closed,
        // including the margin of 0.
        QCOMPARE(ArticlePrintFields, QStringLiteral("SSSSNNNNNNNNNN"));
        QCOMPARE(ArticlePrintMargin, 0);
        QCOMPARE(ArticlePrintDescription, 0);
        QVERIFY(QFile::exists(pdf));
        if (HavePoppler()) {
            const QString text = PdfText(pdf);
            // Both spacings are accepted because pdftotext may give two blanks between words as
            // one.
            QVERIFY(text.contains(QStringLiteral("123 - 01.A.001")) || text.contains(QStringLiteral("123  -  01.A.001")));
            QVERIFY(text.indexOf(QStringLiteral("Scavo di sbancamento")) < text.indexOf(QStringLiteral("Ferro")));
        }
        // The selector belongs to the whole program and would stay in force for later tests. The
        // report window is destroyed here as well, while its parent, the main window, still
        // exists.
        SetArticleSelector({});
        DestroyFormAnteprimaSt();
    }
};

// Unlike the look-up tests, these open real windows and measure fonts, so they need a full
// graphical application.
QUIB_TEST_MAIN(TestArticlePrint)
#include "tst_article_print.moc"
