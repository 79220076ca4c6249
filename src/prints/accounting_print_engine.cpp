#include "prints/accounting_print_engine.h"
#include "prints/estimate_print.h"
#include "prints/estimate_print_internal.h"

#include "accounting/accounting_state.h"
#include "accounting/works_data.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/documents.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/book_rows.h"
#include "estimating/row_model.h"
#include "estimating/row_sort.h"
#include "pricelists/article_lookup.h"
#include "pricelists/categories.h"
#include "pricelists/work_body_amounts.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "prints/print_categories.h"

#include <cmath>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace quib {

using namespace estimate_print;

AccountingPrintEngine::AccountingPrintEngine() : BillPrintEngine(PrintEngine::Accounting) {
    Family = BillFamily::Accounting;
}

AccountingPrintEngine::~AccountingPrintEngine() = default;

// --- Options and table -------------------------------------------------------------------------

void AccountingPrintEngine::NormaliseOptions() {
    NormaliseCommonOptions();
    if (Kind == 34 || IsCategorySummaryKind(Kind)) {
        NormaliseSummaryOptions();
        return;
    }
    PrintLayoutRecord& l = PrintLayout;
    const auto& option = l.OptionFlags;
    if (IsCertificate()) return;
    if (IsSal()) {
        // "Numero d'ordine", "Codice articolo", "Quantità", "Prezzo Unitario", "Importo": the
        // date column stays off, and nothing stands right of the amount.
        const auto& d = salDialogColumns_;
        l.ColumnPrintFlags = {d[0], d[1], false, d[2], d[3], d[4], false, false, false};
    }
    ReadArticleOptions();
    NegativeSums = option[6];
    auto& column = l.ColumnPrintFlags;
    const bool sections = l.HighlightLumpSum && (Kind == 30 || Kind == 31 || Kind == 33 || Kind == 34);
    const int lumpOption = Kind == 30 || Kind == 31 ? 9 : 10;
    LumpSumAmounts = sections && option[std::size_t(lumpOption)];
    LumpSumPercentages = sections && option[std::size_t(lumpOption + 1)];
    LumpSumPartials = sections && option[std::size_t(lumpOption + 2)];
    if (Kind == 33) {
        // "Riporto" puts the works total and the amount paid on the carry lines.
        PreviousTotalLine = option[8];
        LabourLines = option[9];
        WithoutAmounts = false;
        CarryForward = option[7] && (column[7] || column[8]);
        return;
    }
    PreviousTotalLine = false;
    if (IsSal()) {
        // "Riporto" carries the works total in column 6.
        LabourLines = option[8];
        WithoutAmounts = false;
        CarryForward = option[7] && (column[5] || column[8]);
        return;
    }
    LabourLines = option[7];
    WithoutAmounts = option[8];
    // The last column is the amount, always printed; without amounts it is the figure, printed
    // when "Figura" is ticked.
    if (!WithoutAmounts) column[8] = true;
    CarryForward = !WithoutAmounts && (column[7] || column[8]);
}

void AccountingPrintEngine::ReadArticleOptions() {
    const auto& option = PrintLayout.OptionFlags;
    OnlySums = option[0];
    Formulas = option[1];
    Comments = option[2];
    CategoryCodes = option[4];
    CategoryNames = option[5];
    CodeInDescription = option[3] || CategoryCodes || CategoryNames;
    if (CodeInDescription) PrintLayout.ColumnPrintFlags[1] = false;
}

TableSpec AccountingPrintEngine::MakeTableSpec() const {
    if (IsCertificate()) {
        // Boxes 1 to 3 the previous certificates and 4 a gap, only with "Certificati
        // precedenti"; 5 the descriptions, 6 and 7 "Parziali" and "Totali".
        TableSpec spec = DefaultTableSpec(TableFamily::Certificate, false);
        const bool box = PrintLayout.OptionFlags[0];
        spec.ColumnOn = {box, box, box, box, true, true, false, false, false};
        spec.HeaderBand = spec.FooterBand = spec.SignatureBand = false;
        spec.CarryInSlot = spec.CarryOutSlot = false;
        return spec;
    }
    TableSpec spec = DefaultTableSpec(TableFamily::Accounting, JobNoteOn);
    spec.AccountingSplit = 4;
    spec.CarryInSlot = CarryForward;
    // Without amounts the book's rows take the page-end position too.
    spec.CarryOutSlot = !(Kind == 30 && WithoutAmounts);
    return spec;
}

void AccountingPrintEngine::LoadJobNote() {
    // The works data were loaded with the rows.
    JobNote = WorksPage.JobNote;
    JobNoteOn = NotBlank(JobNote);
}

QString AccountingPrintEngine::PageTitle() const {
    const QString title = GetPrintTitle();
    if (NotBlank(title) && !title.toUpper().contains(QStringLiteral("DEFAULT"))) return title;
    if (IsSal()) return SalTitle(SalNumber, FinalSal);
    return GetPrintKindTitle();
}

