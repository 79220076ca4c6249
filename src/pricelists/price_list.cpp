#include "pricelists/price_list.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/record_io.h"
#include "core/rounding.h"
#include "core/text.h"
#include "pricelists/article_lookup.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list_params.h"
#include "pricelists/record_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace quib {

std::array<ArticleSlotList, PriceListSlotCount> ArticleList;
std::array<int, PriceListSlotCount> CurrentArticle = {NoArticle, NoArticle};
ArticleBuffer ArticleData;
bool PriceListChanged = false;

// Asks the system to back the whole 2 MB stretches of a large block with huge pages: the
// 25 MB of a 100 000-article list is then mapped in a dozen steps instead of six thousand,
// which at the start costs more than reading the list.
void AdviseHugePages(const void* block, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t Huge = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t begin = (start + Huge - 1) & ~(Huge - 1);
    const std::uintptr_t end = (start + bytes) & ~(Huge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block, (void)bytes;
#endif
}

namespace {

bool ValidListSlot(PriceListSlot slot) { return slot >= 0 && slot < PriceListSlotCount; }

// --- Look-up tables ------------------------------------------------------------------------

// Mixes the key bytes eight at a time (a code is at most 24 bytes).
std::uint64_t HashKey(std::string_view key) {
    std::array<char, 32> padded{};
    std::memcpy(padded.data(), key.data(), std::min(key.size(), padded.size()));
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
    for (std::size_t i = 0; i < key.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, padded.data() + i, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    return h;
}

// The look-up key of a node's code: the stored bytes themselves when they are one already.
std::string_view NodeAlphaKey(const ArticleNode& node, AlphaKeyBytes& scratch) {
    if (node.AlphaCode.isPlainKey()) return node.AlphaCode.bytes();
    MakeAlphaKey(node.AlphaCode.data(), node.AlphaCode.size(), scratch);
    return scratch.view();
}

bool NodeHasAlpha(const ArticleNode& node, std::string_view key) {
    AlphaKeyBytes scratch;
    return NodeAlphaKey(node, scratch) == key;
}

// What the tables were built from, per node: a node handed out for editing is compared with it.
struct NodeKey {
    std::int32_t code = NoRecord;
    std::int32_t articleNo = NoRecord;
    std::uint64_t alphaHash = 0;  // of the code as stored

    explicit NodeKey(const ArticleNode& node)
        : code(node.Code), articleNo(node.ArticleNo), alphaHash(HashKey(node.AlphaCode.bytes())) {}
    bool matches(const ArticleNode& node) const {
        return code == node.Code && articleNo == node.ArticleNo && alphaHash == HashKey(node.AlphaCode.bytes());
    }
};

// An open-addressing table (linear probing, at most half full) from a 32-bit tag to the node
// that holds the key: the code itself, or the hash of an alphanumeric key (the caller then
// compares the keys). Entries are 8 bytes, so a look-up reads one cache line of the table.
class NodeTable {
public:
    struct Entry {
        std::uint32_t tag = 0;
        std::int32_t node = NoArticle;  // NoArticle: an empty entry
    };

    void clear() { std::vector<Entry>().swap(entries_), used_ = 0; }
    void reserve(std::size_t keys) {
        std::size_t capacity = 16;
        while (capacity < keys * 2) capacity *= 2;
        if (capacity > entries_.size()) rehash(capacity);
    }

    // The entry holding a key of tag that same(node) accepts; otherwise the empty entry where
    // it would go.
    template <typename Same>
    Entry& find(std::uint32_t tag, Same same) {
        if (entries_.empty()) reserve(8);
        const std::size_t mask = entries_.size() - 1;
        for (std::size_t i = Slot(tag) & mask;; i = (i + 1) & mask) {
            Entry& e = entries_[i];
            if (e.node == NoArticle || (e.tag == tag && same(e.node))) return e;
        }
    }
    template <typename Same>
    int value(std::uint32_t tag, Same same) const {
        if (entries_.empty()) return NoArticle;
        const std::size_t mask = entries_.size() - 1;
        for (std::size_t i = Slot(tag) & mask;; i = (i + 1) & mask) {
            const Entry& e = entries_[i];
            if (e.node == NoArticle || (e.tag == tag && same(e.node))) return e.node;
        }
    }
    // Fills the empty entry find gave; the reference is spent (a growth moves the entries).
    void fill(Entry& e, std::uint32_t tag, int node) {
        e.tag = tag;
        e.node = node;
        if (++used_ * 2 > entries_.size()) rehash(entries_.size() * 2);
    }

private:
    static std::size_t Slot(std::uint32_t tag) { return std::size_t((tag * 0x9E3779B97F4A7C15ull) >> 32); }
    void rehash(std::size_t capacity) {
        std::vector<Entry> old(capacity);
        old.swap(entries_);
        const std::size_t mask = capacity - 1;
        for (const Entry& e : old) {
            if (e.node == NoArticle) continue;
            std::size_t i = Slot(e.tag) & mask;
            while (entries_[i].node != NoArticle) i = (i + 1) & mask;
            entries_[i] = e;
        }
    }
    std::vector<Entry> entries_;
    std::size_t used_ = 0;
};

// A node's look-up key as the tables read it, one cache line each: the keys of 100 000 nodes
// take 3 MB where the nodes take 25, so comparing a key rarely waits for memory.
struct alignas(32) KeptAlphaKey {
    std::array<char, AlphaCodeChars> bytes{};
    std::uint8_t size = 0;

    explicit KeptAlphaKey(std::string_view key) : size(static_cast<std::uint8_t>(key.size())) {
        std::memcpy(bytes.data(), key.data(), key.size());
    }
    std::string_view view() const { return {bytes.data(), size}; }
};

struct LookupTables {
    bool valid = false;
    NodeTable byCode;
    NodeTable byAlpha;
    // The next live node with the same code, in list order (NoArticle at the end).
    std::vector<int> nextSameCode;
    std::vector<NodeKey> keys;  // one per node looked at
    std::vector<KeptAlphaKey> alphaKeys;  // one per node looked at

    std::size_t indexed() const { return keys.size(); }
    void clear() {
        valid = false;
        byCode.clear();
        byAlpha.clear();
        std::vector<int>().swap(nextSameCode);
        std::vector<NodeKey>().swap(keys);
        std::vector<KeptAlphaKey>().swap(alphaKeys);
    }
    // Whether node n has the key: from the key kept for it, or from the node itself when the
    // node was handed out for changing since (its kept key may be out of date).
    bool nodeHasAlpha(const ArticleSlotList& list, int n, std::string_view key) const {
        const std::size_t i = std::size_t(n);
        if (i < alphaKeys.size() && !list.handedOut(i)) return alphaKeys[i].view() == key;
        return NodeHasAlpha(list[i], key);
    }
};

std::array<LookupTables, PriceListSlotCount> Tables;

}  // namespace

// The tables' side of a slot list's change notes.
struct ArticleSlotEdits {
    // True when every node the tables hold still has the codes and record number they were
    // built from (only the nodes handed out for editing are compared). Marks every present
    // node as seen and forgets the notes.
    static bool unchanged(ArticleSlotList& list, const LookupTables& t) {
        bool same = list.size() >= t.indexed();
        auto check = [&](std::size_t i) {
            if (same && i < t.indexed()) same = i < list.size() && t.keys[i].matches(list.nodes_[i]);
        };
        if (list.editedAll_)
            for (std::size_t i = 0; i < t.indexed(); ++i) check(i);
        else
            for (const std::size_t i : list.edited_) check(i);
        list.edited_.clear();
        list.editedAll_ = false;
        list.seen_ = list.size();
        return same;
    }
};

namespace {

std::uint32_t AlphaTag(std::string_view key) { return static_cast<std::uint32_t>(HashKey(key)); }
std::uint32_t CodeTag(std::int32_t code) { return static_cast<std::uint32_t>(code); }

// Adds the nodes from index from on. Each entry keeps the first match in list order; a later
// node with a code already present is linked at the end of that code's chain.
void AddToTables(LookupTables& t, const ArticleSlotList& list, std::size_t from) {
    t.nextSameCode.resize(list.size(), NoArticle);
    AlphaKeyBytes scratch;
    for (std::size_t i = from; i < list.size(); ++i) {
        const ArticleNode& node = list[i];
        t.keys.emplace_back(node);
        t.alphaKeys.emplace_back(NodeAlphaKey(node, scratch));
        if (!IsLiveArticleNo(node.ArticleNo)) continue;
        const int n = static_cast<int>(i);
        const std::uint32_t code = CodeTag(node.Code);
        NodeTable::Entry& e = t.byCode.find(code, [](int) { return true; });
        if (e.node == NoArticle) {
            t.byCode.fill(e, code, n);
        } else {
            int last = e.node;
            while (t.nextSameCode[std::size_t(last)] != NoArticle) last = t.nextSameCode[std::size_t(last)];
            t.nextSameCode[std::size_t(last)] = n;
        }
        const std::string_view key = NodeAlphaKey(node, scratch);
        const std::uint32_t tag = AlphaTag(key);
        NodeTable::Entry& a = t.byAlpha.find(tag, [&](int m) { return NodeHasAlpha(list[std::size_t(m)], key); });
        if (a.node == NoArticle) t.byAlpha.fill(a, tag, n);
    }
    t.valid = true;
}

// Builds the tables from scratch. Walking from the tail, each node takes the entry over from a
// later one, so each entry ends on the first match in list order.
void BuildTables(PriceListSlot slot) {
    LookupTables& t = Tables[slot];
    t.clear();
    ArticleSlotEdits::unchanged(ArticleList[slot], t);  // starts the notes afresh
    const ArticleSlotList& list = ArticleList[slot];
    t.byCode.reserve(list.size());
    t.byAlpha.reserve(list.size());
    t.nextSameCode.assign(list.size(), NoArticle);
    t.keys.reserve(list.size());
    t.alphaKeys.reserve(list.size());
    AlphaKeyBytes scratch;
    for (const ArticleNode& node : list) {
        t.keys.emplace_back(node);
        t.alphaKeys.emplace_back(NodeAlphaKey(node, scratch));
    }
    for (std::size_t i = list.size(); i-- > 0;) {
        const ArticleNode& node = list[i];
        if (!IsLiveArticleNo(node.ArticleNo)) continue;
        const int n = static_cast<int>(i);
        const std::uint32_t code = CodeTag(node.Code);
        NodeTable::Entry& e = t.byCode.find(code, [](int) { return true; });
        if (e.node == NoArticle) {
            t.byCode.fill(e, code, n);
        } else {
            t.nextSameCode[i] = e.node;
            e.node = n;
        }
        const std::string_view key = NodeAlphaKey(node, scratch);
        const std::uint32_t tag = AlphaTag(key);
        NodeTable::Entry& a = t.byAlpha.find(tag, [&](int m) { return NodeHasAlpha(list[std::size_t(m)], key); });
        if (a.node == NoArticle)
            t.byAlpha.fill(a, tag, n);
        else
            a.node = n;
    }
    t.valid = true;
}

// The tables of the slot, brought up to date: nodes appended since they were built are added;
// a node edited in place, a reorder or a removal rebuilds them.
LookupTables& TablesOf(PriceListSlot slot) {
    LookupTables& t = Tables[slot];
    auto& list = ArticleList[slot];
    const std::size_t indexed = t.indexed();
    if (!ArticleSlotEdits::unchanged(list, t) || !t.valid)
        BuildTables(slot);
    else if (list.size() > indexed)
        AddToTables(t, list, indexed);
    return t;
}

// A hit on a node handed out for changing is still checked against the node, and the tables
// rebuilt once when it no longer matches: a change made through a node reference kept across a
// look-up goes unseen otherwise. A node never handed out holds what the tables read from it.
template <typename Lookup, typename Check>
int LookupChecked(PriceListSlot slot, Lookup lookup, Check check) {
    if (!ValidListSlot(slot)) return NoArticle;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int n = lookup(TablesOf(slot));
        if (n == NoArticle) return NoArticle;
        const auto& list = std::as_const(ArticleList[slot]);
        if (n >= 0 && std::size_t(n) < list.size() &&
            (!list.handedOut(std::size_t(n)) || (IsLiveArticleNo(list[n].ArticleNo) && check(list[n]))))
            return n;
        BuildTables(slot);
    }
    return NoArticle;
}

}  // namespace

std::string_view AlphaKeyBytes::view() const { return {bytes.data(), std::size_t(size)}; }

void MakeAlphaKey(const char* code, int size, AlphaKeyBytes& key) {
    int begin = 0;
    int end = std::min(size, AlphaCodeChars);
    while (begin < end && static_cast<unsigned char>(code[begin]) < 33) ++begin;
    while (end > begin && static_cast<unsigned char>(code[end - 1]) < 33) --end;
    const auto& up = CodePageUpperBytes();
    key.size = end - begin;
    for (int i = 0; i < key.size; ++i)
        key.bytes[std::size_t(i)] = static_cast<char>(up[static_cast<unsigned char>(code[begin + i])]);
}

bool MakeAlphaKey(const QString& alphaCode, AlphaKeyBytes& key) {
    key.size = 0;
    qsizetype begin = 0;
    qsizetype end = alphaCode.size();
    while (begin < end && alphaCode[begin].unicode() < 33) ++begin;
    while (end > begin && alphaCode[end - 1].unicode() < 33) --end;
    // Stored codes hold code-page characters only, at most 24 of them.
    if (end - begin > AlphaCodeChars) return false;
    const auto& up = CodePageUpperBytes();
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = alphaCode[i];
        // The code page's first half is ASCII: only the other characters need its table.
        unsigned char byte = static_cast<unsigned char>(c.unicode());
        if (c.unicode() >= 0x80) {
            if (!codepage::canEncode(c)) return false;
            byte = codepage::fromUnicode(c);
        }
        key.bytes[std::size_t(key.size++)] = static_cast<char>(up[byte]);
    }
    return true;
}

