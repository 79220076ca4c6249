/*
 * Composes bill documents into stored lines and later draws those lines page by page. While
 * composing, AdvanceLine moves through numbered slots and breaks pages, and the Add methods store
 * each text with its page, slot, colour and font flag. While drawing, DrawPage turns the slots
 * back into coordinates from the geometry in hand, so one composition serves bitmap, printer and
 * PDF. BeginComposition must come first and FinishComposition last, since it publishes the page
 * count. Mode tells the shared methods which phase is running, and Family chooses the line list
 * and column scheme.
 */
#include "prints/bill_print_engine.h"

#include "accounting/works_data.h"
#include "accounting/works_data_file.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "pricelists/article_lookup.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quib {

namespace {

// Geometry rounding: halves to even, kept far inside the int range.
int RoundInt(double x) {
    // Clamping lets NaN through, and converting NaN to int is undefined, so it is caught first.
    if (std::isnan(x)) return 0;
    return int(std::nearbyint(std::clamp(x, -1e8, 1e8)));
}

// Applied to the nine figure columns of a bill line; its description and the texts of category
// lines are stored uncut.
QString CutColumnText(const QString& text) { return text.left(PrintColumnChars); }

}  // namespace

BillPrintEngine::BillPrintEngine() = default;

BillPrintEngine::BillPrintEngine(PrintEngine engine) : Device(engine) {}

BillPrintEngine::~BillPrintEngine() = default;

// --- Composition -------------------------------------------------------------------------------

void BillPrintEngine::BeginComposition() {
    BillLines.clear();
    CategoryLines.clear();
    Mode = EngineMode::Compose;
    Npag = 1;
    pageEndPage_ = 0;
    pendingCarry_ = 0;
    carryPending_ = false;

    // The note is settled before PrepareTarget below, because MakeTableSpec passes JobNoteOn to
    // the table's layout.
    JobNoteOn = false;
    JobNote.clear();
    // The job's data serve the cover page too, printed or not the note.
    if (PrintLayout.PrintWorkNotes)
        LoadJobNote();
    else if (Settings.AllowCovers)
        LoadJobWorksData();
    HighestLine = 0;

    RunningTotal = 0;
    LabourTotal = 0;
    CategoryTotal = 0;
    MeasuredPartial = 0;
    LumpSumPartial = 0;
    CurrentUnit.clear();

    Device.StartEngine();
    // Lines are composed at zoom 1, so wrapping and page breaks do not depend on the zoom the
    // preview had.
    Device.SetZoomFactor(1);
    PrepareTarget(TargetPageBitmap);
    // Needs the geometry just prepared: a slot's coordinates are worked out from RowY and
    // LineHeight.
    setSlot(1);
}

bool BillPrintEngine::LoadJobWorksData() {
    // The works data of the job in hand.
    if (Settings.OpenSameJobInBoth || IsBlank(BookFile)) BookFile = BillFile;
    return LoadWorksData();
}

void BillPrintEngine::LoadJobNote() {
    // A blank note leaves JobNoteOn false, so neither the layout nor the page furniture makes room
    // for empty brackets.
    if (LoadJobWorksData()) {
        JobNote = WorksPage.JobNote;
        JobNoteOn = NotBlank(JobNote);
    }
}

QString BillPrintEngine::PageTitle() const { return GetPrintTitle(); }

// Npag is the page composition ended on. WritePagesToPdf checks its range against this count.
void BillPrintEngine::FinishComposition() { PrintPageCount = Npag; }

// Each step builds on the one before: the target decides the page size, the canvas and column
// widths follow, and the columns are laid out last. Returns false when that layout fails;
// DrawEnginePages then draws nothing. Stored lines are not touched, so the target can change
// between composing and drawing.
bool BillPrintEngine::PrepareTarget(int target) {
    Device.OutputTarget = target;
    Device.ComputePageSize();
    Device.PreparePageCanvas();
    NormaliseOptions();
    return Device.LayoutColumns(MakeTableSpec());
}

void BillPrintEngine::NormaliseOptions() { Device.ComputeColumnWidths(); }

void BillPrintEngine::NormaliseCommonOptions() {
    Device.ComputeColumnWidths();
    PrintLayoutRecord& l = PrintLayout;
    // Writes into the shared PrintLayout, so the colours chosen there are replaced by 0 and not
    // merely ignored for one run.
    if (!l.ColourPrint) {
        l.RuleColour = 0;
        l.NegativeColour = 0;
        l.LabelColour = 0;
        l.HighlightColour = 0;
        l.DefaultFont.Colr = 0;
    }
    // With no range chosen the limits are opened wide, so code comparing item numbers needs no
    // separate case.
    if (!l.ItemRangeOn) {
        l.ItemFrom = 0;
        l.ItemTo = 999999999;
    }
}

TableSpec BillPrintEngine::MakeTableSpec() const {
    TableFamily family = TableFamily::Bill;
    if (Family == BillFamily::Comparison) family = TableFamily::Comparison;
    if (Family == BillFamily::Accounting) family = TableFamily::Accounting;
    if (Family == BillFamily::CategoryList)
        family = WideCategoryLayout ? TableFamily::CategoryListWide : TableFamily::CategoryListNarrow;
    TableSpec spec = DefaultTableSpec(family, JobNoteOn);
    switch (Family) {
    // Flag 8 belongs to column 9, the amount. Without that column there is nothing to carry, so no
    // band is reserved for it at the top of the page.
    case BillFamily::Table: spec.CarryInSlot = CarryForward && PrintLayout.ColumnPrintFlags[8]; break;
    case BillFamily::Comparison:
        spec.CarryInSlot = false;
        // The figures' widths are ceilings: eight columns of 9 and 12 % leave the
        // description its fifth by giving a little each.
        for (int column = 2; column <= 9; ++column) spec.CeilingColumn[std::size_t(column)] = true;
        break;
    case BillFamily::Accounting: spec.CarryInSlot = false; break;
    case BillFamily::CategoryList:
        spec.CarryInSlot = CarryForward;
        // The wide layout's first column holds the item number and the code.
        spec.ColumnOn[0] = PrintLayout.OptionFlags[0] || PrintLayout.OptionFlags[1];
        break;
    }
    return spec;
}