std::array<QString, 10> AccountingPrintEngine::ExportHeads() const {
    if (IsSal())
        return {QStringLiteral("INDICAZIONE DEI LAVORI"), QStringLiteral("N."), QStringLiteral("Art."), QString(),
                QStringLiteral("Quantita'"), QStringLiteral("Prezzo"), QStringLiteral("Importo"), QString(),
                QString(), QString()};
    if (Kind == 34)
        return {QString::fromLatin1(BookHeadDescription), QStringLiteral("N."), QStringLiteral("Art."), QString(),
                QStringLiteral("Reg."), QStringLiteral("Quantita'"), QStringLiteral("Prezzo"),
                QStringLiteral("Importo"), QString(), QString()};
    if (IsCategorySummaryKind(Kind))
        return {QString::fromLatin1(CategorySummaryHeadDescription), QStringLiteral("N."), QStringLiteral("Cod."),
                QString(), QString(), QString(), QString(), QString(), QStringLiteral("%"), QStringLiteral("Importo")};
    if (Kind == 33)
        return {QString::fromLatin1(RegisterHeadDescription), QStringLiteral("N."), QStringLiteral("Art."),
                QStringLiteral("data"), QStringLiteral("n."), QStringLiteral("pag"), QStringLiteral("Quant"),
                QStringLiteral("Prezzo"), QStringLiteral("liquidato"), QStringLiteral("pagato")};
    return {QString::fromLatin1(BookHeadDescription), QStringLiteral("N."), QStringLiteral("Art."),
            QStringLiteral("data"), QStringLiteral("Num"), QStringLiteral("Lung"), QStringLiteral("Larg"),
            QStringLiteral("H/peso"), QStringLiteral("Quant"), QStringLiteral("Fg")};
}

namespace {

// A head over a run of columns, in the upper half of the head band.
struct SpannedHead {
    const char* text;
    int first;  // columns of TableColumnSpan
    int last;
};

// The register's "Libretto" over its number and page and "Importo" over the two amounts; the
// book's "FATTORI" over the three measures (the SAL has none). Only the heads of a run with a
// printed column.
std::vector<SpannedHead> SpannedHeadsOf(int kind) {
    const auto& on = PrintLayout.ColumnPrintFlags;
    std::vector<SpannedHead> heads;
    if (kind == 33) {
        if (on[3] || on[4]) heads.push_back({"Libretto", 4, 5});
        if (on[7] || on[8]) heads.push_back({"Importo", 8, 9});
    } else if (kind == 30 && (on[4] || on[5] || on[6])) {
        heads.push_back({"FATTORI", 5, 7});
    }
    return heads;
}

int HeadBandMiddle(const PageGeometry& g) { return g.RowY[0] + (g.RowY[1] - g.RowY[0]) / 2; }

}  // namespace

void AccountingPrintEngine::DrawHeads() {
    BillPrintEngine::DrawHeads();
    const PageGeometry& g = Device.geometry();
    for (const SpannedHead& head : SpannedHeadsOf(Kind))
        Device.DrawTextInCell(TableColumnSpan(head.first).first, g.RowY[0], TableColumnSpan(head.last).second,
                              HeadBandMiddle(g), QString::fromLatin1(head.text), Act);
}

int AccountingPrintEngine::ColumnRuleTop(int x) const {
    // A rule inside a spanned head starts below it, so that it does not strike the head through.
    for (const SpannedHead& head : SpannedHeadsOf(Kind))
        if (x > TableColumnSpan(head.first).first && x < TableColumnSpan(head.last).second)
            return HeadBandMiddle(Device.geometry());
    return BillPrintEngine::ColumnRuleTop(x);
}

// --- Carry lines -------------------------------------------------------------------------------

QString AccountingPrintEngine::CarryAmountText() const {
    return FormatNumber(Settings.RoundBookAmounts, true, RunningTotal);
}

QString AccountingPrintEngine::finalTotalText() const {
    const PrintLayoutRecord& l = PrintLayout;
    const QString currency = CurrencyPrefix();
    QString text;
    // The register summary's labour text follows its own "% Manodopera".
    if (l.OptionFlags[Kind == 34 ? 8 : 7]) {
        // The register's total is to date, and so is its labour.
        const double labour = Kind == 33 ? LabourToDate : LabourTotal;
        const double share = RoundByCode(Settings.RoundPercentages, SafeDiv(labour * 100, RunningTotal));
        const QString percentage = FormatNumber(Settings.RoundPercentages, true, share);
        if (NotBlank(percentage))
            text += QStringLiteral("(Manodopera: ") + percentage + QStringLiteral("% ") + currency + QLatin1Char(' ') +
                    FormatNumber(Settings.RoundBookAmounts, true, RoundByCode(Settings.RoundBookAmounts, labour)) +
                    QStringLiteral(")   ");
    }
    if (l.TotalInLire)
        text += QStringLiteral("(Totale in Lire ") +
                FormatNumber(Settings.RoundLireTotal, true, RoundByCode(Settings.RoundLireTotal, RunningTotal * LireRate)) +
                QStringLiteral(")     ");
    return text + QString::fromLatin1(FinalTotalCaption) + currency;
}

