#include "estimating/detail_update.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/bill_editing.h"
#include "estimating/bill_state.h"
#include "estimating/book_choice.h"
#include "estimating/book_rows.h"
#include "estimating/row_file.h"
#include "pricelists/article_lookup.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"

#include <QFileInfo>

#include <set>
#include <string>
#include <utility>

namespace quib {

namespace {

std::function<void(int, PriceListSlot)> detailWindow;

bool IsBill(const DetailUpdateChoice& choice) { return choice.Kind == DetailBill; }

// The share of the work done, told when it grew by more than 3 points.
class ProgressTracker {
public:
    ProgressTracker(const DetailProgressFn& progress, long long total) : progress_(progress), total_(total) {}
    void step() {
        ++done_;
        if (!progress_ || total_ <= 0) return;
        const int percent = int(done_ * 100 / total_);
        if (percent - shown_ > 3) {
            shown_ = percent;
            progress_(percent);
        }
    }
    void finish() {
        if (progress_ && shown_ < 100) progress_(100);
        shown_ = 100;
    }

private:
    const DetailProgressFn& progress_;
    long long total_ = 0;
    long long done_ = 0;
    int shown_ = 0;
};

// The rows whose price the chosen column gave, and those that kept theirs.
struct PriceCounts {
    long long updated = 0;
    long long kept = 0;
};

// Takes the ticked fields of the article onto the row; the record part is the working
// article's (read when data are wanted). A chosen price that is 0 (a column the list leaves
// empty) is no price: the row keeps its own.
void UpdateRow(RowNode& row, const DetailUpdateChoice& choice, const ArticleSummary& found, bool dataWanted,
               PriceCounts& counts) {
    if (dataWanted) {
        if (choice.PriceBox >= 0 && choice.PriceBox <= 2) {
            const double price = ArticleData.Prices[std::size_t(choice.PriceBox)];
            if (IsNonZero(price)) {
                row.Price = price;
                ++counts.updated;
            } else {
                ++counts.kept;
            }
        }
        if (choice.WorkBody || choice.Category || choice.SubCategory) {
            const std::int32_t from = ArticleData.CategoryCode;
            const std::int32_t own = row.CategoryCode;
            row.CategoryCode = PackCategory(choice.WorkBody ? CatLevel1(from) : CatLevel1(own),
                                            choice.Category ? CatLevel2(from) : CatLevel2(own),
                                            choice.SubCategory ? CatLevel3(from) : CatLevel3(own));
        }
        if (choice.Labour) row.LabourPercent = ArticleData.LabourPercent;
        if (choice.Safety) row.SafetyPercent = ArticleData.SafetyPercent;
    }
    if (choice.CodeBox == CodeBoxNumeric) row.Code = found.Code;
    if (choice.CodeBox == CodeBoxAlpha) row.AlphaCode = found.AlphaCode;
}

}  // namespace

namespace {

// The rows an update left as they were because their article is damaged, with the articles.
QString DamagedRowsText(const QStringList& damaged) {
    if (damaged.isEmpty()) return {};
    QStringList names = damaged;
    names.removeDuplicates();
    constexpr qsizetype Shown = 10;
    QString named = names.mid(0, Shown).join(QStringLiteral(", "));
    if (names.size() > Shown) named += QStringLiteral(" e altri %1").arg(names.size() - Shown);
    return QStringLiteral("\nRighe non aggiornate perché l'articolo è danneggiato: %1 (%2)")
        .arg(damaged.size())
        .arg(named);
}

}  // namespace

QString DetailUpdateClosingText(const DetailUpdateChoice& choice, long long updated, long long kept,
                                int newRowsColumn, const QStringList& damaged) {
    QString text = QStringLiteral("Aggiornamento terminato");
    if (!choice.Detail || choice.PriceBox < 0 || choice.PriceBox > 2) return text + DamagedRowsText(damaged);
    const QString column = QStringLiteral("\"Prezzo %1\"").arg(choice.PriceBox + 1);
    text += QStringLiteral("\nRighe con il prezzo aggiornato: %1").arg(updated);
    text += QStringLiteral("\nRighe che mantengono il proprio prezzo (%1 nullo o vuoto nell'elenco): %2")
                .arg(column)
                .arg(kept);
    text += DamagedRowsText(damaged);
    if (updated == 0 && kept > 0)
        text += QStringLiteral("\nNessun articolo dell'elenco ha un ") + column +
                QStringLiteral(": i prezzi del documento non sono cambiati");
    text += QStringLiteral("\nLe nuove righe prenderanno il \"Prezzo %1\"").arg(newRowsColumn + 1);
    return text;
}

DetailUpdateTexts DetailUpdateTextsFor(int kind, const QString& document) {
    const bool bill = kind == DetailBill;
    const QString name = Abbreviate(SentenceCase(BareFileName(document)), 30);
    const QString of = bill ? QStringLiteral("Computo Metrico") : QStringLiteral("Libretto delle Misure");
    DetailUpdateTexts texts;
    texts.Caption = QStringLiteral("Aggiorna dati ") + of;
    texts.DocumentFrame = QLatin1Char(' ') + of + QLatin1Char(' ');
    texts.DetailBoxText = QStringLiteral("del dettaglio del ") + of + QStringLiteral(" (") + name + QLatin1Char(')');
    texts.ListBoxText = QStringLiteral("dell'elenco prezzi (") + name + QStringLiteral(") locale al ") + of;
    texts.HelpFile = bill ? QStringLiteral("AggDati_cmet.rtf") : QStringLiteral("AggDati_lmis.rtf");
    return texts;
}

DetailUpdateChoice BeginDetailUpdate(int kind, PriceListSlot slot) {
    DetailUpdateChoice choice;
    choice.Kind = kind == DetailBook ? DetailBook : DetailBill;
    choice.Slot = slot;
    choice.Document = IsBill(choice) ? BillFile : BookFile;
    return choice;
}

bool LocalListOffered(const DetailUpdateChoice& choice) {
    if (IsBlank(choice.Document) || choice.Slot < 0 || choice.Slot >= PriceListSlotCount) return false;
    return DifferentFile(choice.Document, PriceListFile[std::size_t(choice.Slot)]);
}

bool BrowseDetailDocument(DetailUpdateChoice& choice) {
    if (IsBill(choice)) {
        if (!AskOpenBill(QStringLiteral("Computo Metrico da Aggiornare"), false)) return false;
        choice.Document = BillFile;
    } else {
        if (!AskOpenMeasurementBook(QStringLiteral("Libretto delle Misure da Aggiornare"), false)) return false;
        choice.Document = BookFile;
    }
    if (!LocalListOffered(choice)) choice.LocalList = false;
    return true;
}

bool DetailUpdateRunnable(const DetailUpdateChoice& choice) {
    return choice.Detail || (choice.LocalList && LocalListOffered(choice));
}

int DetailLookupMode(const DetailUpdateChoice& choice) {
    if (choice.CodeBox == CodeBoxNumeric) return LookupAlphanumeric;
    if (choice.CodeBox == CodeBoxAlpha) return LookupNumeric;
    return LookupBoth;
}

bool RunDetailUpdate(const DetailUpdateChoice& choice, const DetailProgressFn& progress) {
    const bool bill = IsBill(choice);
    const PriceListSlot slot = choice.Slot;
    if (slot < 0 || slot >= PriceListSlotCount) return false;
    if (IsBlank(choice.Document)) {
        ErrorBox(bill ? QStringLiteral("Computo metrico non definito") : QStringLiteral("Libretto delle misure non definito"));
        return false;
    }
    const bool localList = choice.LocalList && LocalListOffered(choice);
    if (!choice.Detail && !localList) return false;
    const bool dataWanted = (choice.PriceBox >= 0 && choice.PriceBox <= 2) || choice.WorkBody ||
                            choice.Category || choice.SubCategory || choice.Labour || choice.Safety;
    const int mode = DetailLookupMode(choice);

    // The rows fresh from the file, with its header.
    const QString rowFile =
        ChangeExt(choice.Document, QString::fromLatin1(bill ? BillRowFileExt : BookRowFileExt));
    if (!QFileInfo::exists(ResolveExistingPath(rowFile))) {
        ErrorBox((bill ? QStringLiteral("Computo metrico non trovato: ")
                       : QStringLiteral("Libretto delle misure non trovato: ")) +
                 rowFile);
        return false;
    }
    RowList* rows = nullptr;
    RowFileStatus status = RowFileStatus::Missing;
    if (bill) {
        BillFile = StripExt(rowFile);
        status = LoadBillRows(true);
        rows = &BillRows;
    } else {
        BookFile = StripExt(rowFile);
        status = LoadBookRows(true);
        rows = &BookRows;
    }
    // An unreadable file was reported by its reader; its rows must not be written back.
    if (status != RowFileStatus::Loaded) return false;
    long long count = 0;
    for (RowNode& row : *rows) {
        row.PrintMark = 1;
        ++count;
    }
    ProgressTracker tracker(progress, count * ((choice.Detail ? 1 : 0) + (localList ? 1 : 0)));
    bool ok = true;
    PriceCounts prices;
    // The article of each row left as it was because its article is damaged.
    QStringList damagedRows;
    // The document takes the chosen column only when every row updated took its price: a row
    // added later takes its price from the document's column, and a column some articles leave
    // empty would give it 0 without a word.
    const auto applyPriceColumn = [&] {
        if (choice.PriceBox >= 0 && choice.PriceBox <= 2 && prices.updated > 0 && prices.kept == 0 &&
            damagedRows.isEmpty())
            PriceColumn = choice.PriceBox;
    };

    // "Il dettaglio".
    if (choice.Detail) {
        // a failure is reported
        const bool fileOpen = !dataWanted || OpenArticleAndDescriptionFiles(slot, RecordFileAccess::Read);
        if (!fileOpen) {
            ok = false;
            for (long long i = 0; i < count; ++i) tracker.step();
        } else {
            bool anyFound = false;
            bool readFailed = false;
            prices = {};
            damagedRows.clear();
            for (RowNode& row : *rows) {
                tracker.step();
                if (readFailed) continue;
                if (!FindArticle(row.AlphaCode, row.Code, mode, slot)) continue;
                const ArticleSummary found = std::as_const(ArticleList[std::size_t(slot)])[std::size_t(CurrentArticle[std::size_t(slot)])];
                // An article whose record the file does not hold whole, or whose descriptions
                // lost lines, gives the rows nothing (its blank record would give them 0):
                // named, and the rows kept as they are.
                if (dataWanted && IsLiveArticleNo(found.ArticleNo) && found.ArticleNo >= ArticleFileSize()) {
                    ReportDamagedArticle(ArticleFilePath(), DamagedArticleName(found.ArticleNo, slot));
                    damagedRows.push_back(DamagedArticleName(found.ArticleNo, slot));
                    continue;
                }
                if (dataWanted && !ReadArticleRecord(found.ArticleNo)) {
                    readFailed = true;
                    continue;
                }
                if (dataWanted && !WorkingArticleLinesWhole(found.ArticleNo, slot)) {
                    damagedRows.push_back(DamagedArticleName(found.ArticleNo, slot));
                    continue;
                }
                UpdateRow(row, choice, found, dataWanted, prices);
                anyFound = true;
            }
            if (dataWanted) CloseArticleAndDescriptionFiles();
            if (readFailed) {
                // Half the rows updated from a list that cannot be read is no update: the
                // file stays as it was.
                ErrorBox(QStringLiteral("Lettura non riuscita del file articoli ") +
                         PriceListFileName(QStringLiteral("e7p"), slot));
                ok = false;
            } else {
                applyPriceColumn();
                // The writer names the file it could not write.
                if (anyFound) {
                    if (!(bill ? SaveBillRows() : SaveBookRows()))
                        ok = false;
                    else if (bill)
                        RefreshBillSummaryFile();  // its figures follow the new prices
                }
            }
        }
    }

    // "L'elenco ": each article once.
    if (localList) {
        if (bill)
            ReloadBillLocalPriceList();
        else
            LoadBookOwnPriceList();
        std::set<std::pair<std::int32_t, QString>> seen;
        bool failed = false;
        for (RowNode& row : *rows) {
            tracker.step();
            if (failed || !row.PrintMark) continue;
            if (!seen.insert({row.Code, row.AlphaCode}).second) {
                row.PrintMark = 0;
                continue;
            }
            if (!UpdateLocalArticle(row.AlphaCode, row.Code, mode)) failed = true;
        }
        if (failed) {
            ErrorBox(QStringLiteral("Aggiornamento non riuscito dell'elenco prezzi locale ") + PriceListFile[0]);
            ok = false;
        }
    }
    tracker.finish();
    if (ok) InfoBox(DetailUpdateClosingText(choice, prices.updated, prices.kept, PriceColumn, damagedRows));
    return ok;
}

void ShowDetailUpdate(int kind, PriceListSlot slot) {
    if (detailWindow) detailWindow(kind, slot);
}

void SetDetailUpdateWindow(std::function<void(int kind, PriceListSlot slot)> window) {
    detailWindow = std::move(window);
}

}  // namespace quib