QString AlphaCodeKey(const QString& alphaCode) {
    // Most stored codes are already trimmed and in capitals: keep the text then (no copy).
    const qsizetype n = alphaCode.size();
    bool plain = n == 0 || (alphaCode.front().unicode() >= 33 && alphaCode.back().unicode() >= 33);
    for (qsizetype i = 0; plain && i < n; ++i) {
        const QChar c = alphaCode[i];
        if (c.unicode() < 128 ? (c.unicode() >= 'a' && c.unicode() <= 'z') : codepage::toUpper(c) != c)
            plain = false;
    }
    if (plain) return alphaCode;
    return UpperText(TrimBlanks(alphaCode));
}

int LookupArticleByCode(PriceListSlot slot, std::int32_t code) {
    return LookupChecked(
        slot, [&](LookupTables& t) { return t.byCode.value(CodeTag(code), [](int) { return true; }); },
        [&](const ArticleNode& node) { return node.Code == code; });
}

int LookupArticleByAlphaKey(PriceListSlot slot, const AlphaKeyBytes& alphaKey) {
    const std::string_view key = alphaKey.view();
    return LookupChecked(
        slot,
        [&](LookupTables& t) {
            const auto& list = std::as_const(ArticleList[slot]);
            return t.byAlpha.value(AlphaTag(key), [&](int n) { return t.nodeHasAlpha(list, n, key); });
        },
        [&](const ArticleNode& node) { return NodeHasAlpha(node, key); });
}