void AccountingPrintEngine::PageFooter(bool last) {
    if (Mode == EngineMode::Draw || (LastLines && !last)) return;
    if (last) SettleCarry();
    std::array<QString, 9> columns;
    QString description;
    if (CarryForward) {
        description = last ? finalTotalText() : QString::fromLatin1(CarryOutCaption) + CurrencyPrefix();
        putCarryValues(columns);
    }
    AddBillLine(columns, description, LinePageEnd, Adx);
    if (last) LastLines = true;
}

void AccountingPrintEngine::PageHead() {
    if (Mode == EngineMode::Draw || LastLines || !CarryForward) return;
    std::array<QString, 9> columns;
    putCarryValues(columns);
    AddBillLine(columns, QString::fromLatin1(CarryInCaption) + CurrencyPrefix(), LineCarryIn, Adx);
}

void AccountingPrintEngine::DrawCarryColumns(const RigaStCmet& line, int top, int bottom) {
    if (IsSal()) {
        // The SAL carries its works total in column 6.
        const auto cell = TableColumnSpan(6);
        Device.DrawTextInCell(cell.first, top, cell.second, bottom, line.Scol[5], Adx);
        return;
    }
    const int column = Kind == 33 ? 8 : Kind == 34 ? 7 : 0;
    if (column == 0 || !PrintLayout.ColumnPrintFlags[std::size_t(column - 1)]) return;
    const auto cell = TableColumnSpan(column);
    Device.DrawTextInCell(cell.first, top, cell.second, bottom, line.Scol[std::size_t(column - 1)], Adx);
}

void AccountingPrintEngine::putCarryValues(std::array<QString, 9>& columns) const {
    if (IsSal()) {
        columns[5] = CarryAmountText();
        return;
    }
    if (Kind == 34) {
        columns[6] = CarryAmountText();
        return;
    }
    if (Kind != 33) {
        columns[8] = CarryAmountText();
        return;
    }
    columns[7] = CarryAmountText();
    columns[8] = FormatNumber(Settings.RoundBookAmounts, true, AmountPaid);
}

// --- Lines -------------------------------------------------------------------------------------

void AccountingPrintEngine::tableLine(const std::array<QString, 9>& columns, const QString& description,
                                      Tallinea alignment) {
    AdvanceLine();
    if (rowFirstPage_ == 0) rowFirstPage_ = Npag;
    AddBillLine(columns, description, LineNormal, alignment);
}

void AccountingPrintEngine::textLines(QString text, Tallinea alignment, const std::array<QString, 9>& lastColumns,
                                      std::optional<double> carried) {
    do {
        QString line;
        Tallinea a = alignment;
        CutPrintLine(text, false, CutColumn::Description, line, a);
        if (carried && text.isEmpty()) CarryWithNextLine(*carried);
        tableLine(text.isEmpty() ? lastColumns : std::array<QString, 9>{}, line, a);
    } while (!text.isEmpty());
}

// --- The measurement book ----------------------------------------------------------------------

bool AccountingPrintEngine::BuildDocument() {
    Kind = PrintDocumentKind;
    Family = BillFamily::Accounting;
    if (IsCertificate()) return BuildCertificatePages();
    if (IsSal()) {
        HeadTexts = {QString::fromLatin1(BookHeadDescription), QStringLiteral("N."), QStringLiteral("Art."), QString(),
                     QStringLiteral("Quantita'"), QStringLiteral("Prezzo"), QStringLiteral("Importo"), QString(),
                     QString(), QString()};
        LowerHeadTexts = {QString(), QStringLiteral("ord"), QStringLiteral("El."), QString(), QString(),
                          QStringLiteral("unitario"), QString(), QString(), QString(), QString()};
        std::copy_n(PrintLayout.ColumnPrintFlags.begin(), 5, salDialogColumns_.begin());
        BuildSalPages();
        return true;
    }
    if (Kind == 34 || IsCategorySummaryKind(Kind)) {
        SetSummaryHeads();
        MapSummaryColumns();
        if (Kind == 34)
            BuildRegisterSummaryPages();
        else
            BuildCategorySummaryPages();
        return true;
    }
    if (Kind != 30 && Kind != 33) return false;
    if (Kind == 33) {
        HeadTexts = {QString::fromLatin1(RegisterHeadDescription), QStringLiteral("N."), QStringLiteral("Art."),
                     QStringLiteral("data"), QString(), QString(), QStringLiteral("Quant"), QStringLiteral("Prezzo"),
                     QString(), QString()};
        LowerHeadTexts = {QString(), QStringLiteral("ord"), QStringLiteral("El."), QString(), QStringLiteral("n."),
                          QStringLiteral("pag"), QString(), QStringLiteral("unitario"), QStringLiteral("liquidato"),
                          QStringLiteral("pagato")};
        BuildBookOrRegisterPages();
        return true;
    }
    HeadTexts = {QString::fromLatin1(BookHeadDescription), QStringLiteral("N."), QStringLiteral("Art."),
                 QStringLiteral("data"), QStringLiteral("Num"), QString(), QString(), QString(),
                 QStringLiteral("Quant"), QStringLiteral("Importo")};
    LowerHeadTexts = {QString(), QStringLiteral("ord"), QStringLiteral("El."), QString(), QString(),
                      QStringLiteral("Lung"), QStringLiteral("Larg"), QStringLiteral("H/peso"), QString(), QString()};
    if (PrintLayout.OptionFlags[8]) HeadTexts[9] = QStringLiteral("Fg");
    BuildBookOrRegisterPages();
    return true;
}

