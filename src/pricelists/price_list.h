#pragma once
// The two in-memory price lists (slots), the one working article and how they are loaded,
// read and stored.
#include "core/documents.h"  // PriceListFile
#include "pricelists/article.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quib {

// A node reference that names no node.
inline constexpr int NoArticle = -1;

// The articles of one slot in index-file order, as a vector of nodes that notes every node it
// hands out for changing, so the slot's code look-up tables find out by themselves when a
// node's codes or record number changed in place, or nodes were reordered or removed, and
// nobody has to tell them. Noting is cheap: the tables later compare the noted nodes only.
// Through a const list nothing is noted. The list also remembers which nodes were ever handed
// out since its nodes were last replaced whole (cleared, assigned): only a look-up that lands
// on one of them reads the node to check it, in case a reference kept across the look-up
// changed it; the others cannot have changed since the tables read them.
class ArticleSlotList {
public:
    using iterator = std::vector<ArticleNode>::iterator;
    using const_iterator = std::vector<ArticleNode>::const_iterator;

    std::size_t size() const { return nodes_.size(); }
    bool empty() const { return nodes_.empty(); }
    const ArticleNode& operator[](std::size_t i) const { return nodes_[i]; }
    const ArticleNode& front() const { return nodes_.front(); }
    const ArticleNode& back() const { return nodes_.back(); }
    const_iterator begin() const { return nodes_.begin(); }
    const_iterator end() const { return nodes_.end(); }
    const ArticleNode* data() const { return nodes_.data(); }

    // Node i, which the caller may change. Take it again after a look-up rather than keeping
    // the reference across one: a change made through a kept reference goes unseen.
    ArticleNode& operator[](std::size_t i) {
        noteEdit(i);
        return nodes_[i];
    }
    ArticleNode& front() { return (*this)[0]; }
    ArticleNode& back() { return (*this)[nodes_.size() - 1]; }
    // Every node, which the caller may change.
    iterator begin() { return editAll().begin(); }
    iterator end() { return nodes_.end(); }
    // The nodes themselves, to be changed, sorted, inserted or removed.
    std::vector<ArticleNode>& editAll() {
        if (seen_ > 0) editedAll_ = true;
        allHandedOut_ = true;
        return nodes_;
    }
    // The selection marks of node i: changing them changes no code.
    std::uint8_t& selected(std::size_t i) { return nodes_[i].Selected; }
    std::uint8_t& savedSelected(std::size_t i) { return nodes_[i].SavedSelected; }
    // Whether node i shows in the selection list, and the duplicate check's scratch mark of
    // node i: no code either.
    std::uint8_t& listed(std::size_t i) { return nodes_[i].Listed; }
    std::uint8_t& duplicate(std::size_t i) { return nodes_[i].Duplicate; }
    // Appended nodes are new to the tables: they are taken in without a rebuild.
    ArticleNode& push_back(ArticleNode node) {
        nodes_.push_back(std::move(node));
        noteHandedOut(nodes_.size() - 1);
        return nodes_.back();
    }
    // Appends a node that fill(node) fills, lending it for that call only; when fill returns
    // false the node is dropped again. False then.
    template <typename Fill>
    bool append(Fill fill) {
        nodes_.emplace_back();
        if (fill(nodes_.back())) return true;
        nodes_.pop_back();
        return false;
    }
    void pop_back() {
        noteEdit(nodes_.size() - 1);
        nodes_.pop_back();
    }
    void reserve(std::size_t n) { nodes_.reserve(n); }
    void assign(std::vector<ArticleNode> nodes) {
        editAll() = std::move(nodes);
        forgetHandedOut();
    }
    // Empties the list and gives its memory back.
    void clear() {
        std::vector<ArticleNode>().swap(editAll());
        forgetHandedOut();
    }
    // True when node i may have been changed through a reference handed out (see above).
    bool handedOut(std::size_t i) const {
        return allHandedOut_ || (i / 64 < handedOut_.size() && (handedOut_[i / 64] >> (i % 64) & 1) != 0);
    }

private:
    friend struct ArticleSlotEdits;

    void noteEdit(std::size_t i) {
        noteHandedOut(i);
        if (i >= seen_ || editedAll_) return;
        if (edited_.size() < MaxEditsNoted)
            edited_.push_back(i);
        else
            editedAll_ = true;
    }
    void noteHandedOut(std::size_t i) {
        if (allHandedOut_) return;
        if (i / 64 >= handedOut_.size()) handedOut_.resize(i / 64 + 1, 0);
        handedOut_[i / 64] |= std::uint64_t(1) << (i % 64);
    }
    // The nodes are new: no earlier reference reaches them.
    void forgetHandedOut() {
        std::vector<std::uint64_t>().swap(handedOut_);
        allHandedOut_ = false;
    }

    // Past this many edited nodes the tables check every node instead.
    static constexpr std::size_t MaxEditsNoted = 256;
    std::vector<ArticleNode> nodes_;
    // Changes since the tables last looked: nodes handed out for editing among the first
    // seen_ nodes (the later ones are new to the tables anyway).
    std::vector<std::size_t> edited_;
    bool editedAll_ = false;
    std::size_t seen_ = 0;
    // One bit per node handed out for changing since the nodes were last replaced whole.
    std::vector<std::uint64_t> handedOut_;
    bool allHandedOut_ = false;
};

// The articles of each slot in index-file order.
extern std::array<ArticleSlotList, PriceListSlotCount> ArticleList;
// The current node of each slot (an index into ArticleList[slot]); NoArticle when none.
// Node indices are invalid after a reload of their slot.
extern std::array<int, PriceListSlotCount> CurrentArticle;
// The program's working article.
extern ArticleBuffer ArticleData;
// Set whenever an index file is written or created; cleared by ReloadPriceList.
extern bool PriceListChanged;