int LookupArticleByBothCodes(PriceListSlot slot, std::int32_t code, const AlphaKeyBytes& alphaKey) {
    const std::string_view key = alphaKey.view();
    return LookupChecked(
        slot,
        [&](LookupTables& t) {
            const auto& list = std::as_const(ArticleList[slot]);
            for (int n = t.byCode.value(CodeTag(code), [](int) { return true; }); n != NoArticle;
                 n = t.nextSameCode[std::size_t(n)])
                if (t.nodeHasAlpha(list, n, key)) return n;
            return NoArticle;
        },
        [&](const ArticleNode& node) { return node.Code == code && NodeHasAlpha(node, key); });
}

// --- Slots ---------------------------------------------------------------------------------

QString GetDefaultPriceListPath() { return MakeFilePath(DefaultDocFolder(), QStringLiteral("Esempio 1")); }

QString PriceListPath(PriceListSlot slot) {
    if (!ValidListSlot(slot)) return GetDefaultPriceListPath();
    if (IsBlank(PriceListFile[slot])) PriceListFile[slot] = GetDefaultPriceListPath();
    return PriceListFile[slot];
}

void LoadPriceList(const QString& path, PriceListSlot slot) {
    if (!ValidListSlot(slot)) return;
    PriceListFile[slot] = path;
    ReloadPriceList(slot);
}