namespace {

// The buttons of " Ordinamento stampa " for the book, the SAL, the register and its summary, in
// their order: the settings file holds the place of the button chosen.
enum BookPrintOrder { NoBookOrder, NumericCodeOrder, AlphaCodeOrder, CategoryOrder, MeasureDateOrder,
                      RegisterDateOrder, BookPrintOrderCount };

// The rows in the order of the button: each sorts by the key its label names. "Categoria" takes
// the category at the level in use ("Categorie da utilizzare nelle stampe"), with all three
// levels the whole code (work body, then category, then sub-category).
std::vector<RowNode*> RowsInBookPrintOrder(int order, RowList& rows, bool ascending) {
    switch (order) {
    case NumericCodeOrder: return RowSortOrder(1, rows, ascending);
    case AlphaCodeOrder: return RowSortOrder(2, rows, ascending);
    case MeasureDateOrder: return RowSortOrder(3, rows, ascending);
    case RegisterDateOrder: return RowSortOrder(4, rows, ascending);
    case CategoryOrder: {
        for (RowNode& row : rows) row.SortKey = CategoryKey(row.CategoryCode);
        // A key type past the listed ones sorts by SortKey as set here.
        return RowSortOrder(RowSortKeyTypeCount, rows, ascending);
    }
    default: return {};
    }
}

}  // namespace

bool AccountingPrintEngine::RaiseFigureFloors() {
    if (Kind == 32 || Kind == 45) return false;
    return BillPrintEngine::RaiseFigureFloors();
}

AccountingPrintEngine::BookOrder AccountingPrintEngine::orderBookRows() {
    const PrintLayoutRecord& l = PrintLayout;
    // Each group's number is its place among the book's groups (those of SAL 1's period first),
    // so that a register goes on from the numbers of the one before.
    for (RowNode& row : BookRows) row.OrderNumber = row.AmountGroup >= 0 ? row.AmountGroup + 1 : 0;
    // A value past the buttons means the button the dialog shows for it.
    const int printOrder = ((l.SortOrder % BookPrintOrderCount) + BookPrintOrderCount) % BookPrintOrderCount;
    const bool sorted = printOrder != NoBookOrder;
    const bool sections = l.HighlightLumpSum;
    if (BookRows.empty() || (!sorted && !sections)) return {};

    // The nodes are relinked, never refilled, so that the book order can be put back.
    BookOrder bookOrder;
    std::size_t i = 0;
    for (const RowNode& row : BookRows) bookOrder[&row] = i++;
    std::unordered_map<const RowNode*, std::size_t> rank;
    if (sorted) {
        const std::vector<RowNode*> order = RowsInBookPrintOrder(printOrder, BookRows, l.SortAscending);
        for (std::size_t k = 0; k < order.size(); ++k) rank[order[k]] = k;
    } else {
        rank = bookOrder;
    }
    // A group moves whole, to the place of its first row: split, it would print two "Sommano"
    // rounded apart, and its amount would not be the one the SAL and the record take.
    std::unordered_map<int, std::size_t> groupRank;
    for (const RowNode& row : BookRows)
        if (row.AmountGroup >= 0) groupRank.try_emplace(row.AmountGroup, rank.at(&row));
    struct Place {
        int section;
        std::size_t rank;
        std::size_t book;
    };
    std::unordered_map<const RowNode*, Place> place;
    for (const RowNode& row : BookRows)
        place[&row] = {sections && row.LumpSum != 0 ? 1 : 0,
                       row.AmountGroup >= 0 ? groupRank.at(row.AmountGroup) : rank.at(&row), bookOrder.at(&row)};
    BookRows.sort([&](const RowNode& a, const RowNode& b) {
        const Place& p = place.at(&a);
        const Place& q = place.at(&b);
        return std::tie(p.section, p.rank, p.book) < std::tie(q.section, q.rank, q.book);
    });
    if (sorted && l.NewProgressiveNumber) {
        // "Nuovo N° progressivo": the groups numbered as they print.
        std::int32_t count = 0;
        int last = -1;
        for (RowNode& row : BookRows) {
            if (row.AmountGroup < 0) {
                row.OrderNumber = 0;
                continue;
            }
            if (row.AmountGroup != last) ++count;
            last = row.AmountGroup;
            row.OrderNumber = count;
        }
    }
    return bookOrder;
}

