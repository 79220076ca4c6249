#include "pricelists/price_list_order.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/text.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"

#include <QStringList>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quib {

namespace {

// The progress is reported about a hundred times per run.
int ProgressStep(int total) { return std::max(total / 100, 1); }

}  // namespace

bool ArticleKeyLess(const ArticleSummary& a, const ArticleSummary& b, ArticleSortKey key) {
    switch (key) {
    case ArticleSortKey::NumericCode: return a.Code < b.Code;
    // string_view compares its bytes as unsigned characters; a proper prefix comes first.
    case ArticleSortKey::AlphaCode: return a.AlphaCode.bytes() < b.AlphaCode.bytes();
    case ArticleSortKey::AlphaCodeRightAligned:
        return ZeroPadCode(a.AlphaCode.toString()) < ZeroPadCode(b.AlphaCode.toString());
    case ArticleSortKey::Description: return a.IndexText.bytes() < b.IndexText.bytes();
    }
    return false;
}

void SortArticles(PriceListSlot slot, ArticleSortKey key, const OrderProgress& progress) {
    if (slot < 0 || slot >= PriceListSlotCount) return;
    const ArticleSlotList& view = ArticleList[slot];
    const int n = int(view.size());
    if (progress) progress(0, n);
    if (n < 2) {
        if (progress) progress(n, n);
        return;
    }
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    if (key == ArticleSortKey::AlphaCodeRightAligned) {
        // The padded codes are worked out once, not at every comparison.
        std::vector<QString> keys(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) keys[std::size_t(i)] = ZeroPadCode(view[std::size_t(i)].AlphaCode.toString());
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
    } else if (key == ArticleSortKey::NumericCode) {
        std::vector<std::pair<std::int32_t, int>> keys(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) keys[std::size_t(i)] = {view[std::size_t(i)].Code, i};
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (int i = 0; i < n; ++i) order[std::size_t(i)] = keys[std::size_t(i)].second;
    } else {
        // The keys beside their places, their first 16 bytes as two numbers that compare in
        // byte order: most comparisons end there, without reading the nodes.
        struct Key {
            std::uint64_t head[2];
            std::string_view bytes;
            int place;
        };
        auto big = [](std::string_view b, std::size_t from) {
            std::uint64_t v = 0;
            for (std::size_t i = from; i < from + 8; ++i)
                v = (v << 8) | (i < b.size() ? static_cast<unsigned char>(b[i]) : 0u);
            return v;
        };
        std::vector<Key> keys(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const ArticleNode& node = view[std::size_t(i)];
            const std::string_view b = key == ArticleSortKey::AlphaCode ? node.AlphaCode.bytes() : node.IndexText.bytes();
            keys[std::size_t(i)] = {{big(b, 0), big(b, 8)}, b, i};
        }
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
            if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
            return a.bytes < b.bytes;  // zero padding made equal heads of "AB" and "AB\0"
        });
        for (int i = 0; i < n; ++i) order[std::size_t(i)] = keys[std::size_t(i)].place;
    }
    if (progress) progress(n / 2, n);
    bool moved = false;
    for (int i = 0; i < n && !moved; ++i) moved = order[std::size_t(i)] != i;
    if (moved) {
        // Only the summaries move, each once, cycle by cycle (no copy of the list); each node
        // keeps its IndexNo and its flags.
        std::vector<ArticleNode>& nodes = ArticleList[slot].editAll();
        std::vector<bool> placed(static_cast<std::size_t>(n), false);
        for (int start = 0; start < n; ++start) {
            if (placed[std::size_t(start)] || order[std::size_t(start)] == start) continue;
            const ArticleSummary first = nodes[std::size_t(start)];
            int at = start;
            while (order[std::size_t(at)] != start) {
                const int from = order[std::size_t(at)];
                static_cast<ArticleSummary&>(nodes[std::size_t(at)]) = nodes[std::size_t(from)];
                placed[std::size_t(at)] = true;
                at = from;
            }
            static_cast<ArticleSummary&>(nodes[std::size_t(at)]) = first;
            placed[std::size_t(at)] = true;
        }
    }
    if (progress) progress(n, n);
}

std::int64_t RenumberStart(std::int64_t articles, const RenumberOptions& options) {
    std::int64_t start = options.start;
    // The last article takes start + (articles - 1) * increment.
    if (articles > 0 && start + (articles - 1) * options.increment > HighestRenumberCode)
        start = HighestRenumberCode - (articles - 1) * options.increment;
    return start;
}

QString RenumberRefusal(std::int64_t articles, const RenumberOptions& options) {
    if (options.increment < 1) return QStringLiteral("L'incremento deve essere almeno 1");
    if (options.start < 1) return QStringLiteral("Il valore iniziale deve essere almeno 1");
    // Guards the product below against overflow too.
    if (options.increment > HighestRenumberCode || articles > HighestRenumberCode ||
        RenumberStart(articles, options) < 1)
        return QStringLiteral("Numerazione impossibile: %1 articoli con incremento %2 superano il codice %3")
            .arg(articles)
            .arg(options.increment)
            .arg(HighestRenumberCode);
    return QString();
}

