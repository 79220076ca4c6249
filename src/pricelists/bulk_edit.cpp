/*
 * Applies one change to the selected articles of a price list slot: prices, category levels,
 * alphanumeric codes, descriptions, or one field read from a text file. The record edits go
 * through BulkRecordPass, which reads each record into the global ArticleData, lets a callback
 * alter it together with a copy of the node, and hands the changed articles to BulkWriteRun. The
 * import shares BulkWriteRun but writes article by article and clears Selected on each one it
 * updates. The description edit loads and saves whole articles instead. Nodes in ArticleList take
 * a record change only after the files have been written.
 */
#include "pricelists/bulk_edit.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/list_message.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/price_list_values.h"
#include "core/rounding.h"
#include "core/safe_save.h"
#include "core/scratch_notes.h"
#include "core/settings.h"
#include "core/text.h"
#include "pricelists/article_selection.h"
#include "pricelists/categories.h"
#include "pricelists/description_tools.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_params.h"
#include "pricelists/record_files.h"
#include "pricelists/text_import.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

namespace quib {

BulkEditMemory BulkEditChoices;

void ResetBulkEditState() { BulkEditChoices = BulkEditMemory(); }

// The captions are indexed by the numeric value of the field, so they must stand in the order of
// BulkImportField; a new field needs a caption here and a higher bound below. A value out of range
// gives an empty text.
QString BulkImportFieldCaption(BulkImportField field) {
    static const char* const captions[] = {"Unità di misura", "Prezzo 1",      "Prezzo 2",
                                           "Prezzo 3",        "Corpo d'opera", "Categoria",
                                           "Sub-Categoria",   "% Manodopera",  "% Sicurezza"};
    const int i = static_cast<int>(field);
    return i >= 0 && i < 9 ? QString::fromUtf8(captions[i]) : QString();
}

// Describes the selection in one line: the empty list, the whole list, or the numeric codes of the
// selected nodes. With nothing selected the text is empty.
QString BulkArticlesLabel(PriceListSlot slot) {
    if (slot < 0 || slot >= PriceListSlotCount) return {};
    const ArticleSlotList& list = ArticleList[slot];
    if (list.empty()) return QStringLiteral("Elenco Prezzi Vuoto");
    bool all = true;
    for (const ArticleNode& node : list) {
        if (!node.Selected) {
            all = false;
            break;
        }
    }
    if (all) return QStringLiteral("Tutti");
    QString text;
    bool more = false;
    for (const ArticleNode& node : list) {
        if (!node.Selected) continue;
        // The length is tested before a code is added, so the text may pass 50 characters, and the
        // dots appear only when a further selected article exists. With codes of 7 characters,
        // five codes take 47 characters, the sixth brings it to 57, and a seventh is replaced by
        // the dots.
        if (text.size() >= 50) {
            more = true;
            break;
        }
        if (!text.isEmpty()) text += QStringLiteral(" - ");
        text += CodeToText(node.Code);
    }
    if (more) text += QStringLiteral(" ...");
    return text;
}

namespace {

// Moves the bar when the share done is more than 3 points past where it stands.
class BulkProgress {
public:
    // Keeps a reference to the callback, not a copy: the function passed in must outlive this
    // object.
    BulkProgress(const BulkProgressFn& fn, int total) : fn_(fn), total_(total) {}
    // With 100 articles, 3 done gives no call, 4 done reports 4, and the next call comes at 8. An
    // empty callback or a total of zero does nothing, which also avoids the division by zero.
    void step(int done) {
        if (!fn_ || total_ <= 0) return;
        const int percent = static_cast<int>(std::lround(double(done) / total_ * 100.0));
        if (percent - shown_ > 3) {
            shown_ = percent;
            fn_(percent);
        }
    }
    void finish() {
        if (fn_) fn_(100);
    }

private:
    const BulkProgressFn& fn_;
    int total_;
    int shown_ = 0;
};

int BulkSelectedCount(PriceListSlot slot) {
    int n = 0;
    for (const ArticleNode& node : ArticleList[slot]) n += node.Selected ? 1 : 0;
    return n;
}

// The article's name in a message: its alphanumeric code, its numeric one when it has none.
QString BulkArticleName(const ArticleSummary& node) {
    const QString alpha = TrimBlanks(node.AlphaCode.toString());
    return alpha.isEmpty() ? CodeToText(node.Code) : alpha;
}

// Opens the slot's article and index files for a record run; closes them when it ends.
class BulkRecordFiles {
public:
    // Both files are needed: when the index file does not open, the article file is closed again
    // at once and isOpen stays false, so the destructor has nothing left to close.
    explicit BulkRecordFiles(PriceListSlot slot) {
        if (!OpenArticleFile(slot)) return;
        if (!OpenIndexFile(slot)) {
            CloseArticleFile();
            return;
        }
        open_ = true;
        // Taken once at opening. holds() then accepts record numbers from 1 to records_ - 1, so
        // record 0 and nodes pointing past the end of the file are not read.
        records_ = ArticleFileSize();
    }
    ~BulkRecordFiles() {
        if (!open_) return;
        CloseIndexFile();
        CloseArticleFile();
    }
    BulkRecordFiles(const BulkRecordFiles&) = delete;
    BulkRecordFiles& operator=(const BulkRecordFiles&) = delete;
    bool isOpen() const { return open_; }
    // A node whose article record the open file holds.
    bool holds(const ArticleNode& node) const { return node.ArticleNo > 0 && node.ArticleNo < records_; }

private:
    bool open_ = false;
    std::int32_t records_ = 0;
};

// An article changed by a record run, waiting to be written.
struct BulkPending {
    // Position in ArticleList[slot], used to find the node again once the write has succeeded.
    std::size_t node;
    // Copy of the node carrying the new values; its ArticleNo and IndexNo say where the two writes
    // go.
    ArticleNode changed;
    ArticleRecord after;
};

// Whether a change left the article's record, or its index entry, as the files hold it.
bool BulkSameRecord(const ArticleRecord& a, const ArticleRecord& b) {
    // Compared field by field: a field of the record that a change can alter must be listed here,
    // or a change to it alone would be taken for no change and not written.
    return a.ShortTextFirst == b.ShortTextFirst && a.FullTextFirst == b.FullTextFirst && a.Unit == b.Unit &&
           a.Code == b.Code && a.AlphaCode == b.AlphaCode && a.Prices == b.Prices &&
           a.CategoryCode == b.CategoryCode && a.LabourPercent == b.LabourPercent &&
           a.SafetyPercent == b.SafetyPercent && a.LumpSum == b.LumpSum && a.NotPrinted == b.NotPrinted &&
           a.Reserved == b.Reserved;
}
// Compares the summary part of a node, so its list flags play no part. The same rule holds as for
// the record: an altered field that is missing here could go unwritten.
bool BulkSameEntry(const ArticleSummary& a, const ArticleSummary& b) {
    return a.Prices == b.Prices && a.Code == b.Code && a.ArticleNo == b.ArticleNo &&
           a.WorkBody == b.WorkBody && a.Category == b.Category && a.SubCategory == b.SubCategory &&
           a.AlphaCode == b.AlphaCode && a.Unit == b.Unit && a.IndexText == b.IndexText;
}

// Writes the articles given, whose record numbers and index entries both follow one another,
// with one write per file. An article is written wholly or put back as it was: when a write
// fails the run stops at the first article not wholly written, named, and the nodes before it
// take their changes. False when the run stopped.
bool BulkWriteRun(PriceListSlot slot, const BulkPending* first, std::size_t count, BulkRunResult& result) {
    // One buffer per file, with article k at k times the record size. The count must be at least
    // 1, because the first article gives the position of the whole run.
    std::vector<char> records(count * ArticleRecordSize);
    std::vector<char> entries(count * IndexRecordSize);
    for (std::size_t k = 0; k < count; ++k) {
        EncodeArticleRecord(first[k].after, records.data() + k * ArticleRecordSize);
        EncodeIndexRecord(first[k].changed, entries.data() + k * IndexRecordSize);
    }
    const ArticleRunWrite written = WriteArticleRun(first->changed.ArticleNo, first->changed.IndexNo, records.data(),
                                                    entries.data(), static_cast<std::int32_t>(count));
    const auto done = static_cast<std::size_t>(written.written);
    // Only the ArticleSummary part is assigned, and only for the articles the files now hold, so
    // memory and files agree even when the run stops halfway.
    for (std::size_t k = 0; k < done; ++k)
        static_cast<ArticleSummary&>(ArticleList[slot][first[k].node]) = first[k].changed;
    // Added before the message below, which therefore counts the articles of this run as well as
    // those changed earlier.
    result.changed += static_cast<int>(done);
    if (!written.failed) return true;
    result.interrupted = true;
    // The stopped article becomes the current one. This relies on a failed write reporting fewer
    // articles written than count, since first[done] must exist.
    CurrentArticle[slot] = static_cast<int>(first[done].node);
    ErrorBox(ArticleRunStoppedText(QStringLiteral("Variazione interrotta"),
                                   BulkArticleName(ArticleList[slot][first[done].node]), result.changed,
                                   QStringLiteral("variat"), written.notPutBack));
    return false;
}

// One pass of a record run over the selected nodes the open files hold: change(node copy)
// alters ArticleData and the copy, and returns false to leave the article as it was. An
// article the change leaves as its files hold it is not written, nor counted as changed.
// The records are read a batch at a time and then written a batch at a time, each run of
// neighbouring records in one write: a write drops the records read ahead around it, so
// reading and writing by turns would read every block again for each article.
template <typename Change>
void BulkRecordPass(PriceListSlot slot, const BulkRecordFiles& files, const BulkProgressFn& progressFn,
                    BulkRunResult& result, Change change) {
    // Upper limit of changed articles held in memory before they are written; articles left as
    // they were take no room in the batch.
    constexpr std::size_t BatchSize = 2048;
    const int selected = BulkSelectedCount(slot);
    BulkProgress progress(progressFn, selected);
    int done = 0;
    std::vector<BulkPending> batch;
    batch.reserve(BatchSize);
    // Read once for the whole pass: the change callback must not add or remove nodes.
    const std::size_t count = ArticleList[slot].size();
    std::size_t i = 0;
    // Each turn fills a batch by reading, then writes it. i carries on across turns, so a full
    // batch resumes at the next node.
    while (i < count && !result.interrupted) {
        batch.clear();
        int seen = 0;
        for (; i < count && batch.size() < BatchSize; ++i) {
            const ArticleNode& node = std::as_const(ArticleList[slot])[i];
            if (!node.Selected) continue;
            // Counted before the checks below, so that selected nodes the files do not hold, or
            // that stay unchanged, still move the bar towards its total.
            ++seen;
            if (!files.holds(node)) continue;
            CurrentArticle[slot] = static_cast<int>(i);
            if (!ReadArticleRecord(node.ArticleNo)) {
                // The break leaves only the reading loop. The articles already gathered are still
                // written below, and the outer loop then ends because interrupted is set.
                result.interrupted = true;
                break;
            }
            // The callback works on this copy and on ArticleData, while node and before keep the
            // old state for the comparison. When it returns false, whatever is in ArticleData is
            // dropped, as the next read replaces it.
            BulkPending p{i, node, {}};
            const ArticleRecord before = ArticleData;
            if (change(p.changed)) {
                p.after = ArticleData;
                // Either difference is enough. An article whose record already has the wanted
                // value but whose index entry differs is written too, which brings the entry into
                // line with the record.
                if (!BulkSameRecord(before, p.after) || !BulkSameEntry(node, p.changed))
                    batch.push_back(std::move(p));
            }
        }
        std::size_t from = 0;
        while (from < batch.size()) {
            // Extends the run while both numbers grow by one. Articles 10, 11, 12 and 20 with
            // index entries 10, 11, 12 and 20 make two writes, 10 to 12 and then 20. Articles 5
            // and 6 with entries 8 and 3 also need two, since a run is one block in each file.
            std::size_t to = from + 1;
            while (to < batch.size() && batch[to].changed.ArticleNo == batch[to - 1].changed.ArticleNo + 1 &&
                   batch[to].changed.IndexNo == batch[to - 1].changed.IndexNo + 1)
                ++to;
            // BulkWriteRun has already shown the message and set interrupted; the rest of the
            // batch is dropped and its nodes keep their old values.
            if (!BulkWriteRun(slot, batch.data() + from, to - from, result)) return;
            from = to;
        }
        // The bar moves after the batch is written, not after each article, so a short selection
        // gives at most one step.
        done += seen;
        progress.step(done);
    }
}

// The closing count of a run that was not stopped (a stopped one has said what changed).
void BulkReportChanged(const BulkRunResult& result) {
    if (result.ran && !result.interrupted) InfoBox(QStringLiteral("Variati %1 articoli").arg(result.changed));
}

// Copies the three levels of the packed code into the node, which holds them separately. Call it
// whenever CategoryCode changes, otherwise the index entry would disagree with the record.
void BulkSetNodeLevels(ArticleSummary& node, std::int32_t categoryCode) {
    node.WorkBody = static_cast<std::uint16_t>(CatLevel1(categoryCode));
    node.Category = static_cast<std::uint16_t>(CatLevel2(categoryCode));
    node.SubCategory = static_cast<std::uint16_t>(CatLevel3(categoryCode));
}

// Levels of a category code, changed at one level; false when a value is outside 0-999.
bool BulkPackLevel(std::int32_t& code, int level, int value) {
    // Unpacks, replaces one level and packs again, so the other two levels survive. Levels 1, 2, 3
    // with level 1 set to 45 become 1, 45, 3. A level index outside 0 to 2 is taken as 0.
    int levels[3] = {CatLevel1(code), CatLevel2(code), CatLevel3(code)};
    levels[level < 0 || level > 2 ? 0 : level] = value;
    return TryPackCategory(levels[0], levels[1], levels[2], code);
}

// Adds item + "/" to a list of not-found words once.
void BulkNoteNotFound(QString& text, const QString& item, bool limited) {
    // The test comes before the addition, so a limited list can end a little past 120 characters,
    // after which further words are dropped silently.
    if (limited && text.size() >= 120) return;
    // Splitting yields an empty piece for an empty text and after the closing slash, so an empty
    // item counts as already present and is not added.
    const QStringList items = text.split(QLatin1Char('/'));
    if (items.contains(item)) return;
    text += item + QLatin1Char('/');
}

}  // namespace

// --- Prices ---------------------------------------------------------------------------------

BulkRunResult RunBulkPriceEdit(PriceListSlot slot, const QString& operationText, const QString& valueText,
                               int from, int to, const BulkProgressFn& progress) {
    BulkRunResult result;
    // Both columns are numbered from 0 to 2. The operation and its value are also checked before
    // any file is opened, so a wrong entry leaves ran false and changes nothing.
    if (slot < 0 || slot >= PriceListSlotCount || from < 0 || from > 2 || to < 0 || to > 2) return result;
    double value = 0;
    if (!TryTextToFloat(valueText, Settings.RoundPercentages, value)) {
        ErrorBox(QStringLiteral("Valore errato"));
        return result;
    }
    // Only the first character of the operation counts. An empty text becomes a question mark,
    // which ends in the invalid operation message below.
    const QChar op = operationText.isEmpty() ? QLatin1Char('?') : operationText.at(0);
    double factor = value;
    if (op == QLatin1Char('%')) {
        // A percentage becomes a multiplier: 10 gives 1.1, so a price of 50 goes to 55, while -10
        // gives 0.9 and 45.
        factor = value / 100.0 + 1.0;
    } else if (op == QLatin1Char('*')) {
        if (IsZero(value) &&
            !AskYesNo(QStringLiteral("Attenzione: moltiplicatore uguale a zero. Confermi variazione prezzi")))
            return result;
    } else if (op == QLatin1Char('/')) {
        if (value == 0) {
            ErrorBox(QStringLiteral("Divisione per zero"));
            return result;
        }
    } else if (op != QLatin1Char('+') && op != QLatin1Char('-')) {
        ErrorBox(QStringLiteral("Operazione non valida"));
        return result;
    }
    // Remembered once the entry has been accepted, even if the files then fail to open.
    BulkEditChoices.PriceValue = value;
    // Must come before PriceColumnRounding is read below, and before the callback rounds with it.
    ReadPriceListParameters(slot);
    const BulkRecordFiles files(slot);
    if (!files.isOpen()) return result;
    result.ran = true;
    const int rounding = PriceColumnRounding[std::size_t(to)];
    BulkRecordPass(slot, files, progress, result, [&](ArticleNode& node) {
        if (ArticleData.Unit == QLatin1String("%")) return false;  // a share, not a price
        // Read from one column and written to another, or to the same one. From column 0 to column
        // 1, adding 5 to a price of 50 stores 55 in column 1 and leaves column 0 at 50.
        const double base = ArticleData.Prices[std::size_t(from)];
        double price = base;
        switch (op.unicode()) {
        case '%':
        case '*': price = base * factor; break;
        case '/': price = base / value; break;
        case '+': price = base + value; break;
        default: price = base - value; break;
        }
        // Rounded by the code of the target column, not of the source one. The bound is then
        // tested on the rounded figure, the one that would be stored.
        price = RoundByCode(rounding, price);
        // The bound of the article editor: past it the article could not be saved again.
        if (!FigureHeldToTheCent(price)) {
            result.refused << BulkArticleName(node);
            return false;
        }
        ArticleData.Prices[std::size_t(to)] = price;
        // Takes over the whole price set, so the index entry repeats every column of the record
        // and not just the one changed.
        node.Prices = ArticleData.Prices;
        return true;
    });
    if (!result.refused.isEmpty())
        ErrorListBox(PriceBeyondMessage(to), QStringLiteral("articoli lasciati invariati"), result.refused);
    BulkReportChanged(result);
    return result;
}

// --- Categories -----------------------------------------------------------------------------

BulkRunResult RunBulkCategoryEdit(PriceListSlot slot, const BulkCategoryRequest& request,
                                  const BulkProgressFn& progress) {
    BulkRunResult result;
    if (slot < 0 || slot >= PriceListSlotCount) return result;
    // Levels outside 0 to 2 are brought to the nearest valid one, because they index the category
    // tables below.
    const int target = std::clamp(request.targetLevel, 0, 2);
    const int from = std::clamp(request.fromLevel, 0, 2);
    // LeadingChars reads its number straight from the code and uses none of the words, but it too
    // stops with the message below when the target level has no names.
    const bool byWords = request.op == BulkCategoryOp::NamePrefix || request.op == BulkCategoryOp::FirstWord ||
                         request.op == BulkCategoryOp::LeadingChars;
    // The first words of the target level's names, 1..highest named entry. The names loaded
    // stay as they are: other windows show them.
    std::vector<QString> words;
    if (byWords) {
        LoadPriceListCategories(slot);
        // Searches downwards from the last entry, so gaps are allowed: names at 1, 2 and 5 give 5,
        // and entries 3 and 4 become empty words that the searches skip.
        int highest = CategoryCount;
        while (highest > 0 && TrimBlanks(CategoryNames[std::size_t(target)][std::size_t(highest)]).isEmpty())
            --highest;
        if (highest == 0) {
            ErrorBox(QStringLiteral("Prefisso categorie non definito"));
            return result;
        }
        // One extra place lets the index be the category number itself. Entry 0 stays unused,
        // since 0 means that no category was found.
        words.resize(std::size_t(highest) + 1);
        for (int i = 1; i <= highest; ++i)
            words[std::size_t(i)] = UpperText(FirstWord(CategoryNames[std::size_t(target)][std::size_t(i)]));
    }
    const int setValue = TextToIntOrZero(request.setText);
    const int addValue = TextToIntOrZero(request.addText);
    const BulkRecordFiles files(slot);
    if (!files.isOpen()) return result;
    result.ran = true;
    BulkRecordPass(slot, files, progress, result, [&](ArticleNode& node) {
        const std::int32_t code = ArticleData.CategoryCode;
        const QString alpha = UpperText(ArticleData.AlphaCode);
        int value = 0;
        switch (request.op) {
        case BulkCategoryOp::Copy: value = CatLevel(from, code); break;
        case BulkCategoryOp::SetTo: value = setValue; break;
        // The sum is checked later, when it is packed: 12 plus 100 gives 112, while 950 plus 100
        // gives 1050, over 999, and the article is refused.
        case BulkCategoryOp::AddValue: value = CatLevel(from, code) + addValue; break;
        // The lowest matching number wins, not the longest word. With the words A as number 1 and
        // AB as number 2, the code AB10 gets 1.
        case BulkCategoryOp::NamePrefix: {
            // A blank name is no prefix: it would match every code.
            for (std::size_t i = 1; i < words.size() && value == 0; ++i)
                if (!words[i].isEmpty() && words[i] == TrimBlanks(alpha.left(words[i].size())))
                    value = static_cast<int>(i);
            // Noting the code does not skip the article: value stays 0, so its target level is set
            // to 0. The other two searches by code do the same.
            if (value == 0) BulkNoteNotFound(result.notFound, alpha, true);
            break;
        }
        // Unlike NamePrefix, the two first words must be equal in full. An article without an
        // alphanumeric code has an empty word, which matches no category and is not listed as
        // missing.
        case BulkCategoryOp::FirstWord: {
            const QString word = UpperText(FirstWord(ArticleData.AlphaCode));
            for (std::size_t i = 1; i < words.size() && value == 0 && !word.isEmpty(); ++i)
                if (words[i] == word) value = static_cast<int>(i);
            if (value == 0) BulkNoteNotFound(result.notFound, word, true);
            break;
        }
        // With 3 characters, the code 012.A5 gives 12. A head that is blank or not a number gives
        // 0 and is noted without the length limit. A negative count is taken as 0 characters, so
        // the head is empty.
        case BulkCategoryOp::LeadingChars: {
            const QString head = ArticleData.AlphaCode.left(std::max(request.chars, 0));
            bool error = false;
            value = TextToInt(head, error);
            if (error || TrimBlanks(head).isEmpty()) {
                value = 0;
                BulkNoteNotFound(result.notFound, head, false);
            }
            break;
        }
        }
        // Packed in a local copy first, so a refused value leaves ArticleData as it was read.
        std::int32_t packed = code;
        if (!BulkPackLevel(packed, target, value)) {
            result.refused << BulkArticleName(node);
            return false;
        }
        ArticleData.CategoryCode = packed;
        BulkSetNodeLevels(node, packed);
        return true;
    });
    // Both lists are shown even when the run was interrupted; only the closing count is then left
    // out.
    if (!result.notFound.isEmpty())
        ErrorBox(QStringLiteral("Categorie non trovate (") + result.notFound + QStringLiteral(")"));
    if (!result.refused.isEmpty())
        ErrorListBox(QStringLiteral("Categorie errate"), QStringLiteral("articoli lasciati invariati"), result.refused);
    BulkReportChanged(result);
    return result;
}

// --- Alphanumeric codes -----------------------------------------------------------------------

bool BulkNewAlphaCode(const QString& code, BulkCodeOp op, const QString& first, const QString& second,
                      bool repeat, QString& result) {
    // The typed texts are upper-cased but the stored code is not, so typing ab does not find a
    // prefix stored in lower case.
    const QString d = UpperText(first);
    const QString a = UpperText(second);
    switch (op) {
    case BulkCodeOp::InsertPrefix: result = d + code; break;
    case BulkCodeOp::InsertSuffix: result = code + d; break;
    // Only a code that starts with the first text changes: AB12 with AB replaced by X becomes X12.
    // An empty first text matches every code, so the second text is simply put in front.
    case BulkCodeOp::ReplacePrefix: result = code.startsWith(d) ? a + code.mid(d.size()) : code; break;
    case BulkCodeOp::ReplaceChars: result = repeat ? ReplaceAll(code, d, a) : ReplaceFirst(code, d, a); break;
    case BulkCodeOp::Upper: result = TrimUpper(code); break;
    }
    // The result is filled in even when it is too long, and the caller must drop it on false. A
    // code of 23 characters with a prefix of 2 makes 25, over the limit of 24.
    return result.size() <= AlphaCodeChars;
}

BulkRunResult RunBulkCodeEdit(PriceListSlot slot, BulkCodeOp op, const QString& first, const QString& second,
                              bool repeat, const BulkProgressFn& progress) {
    BulkRunResult result;
    if (slot < 0 || slot >= PriceListSlotCount) return result;
    const BulkRecordFiles files(slot);
    if (!files.isOpen()) return result;
    result.ran = true;
    BulkRecordPass(slot, files, progress, result, [&](ArticleNode& node) {
        QString code;
        // Cutting a longer code to 24 characters could make two articles' codes one.
        if (!BulkNewAlphaCode(ArticleData.AlphaCode, op, first, second, repeat, code)) {
            result.refused << BulkArticleName(node);
            return false;
        }
        // The record and the node copy get the same code. When it equals the old one, as with a
        // prefix that does not occur, BulkRecordPass sees no difference and writes nothing.
        ArticleData.AlphaCode = code;
        node.AlphaCode = code;
        return true;
    });
    if (!result.refused.isEmpty())
        ErrorListBox(QStringLiteral("Codici oltre 24 caratteri, lasciati invariati"), QStringLiteral("articoli"),
                     result.refused);
    BulkReportChanged(result);
    return result;
}

// --- Import of one field ----------------------------------------------------------------------

namespace {

bool BulkNumericField(BulkImportField field) { return field != BulkImportField::Unit; }

bool BulkLevelField(BulkImportField field) {
    return field == BulkImportField::WorkBody || field == BulkImportField::Category ||
           field == BulkImportField::SubCategory;
}

QString BulkRightAligned(const QString& text, int width) { return text.rightJustified(width, QLatin1Char(' ')); }

}  // namespace

// Splits a line at its first bar into code and value; later bars stay in the value. For a price,
// a.01|250 gives the code A.01 and the number 250. A problem is returned in error rather than
// shown, so the caller can report it with the line number.
BulkImportLine ParseBulkImportLine(const QString& line, BulkImportField field) {
    BulkImportLine out;
    if (TrimBlanks(line).isEmpty()) {
        out.blank = true;
        return out;
    }
    const qsizetype bar = line.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        // A line without the separator names no field: nothing in it is a value to write.
        out.code = TrimUpper(line);
        out.error = QStringLiteral("Separatore | mancante");
        return out;
    }
    out.code = TrimUpper(line.left(bar));
    out.valueText = line.mid(bar + 1);
    // A unit is plain text and is taken as it stands, so the number checks below do not concern
    // it.
    if (!BulkNumericField(field)) return out;
    if (!TryTextToFloat(out.valueText, 17, out.number) || !std::isfinite(out.number)) {
        out.number = 0;
        out.error = QStringLiteral("Dato numerico errato");
        return out;
    }
    if (BulkLevelField(field)) {
        // Tested after rounding to a whole number: 999.4 passes as 999 and 999.6 fails as 1000.
        // number itself stays unrounded, and RunBulkImport rounds it the same way when it packs
        // the level.
        const double level = std::nearbyint(out.number);
        if (level < 0 || level > 999) out.error = QStringLiteral("Dato numerico errato");
    }
    // A share is kept in a single.
    if ((field == BulkImportField::LabourPercent || field == BulkImportField::SafetyPercent) &&
        std::fabs(out.number) > double(FLT_MAX))
        out.error = QStringLiteral("Dato numerico errato");
    return out;
}

