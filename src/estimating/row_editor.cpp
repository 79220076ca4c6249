/*
 * Keeps the grid in which a document's rows are typed in step with the row list, the price lists'
 * articles and the figures shown beside it. fillGrid writes the list into the cells and gridToRows
 * reads it back; rebuildGrid does both in turn. A typed text goes through cellEdit, then
 * recomputeRow for the row's figures and showRowArticle, which fills the panel and calls
 * recomputeTotals. The totals rest on figures kept per row in figures_ and on groups kept in
 * kept_, so that an edit recounts few rows. Rows copied in advance are marked in prefilled_ and
 * stay out of the totals while marked, so commands that move or overwrite rows adjust the marks
 * too.
 */
#include "estimating/row_editor.h"

#include "core/access_control.h"
#include "core/busy_cursor.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/formula.h"
#include "core/grid_utils.h"
#include "core/last_session.h"
#include "core/list_message.h"
#include "core/lookups.h"
#include "core/memo_reflow.h"
#include "core/paths.h"
#include "core/quick_edit.h"
#include "core/rounding.h"
#include "core/rounding_editor.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/value_table.h"
#include "estimating/category_totals.h"
#include "estimating/row_clipboard.h"
#include "estimating/row_grid_editing.h"
#include "pricelists/article_editor.h"
#include "pricelists/article_lookup.h"
#include "pricelists/article_selection.h"
#include "pricelists/categories.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"

#include <QHash>
#include <QSet>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace quib {

namespace {

// A copy that ends this close to the grid's end grows the grid first.
constexpr int GrowMargin = 30;

// Descriptions read during one filling, by slot and article record: each article's files
// are read once however many rows use it.
struct DescriptionCache {
    // LoadRowArticle reads and feeds the cache while this is set. fillDescriptions sets it for one
    // pass, so look-ups made at other times go to the files.
    bool active = false;
    QHash<qint64, ArticleBuffer> articles;
    // The slot takes the upper 32 bits and the article number the lower ones: slot 1, article 5
    // gives 4294967301. The cast to quint32 matters for a negative number, whose sign would
    // otherwise spread over the slot's bits; slot 0 with -1 gives 4294967295.
    static qint64 key(PriceListSlot slot, std::int32_t articleNo) { return qint64(slot) << 32 | quint32(articleNo); }
};
// Shared by every editor in the program. fillDescriptions empties it before and after its pass, so
// an article edited between two passes is read afresh.
DescriptionCache Cache;

// The text without the blanks (characters below 33) at its ends.
QStringView Trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() < 33) ++begin;
    while (end > begin && text.at(end - 1).unicode() < 33) --end;
    // The view points into the caller's characters, so it is good for as long as that text is
    // neither changed nor freed. A text of blanks alone gives an empty view.
    return text.mid(begin, end - begin);
}

// A row counts as blank when its comment and both codes are blank, even if it holds a quantity or
// factors. countRow leaves such rows out of the totals.
bool RowBlank(const TextGrid& cells, const RowGridLayout& layout, int row) {
    return IsBlank(cells.cellText(row, layout.commentColumn)) &&
           IsBlank(cells.cellText(row, layout.numericCodeColumn)) &&
           IsBlank(cells.cellText(row, layout.alphaCodeColumn));
}

// A code in the program's own number format: groups of three digits after a blank or a point.
bool IsGroupedCode(const QString& text) {
    const qsizetype n = text.size();
    // The shortest grouped code is one digit, a separator and three digits, such as "1.234".
    if (n < 5) return false;
    qsizetype lead = 0;
    while (lead < n && text.at(lead).isDigit() && text.at(lead).unicode() < 128) ++lead;
    // What follows the leading digits must be whole blocks of four characters, a separator and
    // three digits. "12 345" has 6 characters, 2 of them leading, and 4 % 4 is 0; "1234567" has 7
    // leading digits and is refused here, so plain digits are not a grouped code.
    if (lead < 1 || lead > 3 || (n - lead) % 4 != 0) return false;
    // The rest is a multiple of four, so at + 3 stays inside the text. Each separator is tested by
    // itself: a blank in one place and a point in another both pass.
    for (qsizetype at = lead; at < n; at += 4) {
        const QChar sep = text.at(at);
        if (sep != QLatin1Char(' ') && sep != QLatin1Char('.')) return false;
        for (qsizetype k = 1; k <= 3; ++k) {
            const QChar ch = text.at(at + k);
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
        }
    }
    return true;
}

// Drops everything but the digits 0 to 9, so the grouped "1.234" becomes "1234". It does not judge
// the text: "A1B2" would give "12", which is why the callers test with AllDigits or IsGroupedCode
// first.
QString DigitsOnly(const QString& text) {
    QString digits;
    for (QChar ch : text)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) digits += ch;
    return digits;
}

// Choice 0 shows the numeric code, 1 the alphanumeric one, and any other value both, the second in
// brackets. The blanks at the ends are part of the label: showArticleInPanel appends it directly
// to its captions.
QString CodeLabel(const ArticleBuffer& article, int choice) {
    const QString code = CodeToText(article.Code);
    switch (choice) {
    case 0: return QStringLiteral("  ") + code + QStringLiteral("  ");
    case 1: return QStringLiteral("  ") + article.AlphaCode + QStringLiteral("  ");
    default: return QStringLiteral("  ") + code + QStringLiteral("  ( ") + article.AlphaCode + QStringLiteral(" )  ");
    }
}

// Gives the panel's memo one entry per paragraph, from the full or the short text as
// ShowFullDescription says. The loop ends because each read moves the cursor on through the chain.
QStringList DescriptionMemo(const ArticleBuffer& article) {
    const DescriptionChain& chain = ShowFullDescription ? article.FullText : article.ShortText;
    QStringList lines;
    std::size_t cursor = 0;
    while (cursor < chain.size()) lines << ReadDescriptionParagraph(chain, cursor, 999999999);
    return JustifyDescriptions ? UnwrapLines(lines) : lines;
}

// Cells that hold the same codes and category numbers, trimmed.
bool SameArticleAndCategories(const RowGrid& grid, int a, int b) {
    // Used by repeatRowAbove to tell that a row is still the same as the one above it apart from
    // its measures. All five cells must agree; the comment and the figures are not compared.
    const RowGridLayout& layout = grid.layout();
    for (int c : {layout.numericCodeColumn, layout.alphaCodeColumn, layout.workBodyColumn, layout.categoryColumn(),
                  layout.subCategoryColumn()})
        if (!SameTrimmed(grid.cell(a, c), grid.cell(b, c))) return false;
    return true;
}

// The clipboard's lines in the grid's columns: the numeric code, the cells of the comment to
// the safety amount in the book's order, the alphanumeric code. Lines of fields the grid has
// not are left empty.
RowClipboardColumns ClipboardColumnsOf(const RowGridLayout& layout) {
    RowClipboardColumns c;
    // Start with no column for any clipboard line, so a line not assigned below stays at -1. The
    // layout marks a column the document lacks with a negative number as well, so both cases look
    // the same to the reader of this table.
    c.fill(-1);
    c[ClipCode] = layout.numericCodeColumn;
    c[ClipComment] = layout.commentColumn;
    // The factors fill consecutive clipboard lines from ClipNumber on, in the order of their grid
    // columns.
    for (int i = 0; i < GridFactorCount; ++i) c[ClipNumber + i] = layout.firstFactorColumn + i;
    c[ClipMeasureDate] = layout.measureDateColumn;
    c[ClipRegisterDate] = layout.registerDateColumn;
    c[ClipQuantity] = layout.quantityColumn;
    c[ClipPrice] = layout.priceColumn;
    c[ClipAmount] = layout.amountColumn;
    c[ClipLabourPercent] = layout.labourPercentColumn;
    c[ClipFigure] = layout.figureColumn;
    c[ClipWorkBody] = layout.workBodyColumn;
    c[ClipCategory] = layout.categoryColumn();
    c[ClipSubCategory] = layout.subCategoryColumn();
    c[ClipLumpSum] = layout.lumpSumColumn;
    c[ClipSafetyPercent] = layout.safetyPercentColumn;
    c[ClipBookNumber] = layout.bookNumberColumn;
    c[ClipBookPage] = layout.bookPageColumn;
    c[ClipRegisterPage] = layout.registerPageColumn;
    c[ClipLabourAmount] = layout.labourAmountColumn;
    c[ClipSafetyAmount] = layout.safetyAmountColumn;
    c[ClipAlphaCode] = layout.alphaCodeColumn;
    return c;
}

}  // namespace

// --- Shared texts --------------------------------------------------------------------------

DocumentOptionsShown DocumentOptionsFor(RowDocument document, bool noDiscountOnSafety, bool noDiscountOnLabour) {
    // The rounding codes are taken from the kind of document and not from an open grid, so the
    // texts can be made without an editor.
    const RowGridCodes codes = DocumentCodes(document);
    DocumentOptionsShown options;
    options.NoDiscountOnSafety = noDiscountOnSafety;
    options.NoDiscountOnLabour = noDiscountOnLabour;
    options.PriceColumn = PriceColumn;
    options.PriceRounding = RoundingCodeText(codes.price);
    options.AmountRounding = RoundingCodeText(codes.amount);
    options.QuantityRounding = RoundingCodeText(codes.quantity);
    return options;
}

ActivePriceListShown ActivePriceListFor(const QString& referencePath) {
    ActivePriceListShown shown;
    shown.Text = QStringLiteral("# ") + DisplayFileName(referencePath);
    // With ShowFilePath on, the hint is the path alone; otherwise it is the short text, an arrow
    // and the path. The path is that of slot 0, while the short text comes from the reference path
    // passed in.
    shown.Hint = Settings.ShowFilePath ? PriceListFile[0] : shown.Text + QStringLiteral("  -> ") + PriceListFile[0];
    // PriceColumn counts from 0 and the caption from 1: column 0 is shown as "Prezzo 1 in " and
    // the currency.
    shown.PriceCaption =
        QStringLiteral("Prezzo ") + QString::number(PriceColumn + 1) + QStringLiteral(" in ") + CurrencyPrefix();
    return shown;
}

QString RowDescriptionText(const ArticleBuffer& article) {
    // Joins the paragraphs into one line with a single blank between them. Reading stops once the
    // text has reached the limit, so a long description is not read to its end for a cell that
    // shows its beginning; Abbreviate then cuts what the last paragraph put over the limit.
    const int limit = Settings.MaxDescriptionChars;
    const DescriptionChain& chain = ShowFullDescription ? article.FullText : article.ShortText;
    QString text;
    std::size_t cursor = 0;
    while (cursor < chain.size() && text.size() < limit) {
        const QString paragraph = TrimBlanks(ReadDescriptionParagraph(chain, cursor, 999999999));
        // The cursor has already moved past the blank paragraph, so going round again does not
        // repeat it, and no double blank comes into the text.
        if (paragraph.isEmpty()) continue;
        if (!text.isEmpty()) text += QLatin1Char(' ');
        text += paragraph;
    }
    return Abbreviate(text, limit);
}

// Categories without a name are left out, so an item's position in the box is not its number. The
// number has to be read back from the label's text, as setRowCategoryFromBox does.
QStringList CategoryBoxItems(int level) {
    QStringList items;
    for (int n = 1; n <= CategoryCount; ++n)
        if (NotBlank(GetCategoryName(level, n))) items << FormatCategoryLabel(level, n, 0);
    return items;
}