AccountingPrintEngine::BookOrder AccountingPrintEngine::BeginBookDocument() {
    const PrintLayoutRecord& l = PrintLayout;
    // The print's order is its own: the rows go back to the book's order afterwards, as the
    // definitive print saves them.
    const BookOrder bookOrder = orderBookRows();
    // The SAL in use is the user's choice, kept for later merges and prints: the print reads it.
    SalNumber = CurrentSalNumber >= 2 && CurrentSalNumber <= SalCount ? CurrentSalNumber : 1;
    GroupPrice = GroupPositive = GroupNegative = 0;
    SafetyAmount = LabourAmount = CurrentLabourPercent = 0;
    LastBookNumber = LastBookPage = 0;
    AmountPaid = PreviousWorksTotal = 0;
    LastLines = false;
    BeginComposition();
    if (CategoryNames) LoadPriceListCategories(0);
    NotesAt(1);
    MeasuredSection = LumpSumSection = Section::Absent;
    MeasuredSubtotal = LumpSumSubtotal = 0;
    SectionSubtotals = false;
    if (l.HighlightLumpSum) {
        // Composed again, the amounts read the first time stand: a damaged file is told once.
        if (ComposeMessages) LoadWorkBodyAmounts(BookFile);
        SumWorkBodyAmounts();
        if (HasMeasuredRows(BookRows)) MeasuredSection = Section::Pending;
        if (HasLumpSumRows(BookRows)) LumpSumSection = Section::Pending;
        SectionSubtotals = MeasuredSection == Section::Pending && LumpSumSection == Section::Pending && Kind != 30;
    }
    return bookOrder;
}

void AccountingPrintEngine::CloseOpenSection() {
    if (LumpSumSection == Section::Open)
        SectionSubtotal(true);
    else if (MeasuredSection == Section::Open)
        SectionSubtotal(false);
}

void AccountingPrintEngine::EndBookDocument(const BookOrder& bookOrder) {
    const PrintLayoutRecord& l = PrintLayout;
    NotesAt(2);
    if (l.PrintEndSignatures || l.PrintPlaceDate) AddEndSignatures();
    NotesAt(3);
    FinishComposition();
    if (!bookOrder.empty())
        BookRows.sort([&](const RowNode& a, const RowNode& b) { return bookOrder.at(&a) < bookOrder.at(&b); });
}

void AccountingPrintEngine::BuildBookOrRegisterPages() {
    // The groups of the rows in the book's order, before the print sorts them.
    Groups = NumberBookGroups(BookRows);
    const int n = CurrentSalNumber >= 2 && CurrentSalNumber <= SalCount ? CurrentSalNumber : 1;
    LabourToDate = BookFiguresToDate(Groups, n).labour;
    const BookOrder bookOrder = BeginBookDocument();
    const bool register_ = Kind == 33;
    const bool sections = PrintLayout.HighlightLumpSum;
    if (register_) PrintRegisterOpening(BookFiguresToDate(Groups, PreviousDatedSal(SalNumber)).works);

    bool open = false;
    for (RowNode& row : BookRows) {
        if (!InPrintItemRange(row.OrderNumber) || !IsRowInSalPeriod(row, SalNumber)) continue;
        // A row of no group (an empty one) closes the group in hand and opens its own.
        const bool newGroup = !open || row.AmountGroup < 0 || row.AmountGroup != groupIndex_;
        if (newGroup) {
            if (open) closeGroup();
        }
        if (sections) SectionsBeforeRow(row.LumpSum != 0);
        if (newGroup) {
            open = true;
            groupLumpSum_ = row.LumpSum != 0;
            groupIndex_ = row.AmountGroup;
            GroupPrice = GroupPositive = GroupNegative = 0;
            const RowDate& date = register_ ? row.RegisterDate : row.MeasureDate;
            PrintArticleGroupHeading(row.OrderNumber, row, DateToText(date.Day, date.Month, date.Year));
        }
        PrintBookRowLines(row);
        if (StampRegisterRows) row.RegisterPage = row.OrderNumber;
    }
    // No row selected: one empty group still closes.
    if (!open) CurrentUnit.clear();
    closeGroup();
    CloseOpenSection();
    PageFooter(true);
    EndBookDocument(bookOrder);
}

void AccountingPrintEngine::PrintArticleGroupHeading(int ordinal, const RowNode& row, const QString& dateText) {
    headingLines(ordinal, row, dateText);
    if (row.LumpSum == 0 || !(LumpSumAmounts || LumpSumPercentages)) return;
    // The contract amount of the row's work body, and its share of the work-body amounts.
    highlightedLines(LumpSumNote(QStringLiteral("Importo categoria"), QStringLiteral("Aliquota"),
                                 FindWorkBodyAmount(row.CategoryCode / 1000000), true),
                     Asx, {});
}

