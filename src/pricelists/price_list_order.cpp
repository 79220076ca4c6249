#include "pricelists/price_list_order.h"

#include "core/dialogs.h"
#include "core/text.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"

#include <algorithm>
#include <numeric>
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

std::int64_t RenumberStart(std::int64_t records, const RenumberOptions& options) {
    std::int64_t start = options.start;
    if (start + records * options.increment > HighestRenumberCode)
        start = HighestRenumberCode - records * options.increment;
    return start;
}

QString RenumberRefusal(std::int64_t records, const RenumberOptions& options) {
    if (options.increment < 1) return QStringLiteral("L'incremento deve essere almeno 1");
    if (options.start < 1) return QStringLiteral("Il valore iniziale deve essere almeno 1");
    // Guards the product below against overflow too.
    if (options.increment > HighestRenumberCode || records > HighestRenumberCode ||
        RenumberStart(records, options) < 1)
        return QStringLiteral("Numerazione impossibile: %1 articoli con incremento %2 superano il codice %3")
            .arg(records)
            .arg(options.increment)
            .arg(HighestRenumberCode);
    return QString();
}

bool RenumberArticles(PriceListSlot slot, const RenumberOptions& options, const OrderProgress& progress) {
    if (slot < 0 || slot >= PriceListSlotCount) return false;
    if (!AskYesNo(QStringLiteral("La nuova numerazione dell'elenco prezzi può comportare la perdita del "
                                 "collegamento agli articoli degli elaborati ad esso associati. Confermi "
                                 "numerazione?")))
        return false;
    if (!OpenArticleFile(slot)) return false;
    const std::int64_t records = ArticleFileSize();
    const QString refusal = RenumberRefusal(records, options);
    if (!refusal.isEmpty()) {
        CloseArticleFile();
        ErrorBox(refusal);
        return false;
    }
    std::int64_t value = RenumberStart(records, options);
    const int total = int(records);
    const int step = ProgressStep(total);
    bool ok = true;
    const std::size_t n = ArticleList[slot].size();
    for (std::size_t i = 0; i < n; ++i, value += options.increment) {
        const int k = int(i) + 1;
        if (progress && k % step == 0) progress(k, total);
        ArticleNode& node = ArticleList[slot][i];
        const std::int32_t oldCode = node.Code;
        const QString oldAlpha = node.AlphaCode.toString();
        if (options.numeric) node.Code = std::int32_t(value);
        if (options.alpha) node.AlphaCode = QString::number(value).left(AlphaCodeChars);
        if (node.ArticleNo >= records) continue;
        CurrentArticle[slot] = int(i);
        bool written = ReadArticleRecord(node.ArticleNo);
        if (written) {
            ArticleData.Code = node.Code;
            ArticleData.AlphaCode = node.AlphaCode.toString();
            std::int32_t recordNo = node.ArticleNo;
            written = WriteArticleRecord(recordNo);
        }
        if (!written) {
            // The index must name the codes the article file holds: this article keeps its own.
            ArticleNode& failed = ArticleList[slot][i];
            failed.Code = oldCode;
            failed.AlphaCode = oldAlpha;
            ErrorBox(QStringLiteral("Nuova numerazione interrotta all'articolo %1 [%2]: %3")
                         .arg(oldCode)
                         .arg(TrimBlanks(oldAlpha), RecordFileError));
            ok = false;
            break;
        }
    }
    CloseArticleFile();
    return ok;
}

bool StoreArticleOrder(PriceListSlot slot) {
    const bool ok = RewriteIndexFile(slot);
    ReloadPriceList(slot);
    // The documents that use the list reload it when next opened.
    if (ok) PriceListChanged = true;
    return ok;
}

}  // namespace quib