// Loads the record of the slot's current article into ArticleData, from the cache while a
// description pass is running. CurrentArticle[slot] must have been set by a look-up before the
// call.
bool LoadRowArticle(PriceListSlot slot) {
    const int node = CurrentArticle[slot];
    // A node outside the list has no article number to make a key from, so the cache is passed by
    // and LoadCurrentArticle decides the result.
    if (node < 0 || std::size_t(node) >= ArticleList[slot].size()) return LoadCurrentArticle(slot);
    const qint64 key = DescriptionCache::key(slot, ArticleList[slot][node].ArticleNo);
    if (Cache.active) {
        const auto it = Cache.articles.constFind(key);
        if (it != Cache.articles.constEnd()) {
            // The hit has to leave the same result as a read from the files: ArticleData emptied
            // first, then filled with the kept copy.
            ResetArticleData(false);
            CopyArticleBuffer(ArticleData, *it);
            return true;
        }
    }
    // A failed read is not put in the cache, so another row with the same article tries the files
    // again.
    const bool ok = LoadCurrentArticle(slot);
    if (ok && Cache.active) {
        ArticleBuffer copy;
        CopyArticleBuffer(copy, ArticleData);
        Cache.articles.insert(key, std::move(copy));
    }
    return ok;
}

// Looks an article up in slot 0 and, when it is not there, in slot 1, and copies the result into
// the caller's buffer. An article found in slot 0 whose record cannot be read is not sought in
// slot 1. On failure the caller gets the emptied article, not the one its buffer held before.
bool FetchRowArticle(ArticleBuffer& article, std::int32_t code, const QString& alphaCode) {
    // A longer code is cut to the length a row can hold before the search, so the look-up compares
    // what a row would keep.
    const QString alpha = alphaCode.left(RowAlphaCodeChars);
    // Both slots are cleared first because the caller tells by them where the article was found:
    // fillDescriptions takes slot 0 when it is set and slot 1 otherwise.
    CurrentArticle[0] = NoArticle;
    CurrentArticle[1] = NoArticle;
    ResetArticleData(false);
    bool found = false;
    if (code != 0 || !alpha.isEmpty()) {
        if (FindArticle(alpha, code, LookupBoth, 0)) {
            found = LoadRowArticle(0);
        } else if (FindArticle(alpha, code, LookupBoth, 1)) {
            // An article found in slot 1 is added to the local list, then loaded from slot 1,
            // where the search has left it as the current one.
            AddArticleToLocalList(CurrentArticle[1]);
            found = LoadRowArticle(1);
        }
    }
    // An article whose record could not be read counts as not found.
    if (!found) ResetArticleData(false);
    FreeArticleText(article);
    CopyArticleBuffer(article, ArticleData);
    return found;
}

qint64 ColumnWidthChecksum(const TextGrid& grid) {
    // Each width is multiplied by its position counted from 1, so the order counts as well as the
    // sizes: widths 50 and 80 give 50 + 160 = 210, the same two exchanged give 80 + 100 = 180. A
    // plain sum would miss the exchange.
    qint64 sum = 0;
    for (std::size_t c = 0; c < grid.columnWidths.size(); ++c) sum += qint64(grid.columnWidths[c]) * qint64(c + 1);
    return sum;
}

// --- The editor ----------------------------------------------------------------------------

void RowEditor::notifyPanel() {
    if (panelListener_) panelListener_();
}

void RowEditor::resetEditing() {
    // Everything derived from the document shown before goes: the panel, the kept figures and
    // totals, the marks and the faults already named. With figures_ empty and kept_ new, the next
    // recomputeTotals counts the whole grid.
    panel() = RowEditorPanel();
    shown_ = ShownArticle();
    figures_.clear();
    kept_ = KeptTotals();
    currentRowNodeIndex_ = -1;
    badCell = GridCellPosition();
    // Data rows start at 1, so 0 stands for no row warned about yet.
    state().LastWarnedRow = 0;
    prefilled_.clear();
    saidFault_ = heldFault_ = GridBadCell();
    holdFaults_ = false;
}

namespace {

bool SameFault(const GridBadCell& a, const GridBadCell& b) {
    // The cell's text is part of the comparison: another wrong text typed into the same cell is a
    // new fault and is named again.
    return a.row == b.row && a.column == b.column && a.text == b.text;
}

}  // namespace

// Shows a fault once. With again false, a fault equal to the last one said is passed over; this
// keeps recomputeTotals, which runs at every move of the cursor, from repeating its message. With
// again true the fault is not compared, but it is still held back while holdFaults_ is set.
void RowEditor::sayCellFault(const GridBadCell& fault, const QString& outcome, bool again) {
    if (!again && SameFault(fault, saidFault_)) return;
    if (holdFaults_) {
        // While messages are held, the first fault is kept and later ones are dropped. Row 0 means
        // that nothing is held.
        if (heldFault_.row == 0) {
            heldFault_ = fault;
            heldOutcome_ = outcome;
        }
        return;
    }
    saidFault_ = fault;
    grid().prompts().errorBox(GridBadCellsMessage(grid(), {fault}, outcome));
}

void RowEditor::releaseCellFaults() {
    // The hold is lifted first, or sayCellFault would put the fault back on hold. The held fault
    // is emptied before it is said, so a second release finds nothing, and one that has been said
    // in the meantime is not said again.
    holdFaults_ = false;
    const GridBadCell held = std::exchange(heldFault_, GridBadCell());
    if (held.row != 0) sayCellFault(held, heldOutcome_, false);
}

// Names the first cell that spoils the row's figures, or returns a fault with row 0 when there is
// none. A figure beyond the accepted size comes before a text that is no number. The four columns
// are those figuresOf reads, so a row it marks bad can be traced to a cell here.
GridBadCell RowEditor::badFigureCell(int row) {
    const RowGrid& g = grid();
    const GridBadCell beyond = GridRowFigureBeyond(g, row);
    if (beyond.row != 0) return beyond;
    const RowGridLayout& layout = g.layout();
    const RowGridCodes c = GridCodes(layout);
    const std::pair<int, int> numbers[] = {{layout.quantityColumn, c.quantity},
                                           {layout.priceColumn, c.price},
                                           {layout.labourPercentColumn, Settings.RoundPercentages},
                                           {layout.safetyPercentColumn, Settings.RoundPercentages}};
    for (const auto& [column, code] : numbers) {
        // A negative column is one this kind of document does not have.
        if (column < 0) continue;
        bool bad = false;
        TextToFloat(g.cell(row, column), code, bad);
        if (bad) return GridBadCell{row, column, g.cell(row, column), QStringLiteral("non è un numero")};
    }
    return GridBadCell();
}

double RowEditor::ArticlePrice(const ArticleBuffer& article) {
    // The article has three prices, columns 0 to 2. With any other PriceColumn the price is 0 and
    // the array is not touched.
    return PriceColumn >= 0 && PriceColumn < 3 ? article.Prices[std::size_t(PriceColumn)] : 0.0;
}

bool RowEditor::articleFound() const {
    // Either code is enough. An article known by its alphanumeric code alone has NoRecord as its
    // number and still counts as found.
    return article().Code != NoRecord || !article().AlphaCode.isEmpty();
}

// Looks up the row's article for its price, and so replaces the article() loaded until then, which
// may no longer be the one on the panel. A row without codes gives 0 before any look-up and leaves
// article() alone. Callers ask for it when the price cell is empty, to spare the look-up.
double RowEditor::rowArticlePrice(int row) {
    const RowGrid& g = grid();
    bool bad = false;
    const std::int32_t code = TextToInt(g.cell(row, g.layout().numericCodeColumn), bad);
    const QString alpha = g.cell(row, g.layout().alphaCodeColumn);
    if (code == 0 && IsBlank(alpha)) return 0;
    return lookUpArticle(code, alpha) ? ArticlePrice(article()) : 0.0;
}

// --- Filling the grid ----------------------------------------------------------------------

void RowEditor::fillGrid(int extraRows) {
    RowGrid& g = grid();
    RowList& list = rows();
    RowGridObserver* observer = g.observer();
    g.setObserver(nullptr);  // one reset for the window instead of a signal per cell
    const FormulaMemo formulas;
    // The rows as they were saved: a formula typed before a missing operand was refused keeps
    // the value it was stored with, and is named when the grid is next read for a save.
    const StoredFormulaReading stored;
    // Row 0 holds the column captions, and the spare rows at the end give room to type. The lower
    // bound of 2 keeps the captions and one data row even for an empty list, so that row 1 exists
    // for the cursor.
    const int rowCount = extraRows + CountRows(list) + SpareGridRows;
    g.cells.setRowCount(std::max(rowCount, 2));
    const double defaultPrice = ArticlePrice(article());
    bool badNumber = false;
    // Every row now comes from the list or is empty, so no mark of a row copied in advance can
    // still be true.
    prefilled_.clear();
    auto node = list.begin();
    int counter = 0;
    // The list is followed in step with the grid until it ends; the remaining rows are written
    // empty but keep their running number.
    for (int row = 1; row < g.rowCount(); ++row) {
        ++counter;
        if (node != list.end()) {
            ShowRowInGrid(g, list, node, counter, row, defaultPrice, badNumber);
            ++node;
        } else {
            ShowEmptyRowInGrid(g, counter, row);
        }
    }
    // The grid may have become shorter than the cursor's old position; row 1 exists in any case.
    if (g.currentRow() >= g.rowCount()) g.cells.setCurrent(1, g.currentColumn());
    // The observer is back before the descriptions are written, and the reset that follows
    // announces the whole new content.
    g.setObserver(observer);
    fillDescriptions();
    g.notifyReset();
    ReportBadNumber(badNumber, QStringLiteral("nella riga attiva"));
    const GridTotals totals = SumGridTotals(g, g.currentRow());
    state().GridWorksTotal = totals.documentTotal;
    state().GridSafetyTotal = totals.safetyTotal;
    state().GridLabourTotal = totals.labourTotal;
    if (view_) view_->gridFilled();
}

// Writes the description of every filled row, looking up each article in turn. The look-ups leave
// article() at the last one made, which need not be the cursor's row; showRowArticle notices that
// by comparing the codes.
void RowEditor::fillDescriptions() {
    RowGrid& g = grid();
    TextGrid& cells = g.cells;
    const int numeric = g.layout().numericCodeColumn;
    const int alpha = g.layout().alphaCodeColumn;
    const int descriptionColumn = g.layout().descriptionColumn;
    const int last = g.lastFilledRow();
    // Codes that do not read as numbers are gathered over the whole pass and reported once at its
    // end.
    bool badNumber = false;
    Cache.active = true;
    Cache.articles.clear();
    // Most rows' articles are in the document's own list: its files are opened once, not per
    // article.
    const HeldArticleFiles held(0);
    // Descriptions by article record, so that rows far apart share one text.
    QHash<qint64, QString> texts;
    QStringList missing;
    for (int row = 1; row < cells.rowCount(); ++row) {
        // Below the last filled row there is nothing to look up. A description left there from
        // earlier is cleared, and cells already empty are not written, so they do not enter the
        // change log.
        if (row > last) {
            if (!cells.cellText(row, descriptionColumn).isEmpty()) cells.setCell(row, descriptionColumn, QString());
            continue;
        }
        QString description;
        const std::int32_t code = TextToInt(cells.cellText(row, numeric), badNumber);
        const QString alphaCode = cells.cell(row, alpha);
        const bool named = code != 0 || NotBlank(alphaCode);
        // article() still holds what the last look-up found, so a row with the same two codes
        // repeats the article above. Codes A, A, B give the text, the ditto mark and the text of
        // B. Row 1 is left out of the test because article() then comes from before this pass. A
        // repeated row gets the mark when it has an alphanumeric code and stays empty otherwise.
        if (row != 1 && code == article().Code && alphaCode == article().AlphaCode) {
            if (NotBlank(alphaCode)) description = DittoMark();
        } else if (named && !lookUpArticle(code, alphaCode)) {
            // The missing article is listed by its alphanumeric code where it has one, and by its
            // number otherwise.
            missing << (NotBlank(alphaCode) ? TrimBlanks(alphaCode) : QString::number(code));
        } else if (named) {
            const int slot = CurrentArticle[0] != NoArticle ? 0 : 1;
            const int node = CurrentArticle[slot];
            // The same key as in the article cache, here for the finished text: row 3 and row 300
            // with the same article build its description once.
            const qint64 key = DescriptionCache::key(slot, node >= 0 ? ArticleList[slot][node].ArticleNo : -1);
            const auto it = texts.constFind(key);
            if (it != texts.constEnd()) {
                description = *it;
            } else {
                description = RowDescriptionText(article());
                texts.insert(key, description);
            }
        }
        // Only what changed is written: the totals count again the rows written.
        if (!SameCellText(cells.cellText(row, descriptionColumn), description))
            cells.setCell(row, descriptionColumn, description);
    }
    // The cache ends with the pass. Left active, it would give later look-ups the article as it
    // was before an edit.
    Cache.active = false;
    Cache.articles.clear();
    g.notifyCells(1, cells.rowCount() - 1, descriptionColumn, descriptionColumn);
    ReportBadNumber(badNumber, QStringLiteral("nel codice numerico"));
    // Rows whose article the list no longer holds (renumbered, deleted) show no description:
    // said once as the document opens, not per row nor at every edit.
    if (reportMissing_ && !missing.isEmpty())
        ErrorListBox(QStringLiteral("Articoli non presenti nell'elenco prezzi, righe senza descrizione"),
                     QStringLiteral("righe"), missing);
    // Missing articles are listed by the first pass after the flag was set. Later passes, which
    // run after nearly every command, stay silent.
    reportMissing_ = false;
}