void AccountingPrintEngine::headingLines(int ordinal, const RowNode& row, const QString& dateText) {
    const PrintLayoutRecord& l = PrintLayout;
    const bool found = LookupBookArticle(row.Code, row.AlphaCode);
    CurrentUnit = found ? BookCurrentArticle.Unit.left(UnitChars) : QString();
    QString item = FormatNumber(1, true, ordinal);
    QString date = dateText;

    if (!RowHasArticleCode(row.Code, row.AlphaCode)) {
        QString text = OnlySums ? GetRowComment(row) : QString();
        do {
            QString line;
            Tallinea alignment = Asx;
            CutPrintLine(text, true, CutColumn::Description, line, alignment);
            tableLine({item, QString(), date}, line, alignment);
            item.clear();
            date.clear();
        } while (!text.isEmpty());
        return;
    }

    // An article missing from both lists still shows the codes of its row.
    const std::int32_t code = found ? BookCurrentArticle.Code : row.Code;
    const QString alpha = found ? BookCurrentArticle.AlphaCode : row.AlphaCode;
    const ArticleHeadingCodes codes =
        HeadingCodes(code, alpha, row.CategoryCode, CodeInDescription, CategoryCodes, CategoryNames);
    if (CodeInDescription) {
        tableLine({item, QString(), date}, codes.codeLine, Asx);
        item.clear();
        date.clear();
    }
    int written = 0;
    const auto put = [&](const QString& line, Tallinea alignment) {
        std::array<QString, 9> columns;
        if (written == 0) {
            columns[0] = item;
            columns[1] = codes.columnCode;
            columns[2] = date;
        } else if (written == 1) {
            columns[1] = codes.secondCode;
        }
        tableLine(columns, line, alignment);
        ++written;
    };
    // The item, the codes and the date have their lines even when the description is empty.
    PrintArticleDescription(*this, l.ShortDescription ? BookCurrentArticle.ShortText : BookCurrentArticle.FullText,
                            put, [&] {
                                return (written == 0 && (!item.isEmpty() || !codes.columnCode.isEmpty() ||
                                                         !date.isEmpty())) ||
                                       (written == 1 && !codes.secondCode.isEmpty());
                            });
}

void AccountingPrintEngine::AccumulateBookRow(RowNode& row) {
    row.Quantity = RoundByCode(Settings.RoundBookQuantities, row.Quantity);
    if (GroupPrice < row.Price) {
        if (IsNonZero(GroupPrice) && ComposeMessages)
            ErrorBox(QLatin1Char('"') + GetRowComment(row) + QLatin1Char('/') + row.AlphaCode + QLatin1Char('"') +
                     QString::fromLatin1(WrongPriceSuffix));
        GroupPrice = row.Price;
    }
    if (row.Quantity >= 0)
        GroupPositive += row.Quantity;
    else
        GroupNegative += row.Quantity;
    LastBookNumber = row.BookNumber;
    LastBookPage = row.BookPage;
}

void AccountingPrintEngine::PrintBookRowLines(RowNode& row) {
    const PrintLayoutRecord& l = PrintLayout;
    const int pageBefore = Npag;
    rowFirstPage_ = 0;
    AccumulateBookRow(row);
    CurrentLabourPercent = row.LabourPercent;
    if (!OnlySums) {
        if (row.Quantity < -ZeroTolerance) Device.SetFontColour(l.NegativeColour);
        const QString text = RowMeasurementText(*this, row, Comments, Formulas, [this](const QString& line, Tallinea a) {
            tableLine({}, line, a);
        });
        const int q = Settings.RoundBookQuantities;
        std::array<QString, 9> columns;
        for (int i = 0; i < RowFactorCount; ++i)
            columns[std::size_t(3 + i)] = FormatNumber(q, true, RoundByCode(q, row.Factors[std::size_t(i)]));
        if (IsSal()) {
            columns = {};
            columns[3] = FormatNumber(q, true, row.Quantity);
        } else if (Kind == 33) {
            columns = {};
            columns[3] = FormatNumber(1, true, row.BookNumber);
            columns[4] = FormatNumber(1, true, row.BookPage);
            columns[5] = FormatNumber(q, true, row.Quantity);
        } else {
            columns[7] = FormatNumber(q, true, row.Quantity);
            if (WithoutAmounts && row.Figure != 0) columns[8] = QString::number(row.Figure);
        }
        textLines(text, Adx, columns);
        Device.SetFontColour(l.DefaultFont.Colr);
    }
    if (StampBookRows) {
        // The page of the row's first line, the one it opened when it opened one; a row that
        // printed no line stands on the page in hand.
        const int page = rowFirstPage_ > 0 ? rowFirstPage_ : pageBefore;
        row.BookPage = l.FirstPageNumber + page - 1;
        row.BookNumber = SalTable[SalNumber].NumLibr;
    }
}

const ArticleGroup* AccountingPrintEngine::bookGroup(int index) const {
    const std::vector<ArticleGroup>& all = Groups.amounts.groups;
    return index >= 0 && std::size_t(index) < all.size() ? &all[std::size_t(index)] : nullptr;
}

double AccountingPrintEngine::groupLabour(const GroupFigures& g) const {
    // The book and the register print whole groups: the share is the one the totals add.
    if (const ArticleGroup* group = bookGroup(groupIndex_)) return group->labour;
    const double percent = RoundByCode(Settings.RoundPercentages, CurrentLabourPercent);
    return ComputeGroupFigures(g.quantity, g.price, percent, 0, BookAmountCodes()).labour;
}

void AccountingPrintEngine::printLabourLine(double labour, bool counted) {
    const double percent = RoundByCode(Settings.RoundPercentages, CurrentLabourPercent);
    const QString percentText = FormatNumber(Settings.RoundPercentages, true, percent);
    if (IsBlank(percentText)) return;
    // The total of the shares is the sum of the shares printed.
    if (counted) LabourTotal = RoundByCode(Settings.RoundBookAmounts, LabourTotal + labour);
    textLines(QStringLiteral("Manodopera: incidenza ") + percentText + QStringLiteral("% costo ") +
                  FormatNumber(Settings.RoundBookAmounts, true, labour), Asx, {});
}