// Slot 1 starts at RowY[2]: with RowY[2] at 200 and a line height of 15, slot 3 starts at 230. The
// product is taken in long long and clamped, so a huge slot number cannot overflow int.
int BillPrintEngine::SlotTop(int k) const {
    const PageGeometry& g = Device.geometry();
    return int(std::clamp<long long>(g.RowY[2] + (long long)(k - 1) * g.LineHeight, -100000000LL, 100000000LL));
}

// Nrig, y1 and y2 change together here; the drawing methods rely on y1 and y2 matching the slot.
void BillPrintEngine::setSlot(int k) {
    Nrig = k;
    y1 = SlotTop(k);
    y2 = SlotBottom(k);
}

// Moves to the next slot and turns the page when less than one spare line would remain under it.
// With RowY[2] at 200, lines of 20 and RowY[3] at 300, slot 4 ends at 280 and stays, while slot 5
// ends at 300 and moves to the next page. Call it before adding a line, since the Add methods
// store the slot as it stands.
void BillPrintEngine::AdvanceLine() {
    setSlot(Nrig + 1);
    const PageGeometry& g = Device.geometry();
    // The first line of a page stays on it even when the body has no room: every page takes
    // at least one line, so a document always ends.
    if (Nrig > 2 && (long long)y2 + g.LineHeight > g.RowY[3]) breakPage();
    HighestLine = std::max(HighestLine, Nrig);
}

void BillPrintEngine::breakPage() {
    // endPage leaves slot 1, the carry-in's place. The line that caused the break takes slot 2
    // because AdvanceLine has already done its step.
    endPage();
    setSlot(2);
}

void BillPrintEngine::endPage() {
    // The carry lines are composed in the default colour and without the description font.
    // placeLine records both settings on each line, so they are saved here and put back for the
    // text that continues on the new page.
    const int colour = Device.CurrentLineColour;
    const bool descriptionFont = Device.DescriptionFontOn;
    Device.SetFontColour(PrintLayout.DefaultFont.Colr);
    Device.DescriptionFontOn = false;
    // The footer must precede NewPage and the head must follow it, as each is stored under the
    // Npag of that moment.
    PageFooter(false);
    NewPage();
    PageHead();
    Device.SetTextColour(colour);
    Device.DescriptionFontOn = descriptionFont;
}

// Ends the page early when the next count lines would not all fit on it. With RowY[2] at 200,
// lines of 20, RowY[3] at 400 and Nrig 7, two more lines end at 380 and stay, while three end at
// 400 and turn the page. Nothing happens below slot 2, where the page has no body line yet and a
// break would leave it empty. After a break Nrig is 1, so the caller's next AdvanceLine reaches
// slot 2.
void BillPrintEngine::KeepLinesTogether(int count) {
    if (Mode == EngineMode::Draw || count < 2 || Nrig < 2) return;
    const PageGeometry& g = Device.geometry();
    // AdvanceLine keeps line k on the page while a line's room is left under it.
    const long long lastBottom = (long long)g.RowY[2] + (long long)(Nrig + count) * g.LineHeight;
    if (lastBottom + g.LineHeight <= g.RowY[3]) return;
    endPage();
}

// Only turns the page. The carry lines around a break come from endPage, so a direct call adds
// none.
void BillPrintEngine::NewPage() {
    if (Mode == EngineMode::Draw) Device.ClearPageBitmap();
    ++Npag;
    setSlot(1);
}

// Stamps a line with the state of the moment: page, slot, colour and font flag. DrawPage later
// depends on these alone, so colour and font must be set before the line is added. The two rule
// kinds set the rule flags at once; RuleUnderValues and RuleUnderAll can set them afterwards.
template <typename Line>
void BillPrintEngine::placeLine(Line& line, int kind, Tallinea alignment) const {
    line.Allinea2 = alignment;
    line.Npag = Npag;
    line.Nrig = Nrig;
    line.Colore = Device.CurrentLineColour;
    line.RigaDescrOk = Device.DescriptionFontOn;
    line.Tipo = std::uint8_t(std::clamp(kind, 0, 255));
    line.LineaPrec = kind == LineRuleUnderValues;
    line.LineaSucc = kind == LineRuleUnderAll;
}

void BillPrintEngine::AddBillLine(const std::array<QString, 9>& columns, const QString& description, int kind,
                                  Tallinea alignment) {
    RigaStCmet line;
    for (std::size_t i = 0; i < 9; ++i) line.Scol[i] = CutColumnText(columns[i]);
    line.Slav = description;
    placeLine(line, kind, alignment);
    BillLines.append(std::move(line));
    // An ordinary line brings its pending amount into the running total only once it is stored.
    // Carry and page-end lines must not do so, or a page break would count an amount whose line is
    // not yet printed.
    if (kind != LineCarryIn && kind != LinePageEnd) SettleCarry();
}

// texts[0] is the description. The amount sits in texts[6] for the wide layout and in texts[3] for
// the narrow one, the places DrawPage reads it from.
void BillPrintEngine::AddCategoryLine(const std::array<QString, 7>& texts, int kind, Tallinea alignment) {
    RigaStLcat line;
    line.Scol1d = texts[0];
    line.Scol2a = texts[1];
    line.Scol3a = texts[2];
    line.Scol4a = texts[3];
    line.Scol5b = texts[4];
    line.Scol6b = texts[5];
    line.Scol7b = texts[6];
    placeLine(line, kind, alignment);
    CategoryLines.append(std::move(line));
    if (kind != LineCarryIn && kind != LinePageEnd) SettleCarry();
}

// Holds an amount back until the next ordinary line is stored. With a running total of 100 and 20
// pending, a page break before that line shows 100 in both the carry-out and the carry-in;
// RaisedTotal takes in the 20 only afterwards. Several calls before one line add up.
void BillPrintEngine::CarryWithNextLine(double amount) {
    pendingCarry_ += amount;
    carryPending_ = true;
}