// Gathers rows that have a quantity but nothing to price it: no price of their own and no article
// in either list. Blank rows and rows copied in advance are passed over, and so is a quantity that
// is empty, zero or no number. The look-ups replace article().
QList<int> RowEditor::rowsWithoutArticle() {
    RowGrid& g = grid();
    const RowGridLayout& layout = g.layout();
    QList<int> rows;
    bool badNumber = false;
    for (int row = 1; row <= g.lastFilledRow(); ++row) {
        if (g.isRowBlank(row) || isPrefilledRow(row)) continue;
        double quantity = 0;
        if (!TryTextToFloat(g.cell(row, layout.quantityColumn), 17, quantity) || !IsNonZero(quantity)) continue;
        // A row with a price of its own (time and materials, a lump sum priced by hand) is
        // meant so, whatever its codes; one without counts nothing unless an article prices it.
        double price = 0;
        if (TryTextToFloat(g.cell(row, layout.priceColumn), 17, price) && IsNonZero(price)) continue;
        const std::int32_t code = TextToInt(g.cell(row, layout.numericCodeColumn), badNumber);
        const QString alphaCode = g.cell(row, layout.alphaCodeColumn);
        // With neither code there is nothing to look up, and the row is listed straight away.
        if ((code == 0 && IsBlank(alphaCode)) || !lookUpArticle(code, alphaCode)) rows << row;
    }
    return rows;
}

void RowEditor::warnRowsWithoutArticle() {
    const QList<int> rows = rowsWithoutArticle();
    if (rows.isEmpty()) return;
    QStringList numbers;
    for (int row : rows) numbers << QString::number(row);
    grid().prompts().warningBox(QStringLiteral("Righe senza articolo: ") + numbers.join(QStringLiteral(", ")));
}

// Asks before a save that would lose measures: rows blank in comment and codes are not kept, yet
// may hold a quantity or factors. Returns true without asking when there is no such row. Rows
// copied in advance are not counted, since the user typed nothing there.
bool RowEditor::confirmRowsDropped() {
    RowGrid& g = grid();
    const RowGridLayout& layout = g.layout();
    QStringList numbers;
    for (int row = 1; row < g.rowCount(); ++row) {
        if (!g.isRowBlank(row) || isPrefilledRow(row)) continue;
        bool typed = NotBlank(g.cell(row, layout.quantityColumn));
        // One filled factor is enough, so the loop stops at the first.
        for (int i = 0; i < RowFactorCount && !typed; ++i) typed = NotBlank(g.cell(row, layout.firstFactorColumn + i));
        if (typed) numbers << QString::number(row);
    }
    if (numbers.isEmpty()) return true;
    // One row and several rows need different Italian sentences, as verb and noun change with the
    // number.
    const QString rows = numbers.size() == 1 ? QStringLiteral("La riga ") + numbers.constFirst() +
                                                   QStringLiteral(" ha misure ma né codice né descrizione: non verrà salvata")
                                             : QStringLiteral("Le righe ") + numbers.join(QStringLiteral(", ")) +
                                                   QStringLiteral(" hanno misure ma né codice né descrizione: non verranno salvate");
    return g.prompts().askYesNo(rows + QStringLiteral(". Salvare comunque?"));
}

RowList::iterator RowEditor::currentRowNode() {
    RowList& list = rows();
    // The position is kept as an index into the list. An index of -1, or one beyond the list,
    // gives end(), so callers must compare before they use the result.
    if (currentRowNodeIndex_ < 0 || currentRowNodeIndex_ >= CountRows(list)) return list.end();
    return std::next(list.begin(), currentRowNodeIndex_);
}

// Reads the grid into a new list and exchanges it with the document's rows when every cell could
// be read. On a fault the document's rows stay as they were, the cursor goes to the first bad cell
// and the message names all of them, followed by the outcome text.
bool RowEditor::gridToRows(bool keepBlankRows, const QString& outcome) {
    RowList built;
    int currentIndex = -1;
    std::vector<GridBadCell> bad;
    RowGrid& g = grid();
    if (!GridToRowList(g, keepBlankRows, built, currentIndex, bad, prefilled_)) {
        badCell = {bad.front().row, bad.front().column};
        // The cursor where the first mending is due, before the message that says so.
        g.setCurrentCell(badCell.row, badCell.column);
        if (view_) view_->currentCellMoved();
        // Said here, whatever was said before: each save tried names what stops it.
        saidFault_ = bad.front();
        // If the fault on hold is among those the message names, it is dropped, or
        // releaseCellFaults would say it a second time.
        if (std::any_of(bad.begin(), bad.end(), [&](const GridBadCell& b) { return SameFault(b, heldFault_); }))
            heldFault_ = GridBadCell();
        g.prompts().errorBox(GridBadCellsMessage(g, bad, outcome));
        return false;
    }
    badCell = GridCellPosition();
    // After the exchange the index of the current row belongs to the new list, so the two are set
    // together.
    rows().swap(built);
    currentRowNodeIndex_ = currentIndex;
    return true;
}

// Reads the grid into the list, drops the rows a save would not keep and fills the grid again,
// which also renews the spare rows at the end. Returns false with nothing rebuilt when a cell
// cannot be read. The cursor's row may have another number afterwards, so callers must ask for it
// again.
bool RowEditor::rebuildGrid(int extraRows) {
    endCopyDataMode();
    RowGrid& g = grid();
    BusyCursor busy;
    // Noted here and given back at the end, so that rebuilding does not by itself make an
    // unchanged document count as modified.
    const bool modified = state().Modified;
    // Blank rows are kept in this reading, so that the current row can be found in the list and
    // the ones above it counted.
    if (!gridToRows(true, QStringLiteral("il comando non è stato eseguito"))) return false;
    // Where the current row lands once the rows the file would not keep are gone.
    const RowList::iterator currentNode = currentRowNode();
    // The new row is one more than the filled rows above the current one: with the cursor in row 5
    // and rows 2 and 4 empty, rows 1 and 3 are counted and the cursor goes to row 3. This has to
    // be counted before RowsAsReloaded changes the list.
    int newRow = 1;
    for (auto it = rows().begin(); it != currentNode; ++it)
        if (!IsRowEmpty(*it)) ++newRow;
    RowsAsReloaded(rows(), isBill());
    // As after a reload: no article looked up yet.
    forgetArticle();
    fillGrid(std::max(extraRows, 0));
    // The count can pass the new grid's end, hence the limits. The column stays the same.
    g.setCurrentCell(std::clamp(newRow, 1, g.rowCount() - 1), g.currentColumn());
    invalidatePanel();
    setModified(modified, true);
    return true;
}

// Brings the current row's figures up to date without reformatting its cells and without a
// message: the flag for a bad number is read by nobody here. recomputeRow is the variant that
// reports.
void RowEditor::settleCurrentRow() {
    RowGrid& g = grid();
    const int row = g.currentRow();
    if (row < 1 || row >= g.rowCount() || g.isRowBlank(row)) return;
    const double price = g.cell(row, g.layout().priceColumn).isEmpty() ? rowArticlePrice(row) : 0.0;
    bool bad = false;
    RecomputeRowCells(g, row, false, price, bad);
}

void RowEditor::forgetPrefilledRows(int first, int last) {
    // Both ends are included: with rows 3, 5 and 8 marked, 5 to 8 leaves 3 marked.
    prefilled_.erase(prefilled_.lower_bound(first), prefilled_.upper_bound(last));
}

// --- Rows and totals -----------------------------------------------------------------------

QString RowEditor::categoryBoxText(int row, int level) {
    const RowGrid& g = grid();
    bool bad = false;
    // The three category columns stand side by side, so the level, 0 to 2, is added to the first.
    // An empty, wrong or non-positive number gives an empty box.
    const int n = TextToInt(g.cell(row, g.layout().workBodyColumn + level), bad);
    if (bad || n <= 0) return QString();
    // The number takes three characters, right-aligned, then a blank and the name.
    // setRowCategoryFromBox reads exactly those first three characters back, so the two must
    // change together.
    return AlignRight(QString::number(n), 3) + QLatin1Char(' ') + GetCategoryName(level, n);
}

// Puts the loaded article on the panel and its description into the row, or empties both when
// nothing was found. article() must already hold the result of the look-up for this row.
void RowEditor::showArticleInPanel(int row, bool found) {
    RowGrid& g = grid();
    const RowGridLayout& layout = g.layout();
    RowEditorPanel& p = panel();
    const ArticleBuffer& a = article();
    p.memo.clear();
    QString description;
    if (found) {
        const QString label = CodeLabel(a, articleCodeChoice());
        p.codeLabel = label;
        p.priceLabel = ActivePriceListFor(referencePriceList()).PriceCaption + QLatin1Char(' ') +
                       FormatNumber(codes().price, false, ArticlePrice(a)) + QLatin1Char('/') + a.Unit;
        p.memo = DescriptionMemo(a);
        p.partialsCaption = QStringLiteral("  Art.") + label;
        p.editItemCaption = QStringLiteral("Modifica") + p.partialsCaption;
        p.editHint = QStringLiteral("Consente la Modifica dell’articolo") + label;
        const int numeric = layout.numericCodeColumn;
        const int alpha = layout.alphaCodeColumn;
        // The ditto mark needs both codes equal to those of the row above and a filled
        // alphanumeric code, as in fillDescriptions; otherwise a row would change its description
        // when the cursor passes over it.
        if (row > 1 && SameTrimmed(g.cell(row, numeric), g.cell(row - 1, numeric)) &&
            SameTrimmed(g.cell(row, alpha), g.cell(row - 1, alpha)) && NotBlank(g.cell(row, alpha)))
            description = DittoMark();
        else
            description = RowDescriptionText(a);
    } else {
        p.codeLabel.clear();
        p.priceLabel.clear();
        p.partialsCaption.clear();
        p.editItemCaption = QStringLiteral("Modifica");
        p.editHint = QStringLiteral("Consente la Modifica dell’articolo");
    }
    p.articleKnown = found;
    if (row >= 1) g.setCell(row, layout.descriptionColumn, description);
    // What the panel shows is noted apart from article(), since price and description look-ups for
    // other rows replace article() without touching the panel. It is noted for an article not
    // found as well, so an unknown code is not looked up again at each move.
    shown_.valid = true;
    shown_.code = a.Code;
    shown_.alphaCode = a.AlphaCode;
}

bool RowEditor::showRowArticle(bool force) {
    bool found = false;
    return showRowArticle(force, found);
}