// The group's price, quantity and amount, each rounded by its code once (the price kept
// rounded for the lines that follow).
AccountingPrintEngine::GroupFigures AccountingPrintEngine::groupFigures() {
    GroupPrice = RoundByCode(Settings.RoundBookPrices, GroupPrice);
    GroupFigures g;
    g.price = GroupPrice;
    g.quantity = RoundByCode(Settings.RoundBookQuantities, GroupPositive + GroupNegative);
    g.amount = RoundByCode(Settings.RoundBookAmounts, g.quantity * g.price);
    return g;
}

// "Somme positive" and "Somme negative" of a group with negative rows, the quantity in column.
void AccountingPrintEngine::signedSumLines(int column) {
    if (!NegativeSums || !IsNonZero(GroupNegative)) return;
    const int q = Settings.RoundBookQuantities;
    if (IsNonZero(GroupPositive)) {
        std::array<QString, 9> columns;
        columns[std::size_t(column)] = FormatNumber(q, true, RoundByCode(q, GroupPositive));
        textLines(QStringLiteral("Somme positive ") + CurrentUnit, Adx, columns);
    }
    Device.SetFontColour(PrintLayout.NegativeColour);
    std::array<QString, 9> columns;
    columns[std::size_t(column)] = FormatNumber(q, true, RoundByCode(q, GroupNegative));
    textLines(QStringLiteral("Somme negative ") + CurrentUnit, Adx, columns);
    Device.SetFontColour(PrintLayout.DefaultFont.Colr);
}

void AccountingPrintEngine::CloseBookArticleGroup() {
    const PrintLayoutRecord& l = PrintLayout;
    const GroupFigures g = groupFigures();
    const double price = g.price, quantity = g.quantity, amount = g.amount;
    const int q = Settings.RoundBookQuantities;
    const QString unit = CurrentUnit;
    if (l.ColumnPrintFlags[7]) {
        RuleUnderValues();
        signedSumLines(7);
        std::array<QString, 9> columns;
        columns[7] = FormatNumber(q, true, quantity);
        if (!WithoutAmounts && IsNonZero(price)) {
            // The price at the left edge, "Sommano" and the unit at the right one.
            const QString currency = QString(CurrencyPrefix()).remove(QLatin1Char(' '));
            const QString priceText = FormatNumber(Settings.RoundBookPrices, true, price).replace(QLatin1Char(' '), QLatin1Char('_'));
            Tallinea alignment = Adx;
            // The unit's blanks are kept as they are: only the gap before "Sommano" widens.
            QString text = Device.JustifyText(QStringLiteral("Prezzo_") + currency + QLatin1Char('_') + priceText +
                                                  QStringLiteral(" Sommano_") + QString(unit).replace(QLatin1Char(' '), QLatin1Char('_')),
                                              TableColumnSpan(0).second - TableColumnSpan(0).first, alignment);
            text.replace(QLatin1Char('_'), QLatin1Char(' '));
            columns[8] = FormatNumber(Settings.RoundBookAmounts, true, amount);
            CarryWithNextLine(amount);
            tableLine(columns, text, alignment == Agf ? Agf : Adx);
        } else {
            textLines(QStringLiteral("Sommano ") + unit, Adx, columns, amount);
        }
        groupPartialNote(amount);
        if (LabourLines) printLabourLine(groupLabour(g));
    } else {
        RunningTotal += amount;
    }
    RuleUnderAll();
}

void AccountingPrintEngine::groupPartialNote(double amount) {
    if (groupLumpSum_ && LumpSumPartials)
        highlightedLines(LumpSumNote(QStringLiteral("Parziale"), QStringLiteral("Incidenza"), amount, true), Asx, {});
}

// --- The accounting register ------------------------------------------------------------------

void AccountingPrintEngine::closeGroup() {
    if (IsSal())
        CloseSalArticleGroup();
    else if (Kind == 33)
        CloseRegisterArticleGroup();
    else
        CloseBookArticleGroup();
}

void AccountingPrintEngine::PrintRegisterOpening(double previousWorks) {
    const auto& on = PrintLayout.ColumnPrintFlags;
    const int a = Settings.RoundBookAmounts;
    bool printed = false;
    if (SalNumber == 1 && on[8] && IsNonZero(ContractAdvance)) {
        std::array<QString, 9> columns;
        columns[8] = FormatNumber(a, true, ContractAdvance);
        textLines(QStringLiteral("Anticipazione contrattuale"), Adx, columns);
        printed = true;
    }
    AmountPaid = ContractAdvance;
    if (SalNumber > 1 && (on[7] || on[8])) {
        for (int k = 1; k <= SalNumber - 2; ++k) AmountPaid += SalTable[k].TOTCPG;
        // Each carry is the sum of the figures printed above it: the works and the payments
        // before this SAL join the totals only with the line that names them.
        if (!PreviousTotalLine) previousWorks = AmountPaid = 0;
        RunningTotal = PreviousWorksTotal = previousWorks;
        if (PreviousTotalLine) {
            std::array<QString, 9> columns;
            columns[7] = FormatNumber(a, true, RunningTotal);
            columns[8] = FormatNumber(a, true, AmountPaid);
            textLines(QStringLiteral("Totale Precedente"), Adx, columns);
        }
        const TRecSAL& last = SalTable[SalNumber - 1];
        AmountPaid += last.TOTCPG;
        std::array<QString, 9> columns;
        columns[8] = FormatNumber(a, true, last.TOTCPG);
        textLines(QStringLiteral("Emesso certificato di pagamento N. ") + QString::number(SalNumber - 1) +
                      QStringLiteral(" il ") + DateToText(last.EGG, last.EMM, last.EAA) + QStringLiteral(" per ") +
                      CurrencyPrefix(),
                  Adx, columns);
        printed = true;
    }
    if (printed) tableLine({}, QString(), Asx);
}