void ReloadPriceList(PriceListSlot slot) {
    if (!ValidListSlot(slot)) return;
    ReadPriceListParameters(slot);
    FreeArticleList(slot);
    PriceListChanged = false;

    auto& list = ArticleList[slot];
    const QString path = PriceListFileName(QStringLiteral("k7y"), slot);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const RecordCount count = CountRecords(file.size(), IndexRecordSize, NoRecord);
        bool sound = count.sound;
        if (count.records > 1) {
            list.reserve(std::size_t(count.records - 1));
            AdviseHugePages(list.data(), std::size_t(count.records - 1) * sizeof(ArticleNode));
        }
        // Read sequentially in large blocks; record 0 is the header.
        constexpr qint64 BlockRecords = 8192;
        const bool read = ReadRecordBlocks(file, IndexRecordSize, count.records, BlockRecords,
                                           [&](const char* record, qint64 n) {
                                               if (n == 0) return;
                                               list.append([&](ArticleNode& node) {
                                                   if (!DecodeIndexRecord(record, node)) sound = false;
                                                   if (!IsLiveArticleNo(node.ArticleNo)) return false;
                                                   node.IndexNo = static_cast<std::int32_t>(n);
                                                   return true;
                                               });
                                           });
        if (!read) sound = false;
        file.close();
        if (!sound) ReportDamagedFile(path);
    }
    CurrentArticle[slot] = list.empty() ? NoArticle : 0;
    // The look-up tables are built by the first look-up: a list only shown, or loaded at the
    // start and replaced before any look-up, never pays for them.
}