// Brings panel, row and totals in line with the cursor's row. With force the article's values
// overwrite the row's; without it they go into blank cells, and only when the article found has
// other codes than the row shows. Returns whether values of the article were written; found tells
// whether there is an article at all.
bool RowEditor::showRowArticle(bool force, bool& found) {
    RowGrid& g = grid();
    const RowGridLayout& layout = g.layout();
    RowEditorPanel& p = panel();
    const int row = g.currentRow();
    const int column = g.currentColumn();
    p.formulaEnabled = layout.isFactorColumn(column);
    p.highlightCaption = QStringLiteral("Evidenzia Art. ") + g.cell(row, layout.alphaCodeColumn);
    bool bad = false;
    const std::int32_t code = TextToInt(g.cell(row, layout.numericCodeColumn), bad);
    const QString alpha = g.cell(row, layout.alphaCodeColumn);
    bool written = false;
    const bool sameArticle = code == article().Code && alpha == article().AlphaCode;
    // Two conditions spare the look-up: the row names the loaded article, and the panel shows that
    // same article. The second fails when another row's look-up has replaced article() in the
    // meantime.
    const bool panelCurrent =
        shown_.valid && shown_.code == article().Code && shown_.alphaCode == article().AlphaCode;
    if (sameArticle && panelCurrent && !force) {
        found = articleFound();
    } else {
        found = lookUpArticle(code, alpha);
        if (found && row >= 1) {
            const ArticleBuffer& a = article();
            // The cells may name the article by one code, or with blanks around it. Then both code
            // cells are written as the article has them.
            const bool rowShowsIt = TrimBlanks(alpha) == a.AlphaCode && code == a.Code;
            if (force || !rowShowsIt) {
                GridChangeBatch batch(g);
                // Categories and percentages the user changed on the row are kept unless the call
                // is forced.
                const auto blankOrForced = [&](int c) { return force || IsBlank(g.cell(row, c)); };
                batch.setCell(row, layout.alphaCodeColumn, a.AlphaCode);
                batch.setCell(row, layout.numericCodeColumn, CodeToText(a.Code));
                const std::int32_t categories = a.CategoryCode;
                if (blankOrForced(layout.workBodyColumn))
                    batch.setCell(row, layout.workBodyColumn, IntToTextOrBlank(CatLevel1(categories)));
                if (blankOrForced(layout.categoryColumn()))
                    batch.setCell(row, layout.categoryColumn(), IntToTextOrBlank(CatLevel2(categories)));
                if (blankOrForced(layout.subCategoryColumn()))
                    batch.setCell(row, layout.subCategoryColumn(), IntToTextOrBlank(CatLevel3(categories)));
                if (blankOrForced(layout.labourPercentColumn))
                    batch.setCell(row, layout.labourPercentColumn,
                                  GridNumberText(Settings.RoundPercentages, a.LabourPercent));
                if (blankOrForced(layout.safetyPercentColumn))
                    batch.setCell(row, layout.safetyPercentColumn,
                                  GridNumberText(Settings.RoundPercentages, a.SafetyPercent));
                // The shares are worked out from the row's percentage columns, so they come after
                // the percentages have been written.
                bool shareBad = false;
                batch.setCell(row, layout.labourAmountColumn,
                              ShareAmountText(g, row, layout.labourPercentColumn, shareBad));
                batch.setCell(row, layout.safetyAmountColumn,
                              ShareAmountText(g, row, layout.safetyPercentColumn, shareBad));
                written = true;
            }
        }
        showArticleInPanel(row, found);
    }
    // This comes after the look-up because the quantities on the panel carry the unit of
    // article().
    recomputeTotals();
    p.formulaText = p.formulaEnabled ? g.cell(row, column) : QString();
    p.workBody = categoryBoxText(row, 0);
    p.category = categoryBoxText(row, 1);
    p.subCategory = categoryBoxText(row, 2);
    p.lumpSum = TextIsYes(g.cell(row, layout.lumpSumColumn));
    // In the columns before the factors the span would end left of the measures, so the caption
    // names the amount column there and the cursor's own column elsewhere.
    const int spanned = column < layout.firstFactorColumn ? layout.amountColumn : column;
    p.spanCaption = QStringLiteral("Spazia col. da \"N.\" a \"") + g.cell(0, spanned) + QLatin1Char('"');
    ReportBadNumber(bad, QStringLiteral("nel calcolo dei totali"));
    if (view_) view_->activePriceListChanged();
    notifyPanel();
    return written;
}

void RowEditor::recomputeRow(int row, bool reformat) {
    RowGrid& g = grid();
    // A row below 1 stands for the cursor's row. The second test is still needed, as the cursor
    // itself may be on the captions.
    if (row < 1) row = g.currentRow();
    if (row < 1 || row >= g.rowCount()) return;
    // The article's price only matters to an empty price cell.
    const double price = g.cell(row, g.layout().priceColumn).isEmpty() ? rowArticlePrice(row) : 0.0;
    bool bad = false;
    RecomputeRowCells(g, row, reformat, price, bad);
    // A figure beyond the cent is named with the largest one accepted.
    const GridBadCell beyond = GridRowFigureBeyond(g, row);
    if (beyond.row != 0)
        sayCellFault(beyond, QStringLiteral("la riga resta com'era"), true);
    else
        ReportBadNumber(bad, QStringLiteral("nella riga attiva"));
}

// Reads a row's figures from its cells, or returns the kept ones while the four texts they were
// read from are unchanged. figures_ must already be as long as the grid, which recomputeTotals
// sees to. The reference points into figures_ and does not survive a resize.
const RowEditor::RowFigures& RowEditor::figuresOf(int row) {
    const TextGrid& cells = grid().cells;
    const RowGridLayout& layout = grid().layout();
    RowFigures& f = figures_[std::size_t(row)];
    const QString& quantity = cells.cellText(row, layout.quantityColumn);
    const QString& price = cells.cellText(row, layout.priceColumn);
    const QString& labour = cells.cellText(row, layout.labourPercentColumn);
    const QString& safety = cells.cellText(row, layout.safetyPercentColumn);
    if (f.valid && SameCellText(f.quantityText, quantity) && SameCellText(f.priceText, price) &&
        SameCellText(f.labourText, labour) && SameCellText(f.safetyText, safety))
        return f;
    // The rounding codes are not compared above; recomputeTotals empties figures_ when one of them
    // changes.
    const RowGridCodes c = codes();
    f.valid = true;
    f.quantityText = quantity;
    f.priceText = price;
    f.labourText = labour;
    f.safetyText = safety;
    // The flag gathers the faults of all the readings below, so one bad cell marks the whole row.
    f.bad = false;
    f.quantity = TextToFloat(quantity, c.quantity, f.bad);
    f.price = TextToFloat(price, c.price, f.bad);
    // Quantity and price are held within bounds before they are multiplied, so the amount is made
    // from the figures as held.
    HoldRowFigures(f.quantity, f.price, c.amount, f.bad);
    f.amount = RoundByCode(c.amount, f.price * f.quantity);
    f.labourBlank = IsBlank(labour);
    f.safetyBlank = IsBlank(safety);
    f.labourPercent = TextToFloat(labour, Settings.RoundPercentages, f.bad);
    f.safetyPercent = TextToFloat(safety, Settings.RoundPercentages, f.bad);
    f.amountText = FormatNumber(c.amount, true, f.amount);
    // The shares are taken from the rounded amount: an amount of 200 at 15 percent gives 200 * 15
    // / 100 = 30.
    f.labourAmountText = GridNumberText(c.amount, f.amount * f.labourPercent / 100);
    f.safetyAmountText = GridNumberText(c.amount, f.amount * f.safetyPercent / 100);
    return f;
}

// Gives what decides which group a row belongs to, with its figures, and keeps it while the cells
// and numbers behind it stay. figuresOf must have run for the row first, since its quantity, price
// and percentages are used as they stand.
const GroupRow& RowEditor::groupRowOf(int row) {
    const TextGrid& cells = grid().cells;
    const RowGridLayout& layout = grid().layout();
    // The figures were just read for the row (figuresOf).
    RowFigures& f = figures_[std::size_t(row)];
    // The lambda below returns references, so the empty text for a missing column has to outlive
    // the call; a temporary would be gone before it is compared.
    static const QString none;
    const auto text = [&](int column) -> const QString& { return column < 0 ? none : cells.cellText(row, column); };
    const QString& code = text(layout.numericCodeColumn);
    const QString& alpha = text(layout.alphaCodeColumn);
    const QString& lumpSum = text(layout.lumpSumColumn);
    const QString& workBody = text(layout.workBodyColumn);
    const QString& category = text(layout.categoryColumn());
    const QString& subCategory = text(layout.subCategoryColumn());
    // Kept while the numbers and the cells it was read from stay (the callers ask for rows
    // that are not blank: a key made while the row was blank is made again).
    if (f.groupValid && !f.group.empty && f.group.quantity == f.quantity && f.group.price == f.price &&
        f.group.labourPercent == f.labourPercent && f.group.safetyPercent == f.safetyPercent &&
        SameCellText(f.codeText, code) && SameCellText(f.alphaText, alpha) && SameCellText(f.lumpSumText, lumpSum) &&
        SameCellText(f.workBodyText, workBody) && SameCellText(f.categoryText, category) &&
        SameCellText(f.subCategoryText, subCategory))
        return f.group;
    f.groupValid = true;
    f.codeText = code;
    f.alphaText = alpha;
    f.lumpSumText = lumpSum;
    f.workBodyText = workBody;
    f.categoryText = category;
    f.subCategoryText = subCategory;
    f.group = GridGroupRow(grid(), row, f.quantity, f.price, f.labourPercent, f.safetyPercent);
    return f.group;
}

// Gives the period of the row's measuring date, which separates groups in a book. A bill, or a
// grid without that column, has the one period 0, so all its rows form a single sequence.
int RowEditor::periodOfRow(int row) {
    const int column = grid().layout().measureDateColumn;
    if (kept_.bill || column < 0) return 0;
    RowFigures& f = figures_[std::size_t(row)];
    const QString& date = grid().cells.cellText(row, column);
    // Kept by the text of the date. When the periods themselves change, recomputeTotals empties
    // figures_, as this test could not see it.
    if (!f.periodValid || !SameCellText(f.dateText, date)) {
        f.periodValid = true;
        f.dateText = date;
        f.period = DatePeriod(date, figuresPeriods_);
    }
    return f.period;
}

namespace {

// The trimmed codes a row's article is known by in the totals ("" : none).
QString ArticleKey(QStringView numeric, QStringView alpha) {
    // A row without codes has no key, and countRow does not enter it among the articles' rows.
    if (numeric.isEmpty() && alpha.isEmpty()) return QString();
    // The length of the numeric code goes first so that two pairs cannot run together: "12" with
    // "3A" gives "2:123A" and "1" with "23A" gives "1:123A", where the joined codes alone would
    // both be "123A".
    QString key = QString::number(numeric.size()) + QLatin1Char(':');
    key.append(numeric);
    key.append(alpha);
    return key;
}

// Does not look for the row already being there. countRow keeps the list free of duplicates by
// taking the row out of its old key first.
void InsertSorted(std::vector<int>& rows, int r) { rows.insert(std::lower_bound(rows.begin(), rows.end(), r), r); }

void EraseSorted(std::vector<int>& rows, int r) {
    const auto it = std::lower_bound(rows.begin(), rows.end(), r);
    if (it != rows.end() && *it == r) rows.erase(it);
}

}  // namespace

// Looks strictly above r, so asking with r + 1 includes r itself. Returns 0 when no counted row is
// left, which no data row can equal.
int RowEditor::countedRowAbove(int r) const {
    for (--r; r >= 1; --r)
        if (figures_[std::size_t(r)].counted) return r;
    return 0;
}