namespace {

// The error file of an import: its head before the first error, then one line per error.
class BulkImportReport {
public:
    BulkImportReport(const QString& fieldCaption, const QString& sourceName)
        : field_(fieldCaption), source_(sourceName) {}
    void error(int lineNo, const QString& message, const QString& code, const QString& value) {
        // The heading goes in with the first error, so an import without errors adds no lines
        // here.
        if (errors_ == 0) {
            lines_ << QStringLiteral(" * * * * *    ERRORI  rilevati durante l'importazione ")
                   << QStringLiteral(" del campo : ") + field_ << QStringLiteral(" dal file testo ") + source_
                   << QString()
                   << BulkRightAligned(QStringLiteral("N."), 6) + BulkRightAligned(QStringLiteral("N. rigo"), 8) +
                          QStringLiteral("   Tipo di errore")
                   << Dashes();
        }
        ++errors_;
        // Two numbers open each line: the running number of the error, then the line's position in
        // the source file.
        lines_ << BulkRightAligned(QString::number(errors_), 6) + BulkRightAligned(QString::number(lineNo), 8) +
                      QStringLiteral(" * ") + message + QStringLiteral(" (") + code + QLatin1Char('-') + value +
                      QLatin1Char(')');
    }
    int errors() const { return errors_; }
    QStringList& lines() { return lines_; }
    static QString Dashes() { return QString(61, QLatin1Char('-')); }

private:
    QString field_;
    QString source_;
    QStringList lines_;
    int errors_ = 0;
};

}  // namespace