void FreeArticleList(PriceListSlot slot) {
    if (!ValidListSlot(slot)) return;
    ArticleList[slot].clear();
    CurrentArticle[slot] = NoArticle;
    Tables[slot].clear();
}

void FreeArticleText(ArticleBuffer& buffer) {
    FreeDescriptionChain(buffer.ShortText);
    FreeDescriptionChain(buffer.FullText);
}

void ResetArticleData(bool keepContent) {
    ArticleData.ShortTextFirst = NoRecord;
    ArticleData.FullTextFirst = NoRecord;
    if (keepContent) return;
    FreeArticleText(ArticleData);
    ArticleData.Unit.clear();
    ArticleData.AlphaCode.clear();
    ArticleData.Code = NoRecord;
    ArticleData.Prices = {};
    ArticleData.CategoryCode = 0;
    ArticleData.LabourPercent = 0;
    ArticleData.SafetyPercent = 0;
    ArticleData.LumpSum = 0;
    ArticleData.NotPrinted = 0;
    // A new article starts with clear reserved bytes instead of those of the last one read.
    ArticleData.Reserved = {};
}

QString DamagedArticleName(std::int32_t articleNo, PriceListSlot slot) {
    if (!ValidListSlot(slot)) return QStringLiteral("n. ") + QString::number(articleNo);
    for (const ArticleNode& node : std::as_const(ArticleList[slot])) {
        if (node.ArticleNo != articleNo) continue;
        const QString alpha = TrimBlanks(node.AlphaCode.toString());
        if (!alpha.isEmpty()) return alpha;
        if (node.Code != NoRecord) return QString::number(node.Code);
        break;
    }
    return QStringLiteral("n. ") + QString::number(articleNo);
}

bool WorkingArticleLinesWhole(std::int32_t articleNo, PriceListSlot slot) {
    if (DescriptionChainWhole(ArticleData.ShortTextFirst) && DescriptionChainWhole(ArticleData.FullTextFirst))
        return true;
    ReportDamagedArticle(OpenDescriptionFilePath(), DamagedArticleName(articleNo, slot));
    return false;
}

ArticleRead ReadWholeArticle(std::int32_t articleNo, PriceListSlot slot, bool report) {
    ResetArticleData(false);
    // An index entry naming a record the article file does not hold whole (a file cut short
    // by damage from outside): the article is named, and not read, so that nothing takes it
    // at the blank record's price 0.
    if (articleNo >= ArticleFileSize()) {
        if (report) ReportDamagedArticle(ArticleFilePath(), DamagedArticleName(articleNo, slot));
        return ArticleRead::Damaged;
    }
    if (!ReadArticleRecord(articleNo)) return ArticleRead::Failed;
    // Descriptions that lost lines: the article is named and not offered (what is left of
    // them stays in the working article, for an editor to show and enter again).
    const bool shortWhole = ReadDescriptionChain(ArticleData.ShortText, ArticleData.ShortTextFirst, false);
    const bool fullWhole = ReadDescriptionChain(ArticleData.FullText, ArticleData.FullTextFirst, false);
    if (shortWhole && fullWhole) return ArticleRead::Whole;
    if (report) ReportDamagedArticle(OpenDescriptionFilePath(), DamagedArticleName(articleNo, slot));
    return ArticleRead::Damaged;
}