void BillPrintEngine::SettleCarry() {
    if (!carryPending_) return;
    RunningTotal = RaisedTotal(RunningTotal, pendingCarry_);
    pendingCarry_ = 0;
    carryPending_ = false;
}

namespace {

// A figure as the documents print it: digits with blank or dot groups, decimals after a
// comma, a sign, a percent.
bool IsFigureText(const QString& text) {
    // Accepts "1 234,56", "-12,5 %" and "1.234,56"; rejects ",50" and "12,5 kg". Static, so the
    // pattern is built once.
    static const QRegularExpression figure(QStringLiteral(R"(^[-+]?\d[\d .]*(,\d+)?\s*%?$)"));
    return figure.match(text).hasMatch();
}

}  // namespace

// Looks through the composed lines for figures wider than their columns and makes the widest one
// the column's floor text. No layout is run here: true tells the caller that floors have changed
// and the widths in hand do not yet reflect them.
bool BillPrintEngine::RaiseFigureFloors() {
    // The search starts from the floors in force, so a floor is replaced only by a text that
    // measures wider.
    std::array<QString, 10> widest = Device.ColumnFloorTexts;
    std::array<int, 10> need{};
    for (std::size_t i = 1; i <= 9; ++i) need[i] = Device.ColumnWidthForText(widest[i]);
    // Carries, totals and repeated prices come back many times: each text measured once.
    QHash<QString, int> measured;
    const auto consider = [&](std::size_t column, const QString& text) {
        const QString figure = text.trimmed();
        if (figure.isEmpty()) return;
        auto known = measured.constFind(figure);
        // Texts that are not figures are remembered with width 0, so words or captions in a figure
        // column never widen it.
        if (known == measured.constEnd())
            known = measured.insert(figure, IsFigureText(figure) ? Device.ColumnWidthForText(figure) : 0);
        const int width = *known;
        if (width <= need[column]) return;
        need[column] = width;
        widest[column] = figure;
    };
    if (Family == BillFamily::CategoryList) {
        // The widths of the layouts' columns right of the description: wide 2 to 6 (columns
        // 3 to 7), narrow 1 to 3 (columns 2 to 4).
        for (const RigaStLcat& line : CategoryLines.lines()) {
            // Scol6b is passed over: the wide layout's column 6 is the one columnWidthFor gives
            // for wrapped words, so it needs no floor.
            if (WideCategoryLayout) {
                consider(3, line.Scol4a);
                consider(4, line.Scol5b);
                consider(6, line.Scol7b);
            } else {
                consider(2, line.Scol3a);
                consider(3, line.Scol4a);
            }
        }
    } else {
        // Columns left of the description hold no figures to protect, so the search begins at the
        // split.
        const int split = DescriptionSplit();
        for (const RigaStCmet& line : BillLines.lines())
            for (int column = split; column <= 9; ++column)
                consider(std::size_t(column), line.Scol[std::size_t(column - 1)]);
    }
    const PageGeometry& g = Device.geometry();
    bool raised = false;
    for (std::size_t i = 1; i <= 9; ++i) {
        // The second test skips a column whose floor is already this text but which the layout
        // could not widen enough. Without it such a column would report a raise each time.
        if (need[i] <= g.ColumnWidth[i] || widest[i] == Device.ColumnFloorTexts[i]) continue;
        Device.ColumnFloorTexts[i] = widest[i];
        raised = true;
    }
    return raised;
}

void BillPrintEngine::AddDescriptionLine(const QString& text, Tallinea alignment) {
    // The slot is taken before the line is stored, so a page break puts its footer and head ahead
    // of this line.
    AdvanceLine();
    if (Family == BillFamily::CategoryList)
        AddCategoryLine({text}, LineNormal, alignment);
    else
        AddBillLine({}, text, LineNormal, alignment);
}

QString BillPrintEngine::CarryAmountText() const {
    // The category list carries no amounts.
    if (Family == BillFamily::CategoryList && PrintDocumentKind == 6) return QString();
    // A recap without its amount column carries nothing.
    if (PrintDocumentKind >= 9 && PrintDocumentKind <= 11 && !PrintLayout.ColumnPrintFlags[8]) return QString();
    // Uses the settled total only; an amount still pending is not in it.
    return FormatNumber(Settings.RoundBillAmounts, true, RunningTotal);
}

// Closes the page in hand with its page-end line, the running carry or, with last, the final
// total. Drawing needs no footer, as the stored line is drawn by DrawPage. pageEndPage_ remembers
// which page has been closed.
void BillPrintEngine::PageFooter(bool last) {
    if (Mode == EngineMode::Draw) return;
    // Lines composed after the final total that open a further page: the page that holds
    // the total keeps it, with no "a Riportare" drawn over it in the same band.
    if (!last && pageEndPage_ == Npag) return;
    // No further line will come to settle a pending amount, so it enters the total now.
    if (last) SettleCarry();
    // These lines go through AdvanceLine and may themselves turn the page, calling this method
    // again with last false. The earlier page then gets an ordinary carry-out, and the final line
    // below lands on the page reached.
    if (Family == BillFamily::CategoryList && last) addOfferClosingLines();
    addCarryOut(last);
    pageEndPage_ = Npag;
}