// Works in this order: open the source, prepare the error file, update article by article, write
// the report, then show the outcome. Errors in single lines are gathered and skipped; a failed
// record read or write stops the import. Articles updated before a stop stay updated.
BulkImportResult RunBulkImport(PriceListSlot slot, BulkImportField field, const QString& sourcePath,
                               bool listNotUpdated, const BulkProgressFn& progressFn, const QString& reportPath) {
    BulkImportResult result;
    if (slot < 0 || slot >= PriceListSlotCount || IsBlank(sourcePath)) return result;
    const QString path = ResolveExistingPath(sourcePath);
    const SourceFileInfo info = ScanSourceFile(path);
    if (!info.exists || QFileInfo(path).isDir()) return result;
    SourceLineReader source;
    if (!source.open(path, info.encoding)) return result;

    // The error file must be there before anything changes: a run whose errors can't be kept
    // does not start.
    const QString notesPath = reportPath.isEmpty() ? ScratchNotesPath() : reportPath;
    if (QFileInfo(notesPath).isDir() || !ClearImportReport(notesPath)) {
        ErrorBox(QStringLiteral("Apertura file errori"));
        return result;
    }
    // Opened before the first change but filled only at the end, by the write and commit below.
    PendingFile notes(notesPath);
    if (!notes.open()) {
        ErrorBox(QStringLiteral("Apertura file errori"));
        return result;
    }

    // Price1 to Price3 give 0 to 2, the index into the price columns. By the order of the
    // captions, Unit gives -1 and WorkBody 3, so the range test also tells whether the field is a
    // price.
    const int column = static_cast<int>(field) - static_cast<int>(BulkImportField::Price1);
    if (column >= 0 && column <= 2) ReadPriceListParameters(slot);
    BulkImportReport report(BulkImportFieldCaption(field), sourcePath);
    {
        // Declared in an inner block so that the record files are closed before the report is
        // written and the closing messages appear.
        const BulkRecordFiles files(slot);
        if (!files.isOpen()) return result;
        result.ran = true;
        // The selected nodes by stored code, in list order: a line takes the first one left.
        QHash<QByteArray, std::deque<std::size_t>> byCode;
        for (std::size_t i = 0; i < ArticleList[slot].size(); ++i) {
            const ArticleNode& node = std::as_const(ArticleList[slot])[i];
            if (!node.Selected) continue;
            // Counts every selected node, but only those the files hold enter the table. A line
            // for one of the others is reported as an article not found.
            ++result.selectedAtStart;
            if (files.holds(node)) {
                const std::string_view bytes = node.AlphaCode.bytes();
                byCode[QByteArray(bytes.data(), qsizetype(bytes.size()))].push_back(i);
            }
        }
        BulkProgress progress(progressFn, result.selectedAtStart);
        while (!source.atEnd()) {
            const QString text = source.next();
            // Counted before the blank test, so the numbers in the report match the lines of the
            // source file.
            ++result.linesRead;
            const BulkImportLine line = ParseBulkImportLine(text, field);
            if (line.blank) continue;
            if (!line.error.isEmpty()) {
                report.error(result.linesRead, line.error, line.code, line.valueText);
                continue;
            }
            char key[AlphaCodeChars];
            // A code over 24 characters gets -1 and counts as not found; cut to fit, it could hit
            // another article. The key is compared byte by byte with the stored code, and no
            // terminator is written, so keySize must go with it.
            const int keySize = line.code.size() <= AlphaCodeChars ? EncodeCodePageText(line.code, key, AlphaCodeChars) : -1;
            auto found = keySize < 0 ? byCode.end() : byCode.find(QByteArray(key, keySize));
            // The table entry remains after its last article is used. When two articles share a
            // code, the first two lines with it update them in list order, and a third is reported
            // as not found.
            if (found == byCode.end() || found->empty()) {
                report.error(result.linesRead, QStringLiteral("Articolo non trovato"), line.code, line.valueText);
                continue;
            }
            // The bound of the article editor, on the price as the column stores it.
            if (column >= 0 && column <= 2 &&
                !FigureHeldToTheCent(RoundByCode(PriceColumnRounding[std::size_t(column)], line.number))) {
                report.error(result.linesRead, PriceBeyondMessage(column), line.code, line.valueText);
                continue;
            }
            // Only looked at here: the article leaves the queue once it has been written.
            const std::size_t i = found->front();
            CurrentArticle[slot] = static_cast<int>(i);
            const ArticleNode& node = std::as_const(ArticleList[slot])[i];
            if (!ReadArticleRecord(node.ArticleNo)) {
                result.interrupted = true;
                break;
            }
            ArticleNode changed = node;
            bool badPercent = false;
            switch (field) {
            case BulkImportField::Unit:
                // A longer unit is cut to UnitChars, without an error line.
                ArticleData.Unit = line.valueText.left(UnitChars);
                changed.Unit = ArticleData.Unit;
                break;
            case BulkImportField::Price1:
            case BulkImportField::Price2:
            case BulkImportField::Price3:
                // Rounded as the column's prices are, so the price shows as it is stored.
                ArticleData.Prices[std::size_t(column)] =
                    RoundByCode(PriceColumnRounding[std::size_t(column)], line.number);
                changed.Prices = ArticleData.Prices;
                break;
            case BulkImportField::WorkBody:
            case BulkImportField::Category:
            case BulkImportField::SubCategory: {
                const int level = static_cast<int>(field) - static_cast<int>(BulkImportField::WorkBody);
                // The result can be ignored, since ParseBulkImportLine has already turned away
                // levels outside 0 to 999.
                BulkPackLevel(ArticleData.CategoryCode, level, static_cast<int>(std::nearbyint(line.number)));
                BulkSetNodeLevels(changed, ArticleData.CategoryCode);
                break;
            }
            case BulkImportField::LabourPercent:
            case BulkImportField::SafetyPercent:
                (field == BulkImportField::LabourPercent ? ArticleData.LabourPercent : ArticleData.SafetyPercent) =
                    static_cast<float>(line.number);
                // A share of 100 or more is still stored. It is reported after the write, so such
                // a line counts both as an update and as an error.
                badPercent = line.number >= 100;
                break;
            }
            // A run of one article, because consecutive lines of the source may name articles
            // anywhere in the list.
            const BulkPending pending{i, changed, ArticleData};
            BulkRunResult written;
            written.changed = result.updated;  // the articles updated before, for the message
            if (!BulkWriteRun(slot, &pending, 1, written)) {
                result.interrupted = true;
                break;
            }
            found->pop_front();
            // Clearing the mark leaves selected exactly the articles not yet updated. The list of
            // articles left out below depends on this.
            ArticleList[slot].selected(i) = 0;
            ++result.updated;
            if (badPercent)
                report.error(result.linesRead, QStringLiteral("Percentuale errata"), line.code, line.valueText);
            // The bar follows the articles updated, not the lines read, so lines with errors do
            // not move it and it can stop short until the final call with 100.
            progress.step(result.updated);
        }
    }
    // A read error in the source does not undo anything: the updates made so far stay and are
    // reported as usual.
    if (source.failed()) ErrorBox(QStringLiteral("Errore di lettura nel file ") + sourcePath);
    result.errors = report.errors();

    QStringList& lines = report.lines();
    if (result.errors > 0) {
        lines << BulkImportReport::Dashes() << QString()
              << QStringLiteral("Importazione terminata (aggiornati %1/%2 letti %3)")
                     .arg(result.updated)
                     .arg(result.selectedAtStart)
                     .arg(result.linesRead)
              << QString();
    }
    // The nodes still selected are those no line has updated, including the ones the files do not
    // hold and, after a stop, those not reached.
    if (listNotUpdated) {
        QStringList left;
        for (const ArticleNode& node : std::as_const(ArticleList[slot])) {
            if (!node.Selected) continue;
            left << BulkRightAligned(QString::number(left.size() + 1), 6) + QLatin1Char(' ') +
                        node.AlphaCode.toString() + QStringLiteral("   ") + CodeToText(node.Code);
        }
        if (!left.isEmpty())
            lines << QStringLiteral("Articoli Non Aggiornati") << BulkImportReport::Dashes() << left
                  << BulkImportReport::Dashes() << QString();
    }
    QString reason;
    // commit is tried only if write succeeded. A failure here gives a message but leaves the
    // result and the updated articles as they are.
    if (!notes.write(JoinLines(lines)) || !notes.commit(QString(), &reason))
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + notesPath +
                 (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason));
    if (progressFn) progressFn(100);
    // By now the report has been saved; an interrupted import only goes without the closing count.
    if (result.interrupted) return result;
    if (result.errors == 0) {
        InfoBox(QStringLiteral("Importazione terminata (aggiornati %1/%2 righe lette %3)")
                    .arg(result.updated)
                    .arg(result.selectedAtStart)
                    .arg(result.linesRead));
    } else {
        ErrorBox(QStringLiteral("Rilevati %1 errori").arg(result.errors));
        EditScratchNotes();
    }
    return result;
}