ArticleRead LoadWholeArticle(std::int32_t articleNo, PriceListSlot slot) {
    ResetArticleData(false);
    if (!ValidListSlot(slot) || articleNo <= 0) return ArticleRead::Failed;
    const bool held = ArticleFilesHeld(slot);
    if (!held && !OpenArticleAndDescriptionFiles(slot)) return ArticleRead::Failed;
    const ArticleRead read = ReadWholeArticle(articleNo, slot);
    if (!held) CloseArticleAndDescriptionFiles();
    return read;
}

bool LoadArticleByNumber(std::int32_t articleNo, PriceListSlot slot) {
    return LoadWholeArticle(articleNo, slot) == ArticleRead::Whole;
}

bool LoadCurrentArticle(PriceListSlot slot) {
    ResetArticleData(false);
    if (!ValidListSlot(slot)) return false;
    const int node = CurrentArticle[slot];
    if (node < 0 || std::size_t(node) >= ArticleList[slot].size()) return false;
    return LoadArticleByNumber(ArticleList[slot][node].ArticleNo, slot);
}

void EnsureArticleNode(int& node, PriceListSlot slot) {
    if (!ValidListSlot(slot)) return;
    auto& list = ArticleList[slot];
    if (node >= 0 && std::size_t(node) < list.size()) return;
    ArticleNode fresh;
    fresh.IndexNo = NoRecord;
    fresh.ArticleNo = NoRecord;
    list.push_back(std::move(fresh));
    node = static_cast<int>(list.size() - 1);
}

namespace {

// The description records of an article's two chains as the file holds them, to put back
// when the article cannot be saved wholly (the chains are rewritten in place).
struct DescriptionRecordsBefore {
    std::vector<std::pair<std::int32_t, std::array<char, DescriptionRecordSize>>> records;

    void read(std::int32_t first) {
        QSet<std::int32_t> seen;
        for (const auto& kept : records) seen.insert(kept.first);
        for (std::int32_t n = first; n > 0 && n < DescriptionFileSize() && !seen.contains(n);) {
            seen.insert(n);
            std::array<char, DescriptionRecordSize> bytes{};
            DescriptionLineRecord record;
            if (!ReadDescriptionRecordBytes(n, bytes.data()) || !DecodeDescriptionRecord(bytes.data(), record)) return;
            records.emplace_back(n, bytes);
            n = record.NextLine;
        }
    }
    // Only the records a write changed are written back, and only as far as it changed them:
    // the ones past the write that failed were never touched, and writing them could fail in
    // turn (a size limit below them) for nothing.
    bool putBack() const {
        bool ok = true;
        for (const auto& [n, bytes] : records) {
            std::array<char, DescriptionRecordSize> now{};
            int changed = DescriptionRecordSize;
            if (ReadDescriptionRecordBytes(n, now.data())) {
                changed = DescriptionRecordSize;
                while (changed > 0 && now[std::size_t(changed - 1)] == bytes[std::size_t(changed - 1)]) --changed;
            }
            if (changed > 0) ok &= PutBackDescriptionRecord(n, bytes.data(), changed);
        }
        return ok;
    }
};

QString SavedArticleName(const ArticleSummary& summary) {
    const QString alpha = TrimBlanks(summary.AlphaCode.toString());
    return alpha.isEmpty() ? CodeToText(summary.Code) : alpha;
}

}  // namespace

QStringList ArticleSaveNotPutBack;