void BillPrintEngine::addCarryOut(bool last) {
    const QString currency = CurrencyPrefix();
    if (Family == BillFamily::CategoryList) {
        std::array<QString, 7> texts;
        if (CarryForward) {
            // On the last page the caption stays blank, since the offer's closing lines have
            // already named the total; the amount is still shown.
            texts[0] = last ? QString() : QString::fromLatin1(CarryOutCaption) + currency;
            (WideCategoryLayout ? texts[6] : texts[3]) = CarryAmountText();
        }
        // Added even when all its texts are empty, so a closed page has its page-end line with or
        // without carrying.
        AddCategoryLine(texts, LinePageEnd, Adx);
        return;
    }
    std::array<QString, 9> columns;
    QString description;
    // Comparison and accounting documents skip this block and get a page-end line without texts.
    if (Family == BillFamily::Table && CarryForward && PrintLayout.ColumnPrintFlags[8]) {
        if (!last) {
            description = QString::fromLatin1(CarryOutCaption) + currency;
        } else {
            QString labour;
            if (PrintLayout.OptionFlags[12]) {
                // Labour as a share of the total: 300 of 1200 gives 25 percent, rounded by the
                // percentage setting.
                const double share = RoundByCode(Settings.RoundPercentages, SafeDiv(LabourTotal * 100, RunningTotal));
                const QString percentage = FormatNumber(Settings.RoundPercentages, true, share);
                // A percentage that formats as blank drops the whole labour part, its amount
                // included.
                if (NotBlank(percentage))
                    labour = QStringLiteral("(Manodopera: ") + percentage + QStringLiteral("% ") + currency +
                             QStringLiteral(" ") + FormatNumber(Settings.RoundBillAmounts, true, LabourTotal) +
                             QStringLiteral(")   ");
            }
            QString lire;
            if (PrintLayout.TotalInLire)
                lire = QStringLiteral("(Lire ") +
                       FormatNumber(Settings.RoundLireTotal, true, RoundByCode(Settings.RoundLireTotal, RunningTotal * LireRate)) +
                       QStringLiteral(")     ");
            description = labour + lire + QString::fromLatin1(FinalTotalCaption) + currency;
        }
        columns[8] = CarryAmountText();
    }
    AddBillLine(columns, description, LinePageEnd, Adx);
}

// Adds five lines: the offer total and the discount, with a ruled empty line before, between and
// after them. The discount's amount is left blank. Each line advances separately, so the group can
// be split over two pages.
void BillPrintEngine::addOfferClosingLines() {
    const auto line = [this](const QString& text, const QString& amount) {
        AdvanceLine();
        std::array<QString, 7> texts;
        texts[0] = text;
        (WideCategoryLayout ? texts[6] : texts[3]) = amount;
        AddCategoryLine(texts, LineNormal, Adx);
    };
    const auto ruledEmptyLine = [&] {
        line(QString(), QString());
        // Must directly follow the line it belongs to, as the flag goes on the line head() gives
        // at that moment.
        RuleUnderAll();
    };
    ruledEmptyLine();
    line(QString::fromLatin1(OfferTotalCaption), CarryAmountText());
    ruledEmptyLine();
    line(QString::fromLatin1(OfferDiscountCaption), QString());
    ruledEmptyLine();
}

// Adds the carry-in line at slot 1, where NewPage has left the position, without an AdvanceLine.
// It shows the same total as the carry-out before it, because neither kind of line settles a
// pending amount. The first page gets none, since BeginComposition does not call this.
void BillPrintEngine::PageHead() {
    if (Mode == EngineMode::Draw || !CarryForward) return;
    const QString description = QString::fromLatin1(CarryInCaption) + CurrencyPrefix();
    switch (Family) {
    case BillFamily::Comparison: return;
    case BillFamily::Accounting:
    case BillFamily::Table: {
        if (!PrintLayout.ColumnPrintFlags[8]) return;
        std::array<QString, 9> columns;
        columns[8] = CarryAmountText();
        AddBillLine(columns, description, LineCarryIn, Adx);
        return;
    }
    case BillFamily::CategoryList: {
        std::array<QString, 7> texts;
        texts[0] = description;
        (WideCategoryLayout ? texts[6] : texts[3]) = CarryAmountText();
        AddCategoryLine(texts, LineCarryIn, Adx);
        return;
    }
    }
}

// Works in both phases: drawing puts the rule at the slot's bottom at once, while composing marks
// the stored line so that DrawPage draws it later. With no line stored, nothing is marked.
void BillPrintEngine::RuleUnderValues() {
    if (Mode == EngineMode::Draw) {
        drawRule(false, y2);
        return;
    }
    if (Family == BillFamily::CategoryList) {
        if (RigaStLcat* line = CategoryLines.head()) line->LineaPrec = true;
    } else if (RigaStCmet* line = BillLines.head()) {
        line->LineaPrec = true;
    }
}

// The counterpart of RuleUnderValues for a rule across the full table width, kept in its own flag,
// so one line can carry both.
void BillPrintEngine::RuleUnderAll() {
    if (Mode == EngineMode::Draw) {
        drawRule(true, y2);
        return;
    }
    if (Family == BillFamily::CategoryList) {
        if (RigaStLcat* line = CategoryLines.head()) line->LineaSucc = true;
    } else if (RigaStCmet* line = BillLines.head()) {
        line->LineaSucc = true;
    }
}

// --- Wrapping ----------------------------------------------------------------------------------

int BillPrintEngine::descriptionLeft() const {
    // The description is the second column of the wide category list, the first of the narrow one,
    // and column 0 in the numbering of TableColumnSpan.
    if (Family == BillFamily::CategoryList) return CategoryColumnSpan(WideCategoryLayout ? 2 : 1).first;
    return TableColumnSpan(0).first;
}

int BillPrintEngine::descriptionRight() const {
    if (Family == BillFamily::CategoryList) return CategoryColumnSpan(WideCategoryLayout ? 2 : 1).second;
    return TableColumnSpan(0).second;
}

int BillPrintEngine::columnWidthFor(CutColumn column) const {
    // Outside the category list the words column has no cell of its own, and the description's
    // width is used.
    if (column == CutColumn::Words && Family == BillFamily::CategoryList) {
        const auto span = CategoryColumnSpan(WideCategoryLayout ? 6 : 3);
        return span.second - span.first;
    }
    return descriptionRight() - descriptionLeft();
}