namespace {

// The open documents that take their articles from the slot's list, for the question.
QString DocumentsUsingList(PriceListSlot slot) {
    if (slot != 0 && PriceListFile[std::size_t(slot)] != PriceListFile[0]) return QString();
    QStringList names;
    if (!BillFile.isEmpty()) names << QStringLiteral("computo [") + BillFile + QStringLiteral("]");
    if (!BookFile.isEmpty()) names << QStringLiteral("libretto [") + BookFile + QStringLiteral("]");
    return names.join(QStringLiteral(", "));
}

QString RenumberedCode(const ArticleSummary& node, const RenumberOptions& options) {
    return options.numeric ? QString::number(node.Code) : TrimBlanks(node.AlphaCode.toString());
}

// The article records a renumbering rewrites, as the file held them: a renumbering whose
// index is not written puts them back, so every record keeps the code its entry names.
struct RenumberedRecords {
    std::vector<std::int32_t> numbers;
    std::vector<char> bytes;

    // The first count records; the last of them only for the lastBytes a failed write stored.
    bool putBack(std::size_t count, std::int64_t lastBytes) const {
        bool ok = true;
        for (std::size_t k = 0; k < count; ++k)
            ok &= PutBackArticleRecords(numbers[k], bytes.data() + k * ArticleRecordSize,
                                        k + 1 == count ? lastBytes : ArticleRecordSize);
        return ok;
    }
};

}  // namespace

bool RenumberArticles(PriceListSlot slot, const RenumberOptions& options, const OrderProgress& progress) {
    if (slot < 0 || slot >= PriceListSlotCount) return false;
    const QString documents = DocumentsUsingList(slot);
    // "No" is the default: "Sì" rewrites every code of the list.
    if (!AskYesNoDefaultNo(QStringLiteral("La nuova numerazione dell'elenco prezzi può comportare la perdita del "
                                          "collegamento agli articoli degli elaborati ad esso associati") +
                           (documents.isEmpty() ? QString() : QStringLiteral(" (") + documents + QLatin1Char(')')) +
                           QStringLiteral(". Confermi numerazione?")))
        return false;
    const std::size_t n = ArticleList[slot].size();
    const QString refusal = RenumberRefusal(std::int64_t(n), options);
    if (!refusal.isEmpty()) {
        ErrorBox(refusal);
        return false;
    }
    if (!OpenArticleFile(slot)) return false;
    // A write that fails is said once the codes written before it are put back.
    std::optional<HeldRecordFileErrors> held;
    held.emplace();
    const std::int32_t records = ArticleFileSize();
    std::int64_t value = RenumberStart(std::int64_t(n), options);
    const int total = int(n);
    const int step = ProgressStep(total);
    RenumberedRecords before;
    std::size_t written = 0;
    std::int64_t lastBytes = ArticleRecordSize;
    QString failure;
    for (std::size_t i = 0; i < n; ++i, value += options.increment) {
        const int k = int(i) + 1;
        if (progress && k % step == 0) progress(k, total);
        ArticleNode& node = ArticleList[slot][i];
        const QString oldName = RenumberedCode(node, options);
        if (options.numeric) node.Code = std::int32_t(value);
        if (options.alpha) node.AlphaCode = QString::number(value).left(AlphaCodeChars);
        if (node.ArticleNo < 1 || node.ArticleNo >= records) continue;
        CurrentArticle[slot] = int(i);
        before.numbers.push_back(node.ArticleNo);
        before.bytes.resize(before.numbers.size() * ArticleRecordSize);
        char* kept = before.bytes.data() + (before.numbers.size() - 1) * ArticleRecordSize;
        bool ok = ReadArticleRecordBytes(node.ArticleNo, 1, kept) && ReadArticleRecord(node.ArticleNo);
        if (ok) {
            ArticleData.Code = node.Code;
            ArticleData.AlphaCode = node.AlphaCode.toString();
            std::int32_t recordNo = node.ArticleNo;
            ok = WriteArticleRecord(recordNo);
            // A write cut short may have stored part of the record: that part goes back too.
            written = before.numbers.size();
            if (!ok) lastBytes = ArticleFileBytesStored();
        }
        if (!ok) {
            failure = QStringLiteral("Nuova numerazione interrotta all'articolo ") + oldName;
            break;
        }
    }
    bool ok = failure.isEmpty();
    if (ok) {
        CloseArticleFile();
        ok = RewriteIndexFile(slot);
        if (!ok) {
            failure = QStringLiteral("Nuova numerazione non salvata: l'indice del prezzario non è stato scritto");
            OpenArticleFile(slot);
        }
    }
    if (!ok) {
        const bool putBack = ArticleFileSize() > 0 && before.putBack(written, lastBytes);
        CloseArticleFile();
        held.reset();
        ErrorBox(failure + (putBack ? QStringLiteral(": nessun codice è stato variato")
                                    : QStringLiteral(": impossibile ripristinare i codici degli articoli nel file [") +
                                          PriceListFileName(QStringLiteral("e7p"), slot) +
                                          QStringLiteral("], che possono non corrispondere all'indice")));
        ReloadPriceList(slot);
        return false;
    }
    ReloadPriceList(slot);
    PriceListChanged = true;
    const ArticleSlotList& list = ArticleList[slot];
    InfoBox(list.empty() ? QStringLiteral("Nuova numerazione terminata: nessun articolo")
                         : QStringLiteral("Nuova numerazione terminata: %1 articoli, dal codice %2 al codice %3")
                               .arg(list.size())
                               .arg(RenumberedCode(list.front(), options), RenumberedCode(list.back(), options)));
    return true;
}

bool StoreArticleOrder(PriceListSlot slot) {
    const bool ok = RewriteIndexFile(slot);
    ReloadPriceList(slot);
    // The documents that use the list reload it when next opened.
    if (ok) PriceListChanged = true;
    return ok;
}

}  // namespace quib