bool SaveArticle(int& node, PriceListSlot slot) {
    if (!ValidListSlot(slot)) return false;
    ArticleSaveNotPutBack.clear();
    // A run that holds the messages says itself what became of the article, and how far it got.
    const bool runReports = RecordFileErrorsAreHeld();
    // A write that fails is said once the files are as they were before the save.
    const HeldRecordFileErrors held;
    const PriceListFileSizes sizes = NotePriceListFileSizes();
    auto& list = ArticleList[slot];
    const bool newNode = node < 0 || std::size_t(node) >= list.size();
    EnsureArticleNode(node, slot);
    ArticleNode& target = list[std::size_t(node)];
    const ArticleNode nodeBefore = target;
    // An article the files hold is rewritten in place: it is saved wholly or left as it was.
    const bool inPlace = target.ArticleNo > 0 && target.ArticleNo < ArticleFileSize() && target.IndexNo > 0 &&
                         target.IndexNo < IndexFileSize();
    ArticleNode changed = target;
    BuildArticleSummary(changed, ArticleData);
    DescriptionRecordsBefore descriptions;
    descriptions.read(ArticleData.ShortTextFirst);
    descriptions.read(ArticleData.FullTextFirst);
    const std::int32_t shortFirst = ArticleData.ShortTextFirst;
    const std::int32_t fullFirst = ArticleData.FullTextFirst;
    bool ok = WriteDescriptionChain(ArticleData.ShortText, ArticleData.ShortTextFirst, 1) &&
              WriteDescriptionChain(ArticleData.FullText, ArticleData.FullTextFirst, 0);
    if (ok && inPlace) {
        char record[ArticleRecordSize];
        char entry[IndexRecordSize];
        EncodeArticleRecord(ArticleData, record);
        EncodeIndexRecord(changed, entry);
        const ArticleRunWrite written = WriteArticleRun(target.ArticleNo, target.IndexNo, record, entry, 1);
        ok = !written.failed;
        ArticleSaveNotPutBack = written.notPutBack;
        if (ok) static_cast<ArticleSummary&>(target) = changed;
    } else if (ok) {
        // Appended to every file: the records first, the index entry last.
        static_cast<ArticleSummary&>(target) = changed;
        // No entry names a record past the end (the opening moved those of lost records away).
        ok = WriteArticleRecord(target.ArticleNo) && WriteIndexRecord(target.IndexNo, target);
    }
    if (ok) return true;

    // The files go back to what they held before the save: the records it changed in place,
    // then every file cut to its size before, so nothing it added is left, whole or in part.
    if (!descriptions.putBack()) ArticleSaveNotPutBack.push_back(OpenDescriptionFilePath());
    QStringList notCut;
    CutBackPriceListFiles(sizes, &notCut);
    for (const QString& path : std::as_const(notCut))
        if (!ArticleSaveNotPutBack.contains(path)) ArticleSaveNotPutBack.push_back(path);
    // The article keeps naming its old lines.
    ArticleData.ShortTextFirst = shortFirst;
    ArticleData.FullTextFirst = fullFirst;
    const QString name = SavedArticleName(changed);
    if (newNode && std::size_t(node) + 1 == list.size()) {
        // A node whose index entry was never written is no article of the list.
        list.pop_back();
        node = NoArticle;
    } else {
        target = nodeBefore;
    }
    if (runReports) return false;
    if (!ArticleSaveNotPutBack.isEmpty())
        RecordFileErrorBox(ArticleFilesPutBackText(name, ArticleSaveNotPutBack));
    else if (inPlace)
        RecordFileErrorBox(QStringLiteral("L'articolo %1 non è stato salvato: i file lo conservano com'era").arg(name));
    else
        RecordFileErrorBox(QStringLiteral("L'articolo %1 non è stato salvato: i file sono rimasti com'erano").arg(name));
    return false;
}

namespace {

// A level as the index keeps it: whole when 0 to 65535 (every level of a code packed from
// levels 0-999), else its low byte, as lists have always stored it.
std::uint16_t SummaryLevel(int level) {
    return static_cast<std::uint16_t>(level >= 0 && level <= 0xFFFF ? level : level & 0xFF);
}

}  // namespace

void BuildArticleSummary(ArticleSummary& summary, const ArticleBuffer& buffer) {
    summary.Code = buffer.Code;
    summary.AlphaCode = buffer.AlphaCode.left(AlphaCodeChars);
    summary.WorkBody = SummaryLevel(CatLevel1(buffer.CategoryCode));
    summary.Category = SummaryLevel(CatLevel2(buffer.CategoryCode));
    summary.SubCategory = SummaryLevel(CatLevel3(buffer.CategoryCode));
    summary.IndexText = BuildSummaryDescription(buffer.ShortText).left(IndexTextChars);
    summary.Unit = buffer.Unit.left(UnitChars);
    summary.Prices = buffer.Prices;
}