namespace {

// The last index i of 0..count - 1 for which fits(i) holds, fits holding up to some index and
// failing after it; -1 when it holds for none. Measured outwards from a guess in growing steps,
// then by halving: a good guess costs two measurements.
template <typename Fits>
std::ptrdiff_t LastFitting(std::ptrdiff_t count, std::ptrdiff_t guess, Fits fits) {
    if (count <= 0) return -1;
    std::ptrdiff_t good = -1;    // fits (or -1)
    std::ptrdiff_t bad = count;  // does not fit (or count)
    guess = std::clamp<std::ptrdiff_t>(guess, 0, count - 1);
    // Traced with count 10, guess 3 and last fitting index 4: 3 and 4 fit, 6 does not, and the
    // halving then tries 5 and settles on 4.
    if (fits(guess)) {
        good = guess;
        for (std::ptrdiff_t step = 1; good + step < bad; step *= 2) {
            if (!fits(good + step)) {
                bad = good + step;
                break;
            }
            good += step;
        }
    } else {
        bad = guess;
        for (std::ptrdiff_t step = 1; bad - step > good; step *= 2) {
            if (fits(bad - step)) {
                good = bad - step;
                break;
            }
            bad -= step;
        }
    }
    // Here good fits or is -1, and bad fails or is count. Each turn narrows the gap and keeps this
    // true, so the loop ends with the two side by side.
    while (bad - good > 1) {
        const std::ptrdiff_t middle = good + (bad - good) / 2;
        if (fits(middle))
            good = middle;
        else
            bad = middle;
    }
    return good;
}

}  // namespace

namespace {

// The blank at i groups the thousands of a number ("119 875,00"): a digit before it, three
// after it and no fourth. A line is never broken there: an amount stays whole.
bool IsThousandsBlank(const QString& text, qsizetype i) {
    // In "119 875,00" the blank at index 3 qualifies: 9 stands before it, 875 after it, then a
    // comma. In "12 3456" a fourth digit follows, so that blank may break the line.
    if (i == 0 || i + 3 >= text.size() || !text.at(i - 1).isDigit()) return false;
    for (qsizetype k = i + 1; k <= i + 3; ++k)
        if (!text.at(k).isDigit()) return false;
    return i + 4 >= text.size() || !text.at(i + 4).isDigit();
}

}  // namespace

// Entry n is the summed width of the first n characters, so the result has one entry more than the
// text. Sums of single characters can differ from the measured width of a run, for instance
// through kerning, so they only serve as guesses. Without a surface the entries are all 0.
std::vector<int> BillPrintEngine::approximatePrefixWidths(const QString& text) {
    std::vector<int> widths(std::size_t(text.size()) + 1, 0);
    PageSurface* surface = Device.Surface();
    if (!surface) return widths;
    const SurfaceFont& font = surface->font();
    // Character widths are kept per family, pixel size, weight and slant, so a change of font does
    // not reuse another font's widths.
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(font.family).arg(font.pixelSize).arg(font.bold).arg(font.italic);
    QHash<char16_t, int>& advances = advances_[key];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        auto found = advances.find(ch);
        if (found == advances.end()) found = advances.insert(ch, Device.TextWidthOnTarget(QString(QChar(ch))));
        widths[std::size_t(i) + 1] = widths[std::size_t(i)] + *found;
    }
    return widths;
}

// Counts by really cutting a private copy, so it agrees with what the wrapping methods produce for
// the same font and width. An empty text counts as one line. justify does not change the count, as
// it only affects a line already cut off.
int BillPrintEngine::DescriptionLineCount(QString text, bool justify) {
    int count = 0;
    do {
        QString line;
        Tallinea alignment = Asx;
        CutPrintLine(text, justify, CutColumn::Description, line, alignment);
        ++count;
    } while (!text.isEmpty());
    return count;
}

// Moves the next printable line from the front of text into line and leaves the rest in text.
// Callers repeat until text is empty, so each call must shorten a non-empty text or clear it;
// every branch below does one or the other.
void BillPrintEngine::CutPrintLine(QString& text, bool justify, CutColumn column, QString& line,
                                   Tallinea& alignment) {
    const int full = columnWidthFor(column);
    // Lines are cut to 91 percent of the column: a column of 400 takes text up to 364 wide.
    const int width = RoundInt(full * 0.91);
    line.clear();
    // A column this narrow cannot show text. Clearing the rest ends the callers' loops.
    if (width <= 3) {
        text.clear();
    } else {
        // Every decision is taken on the measured width of a prefix in the font in hand; the
        // widths of its characters, kept per font, only guess where to measure.
        const auto fits = [&](qsizetype n) { return Device.TextWidthOnTarget(text.left(n)) <= width; };
        if (fits(text.size())) {
            line = text;
            text.clear();
        } else {
            const std::vector<int> guessed = approximatePrefixWidths(text);
            const auto guessedFits = [&](qsizetype n) { return guessed[std::size_t(n)] <= width; };
            std::vector<qsizetype> blanks;
            std::ptrdiff_t guess = -1;
            // Collects the places where the line may break. The last one whose summed width fits
            // becomes the starting guess for the search.
            for (qsizetype i = 0; i < text.size(); ++i)
                if (text.at(i) == QLatin1Char(' ') && !IsThousandsBlank(text, i)) {
                    if (guessedFits(i)) guess = std::ptrdiff_t(blanks.size());
                    blanks.push_back(i);
                }
            // The last blank whose prefix fits.
            const std::ptrdiff_t last = LastFitting(std::ptrdiff_t(blanks.size()), guess,
                                                    [&](std::ptrdiff_t j) { return fits(blanks[std::size_t(j)]); });
            if (last >= 0) {
                // The line ends before the blank and the rest starts after it, so the blank is
                // printed on neither. If "muro in" fits but "muro in pietra" does not, the next
                // line starts with "pietra".
                const qsizetype blank = blanks[std::size_t(last)];
                line = text.left(blank);
                text = text.mid(blank + 1);
            } else {
                // No blank to break at: the longest prefix that fits, character by character
                // (index i stands for the first i + 1 characters; the whole text does not fit).
                std::ptrdiff_t charGuess = -1;
                while (charGuess + 2 < text.size() && guessedFits(charGuess + 2)) ++charGuess;
                const std::ptrdiff_t longest = LastFitting(std::ptrdiff_t(text.size()) - 1, charGuess,
                                                           [&](std::ptrdiff_t i) { return fits(i + 1); });
                // Not even one character fits. The remaining text is dropped, as keeping it would
                // make the callers loop without end.
                if (longest < 0) {
                    text.clear();
                } else {
                    line = text.left(longest + 1);
                    text = text.mid(longest + 1);
                }
            }
        }
    }
    // The last line of a text is left unjustified, because text is empty by then. Justifying
    // stretches to the full column width, not to the 91 percent used for cutting. An Agf alignment
    // that is not justified here falls back to Asx.
    if (justify && PrintLayout.Justified && !text.isEmpty())
        line = Device.JustifyText(line, full, alignment);
    else if (alignment == Agf)
        alignment = Asx;
}