// Reads one row again and brings the kept totals up to date with it: the number of bad rows, the
// rows by article and the computed cells. Returns true when the groups must be made again. When
// just the quantity changed, the first row of its group goes into changedGroups, and that group
// alone needs new figures.
bool RowEditor::countRow(int r, GridChangeBatch& batch, std::vector<int>& changedGroups) {
    RowGrid& g = grid();
    const TextGrid& cells = g.cells;
    const RowGridLayout& layout = g.layout();
    RowFigures& entry = figures_[std::size_t(r)];
    const bool wasCounted = entry.counted;
    // The old values are copied because figuresOf, groupRowOf and periodOfRow write into the same
    // entry further down, and the comparisons at the end need both states.
    const GroupRow oldGroup = wasCounted ? entry.group : GroupRow();
    const int oldPeriod = entry.period;
    const QString oldKey = entry.articleKey;
    const bool counted = !RowBlank(cells, layout, r) && !isPrefilledRow(r);
    // The row's old fault is taken out of the count first and put back if it is still there, so a
    // row counts once however often it is read.
    if (wasCounted && entry.countedBad) --kept_.badRows;
    entry.counted = counted;
    entry.countedBad = false;
    entry.articleKey.clear();
    if (counted) {
        const RowFigures& f = figuresOf(r);
        entry.countedBad = f.bad;
        if (f.bad) ++kept_.badRows;
        const int numeric = layout.numericCodeColumn;
        const int alpha = layout.alphaCodeColumn;
        const int firstFactor = layout.firstFactorColumn;
        if (IsNonZero(f.quantity) && NotBlank(f.quantityText)) {
            // A quantity typed without factors on a row of an article becomes "Num.".
            bool factorsBlank = true;
            for (int col = firstFactor; col < firstFactor + GridFactorCount && factorsBlank; ++col)
                factorsBlank = IsBlank(cells.cellText(r, col));
            // Depending on the layout, an article means an alphanumeric code or either of the two
            // codes.
            const bool ofArticle = layout.quantityToFactorNeedsAlphaCode
                                       ? NotBlank(cells.cellText(r, alpha))
                                       : NotBlank(cells.cellText(r, alpha)) || NotBlank(cells.cellText(r, numeric));
            if (factorsBlank && ofArticle) batch.setCell(r, firstFactor, f.quantityText);
        }
        batch.setCell(r, layout.amountColumn, f.amountText);
        batch.setCell(r, layout.labourAmountColumn, f.labourAmountText);
        batch.setCell(r, layout.safetyAmountColumn, f.safetyAmountText);
        // Trimmed as in recomputeTotals, which looks the cursor's row up by the same key.
        entry.articleKey = ArticleKey(Trimmed(cells.cellText(r, numeric)), Trimmed(cells.cellText(r, alpha)));
        groupRowOf(r);
        periodOfRow(r);
    }
    // The row changes lists when it starts or stops counting or names another article. Leaving the
    // old list comes first, and a list left empty is removed.
    if (wasCounted != counted || oldKey != entry.articleKey) {
        if (wasCounted && !oldKey.isEmpty()) {
            const auto it = kept_.articleRows.find(oldKey);
            if (it != kept_.articleRows.end()) {
                EraseSorted(*it, r);
                if (it->empty()) kept_.articleRows.erase(it);
            }
        }
        if (counted && !entry.articleKey.isEmpty()) InsertSorted(kept_.articleRows[entry.articleKey], r);
    }
    // A row that joins or leaves the rows, or changes what its group is made of or its
    // period, may split, merge or move groups: they are made again.
    if (wasCounted != counted) return true;
    if (!counted) return false;
    // The order matters: groupFirst may be used below because neither group nor period has
    // changed, so the division made by regroupRows still holds for this row.
    if (!SameArticleGroup(oldGroup, entry.group) || entry.period != oldPeriod) return true;
    if (entry.group.quantity != oldGroup.quantity) changedGroups.push_back(entry.groupFirst);
    return false;
}

// Works out a group from the sum of its rows' quantities and the price and percentages of its
// first row, not by adding up the rows' own rounded amounts. first must be the first row of a
// group whose groupLast is set.
RowSums RowEditor::groupFigures(int first) {
    const RowFigures& head = figures_[std::size_t(first)];
    double quantity = 0;
    // In grid order, as the rows would be split into groups once saved; rows of other
    // periods may lie between.
    for (int r = first; r <= head.groupLast; ++r) {
        const RowFigures& f = figures_[std::size_t(r)];
        if (f.counted && f.groupFirst == first) quantity += f.group.quantity;
    }
    const RowGridCodes c = codes();
    const GroupFigures figures =
        ComputeGroupFigures(quantity, head.group.price, head.group.labourPercent, head.group.safetyPercent,
                            AmountCodes{c.quantity, c.price, c.amount, Settings.RoundPercentages});
    return RowSums{figures.amount, figures.labour, figures.safety};
}

// Divides the counted rows into groups again in one pass. In each period a group is a run of rows
// alike in SameArticleGroup; rows of other periods do not break it. Suppose rows 2 and 4 hold
// article A in one period and row 3 holds B in another: row 4 joins row 2's group.
void RowEditor::regroupRows() {
    const int rowCount = int(figures_.size());
    kept_.sums.reset(rowCount);
    kept_.periodRows.clear();
    // Each period's open group: its first and its last row so far.
    struct OpenGroup {
        int first = -1;
        int last = -1;
    };
    std::map<int, OpenGroup> open;
    // groupLast is set before groupFigures, which runs up to it. The figures are stored at the
    // group's first row, so the sum of the leaves up to a row takes in each group begun by then.
    const auto close = [&](const OpenGroup& g) {
        if (g.first < 0) return;
        figures_[std::size_t(g.first)].groupLast = g.last;
        kept_.sums.setLeaf(g.first, groupFigures(g.first));
    };
    for (int r = 1; r < rowCount; ++r) {
        RowFigures& f = figures_[std::size_t(r)];
        f.groupLast = -1;
        if (!f.counted) {
            f.groupFirst = -1;
            continue;
        }
        OpenGroup& g = open[f.period];
        // The comparison is with the group's first row, not the row just before, so every row
        // agrees with the one whose price and percentages are used.
        if (g.first < 0 || !SameArticleGroup(figures_[std::size_t(g.first)].group, f.group)) {
            close(g);
            g.first = r;
        }
        f.groupFirst = g.first;
        g.last = r;
        kept_.periodRows[f.period].push_back(r);
    }
    // The last group of each period has met no successor to close it. The sums are built after
    // this, when all leaves are in place.
    for (const auto& [period, g] : open) close(g);
    kept_.sums.build();
}

// Counts from nothing, but keeps the figures already read: figuresOf still returns them for rows
// whose cells are unchanged.
void RowEditor::countAllRows(GridChangeBatch& batch) {
    const int rowCount = int(figures_.size());
    kept_.badRows = 0;
    kept_.articleRows.clear();
    kept_.sums.reset(rowCount);
    // With counted cleared, countRow takes every row as new and does not try to remove it from the
    // lists just emptied.
    for (RowFigures& f : figures_) {
        f.counted = false;
        f.countedBad = false;
        f.articleKey.clear();
        f.groupFirst = f.groupLast = -1;
    }
    // Filled by countRow but not needed here, because all the groups are made again below.
    std::vector<int> changedGroups;
    for (int r = 1; r < rowCount; ++r) countRow(r, batch, changedGroups);
    regroupRows();
}