void AccountingPrintEngine::CloseRegisterArticleGroup() {
    const PrintLayoutRecord& l = PrintLayout;
    const GroupFigures g = groupFigures();
    const double price = g.price, quantity = g.quantity, amount = g.amount;
    const int q = Settings.RoundBookQuantities;
    const QString unit = CurrentUnit;
    if (l.ColumnPrintFlags[5]) {
        RuleUnderValues();
        signedSumLines(5);
        std::array<QString, 9> columns;
        if (OnlySums) {
            columns[3] = FormatNumber(1, true, LastBookNumber);
            columns[4] = FormatNumber(1, true, LastBookPage);
        }
        columns[5] = FormatNumber(q, true, quantity);
        columns[6] = FormatNumber(Settings.RoundBookPrices, true, price);
        columns[7] = FormatNumber(Settings.RoundBookAmounts, true, amount);
        textLines(QStringLiteral("Sommano ") + unit, Adx, columns, amount);
        groupPartialNote(amount);
        if (LabourLines) printLabourLine(groupLabour(g));
    } else {
        RunningTotal += amount;
    }
    RuleUnderAll();
}

// --- The lump-sum and measured sections -------------------------------------------------------

void AccountingPrintEngine::highlightedLines(const QString& text, Tallinea alignment,
                                             const std::array<QString, 9>& lastColumns) {
    Device.SetFontColour(PrintLayout.HighlightColour);
    textLines(text, alignment, lastColumns);
    Device.SetFontColour(PrintLayout.DefaultFont.Colr);
}

QString AccountingPrintEngine::LumpSumNote(const QString& labelA, const QString& labelB, double amount,
                                           bool withAmount) const {
    QString note = QStringLiteral("(");
    if (withAmount && LumpSumAmounts) {
        if (NotBlank(labelA)) note += labelA + QLatin1Char(' ');
        note += CurrencyPrefix() + QLatin1Char(' ') + FormatNumber(Settings.RoundBookAmounts, true, amount);
        if (LumpSumPercentages) note += QStringLiteral(" - ");
    }
    if (LumpSumPercentages) {
        if (NotBlank(labelB)) note += labelB + QLatin1Char(' ');
        // No work-body amounts (no file, or all zero): the share is 0, not a division by zero.
        note += FormatNumber(Settings.RoundPercentages, false, SafeDiv(amount * 100, WorkBodyAmountsTotal)) +
                QLatin1Char('%');
    }
    return note + QLatin1Char(')');
}

void AccountingPrintEngine::SectionsBeforeRow(bool lumpSum) {
    if (!lumpSum && MeasuredSection == Section::Pending) {
        SectionSubtotal(true);
        tableLine({}, QString(), Asx);
        highlightedLines(QStringLiteral("LAVORI A MISURA"), Act, {});
        tableLine({}, QString(), Asx);
        MeasuredSection = Section::Open;
    } else if (lumpSum && LumpSumSection == Section::Pending) {
        SectionSubtotal(false);
        if (PrintLayout.LumpSumOnNewPage && MeasuredSection != Section::Pending) NewPage();
        tableLine({}, QString(), Asx);
        highlightedLines(QStringLiteral("LAVORI A CORPO"), Act, {});
        if (LumpSumAmounts)
            highlightedLines(LumpSumNote(QStringLiteral("Totale importo"), QString(), WorkBodyAmountsTotal, true), Act, {});
        tableLine({}, QString(), Asx);
        LumpSumSection = Section::Open;
    }
}

void AccountingPrintEngine::SectionSubtotal(bool lumpSum) {
    Section& state = lumpSum ? LumpSumSection : MeasuredSection;
    if (!SectionSubtotals || state != Section::Open) return;
    double& value = lumpSum ? LumpSumSubtotal : MeasuredSubtotal;
    value = RunningTotal - PreviousWorksTotal - (lumpSum ? MeasuredSubtotal : LumpSumSubtotal);
    const std::size_t column = AmountColumnIndex();
    const auto& on = PrintLayout.ColumnPrintFlags;
    if (on[column] || on[8]) {
        std::array<QString, 9> columns;
        columns[column] = FormatNumber(Settings.RoundBookAmounts, true, value);
        const QString text = lumpSum ? LumpSumNote(QString(), QStringLiteral("Parziale Lavori a CORPO"), value, false)
                                     : QStringLiteral("Parziale Lavori a MISURA ") + CurrencyPrefix();
        highlightedLines(text, Adx, columns);
        tableLine({}, QString(), Asx);
    }
    state = Section::Closed;
}

}  // namespace quib