// Takes a copy, so the caller's text survives. The loop tests at its end, so an empty text still
// adds one empty line.
void BillPrintEngine::AddWrappedLines(QString text, Tallinea alignment) {
    do {
        QString line;
        Tallinea a = alignment;
        CutPrintLine(text, false, CutColumn::Description, line, a);
        AddDescriptionLine(line, a);
    } while (!text.isEmpty());
}

void BillPrintEngine::NotesAt(int position) {
    // Callers can offer several positions, and only the one chosen in the layout prints the notes.
    // Position 0 never prints them.
    if (position == 0 || position != PrintLayout.NotesPosition) return;
    QStringList notes;
    // An unreadable notes file returns before the page is turned or a separating line added, so
    // the document is unchanged.
    if (!ReadLineFile(PrintNotesFilePath(LayoutTarget::L), notes)) return;
    if (PrintLayout.NotesOnNewPage)
        NewPage();
    else
        AddDescriptionLine(QString(), Asx);
    for (QString text : notes) {
        // An empty line in the notes still passes through once and stays as a blank line.
        do {
            QString line;
            Tallinea alignment = Asx;
            CutPrintLine(text, true, CutColumn::Description, line, alignment);
            AddDescriptionLine(line, alignment);
        } while (!text.isEmpty());
    }
}

void BillPrintEngine::AddEndSignatures() {
    const auto empty = [this](int n) {
        for (int i = 0; i < n; ++i) AddDescriptionLine(QString(), Asx);
    };
    const PrintLayoutRecord& l = PrintLayout;
    empty(2);
    if (l.PrintPlaceDate) {
        AddDescriptionLine(l.PrintPlace + QStringLiteral("  ") + l.PrintDate, Asx);
        empty(2);
    }
    if (l.PrintEndSignatures) {
        // Finds the last signature that is filled in. Blank ones before it keep their place and
        // blank ones after it are dropped: with the first and third filled, three entries are
        // printed, each followed by three empty lines of space.
        int last = -1;
        for (int i = 0; i < int(l.EndSignatures.size()); ++i)
            if (NotBlank(l.EndSignatures[std::size_t(i)])) last = i;
        for (int i = 0; i <= last; ++i) {
            AddDescriptionLine(l.EndSignatures[std::size_t(i)], Act);
            empty(3);
        }
    }
}

// --- Drawing -----------------------------------------------------------------------------------

int BillPrintEngine::DescriptionSplit() const {
    // The split is the number of the first column to the right of the description: 3 means that
    // columns 1 and 2 stand left of it and 3 to 9 right of it.
    if (Family == BillFamily::Comparison) return 2;
    return Family == BillFamily::Accounting ? AccountingSplit : 3;
}

// Turns a column number into its left and right edges, with 0 for the description. With split 3
// the description lies between boundaries 2 and 3, column 2 between 1 and 2, and column 3 between
// 3 and 4: columns after the description are shifted by one boundary. Numbers out of range are
// clamped, so the boundary index stays within 0 to 10.
std::pair<int, int> BillPrintEngine::TableColumnSpan(int column) const {
    const auto& x = Device.geometry().ColumnX;
    const int split = DescriptionSplit();
    column = std::clamp(column, 0, 9);
    if (column == 0) return {x[std::size_t(split - 1)], x[std::size_t(split)]};
    if (column < split) return {x[std::size_t(column - 1)], x[std::size_t(column)]};
    return {x[std::size_t(column)], x[std::size_t(column + 1)]};
}

// Category columns are numbered from 1 straight across, the description included, so there is no
// shift as in TableColumnSpan.
std::pair<int, int> BillPrintEngine::CategoryColumnSpan(int column) const {
    const auto& x = Device.geometry().ColumnX;
    column = std::clamp(column, 1, BoundaryCount() - 1);
    return {x[std::size_t(column - 1)], x[std::size_t(column)]};
}

// Boundaries are one more than cells: ten cells in the tables, seven in the wide category list and
// four in the narrow one.
int BillPrintEngine::BoundaryCount() const {
    if (Family != BillFamily::CategoryList) return 11;
    return WideCategoryLayout ? 8 : 5;
}

// Draws page n from its stored lines. Npag is set because the printed page number is taken from
// it, and Mode switches the shared methods to drawing. Slots become coordinates again here, so the
// geometry must already be prepared for the target.
void BillPrintEngine::DrawPage(int n) {
    Mode = EngineMode::Draw;
    Npag = n;
    Device.ClearPageBitmap();
    const PageGeometry& g = Device.geometry();
    const auto colourOf = [this](int colour) {
        // Changes the colour only when it differs from the one in use, since neighbouring lines
        // mostly share it.
        if (colour != Device.CurrentFont.Colr) Device.SetTextColour(colour);
    };
    if (Family == BillFamily::CategoryList) {
        for (const RigaStLcat& line : CategoryLines.page(n)) {
            setSlot(line.Nrig);
            colourOf(line.Colore);
            const QString& amount = WideCategoryLayout ? line.Scol7b : line.Scol4a;
            if (line.Tipo == LineCarryIn) {
                // Carry lines are drawn in fixed bands and not at their slot: the carry-in between
                // RowY[1] and RowY[2], the page-end line between RowY[3] and RowY[4].
                DrawCarryLine(line.Scol1d, amount, g.RowY[1], g.RowY[2]);
            } else if (line.Tipo == LinePageEnd) {
                DrawCarryLine(line.Scol1d, amount, g.RowY[3], g.RowY[4]);
            } else {
                DrawCategoryLine(line);
                if (line.LineaPrec) drawRule(false, y2);
                if (line.LineaSucc) drawRule(true, y2);
            }
        }
    } else {
        for (const RigaStCmet& line : BillLines.page(n)) {
            setSlot(line.Nrig);
            colourOf(line.Colore);
            if (line.Tipo == LineCarryIn) {
                DrawCarryLine(line.Slav, line.Scol[8], g.RowY[1], g.RowY[2]);
                DrawCarryColumns(line, g.RowY[1], g.RowY[2]);
            } else if (line.Tipo == LinePageEnd) {
                DrawCarryLine(line.Slav, line.Scol[8], g.RowY[3], g.RowY[4]);
                DrawCarryColumns(line, g.RowY[3], g.RowY[4]);
            } else {
                DrawBillLine(line);
                if (line.LineaPrec) drawRule(false, y2);
                if (line.LineaSucc) drawRule(true, y2);
            }
        }
    }
    // Furniture and frame follow the lines because they set fonts and colours of their own, which
    // would otherwise affect the text.
    drawPageFurniture();
    drawPageFrame();
}