void CopyArticleBuffer(ArticleBuffer& destination, const ArticleBuffer& source) {
    if (&destination == &source) return;
    static_cast<ArticleRecord&>(destination) = static_cast<const ArticleRecord&>(source);
    FreeArticleText(destination);
    CopyDescriptionChain(destination.ShortText, source.ShortText);
    CopyDescriptionChain(destination.FullText, source.FullText);
}

std::int32_t NextArticleCode(PriceListSlot slot) {
    if (!ValidListSlot(slot)) return 1;
    qint64 highest = 0;
    for (const ArticleNode& node : std::as_const(ArticleList[slot]))
        if (node.Code != NoRecord) highest = std::max<qint64>(highest, node.Code);
    const qint64 next = highest + 1;
    return next >= NoRecord ? 0 : static_cast<std::int32_t>(next);
}

bool PriceListFolderWritable(PriceListSlot slot) {
    if (!ValidListSlot(slot)) return false;
    const QFileInfo folder(FolderOfFile(ResolveExistingPath(PriceListPath(slot))));
    return !folder.exists() || folder.isWritable();
}

void AddArticleToLocalList(int node) {
    if (node < 0 || std::size_t(node) >= ArticleList[1].size()) return;
    const ArticleNode& reference = std::as_const(ArticleList[1])[std::size_t(node)];
    if (FindArticle(reference.AlphaCode, reference.Code, LookupBoth, 0)) return;
    // A document in a folder that can only be read (said once as it opens) keeps no copy: its
    // rows read the reference article itself, with no message per row.
    if (!PriceListFolderWritable(0)) return;
    CurrentArticle[1] = node;
    // Nothing is copied when the reference article cannot be read: a blank article would
    // take its place in the local list.
    if (!LoadCurrentArticle(1)) return;
    CurrentArticle[0] = NoArticle;
    ArticleData.ShortTextFirst = NoRecord;
    ArticleData.FullTextFirst = NoRecord;
    if (OpenPriceListFiles(0)) {
        SaveArticle(CurrentArticle[0], 0);
        ClosePriceListFiles();
    }
}

bool UpdateLocalArticle(const QString& alphaCode, std::int32_t code, int mode) {
    if (!FindArticle(alphaCode, code, mode, 1)) return true;
    // A damaged reference article (named by the read) gives the local list nothing.
    const ArticleRead read = LoadWholeArticle(std::as_const(ArticleList[1])[std::size_t(CurrentArticle[1])].ArticleNo, 1);
    if (read == ArticleRead::Damaged) return true;
    if (read != ArticleRead::Whole) return false;
    const bool existing = FindArticle(ArticleData.AlphaCode, ArticleData.Code, mode, 0);
    if (!existing) {
        CurrentArticle[0] = NoArticle;
        ArticleData.ShortTextFirst = NoRecord;
        ArticleData.FullTextFirst = NoRecord;
    }
    if (!OpenPriceListFiles(0)) return false;
    if (existing) {
        // The local article's description records are overwritten in order.
        ArticleBuffer reference;
        CopyArticleBuffer(reference, ArticleData);
        if (!ReadArticle(ArticleList[0][CurrentArticle[0]].ArticleNo)) {
            ClosePriceListFiles();
            return false;
        }
        const std::int32_t shortFirst = ArticleData.ShortTextFirst;
        const std::int32_t fullFirst = ArticleData.FullTextFirst;
        CopyArticleBuffer(ArticleData, reference);
        ArticleData.ShortTextFirst = shortFirst;
        ArticleData.FullTextFirst = fullFirst;
    }
    const bool saved = SaveArticle(CurrentArticle[0], 0);
    ClosePriceListFiles();
    return saved;
}

void ResetPriceListState() {
    ClosePriceListFiles();
    for (int slot = 0; slot < PriceListSlotCount; ++slot) FreeArticleList(slot);
    ArticleData = ArticleBuffer();
    PriceListChanged = false;
    ResetDamagedFileReports();
}

}  // namespace quib