// --- Descriptions -----------------------------------------------------------------------------

BulkRunResult RunBulkDescriptionEdit(PriceListSlot slot, const QString& word, const QString& replacement,
                                     bool alsoShort, bool rebuildShort, const BulkProgressFn& progressFn) {
    // Does not use BulkRecordPass: a description lies outside the article record, so each article
    // is read whole, rewritten in the current-article globals and saved by itself.
    BulkRunResult result;
    if (slot < 0 || slot >= PriceListSlotCount) return result;
    if (!OpenPriceListFiles(slot)) return result;
    result.ran = true;
    const int selected = BulkSelectedCount(slot);
    BulkProgress progress(progressFn, selected);
    int done = 0;
    // Articles whose record or description lines the files lost: rewritten, what is left of
    // their descriptions would be saved as whole, so they are left as they are and named.
    QStringList damaged;
    for (std::size_t i = 0; i < ArticleList[slot].size(); ++i) {
        const ArticleNode& node = std::as_const(ArticleList[slot])[i];
        if (!node.Selected) continue;
        // Selected nodes that are not live are passed over, yet they still count for the bar.
        if (IsLiveArticleNo(node.ArticleNo)) {
            CurrentArticle[slot] = static_cast<int>(i);
            const ArticleRead read = ReadWholeArticle(node.ArticleNo, slot, false);
            if (read == ArticleRead::Failed) {
                result.interrupted = true;
                break;
            }
            if (read == ArticleRead::Damaged) {
                damaged << DamagedArticleName(node.ArticleNo, slot);
                progress.step(++done);
                continue;
            }
            // Changes the article that ReadWholeArticle has just loaded, so it must stay between
            // that read and SaveArticle.
            RewriteFullDescription(word, replacement, true);
            // Rewriting the short text takes precedence over rebuilding it; with both flags false
            // it stays as it was read. The rebuild follows the full text's rewrite, so the new
            // wording is already in place.
            if (alsoShort)
                RewriteShortDescription(word, replacement, true);
            else if (rebuildShort)
                BuildShortDescription();
            // SaveArticle receives a copy of the index, so the loop goes on from its own i
            // whatever happens to at.
            int at = static_cast<int>(i);
            bool saved = false;
            {
                // The write's error comes up after the save put the files back; the run then
                // says how far it got.
                const HeldRecordFileErrors held;
                saved = SaveArticle(at, slot);
            }
            if (!saved) {
                ErrorBox(ArticleRunStoppedText(QStringLiteral("Variazione interrotta"), BulkArticleName(node),
                                               result.changed, QStringLiteral("variat"), ArticleSaveNotPutBack));
                result.interrupted = true;
                break;
            }
            // Counts the articles saved, including those in which the word did not occur, unlike
            // the record passes, which leave unchanged articles out.
            ++result.changed;
        }
        progress.step(++done);
    }
    // The stops above also come through here, so the files are closed on each way out of the loop
    // and before the list of damaged articles is shown.
    ClosePriceListFiles();
    if (!damaged.isEmpty())
        ErrorListBox(QStringLiteral("Articoli danneggiati, da reinserire"), QStringLiteral("articoli lasciati invariati"),
                     damaged);
    return result;
}

}  // namespace quib