// The caller must have begun the first page; this begins the others. If to is below from, nothing
// is drawn.
void BillPrintEngine::DrawPages(int from, int to) {
    for (int page = from; page <= to; ++page) {
        if (page > from) Device.BeginOutputPage();
        DrawPage(page);
    }
}

void BillPrintEngine::drawRule(bool wholeTable, int bottom) {
    const auto& x = Device.geometry().ColumnX;
    // Raised by the rule's thickness from the bottom passed in, so the rule starts inside its slot
    // and not on the next line.
    const int y = bottom - PrintLayout.RuleThickness;
    if (wholeTable)
        Device.DrawLine(x[0], y, x[std::size_t(BoundaryCount() - 1)], y);
    else
        Device.DrawLine(x[Family == BillFamily::Comparison ? 6 : std::size_t(DescriptionSplit())], y, x[10], y);
}

// The caller passes the band, so one method serves the carry-in at the top and the page-end line
// at the bottom. The amount goes into the family's last column.
void BillPrintEngine::DrawCarryLine(const QString& description, const QString& amount, int top, int bottom) {
    Device.DrawTextInCell(descriptionLeft(), top, descriptionRight(), bottom, description, Adx);
    std::pair<int, int> cell;
    if (Family == BillFamily::CategoryList)
        cell = CategoryColumnSpan(WideCategoryLayout ? 7 : 4);
    else
        cell = TableColumnSpan(9);
    Device.DrawTextInCell(cell.first, top, cell.second, bottom, amount, Adx);
}

// Adds nothing here: DrawCarryLine has already drawn the description and column 9 of a carry line.
void BillPrintEngine::DrawCarryColumns(const RigaStCmet&, int, int) {}

void BillPrintEngine::DrawBillLine(const RigaStCmet& line) {
    const int split = DescriptionSplit();
    const auto& on = PrintLayout.ColumnPrintFlags;
    // Columns count from 1 while texts and print flags count from 0, hence the minus one in both.
    for (int column = 1; column <= 9; ++column) {
        const QString& text = line.Scol[std::size_t(column - 1)];
        if (text.isEmpty() || !on[std::size_t(column - 1)]) continue;
        // With prices off, columns 8 and 9 of a bill table stay empty even when their print flags
        // are on.
        if (column >= 8 && Family == BillFamily::Table && !PricesOn) continue;
        const auto cell = TableColumnSpan(column);
        Device.DrawTextInCell(cell.first, y1, cell.second, y2, text, column < split ? Act : Adx);
    }
    const auto cell = TableColumnSpan(0);
    // The description font applies to this one cell, and the default font returns at once so that
    // the next line's figures are not drawn in it.
    if (line.RigaDescrOk) Device.ApplyPrintFont(PrintLayout.DescriptionFont, true);
    Device.DrawTextInCell(cell.first, y1, cell.second, y2, line.Slav, line.Allinea2);
    if (line.RigaDescrOk) Device.ApplyPrintFont(PrintLayout.DefaultFont, false);
}

void BillPrintEngine::DrawCategoryLine(const RigaStLcat& line) {
    const auto draw = [this](int column, const QString& text, Tallinea alignment) {
        const auto cell = CategoryColumnSpan(column);
        Device.DrawTextInCell(cell.first, y1, cell.second, y2, text, alignment);
    };
    // Scol1d, the description, is drawn last and apart, as it alone may use the description font.
    // The wide layout puts Scol2a in front of it, in column 1; the narrow one starts with the
    // description and uses nothing beyond Scol4a.
    if (WideCategoryLayout) {
        draw(1, line.Scol2a, line.Allinea2);
        draw(3, line.Scol3a, Act);
        draw(4, line.Scol4a, Adx);
        draw(5, line.Scol5b, Adx);
        draw(6, line.Scol6b, Adx);
        draw(7, line.Scol7b, Adx);
    } else {
        draw(2, line.Scol2a, Act);
        draw(3, line.Scol3a, Adx);
        draw(4, line.Scol4a, Adx);
    }
    if (line.RigaDescrOk) Device.ApplyPrintFont(PrintLayout.DescriptionFont, true);
    draw(WideCategoryLayout ? 2 : 1, line.Scol1d, line.Allinea2);
    if (line.RigaDescrOk) Device.ApplyPrintFont(PrintLayout.DefaultFont, false);
}

void BillPrintEngine::DrawHeadCell(std::pair<int, int> cell, int index) {
    const PageGeometry& g = Device.geometry();
    const int top = g.RowY[0];
    const int bottom = g.RowY[1];
    // A two-line head is split at half height: from 100 to 131 the middle is 115, and the lower
    // half takes the odd unit. With no lower text, the upper one uses the full height.
    const int middle = top + (bottom - top) / 2;
    const QString& upper = HeadTexts[std::size_t(index)];
    const QString& lower = LowerHeadTexts[std::size_t(index)];
    if (lower.isEmpty()) {
        Device.DrawTextInCell(cell.first, top, cell.second, bottom, upper, Act);
    } else {
        Device.DrawTextInCell(cell.first, top, cell.second, middle, upper, Act);
        Device.DrawTextInCell(cell.first, middle, cell.second, bottom, lower, Act);
    }
}