// Brings the kept totals up to date and shows them. First it decides whether the kept figures can
// be used at all, then it counts either the whole grid or the rows written since the last call,
// and finally it derives the figures for the cursor's row. It also writes the amount cells of the
// rows it counts.
void RowEditor::recomputeTotals() {
    RowGrid& g = grid();
    TextGrid& cells = g.cells;
    const RowGridLayout& layout = g.layout();
    const RowGridCodes c = codes();
    // A row's figures are kept while the texts and codes they were read with stay.
    const std::array<int, 6> stamp = {c.quantity, c.price, c.amount, Settings.RoundPercentages,
                                      Settings.BlankThousandsSep ? 1 : 0, FormulasInNumbers ? 1 : 0};
    if (figuresStamp_ != stamp) {
        figures_.clear();
        figuresStamp_ = stamp;
        kept_.valid = false;
    }
    const bool bill = layout.document == RowDocument::Bill;
    // A book's rows are counted in the periods of the SAL dates: new dates count them again.
    if (!bill) {
        // Made anew at each call, to be compared with the periods the figures were counted in.
        SalPeriods periods;
        if (!(periods == figuresPeriods_)) {
            figuresPeriods_ = std::move(periods);
            figures_.clear();
            kept_.valid = false;
        }
    }
    // An entry per grid row, the captions included, so a row's number is its index. After a change
    // of length the whole grid is counted.
    if (figures_.size() != std::size_t(cells.rowCount())) {
        figures_.resize(std::size_t(cells.rowCount()));
        kept_.valid = false;
    }
    RowChangeLog& changes = cells.changes();
    {
        GridChangeBatch batch(g);
        if (!kept_.valid || changes.whole() || kept_.bill != bill) {
            kept_.valid = true;
            if (kept_.bill != bill) {
                // The period depends on the kind of document as well as on the date, so the kept
                // periods are read again when that changes.
                kept_.bill = bill;
                for (RowFigures& f : figures_) f.periodValid = false;
            }
            countAllRows(batch);
        } else {
            // The rows written since, and those that became or stopped being prefilled.
            std::vector<int> rows = changes.rows();
            // Changing a mark does not write a cell, so the log alone would miss it. With rows 4
            // and 7 marked now and 4 at the last count, the difference is row 7.
            std::set_symmetric_difference(prefilled_.begin(), prefilled_.end(), kept_.prefilled.begin(),
                                          kept_.prefilled.end(), std::back_inserter(rows));
            // A row can be both written and newly marked; it must be counted once.
            std::sort(rows.begin(), rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
            bool regroup = false;
            std::vector<int> changedGroups;
            // countRow stands before the || so that it runs for every row. The other way round,
            // the first row asking for new groups would stop the rest from being counted.
            for (int r : rows)
                if (r >= 1 && r < cells.rowCount()) regroup = countRow(r, batch, changedGroups) || regroup;
            if (regroup) {
                regroupRows();
            } else {
                // Several rows of one group may have changed; the group is worked out once, after
                // all its rows have been read.
                std::sort(changedGroups.begin(), changedGroups.end());
                changedGroups.erase(std::unique(changedGroups.begin(), changedGroups.end()), changedGroups.end());
                for (int first : changedGroups) kept_.sums.set(first, groupFigures(first));
            }
        }
        kept_.prefilled = prefilled_;
    }
    // The amounts just written are the totals' own.
    changes.clear();

    const int last = g.lastFilledRow();
    // The inner maximum keeps the upper limit from falling below 1, as clamp needs its limits in
    // order.
    const int current = std::clamp(g.currentRow(), 1, std::max(cells.rowCount() - 1, 1));
    // On a spare row below the last filled one, the figures are those up to the last filled row.
    const int top = std::min(current, last);  // the walk up starts here
    const QString n = TrimBlanks(cells.cell(current, layout.numericCodeColumn));
    const QString a = TrimBlanks(cells.cell(current, layout.alphaCodeColumn));
    const int firstMet = countedRowAbove(top + 1);  // the first counted row the walk meets

    ShownTotals t;
    bool pricesDiffer = false;
    // The article's rows by their group (its first row): the quantities of the run's rows
    // and of all the article's rows.
    std::map<int, double> partialByGroup;
    std::map<int, double> articleByGroup;
    const auto rowsIt = kept_.articleRows.constFind(ArticleKey(n, a));
    if (!(n.isEmpty() && a.isEmpty()) && rowsIt != kept_.articleRows.constEnd()) {
        const std::vector<int>& articleRows = *rowsIt;
        // Splits the article's rows, sorted by number, into those up to the cursor and those below
        // it.
        const auto split = std::upper_bound(articleRows.begin(), articleRows.end(), top);
        // Walking up from the row: its run is the article's rows met before any other row.
        bool runOpen = true;
        int expected = firstMet;
        for (auto it = split; it != articleRows.begin();) {
            const int r = *--it;
            const RowFigures& f = figures_[std::size_t(r)];
            // The run goes on while each article row is also the next counted row upwards. With
            // rows 2 to 5 counted, the article in 2, 4 and 5 and the cursor on 5, rows 5 and 4
            // make the partial quantity; then row 3 is expected, row 2 comes, and the run is
            // closed. Row 2 still counts for the article's total.
            if (runOpen && r == expected) {
                t.partialQuantity += f.quantity;
                partialByGroup[f.groupFirst] += f.group.quantity;
                expected = countedRowAbove(r);
            } else {
                runOpen = false;
            }
            // The reference is the first price other than zero met going up from the cursor. Rows
            // below the cursor are not compared.
            if (IsZero(t.referencePrice))
                t.referencePrice = f.price;
            else if (FloatsDiffer(f.price, t.referencePrice))
                pricesDiffer = true;
            t.articleQuantity += f.quantity;
            articleByGroup[f.groupFirst] += f.group.quantity;
        }
        for (auto it = split; it != articleRows.end(); ++it) {
            const int r = *it;
            // Rows between the last filled row and the cursor are not part of the document's
            // figures below the cursor.
            if (r <= current) continue;
            const RowFigures& f = figures_[std::size_t(r)];
            t.articleQuantity += f.quantity;
            articleByGroup[f.groupFirst] += f.group.quantity;
        }
    }
    const RowSums whole = kept_.sums.total();
    const AmountCodes amountCodes{c.quantity, c.price, c.amount, Settings.RoundPercentages};
    // The amount is worked out per group from the summed quantity, as in the document's total, and
    // then added. The percentages are passed as 0 because only the amount is used.
    const auto groupAmounts = [&](const std::map<int, double>& byGroup) {
        double sum = 0;
        for (const auto& [first, quantity] : byGroup)
            if (first >= 1)
                sum += ComputeGroupFigures(quantity, figures_[std::size_t(first)].group.price, 0, 0, amountCodes).amount;
        return RoundByCode(c.amount, sum);
    };
    t.partialAmount = groupAmounts(partialByGroup);
    t.articleAmount = groupAmounts(articleByGroup);
    // The totals are the sums of the groups' figures (amounts of the code: rounding their sum
    // gives their exact sum). The progressive total takes every group begun by the row, those
    // that run on below it with their rows up to it.
    t.document = RoundByCode(c.amount, whole.works);
    t.safety = RoundByCode(c.amount, whole.safety);
    t.labour = RoundByCode(c.amount, whole.labour);
    // Every group begun by the row is taken whole here; the loop below corrects those that reach
    // beyond it.
    double progressive = kept_.sums.prefix(top).works;
    // In a period one group follows another, so at most one per period can span the row. Suppose a
    // group has quantities 2, 3 and 5 at price 10 and the cursor is after the second: the prefix
    // holds 100, the part so far is 50, and 50 - 100 is added.
    for (const auto& [period, periodRows] : kept_.periodRows) {
        const auto below = std::upper_bound(periodRows.begin(), periodRows.end(), top);
        if (below == periodRows.begin()) continue;
        const int first = figures_[std::size_t(*std::prev(below))].groupFirst;
        if (figures_[std::size_t(first)].groupLast <= top) continue;
        double quantity = 0;
        // Goes back over the period's rows up to the cursor and stops at the first one of another
        // group.
        for (auto it = below; it != periodRows.begin();) {
            const RowFigures& f = figures_[std::size_t(*--it)];
            if (f.groupFirst != first) break;
            quantity += f.group.quantity;
        }
        progressive += ComputeGroupFigures(quantity, figures_[std::size_t(first)].group.price, 0, 0, amountCodes).amount -
                       kept_.sums.leaf(first).works;
    }
    t.progressive = RoundByCode(c.amount, progressive);
    shownTotals_ = t;

    RowEditorPanel& p = panel();
    const QString currency = CurrencyPrefix();
    const QString unit = article().Unit + QLatin1Char(' ');
    p.partialQuantity = unit + RoundAndFormat(t.partialQuantity, c.quantity, false);
    p.partialAmount = currency + FormatNumber(c.amount, false, t.partialAmount);
    p.totalQuantity = unit + RoundAndFormat(t.articleQuantity, c.quantity, false);
    p.totalAmount = currency + FormatNumber(c.amount, false, t.articleAmount);
    p.progressiveTotal = currency + FormatNumber(c.amount, false, t.progressive);
    p.documentTotal = currency + FormatNumber(c.amount, false, t.document);
    p.safetyTotal = FormatNumber(c.amount, false, t.safety);
    p.labourTotal = FormatNumber(c.amount, false, t.labour);
    state().GridWorksTotal = t.document;
    state().GridSafetyTotal = t.safety;
    state().GridLabourTotal = t.labour;

    if (kept_.badRows > 0) {
        // Named once: the totals are recomputed on every move, a save's several and a close.
        int first = 1;
        while (first < int(figures_.size()) && !(figures_[std::size_t(first)].counted && figures_[std::size_t(first)].countedBad))
            ++first;
        // A row may be marked bad without a cell to blame being found; then the general message is
        // given instead of one naming a cell.
        const GridBadCell fault = first < int(figures_.size()) ? badFigureCell(first) : GridBadCell();
        if (fault.row != 0)
            sayCellFault(fault, QStringLiteral("escluso dal calcolo totali"), false);
        else
            ReportBadNumber(true, QStringLiteral("nel calcolo totali"));
    } else if (pricesDiffer && current != state().LastWarnedRow) {
        // The warning about differing prices comes once while the cursor stays in the row,
        // although the totals are recomputed after each edit there.
        state().LastWarnedRow = current;
        g.prompts().errorBox(QStringLiteral("prezzo articolo diverso"));
    }
    if (kept_.badRows == 0) saidFault_ = GridBadCell();  // mended: a new fault there is said again
    notifyPanel();
}

// Empties what an article gives to a row, ahead of another article. Quantity, factors and comment
// are left alone.
void RowEditor::clearRowValues(int row) {
    RowGrid& g = grid();
    if (row < 1 || row >= g.rowCount()) return;
    const RowGridLayout& layout = g.layout();
    GridChangeBatch batch(g);
    // The grid's last column is emptied too. A caller that still needs the code held there must
    // save it first, as confirmCodeCell does, or write it afterwards, as searchArticleBy does.
    const int lastCode = g.columnCount() - 1;
    for (int c : {layout.priceColumn, layout.labourPercentColumn, layout.workBodyColumn, layout.categoryColumn(),
                  layout.subCategoryColumn(), layout.safetyPercentColumn, layout.labourAmountColumn,
                  layout.safetyAmountColumn, lastCode})
        if (c >= 0) batch.setCell(row, c, QString());
}

namespace {

// True when the grid's code cells name the article of these codes.
bool SameArticleCodes(const QString& numericCell, const QString& alphaCell, std::int32_t code,
                      const QString& alphaCode) {
    const QString numeric = TrimBlanks(numericCell);
    // A numeric cell that is neither plain digits nor a grouped number counts as having no code;
    // "1.234" is compared as 1234.
    const QString digits = AllDigits(numeric) || IsGroupedCode(numeric) ? DigitsOnly(numeric) : QString();
    const QString codeText = code == NoRecord || code == 0 ? QString() : QString::number(code);
    // Compared as numbers, so "0012" equals 12. The test for empty texts is needed besides, since
    // an empty text also converts to 0 and a typed "0" would pass for no code.
    return digits.toLongLong() == codeText.toLongLong() && digits.isEmpty() == codeText.isEmpty() &&
           SameTrimmed(alphaCell, alphaCode);
}

}  // namespace

// Takes the code typed into the first data column: clears the old article's values, looks the new
// code up and, with search set, opens a search when it names nothing. The row is recomputed last,
// when its article is settled. A code still without an article is named in a message.
void RowEditor::confirmCodeCell(int row, bool search) {
    RowGrid& g = grid();
    const RowGridLayout& layout = g.layout();
    const int first = FirstRowDataColumn;
    const int other = first == layout.numericCodeColumn ? layout.alphaCodeColumn : layout.numericCodeColumn;
    // A code confirmed as it stands (Enter or Tab passing over the cell) keeps the row's
    // article: looked up by that one code, another article sharing it would take its place.
    const QString otherCode = g.cell(row, other);
    // This has to be settled before the values are cleared, because it compares the cells with the
    // article the panel shows.
    const bool unchanged = shown_.valid && row == g.currentRow() && NotBlank(otherCode) &&
                           SameArticleCodes(g.cell(row, layout.numericCodeColumn),
                                            g.cell(row, layout.alphaCodeColumn), shown_.code, shown_.alphaCode);
    clearRowValues(row);
    if (unchanged) g.setCell(row, other, otherCode);
    // Kept apart from the cell: the cell may be emptied below, while the search still needs what
    // was typed.
    QString words = g.cell(row, first);
    if (g.layout().numericCodeColumn == first) {
        const QString text = TrimBlanks(words);
        if (text.isEmpty()) {
            // nothing typed: nothing to look for
        } else if (AllDigits(text)) {
            // All digits, but possibly too large for a code. With a search to follow, the cell is
            // emptied and the digits go to it as words.
            bool bad = false;
            TextToInt(text, bad);
            if (bad && search) g.setCell(row, first, QString());
        } else if (IsGroupedCode(text)) {
            // The code as the grid shows it, confirmed again: still that code.
            words = DigitsOnly(text);
        } else if (search) {
            // Search words: the search takes them. Without a search they stay in the cell,
            // named by the message below, for the user to mend.
            g.setCell(row, first, QString());
        }
    }
    bool found = false;
    showRowArticle(true, found);
    // What stays in the code cell is a code (words typed over the numeric code are gone).
    const QString code = TrimBlanks(g.cell(row, first));
    // A row that already has a quantity opens no search, even without an article; the message
    // below is then all the user gets.
    if (search && !found && IsBlank(g.cell(row, g.layout().quantityColumn)) && NotBlank(words)) {
        const QString text = TrimBlanks(words);
        ArticleSearch probe;
        // A code no list holds opens the search on it all the same, by that code, when no
        // description or code contains it: the user looks for the article meant.
        if (NotBlank(code) && !RunPresetSearch(SearchDescription, text, 1, probe))
            found = searchArticleBy(
                1, g.layout().numericCodeColumn == first ? int(SearchNumericCode) : int(SearchAlphaCode), text);
        else
            found = searchArticleByText(1, true, text);
    }
    // A code that names no article would be saved at price 0 without a word.
    if (!found && NotBlank(g.cell(row, first)))
        g.prompts().errorBox(QStringLiteral("Articolo ") + code + QStringLiteral(" non trovato nell'elenco prezzi"));
    recomputeRow(row, true);
}

// Writes a typed text into a data cell. Returns false when the position lies outside the data or
// the text does not fit; the cell then keeps its old text. A text equal to the cell's is accepted
// without counting as a change. The row's figures are left for the caller to recompute.
bool RowEditor::cellEdit(int row, int column, const QString& text) {
    // Emptied at every call, so a refused text is remembered until the next edit is tried.
    overlong_ = RefusedText();
    RowGrid& g = grid();
    const RowGridLayout& layout = g.layout();
    if (row < 1 || row >= g.rowCount() || column < FirstRowDataColumn || column >= g.columnCount()) return false;
    if (g.cell(row, column) == text) return true;
    int room = 0;
    // The comment and the factors are handed to the length test as the row's texts; room comes
    // back with the length named in the message.
    QList<int> textColumns = {layout.commentColumn};
    for (int i = 0; i < GridFactorCount; ++i) textColumns << layout.firstFactorColumn + i;
    if (!RowTextFits(g, row, column, text, textColumns, room)) {
        overlong_ = {row, column, text};
        g.prompts().errorBox(TextTooLongMessage(room));
        return false;
    }
    g.setCell(row, column, text);
    // The user has typed here, so the row is no longer just a copy of the one above and will be
    // counted.
    prefilled_.erase(row);
    // The last factor emptied: the quantity they gave goes with them (a quantity left behind
    // would come back as "Num." at the next recomputation).
    if (layout.isFactorColumn(column) && IsBlank(text)) {
        bool factorsBlank = true;
        for (int c = layout.firstFactorColumn; c < layout.firstFactorColumn + GridFactorCount && factorsBlank; ++c)
            factorsBlank = IsBlank(g.cell(row, c));
        if (factorsBlank) {
            g.setCell(row, layout.quantityColumn, QString());
            g.setCell(row, layout.amountColumn, QString());
        }
    }
    // What was typed is a change even when the cell is left without Enter.
    setModified(true, false);
    return true;
}

void RowEditor::currentCellChanged(int row, int column) {
    RowGrid& g = grid();
    if (!g.cells.contains(row, column)) return;
    g.setCurrentCell(row, column);
    showRowArticle(false);
}

// --- Article search ------------------------------------------------------------------------

bool RowEditor::searchArticleByText(PriceListSlot slot, bool searchDescriptions, const QString& words) {
    return searchArticleBy(slot, searchDescriptions ? int(SearchDescription) : int(NoPresetSearch), words);
}

// Lets the user search a slot and puts the chosen article on the cursor's row. Returns false with
// the row untouched when the search is given up, finds nothing or is not confirmed. A single hit
// is taken at once unless the settings ask for it to be shown.
bool RowEditor::searchArticleBy(PriceListSlot slot, int searchKind, const QString& words) {
    if (slot < 0 || slot >= PriceListSlotCount) return false;
    if (!PickArticleBy(false, slot, searchKind, words)) return false;
    const int count = CountSelectedArticles(slot, 0);
    if (count == 0) return false;
    int node = NoArticle;
    if (count != 1 || Settings.AlwaysShowFoundItem) {
        // The user browses the chosen articles and confirms one.
        if (!ConfirmChosenArticle(slot)) return false;
        node = CurrentArticle[slot];
    } else {
        node = FirstSelectedArticle(slot, 0);
    }
    if (node == NoArticle) return false;
    CurrentArticle[slot] = node;
    // Both codes are copied out now, because the look-up in showRowArticle sets the current
    // articles anew.
    const std::int32_t code = ArticleList[slot][std::size_t(node)].Code;
    const QString alphaCode = ArticleList[slot][std::size_t(node)].AlphaCode;
    RowGrid& g = grid();
    const int row = g.currentRow();
    if (row < 1 || row >= g.rowCount()) return false;
    // Clearing comes first, since it also empties the grid's last column, which may be one of the
    // code columns written next.
    clearRowValues(row);
    g.setCell(row, g.layout().numericCodeColumn, CodeToText(code));
    g.setCell(row, g.layout().alphaCodeColumn, alphaCode);
    prefilled_.erase(row);
    setModified(true, false);
    // Forced, so that the new article's categories and percentages replace the old ones. The
    // figures are recomputed afterwards, from what it wrote.
    showRowArticle(true);
    recomputeRow(row, true);
    if (slot == 1) AddArticleToLocalList(node);
    return true;
}

bool RowEditor::searchArticlesForRow(PriceListSlot slot) {
    endCopyDataMode();
    if (!confirmRowEdit(grid().currentRow())) return false;
    return searchArticleByText(slot, false, QString());
}

// --- Row commands --------------------------------------------------------------------------

void RowEditor::insertRow() {
    endCopyDataMode();
    RowGrid& g = grid();
    const int last = g.rowCount() - 1;
    if (g.currentRow() >= last || !g.isRowBlank(last)) {
        if (!rebuildGrid(0)) return;
    }
    // Read after the possible rebuild, which drops empty rows and may have moved the cursor.
    const int row = g.currentRow();
    if (row < 1 || row >= g.rowCount() - 1) return;
    InsertGridRowAt(g, row);
    // The marks move down with their rows; the grid's last row dropped out.
    std::set<int> moved;
    for (int r : prefilled_) {
        // Marks from the inserted row on move down by one: with 3 and 7 marked, an insertion at 5
        // leaves 3 and 8.
        const int to = r >= row ? r + 1 : r;
        if (to < g.rowCount()) moved.insert(to);
    }
    prefilled_.swap(moved);
    fillDescriptions();
    showRowArticle(false);
}

// Like insertRow but at a given row and without rebuilding: the grid is lengthened when its last
// row is in use. A row equal to the row count asks for one at the end.
void RowEditor::insertBlankRowAt(int row) {
    RowGrid& g = grid();
    if (row < 1 || row > g.rowCount()) return;
    const bool atEnd = row == g.rowCount();
    if (atEnd || !g.isRowBlank(g.rowCount() - 1)) AppendGridRows(g, SpareGridRows);
    if (atEnd) return;  // the rows just grown are blank
    InsertGridRowAt(g, row);
    std::set<int> moved;
    for (int r : prefilled_) {
        const int to = r >= row ? r + 1 : r;
        if (to < g.rowCount()) moved.insert(to);
    }
    prefilled_.swap(moved);
}

// Copies the row above into a new blank row: all its cells in repeat mode, otherwise codes and
// categories. The document is not marked modified, and the row is marked in prefilled_, so it
// counts neither in the totals nor as typed by the user. Row 1 has nothing above it.
void RowEditor::prefillNewRow(int row) {
    RowGrid& g = grid();
    if (row <= 1 || row >= g.rowCount() || !g.isRowBlank(row)) return;
    if (state().RepeatRowMode) {
        CopyGridRowCells(g, row - 1, row);
    } else {
        const RowGridLayout& layout = g.layout();
        for (int c : {layout.numericCodeColumn, layout.alphaCodeColumn, layout.workBodyColumn,
                      layout.categoryColumn(), layout.subCategoryColumn()})
            g.setCell(row, c, g.cell(row - 1, c));
    }
    // Only a row with something copied into it is more than a blank row.
    if (!g.isRowBlank(row)) prefilled_.insert(row);
}

bool RowEditor::toggleRepeatRowMode() {
    endCopyDataMode();
    state().RepeatRowMode = !state().RepeatRowMode;
    repeatRowAbove(grid().currentRow());
    return state().RepeatRowMode;
}

void RowEditor::repeatRowAbove(int row) {
    RowGrid& g = grid();
    if (!state().RepeatRowMode || row <= 1 || row >= g.rowCount()) return;
    // Besides a blank row, one that holds the same article and categories but no quantity may be
    // overwritten: that is what prefillNewRow leaves behind.
    const bool repeatable = g.isRowBlank(row) || (SameArticleAndCategories(g, row, row - 1) &&
                                                  IsBlank(g.cell(row, g.layout().quantityColumn)));
    if (!repeatable) return;
    CopyGridRowCells(g, row - 1, row);
    // The user's own command: the row is the user's.
    prefilled_.erase(row);
    setModified(true, false);
    showRowArticle(false);
    fillDescriptions();
}

// Empties the row after asking. The other marks in prefilled_ keep their row numbers. Returns
// false when the user declines.
bool RowEditor::deleteRow() {
    endCopyDataMode();
    RowGrid& g = grid();
    const int row = g.currentRow();
    if (row < 1 || row >= g.rowCount()) return false;
    if (!state().DeleteWithoutAsking) {
        // Answering for all switches the question off in the editor's state; from then on rows are
        // cleared without asking.
        const int answer = g.prompts().askQuestion(QStringLiteral("Cancella riga"),
                                                   QStringLiteral("Confermi cancellazione riga"), true, false);
        if (answer == AnswerAll)
            state().DeleteWithoutAsking = true;
        else if (answer != AnswerYes)
            return false;
    }
    ClearGridCells(g, row);
    prefilled_.erase(row);
    setModified(true, false);
    showRowArticle(false);
    fillDescriptions();
    return true;
}

bool RowEditor::askRowRange(int mode, RowRangeRequest& request) {
    RowGrid& g = grid();
    // The callers pass 0 to delete, 1 to copy within the grid and 2 to copy to the clipboard. The
    // range offered is the cursor's row, and the target is the first row after the last filled
    // one.
    request.mode = mode;
    request.firstRow = request.lastRow = std::max(g.currentRow(), 1);
    request.targetRow = g.lastFilledRow() + 1;
    if (!g.prompts().askRowRange(request)) return false;
    if (!RowRangeFits(g, request)) {
        g.prompts().errorBox(QStringLiteral("Intervallo errato"));
        return false;
    }
    return true;
}

bool RowEditor::copyRowGroup() {
    endCopyDataMode();
    RowGrid& g = grid();
    RowRangeRequest request;
    if (!askRowRange(1, request)) return false;
    // Room is made before the copy when the target comes within GrowMargin of the end. With a last
    // row of 99, a copy ending at 80 is past 69 and adds the spare rows; one ending at 120 adds 21
    // more.
    const int gridLast = g.rowCount() - 1;
    const int lastTarget = LastTargetRow(request);
    // Rows are added at the end, so the range asked still names the rows the user chose.
    if (lastTarget > gridLast - GrowMargin) AppendGridRows(g, std::max(lastTarget - gridLast, 0) + SpareGridRows, 0);
    setModified(true, false);
    CopyGridRowGroup(g, request.firstRow, request.lastRow, request.targetRow);
    // The copy overwrote these rows at the user's wish, so they are counted from now on.
    forgetPrefilledRows(request.targetRow, lastTarget);
    showRowArticle(false);
    fillDescriptions();
    return true;
}

bool RowEditor::deleteRowGroup() {
    endCopyDataMode();
    RowRangeRequest request;
    if (!askRowRange(0, request)) return false;
    setModified(true, false);
    ClearGridRowGroup(grid(), request.firstRow, request.lastRow);
    forgetPrefilledRows(request.firstRow, request.lastRow);
    showRowArticle(false);
    fillDescriptions();
    return true;
}

bool RowEditor::rowGroupToClipboard(bool replace) {
    endCopyDataMode();
    RowRangeRequest request;
    if (!askRowRange(2, request)) return false;
    const RowGrid& g = grid();
    const bool written = CopyGridRowsToClipboard(g.cells, request.firstRow, request.lastRow,
                                                 ClipboardColumnsOf(g.layout()), replace);
    fillDescriptions();
    return written;
}

bool RowEditor::copyRowToClipboard(bool replace) {
    endCopyDataMode();
    const RowGrid& g = grid();
    const int row = g.currentRow();
    return CopyGridRowsToClipboard(g.cells, row, row, ClipboardColumnsOf(g.layout()), replace);
}

// Pastes the clipboard's rows from the cursor on. Returns false when nothing was pasted; otherwise
// the rows written lose their marks before the totals are recomputed, or they would be left out.
bool RowEditor::pasteRows() {
    endCopyDataMode();
    RowGrid& g = grid();
    const int row = g.currentRow();
    RowPasteOptions options;
    options.columns = ClipboardColumnsOf(g.layout());
    options.confirmColumns = PasteConfirmColumns(g.layout());
    options.numberColumn = 0;
    // Lines of fields the grid has not are read and dropped.
    options.skipBookOnlyLines = isBill();
    // Past the grid's end, with the spare rows a copied group of rows leaves.
    options.grow = [&g](int rowCount) { AppendGridRows(g, rowCount - g.rowCount() + SpareGridRows, 0); };
    // Each row about to be written goes through the editor's own confirmation.
    options.confirmRow = [this](int target) { return confirmRowEdit(target); };
    const int pasted = PasteRowClipboard(g.cells, row, options);
    if (pasted <= 0) return false;
    forgetPrefilledRows(row, row + pasted - 1);
    g.notifyCells(row, row + pasted - 1, 0, g.columnCount() - 1);
    setModified(true, false);
    showRowArticle(false);
    fillDescriptions();
    return true;
}

// Sorts the filled rows by a column; the spare rows stay at the end. Returns true even when the
// order was already right, and false just for a negative column.
bool RowEditor::sortRows(int column, SortKind kind, bool ascending) {
    endCopyDataMode();
    RowGrid& g = grid();
    if (column < 0) return false;
    BusyCursor busy;
    const GridSortKey key = kind == SortKind::Number ? GridSortKey::Number
                            : kind == SortKind::Date ? GridSortKey::Date
                                                     : GridSortKey::Text;
    if (SortGridRows(g, column, key, ascending, 1, g.lastFilledRow())) {
        // The rows moved: the marks would name other rows, and the user chose this order.
        prefilled_.clear();
        setModified(true, false);
    }
    fillDescriptions();
    showRowArticle(false);
    return true;
}

bool RowEditor::toggleCopyDataMode() {
    state().CopyDataMode = !state().CopyDataMode;
    return state().CopyDataMode;
}

// Outside copy mode a click remembers the cell's text; in copy mode it writes the remembered text
// into the cell clicked. Returns true when something was written, so a first click gives false and
// leaves the press to be handled as usual.
bool RowEditor::mousePress(int row, int column) {
    RowGrid& g = grid();
    RowEditorState& s = state();
    if (row < 1 || !g.cells.contains(row, column)) return false;
    if (!s.CopyDataMode) {
        s.CopyDataText = g.cell(row, column);
        return false;
    }
    if (column < FirstRowDataColumn) return false;
    g.setCurrentCell(row, column);
    if (g.cell(row, column) == s.CopyDataText) return false;
    if (!confirmRowEdit(row)) return false;
    if (!cellEdit(row, column, s.CopyDataText)) return false;
    // A factor or a price written so is followed by the row's quantity and amount.
    const RowGridLayout& layout = g.layout();
    if (layout.isFactorColumn(column) || column == layout.quantityColumn || column == layout.priceColumn)
        recomputeRow(row, false);
    showRowArticle(false);
    return true;
}

// Gives the code by which a column's numbers are rounded in quickEditColumn. Columns not named
// here, the factors among them, follow the quantity.
int RowEditor::columnRoundingCode(int column) {
    const RowGridLayout& layout = grid().layout();
    const RowGridCodes c = codes();
    if (column == layout.priceColumn) return c.price;
    if (column == layout.labourAmountColumn || column == layout.safetyAmountColumn) return c.amount;
    if (column == layout.labourPercentColumn || column == layout.safetyPercentColumn) return Settings.RoundPercentages;
    // Codes and category numbers stay whole numbers.
    if (column == layout.numericCodeColumn) return 1;
    // This relies on the three category columns lying next to each other.
    if (column >= layout.workBodyColumn && column <= layout.subCategoryColumn()) return 0;
    return c.quantity;
}

bool RowEditor::quickEditColumn() {
    endCopyDataMode();
    RowGrid& g = grid();
    const RowGridLayout& layout = g.layout();
    const int column = g.currentColumn();
    if (column < FirstRowDataColumn || column >= g.columnCount()) return false;
    const int last = g.lastFilledRow();
    // A copy of the column, row 1 at index 0, shows afterwards which rows really changed; those
    // alone lose their marks, and without any change the document is not marked modified.
    std::vector<QString> before;
    for (int r = 1; r <= last; ++r) before.push_back(g.cell(r, column));
    // The comment, the dates and the alphanumeric code are texts; every other column holds
    // numbers.
    QSet<int> textColumns = {layout.commentColumn, layout.alphaCodeColumn};
    if (layout.measureDateColumn >= 0) textColumns << layout.measureDateColumn;
    if (layout.registerDateColumn >= 0) textColumns << layout.registerDateColumn;
    if (!QuickEditGridColumn(g.cells, columnRoundingCode(column), last, textColumns)) return false;
    bool changed = false;
    for (int r = 1; r <= last; ++r)
        if (g.cell(r, column) != before[std::size_t(r - 1)]) {
            changed = true;
            prefilled_.erase(r);
        }
    if (!changed) return false;
    g.notifyCells(1, last, column, column);
    if (layout.isFactorColumn(column) || column == layout.priceColumn) {
        // This is an empty range until QuickEditRowRange fills it, so the loop does nothing if it
        // is left as it is.
        int first = 0;
        int to = -1;
        QuickEditRowRange(CurrentQuickEditRequest(), last, first, to);
        RowGridObserver* observer = g.observer();
        g.setObserver(nullptr);  // one notice for the rows below, not one per row
        bool bad = false;
        for (int r = std::max(first, 1); r <= to; ++r) {
            const double price = g.cell(r, layout.priceColumn).isEmpty() ? rowArticlePrice(r) : 0.0;
            RecomputeRowCells(g, r, true, price, bad);
        }
        g.setObserver(observer);
        if (to >= first) g.notifyCells(std::max(first, 1), to, 0, g.columnCount() - 1);
        ReportBadNumber(bad, QStringLiteral("nella riga attiva"));
    }
    setModified(true, false);
    showRowArticle(false);
    fillDescriptions();
    return true;
}

bool RowEditor::checkFormulaColumn() {
    RowGrid& g = grid();
    if (g.layout().isFactorColumn(g.currentColumn())) return true;
    g.prompts().errorBox(QStringLiteral("Posizionarsi su: Num, Lung, Larg o H/peso"));
    return false;
}

// Stops when cellEdit refuses the text, so the row is recomputed only with a text that is really
// in the cell.
void RowEditor::applyCalculatorText(const QString& text) {
    RowGrid& g = grid();
    if (!cellEdit(g.currentRow(), g.currentColumn(), text)) return;
    recomputeRow(g.currentRow(), true);
    showRowArticle(false);
}

// Takes the number from a label made by categoryBoxText: "  7 " and a name give "7". An empty
// entry clears the category. The same number again changes nothing, so filling the box from the
// row does not mark the document modified.
void RowEditor::setRowCategoryFromBox(int level, const QString& entry) {
    RowGrid& g = grid();
    const int row = g.currentRow();
    if (row < 1 || level < 0 || level > 2) return;
    const int column = g.layout().workBodyColumn + level;
    const QString number = TrimBlanks(entry.left(3));
    if (g.cell(row, column) == number) return;
    g.setCell(row, column, number);
    prefilled_.erase(row);
    setModified(true, false);
    showRowArticle(false);
}

void RowEditor::setRowLumpSum(bool lumpSum) {
    RowGrid& g = grid();
    const int row = g.currentRow();
    if (row < 1) return;
    const QString mark = lumpSum ? QStringLiteral("S") : QStringLiteral(" ");
    const int column = g.layout().lumpSumColumn;
    if (g.cell(row, column) == mark) return;
    g.setCell(row, column, mark);
    prefilled_.erase(row);
    setModified(true, false);
    showRowArticle(false);
}

void RowEditor::setShowFullDescription(bool on) {
    ShowFullDescription = on;
    // Without this, showRowArticle would find the same article already on the panel and keep the
    // old text.
    invalidatePanel();
    showRowArticle(false);
}

void RowEditor::highlightCurrentArticle() {
    endCopyDataMode();
    RowGrid& g = grid();
    state().HighlightedArticle = g.cell(g.currentRow(), g.layout().alphaCodeColumn);
    g.highlightedArticle = state().HighlightedArticle;
    g.notifyReset();
}

void RowEditor::showCategoryTotals(const QString& badWhere, int documentSide) {
    endCopyDataMode();
    const RowGrid& g = grid();
    const RowGridLayout& layout = g.layout();
    // The totals are gathered outside the editor, so they are emptied, filled from the groups and
    // then shown, in that order; without the first step an earlier count would be added in.
    ResetCategoryTotals(codes().amount);
    CategoryTotalsColumns columns;
    columns.Amount = layout.amountColumn;
    columns.LumpSum = layout.lumpSumColumn;
    columns.WorkBody = layout.workBodyColumn;
    columns.Category = layout.categoryColumn();
    columns.SubCategory = layout.subCategoryColumn();
    bool bad = false;
    // The groups' amounts, as the totals beside the grid and the prints have them.
    AddGridGroupsToCategoryTotals(g.cells, GridGroupAmounts(g, g.lastFilledRow(), bad), columns);
    ReportBadNumber(bad, badWhere);
    ShowCategoryTotals(documentSide);
}

bool RowEditor::insertArticle() {
    endCopyDataMode();
    InsertArticle(0);
    invalidatePanel();
    fillDescriptions();
    showRowArticle(false);
    return true;
}

bool RowEditor::modifyArticles() {
    endCopyDataMode();
    if (!CheckModuleAccess(1, true, true)) return false;
    if (!PickArticles(false, 0)) return false;
    if (!ModifyArticle(0)) return false;
    invalidatePanel();
    fillDescriptions();
    showRowArticle(false);
    return true;
}

// Opens the panel's article for editing. It must be in slot 0, otherwise the call returns false.
bool RowEditor::editRowArticle() {
    endCopyDataMode();
    if (!CheckModuleAccess(1, true, true)) return false;
    if (!FindArticle(article().AlphaCode, article().Code, LookupBoth, 0)) return false;
    const int node = CurrentArticle[0];
    // ModifyArticle is given just the slot, so the article is chosen through the selection: all
    // marks are cleared, then this one is set.
    SetAllSelected(false, 0);
    ArticleList[0].selected(std::size_t(node)) = 1;
    if (!ModifyArticle(0)) return false;
    // The next look-up reads the article again.
    forgetArticle();
    invalidatePanel();
    showRowArticle(false);
    fillDescriptions();
    return true;
}

bool RowEditor::saveCommentTable() {
    endCopyDataMode();
    if (!AskYesNo(QStringLiteral("Confermi riscrittura tabella Commenti"))) return false;
    return SaveColumnAsValueTable(grid().cells, documentFile(), grid().layout().commentColumn);
}

bool RowEditor::pickComment() {
    endCopyDataMode();
    RowGrid& g = grid();
    const int row = g.currentRow();
    const int column = g.layout().commentColumn;
    if (row < 1) return false;
    // The cell's text goes in as the picker's starting value, and the same variable takes the
    // result. TablePickChanged tells whether the user chose something.
    QString result = g.cell(row, column);
    // The picker puts "Tabella " before the title.
    PickFromValueTable(QStringLiteral("Commenti"), documentFile(), result, true, true, -1, result);
    if (!TablePickChanged) return false;
    cellEdit(row, column, result);
    setModified(true, false);
    return true;
}

// --- Column widths -------------------------------------------------------------------------

void RowEditor::applyStoredColumnWidths(TextGrid& cells, int dpi) {
    RowEditorState& s = state();
    if (!s.StoredWidthsApplied) {
        s.StoredWidthsApplied = true;
        if (LoadColumnWidths(editorNumber())) {
            // The two arrays may differ in length, so the shorter one ends the loop. A stored
            // width of 0 or less leaves the column as it is.
            for (std::size_t c = 0; c < cells.columnWidths.size() && c < ColumnWidths.size(); ++c)
                if (ColumnWidths[c] > 0) cells.columnWidths[c] = ColumnWidths[c];
        } else if (dpi > 96) {
            for (int& width : cells.columnWidths) width = int(std::lround(double(width) * dpi / 96.0));
        }
    }
    // Noted after the widths are set, so that storeColumnWidthsIfChanged takes them as the
    // starting point and not as a change by the user.
    noteColumnWidths(cells);
}

void RowEditor::noteColumnWidths(const TextGrid& cells) { state().WidthChecksum = ColumnWidthChecksum(cells); }

bool RowEditor::storeColumnWidthsIfChanged(const TextGrid& cells) {
    if (ColumnWidthChecksum(cells) == state().WidthChecksum) return false;
    // The stored array may be longer than the grid's; clearing it keeps widths of other columns
    // out of what is saved.
    ClearColumnWidths();
    for (std::size_t c = 0; c < cells.columnWidths.size() && c < ColumnWidths.size(); ++c)
        ColumnWidths[c] = cells.columnWidths[c];
    const bool written = SaveColumnWidths(editorNumber());
    // After a failed save the old checksum stays, so the next call still sees a difference and
    // tries again.
    if (written) noteColumnWidths(cells);
    return written;
}

}  // namespace quib