// Asks the system to back the whole 2 MB stretches of a large block with huge pages (the
// article lists, the rows of a search across lists).
void AdviseHugePages(const void* block, std::size_t bytes);
// The default document folder joined with "Esempio 1".
QString GetDefaultPriceListPath();
// PriceListFile[slot], the default path when it is empty (which then becomes the entry).
QString PriceListPath(PriceListSlot slot);

// Makes path (without extension) the slot's list and loads it.
void LoadPriceList(const QString& path, PriceListSlot slot);
// Rebuilds the slot's list from its index file and reads the list's parameters.
void ReloadPriceList(PriceListSlot slot);
void FreeArticleList(PriceListSlot slot);

// Cuts the working article's link to its description records; unless keepContent, also
// blanks the article and frees its descriptions.
void ResetArticleData(bool keepContent);
// Frees both descriptions of a buffer.
void FreeArticleText(ArticleBuffer& buffer);
// The working article := the slot's current article (reset when there is none).
// False when nothing was read (no current article, or the files could not be opened).
bool LoadCurrentArticle(PriceListSlot slot);
// The working article := article record articleNo of the slot (nothing read when <= 0). An
// article the files do not hold whole (its record, or lines of its descriptions, lost) is
// named as damaged, and false.
bool LoadArticleByNumber(std::int32_t articleNo, PriceListSlot slot);
// The working article := article articleNo of the slot from its open article and description
// files. Damaged: the files do not hold it whole (its record, or lines of its descriptions,
// lost), and it is named (unless not report); Failed: a read error (reported).
enum class ArticleRead { Whole, Damaged, Failed };
ArticleRead ReadWholeArticle(std::int32_t articleNo, PriceListSlot slot, bool report = true);
// LoadArticleByNumber, telling a damaged article from one that could not be read.
ArticleRead LoadWholeArticle(std::int32_t articleNo, PriceListSlot slot);
// An article in a message: its alphanumeric code, else its numeric code, else its record.
QString DamagedArticleName(std::int32_t articleNo, PriceListSlot slot);
// Whether both descriptions the working article's record (article articleNo of the slot)
// names lead to their ends in the open description file; false, and the article named as
// damaged, when one lost lines.
bool WorkingArticleLinesWhole(std::int32_t articleNo, PriceListSlot slot);

// Appends a new node at the slot's tail when node is NoArticle (node then names it).
void EnsureArticleNode(int& node, PriceListSlot slot);
// Stores the working article as article node of the slot (NoArticle: a new article, appended
// and named by node afterwards). The caller has opened the slot's files (OpenPriceListFiles)
// and closes them. False when a write failed: the files are then put back as they were before
// the save (a new node is taken off the list again, node is NoArticle), and the write's error
// and what became of the article are reported once they are; within a HeldRecordFileErrors
// (a run) the write's error waits for it and what became of the article is left to it.
bool SaveArticle(int& node, PriceListSlot slot);
// The files the last failed SaveArticle could not put back (paths); empty when it left them as
// they were.
extern QStringList ArticleSaveNotPutBack;

// The summary of an article; ArticleNo is left as it is.
void BuildArticleSummary(ArticleSummary& summary, const ArticleBuffer& buffer);
void CopyArticleBuffer(ArticleBuffer& destination, const ArticleBuffer& source);

// The highest numeric code of the slot plus one (1 for an empty list; codes 999999999 don't
// count); 0 once that reaches 999999999.
std::int32_t NextArticleCode(PriceListSlot slot);

// Copies node of the reference list (slot 1) into the local list (slot 0), unless the local
// list holds an article with both its codes or its folder can only be read; the copy becomes
// slot 0's current article.
void AddArticleToLocalList(int node);
// Whether the folder of the slot's list can be written in (a folder not there yet counts as
// writable: it is created or reported by whoever writes).
bool PriceListFolderWritable(PriceListSlot slot);
// Copies the article found by code in the reference list over the local article with the
// same codes, or appends it. mode as FindArticle. False when the reference article could not
// be read or the local list could not be opened or written (true when no article matched, and
// when the reference article is damaged: it is named, and nothing copied).
bool UpdateLocalArticle(const QString& alphaCode, std::int32_t code, int mode);

// --- Look-up tables by code ----------------------------------------------------------------
// Built over the live articles (1 <= ArticleNo < 999999999); each gives the first match in
// list order, or NoArticle. The tables follow the changes the slot's list notes: appended
// nodes are added; nodes handed out for changing are compared with the codes and record
// number the tables hold, and any difference rebuilds the tables at the next look-up.

// The upper-cased, trimmed alphanumeric code a look-up compares.
QString AlphaCodeKey(const QString& alphaCode);
// The same key in code-page bytes, as the tables hold it.
struct AlphaKeyBytes {
    std::array<char, AlphaCodeChars> bytes{};
    int size = 0;
    std::string_view view() const;
};
// The key of stored code bytes (at most 24 are looked at).
void MakeAlphaKey(const char* code, int size, AlphaKeyBytes& key);
// The key of a code given as text; false when no stored code can have it (a character the
// code page lacks, or more than 24 characters between the blanks).
bool MakeAlphaKey(const QString& alphaCode, AlphaKeyBytes& key);
int LookupArticleByCode(PriceListSlot slot, std::int32_t code);
int LookupArticleByAlphaKey(PriceListSlot slot, const AlphaKeyBytes& alphaKey);
int LookupArticleByBothCodes(PriceListSlot slot, std::int32_t code, const AlphaKeyBytes& alphaKey);

// Empties both slots, the working article and the flags (start of a run, tests).
void ResetPriceListState();

}  // namespace quib