void BillPrintEngine::DrawHeads() {
    if (Family == BillFamily::CategoryList) {
        for (int column = 1; column < BoundaryCount(); ++column) DrawHeadCell(CategoryColumnSpan(column), column);
        return;
    }
    // Head texts share the numbering of the columns, with 0 for the description, which has no
    // print flag and keeps its head.
    DrawHeadCell(TableColumnSpan(0), 0);
    for (int column = 1; column <= 9; ++column)
        if (PrintLayout.ColumnPrintFlags[std::size_t(column - 1)]) DrawHeadCell(TableColumnSpan(column), column);
}

void BillPrintEngine::drawPageFurniture() {
    const PrintLayoutRecord& l = PrintLayout;
    const PageGeometry& g = Device.geometry();
    const int x0 = g.ColumnX[0];
    const int x10 = g.ColumnX[10];
    const int h = g.LineHeight;
    const int bottom = g.RowY[4];
    Device.ApplyPrintFont(l.DefaultFont, false);
    Device.SetFontColour(l.DefaultFont.Colr);

    if (l.PrintPageSignatures) {
        // The middle cell takes what the division leaves over: a width of 1000 gives 333, 334 and
        // 333. The second signature is drawn on the right and the third in the middle.
        const int w = (x10 - x0) / 3;
        // The user's header line fills the space from 0.9 to 2.4 line heights below the table, so
        // with it the signatures start at 3 line heights. With lines of 20 that is 18 to 48, then
        // 60.
        const int top = Settings.PrintFirstHeaderLine ? bottom + 3 * h : bottom + h;
        Device.DrawTextInCell(x0, top, x0 + w, top + h, l.PageSignatures[0], Act);
        Device.DrawTextInCell(x0 + w, top, x10 - w, top + h, l.PageSignatures[2], Act);
        Device.DrawTextInCell(x10 - w, top, x10, top + h, l.PageSignatures[1], Act);
    }
    // The title's lower edge stays this far above the table. Halves round to even, so a line
    // height of 15 gives 22.
    const int headGap = RoundInt(1.5 * h);
    if (l.PrintTitle) {
        Device.ApplyPrintFont(l.TitleFont, false);
        Device.DrawTextInCell(x0, g.RowY[0] - g.TitleLineHeight - headGap, x10, g.RowY[0] - headGap, PageTitle(), Act);
        Device.ApplyPrintFont(l.DefaultFont, false);
    }
    if (JobNoteOn) {
        Device.SetFontSize(l.DefaultFont.Size - 2);
        Device.DrawTextInCell(x0, g.RowY[0] - h - 6, x10, g.RowY[0], QStringLiteral("(") + JobNote + QStringLiteral(")"),
                              Act);
    }
    // Position 1 prints above the table and 2 below it; other values print no number. Page 3 of a
    // document starting at 5 prints 7, the same sum as in PreviewPageLabel.
    if (l.PageNumberPosition == 1 || l.PageNumberPosition == 2) {
        const QString text = QStringLiteral(" Pag. ") + FormatNumber(0, false, double(l.FirstPageNumber) + Npag - 1);
        const int left = x10 - (x10 - x0) / 6;
        if (l.PageNumberPosition == 1)
            Device.DrawTextInCell(left, g.RowY[0] - 2 * h, x10, g.RowY[0] - h, text, Adx);
        else
            Device.DrawTextInCell(left, bottom + h, x10, bottom + 2 * h, text, Adx);
    }
    if (Settings.PrintFirstHeaderLine) {
        Device.SetFontSize(l.DefaultFont.Size - 1);
        const QString& text = Settings.UserHeaderLines[0];
        // The cell is 15 percent wider than the measured text, but never passes the table's right
        // edge.
        const int right = int(std::min<long long>((long long)x0 + RoundInt(1.15 * Device.TextWidthOnTarget(text)), x10));
        Device.DrawTextInCell(x0, bottom + RoundInt(0.9 * h), right, bottom + RoundInt(2.4 * h), text, Asx);
    }
    // The note and the header line change the font size, so the default is restored before the
    // heads are drawn.
    Device.SetFontSize(l.DefaultFont.Size);
}

// In the comparison table the vertical rules begin under the heads, elsewhere at the top edge. The
// x passed in plays no part here.
int BillPrintEngine::ColumnRuleTop(int) const {
    const PageGeometry& g = Device.geometry();
    return Family == BillFamily::Comparison ? g.RowY[1] : g.RowY[0];
}

void BillPrintEngine::drawPageFrame() {
    const PageGeometry& g = Device.geometry();
    // Only the heads use the label colour; the default returns before the lines and boxes.
    Device.SetFontColour(PrintLayout.LabelColour);
    DrawHeads();
    Device.SetFontColour(PrintLayout.DefaultFont.Colr);
    const int u = g.GridUnit;
    const int n = BoundaryCount();
    const int left = g.ColumnX[0];
    const int right = g.ColumnX[std::size_t(n - 1)];
    // Two boxes one unit apart form a double border, set outside the table by the grid unit.
    Device.DrawBox(left - u, g.RowY[0] - u, right + u, g.RowY[4] + u);
    Device.DrawBox(left - u + 1, g.RowY[0] - u + 1, right + u - 1, g.RowY[4] + u - 1);
    // Lies two units above the rule the loop below draws at RowY[1], which makes a double line
    // under the heads.
    Device.DrawLine(left, g.RowY[1] - 2, right, g.RowY[1] - 2);
    for (int i = 0; i < n; ++i) {
        const int x = g.ColumnX[std::size_t(i)];
        Device.DrawLine(x, ColumnRuleTop(x), x, g.RowY[4]);
    }
    for (int y : g.RowY) Device.DrawLine(left, y, right, y);
    // Doubles the rule above the page-end band, one grid unit higher.
    Device.DrawLine(left, g.RowY[3] - u, right, g.RowY[3] - u);
}

}  // namespace quib
