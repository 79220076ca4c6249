// The in-memory article list against a plain scan of its index file: every look-up by code,
// by both codes and every search gives the articles the scan gives, in the same order. The
// expected side reads the record bytes here, with its own decoding and matching.
#include "core/codepage.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "pricelists/article_lookup.h"
#include "pricelists/article_selection.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_params.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <random>

using namespace quib;
using namespace quib::test;

namespace {

// The Release build (label "numerics") walks a list of the size users price with; the sanitizer
// build a fifth of it: the same paths, a fifth of the time.
#ifdef NDEBUG
constexpr int Articles = 20000;
#else
constexpr int Articles = 4000;
#endif
// Fields used here: code at 0, article number at 4, alphanumeric code at 8 (24 characters), unit
// at 36 (15), text at 76 (154). Each text has a length byte in front, so the last ends at 76 + 1 +
// 154 = 231, inside the record; bytes not written stay zero.
constexpr int RecordSize = 253;

// One record as the scan reads it.
struct Plain {
    qint32 code = 0;
    qint32 articleNo = 0;
    QString alpha;
    QString unit;
    QString text;
    // The searched forms, made once: the search runs hundreds of times over the same list.
    QString upperAlpha, upperUnit, upperText, codeText;
};

// Builds the value from the highest byte down: 98 3A 00 00 (hex) gives 0, 0, 3A, then 3A98, which
// is 15000. The shifts are done unsigned and each byte is read as unsigned, so negative codes come
// through intact.
qint32 Int32At(const QByteArray& b, int at) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | quint8(b[at + i]);
    return qint32(v);
}

QString StringAt(const QByteArray& b, int at, int capacity) {
    // The length byte is capped at the field's capacity, so a larger value cannot pull in bytes of
    // the next field.
    const int n = std::min(int(quint8(b[at])), capacity);
    return codepage::decode(b.constData() + at + 1, n);
}

// Inverse of StringAt: cuts the text to the capacity, then writes the length byte and the encoded
// text. The record must be zeroed beforehand, as the rest of the field is not touched.
void PutText(QByteArray& record, int at, int capacity, const QString& text) {
    const QByteArray bytes = codepage::encode(text.left(capacity));
    record[at] = char(bytes.size());
    for (int i = 0; i < bytes.size(); ++i) record[at + 1 + i] = bytes[i];
}

// Low byte first, matching Int32At; -5 is stored as FB FF FF FF.
void PutInt32(QByteArray& record, int at, qint32 value) {
    for (int i = 0; i < 4; ++i) record[at + i] = char(quint32(value) >> (8 * i));
}

// Works character by character, so the length cannot change. QString::toUpper would turn "ß" into
// "SS" and make the expected matches differ from those of the code page's own table.
QString Upper(const QString& s) {
    QString out = s;
    for (QChar& c : out) c = codepage::toUpper(c);
    return out;
}

// Strips characters below 33, that is blanks and control characters. A no-break space stays,
// unlike with QString::trimmed. A text of blanks alone gives an empty string.
QString Trim(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() < 33) ++b;
    while (e > b && s[e - 1].unicode() < 33) --e;
    return s.mid(b, e - b);
}

// Zero, negative numbers and 999999999 mark a dead record; both limits are excluded.
bool Live(qint32 articleNo) { return articleNo > 0 && articleNo < 999999999; }

// Returns a reference into p, so the record must outlive its use. The numeric code is compared as
// decimal text, which has no case to fold.
const QString& FieldText(const Plain& p, SearchField field) {
    switch (field) {
    case SearchField::Description: return p.upperText;
    case SearchField::AlphaCode: return p.upperAlpha;
    case SearchField::Unit: return p.upperUnit;
    case SearchField::NumericCode: break;
    }
    return p.codeText;
}

// The search rules, written out plainly over the scanned records.
std::vector<int> PlainSearch(const std::vector<Plain>& list, const std::vector<bool>& listed, const ArticleSearch& s) {
    const QString text = Upper(s.text);
    // Words are separated in And mode just for Contains, and in Or mode for Contains and
    // BeginsWith. "malta qualità" with And and BeginsWith is therefore one phrase that the field
    // must start with.
    const bool andMode = s.words == WordMode::And && s.match == MatchMode::Contains;
    const bool orMode = s.words == WordMode::Or && s.match != MatchMode::Equals;
    QStringList words;
    const bool split = (andMode || orMode) && text.contains(QLatin1Char(' '));
    if (split) {
        // Repeated blanks leave empty pieces, which are dropped: " perché  con " gives PERCHÉ and
        // CON. Text made of blanks alone gives no words at all; then all_of accepts every article
        // and any_of none.
        for (const QString& w : text.split(QLatin1Char(' ')))
            if (!Trim(w).isEmpty()) words << Trim(w);
    } else {
        // An unsplit text keeps its outer blanks, which count in Contains and BeginsWith; Equals
        // trims both sides.
        words << (s.match == MatchMode::Equals ? Trim(text) : text);
    }
    // "#@#" with BeginsWith asks for fields whose first character is not an ASCII letter or digit:
    // "#posa" and "à" match, an empty field does not. It takes precedence over the word modes.
    const bool special = s.match == MatchMode::BeginsWith && Trim(text) == QLatin1String("#@#");
    auto one = [&](const QString& field, const QString& w) {
        switch (s.match) {
        case MatchMode::Contains: return w.isEmpty() || field.contains(w);
        case MatchMode::BeginsWith: return field.startsWith(w);
        case MatchMode::Equals: return Trim(field) == w;
        }
        return false;
    };
    std::vector<int> hits;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The scope is applied before the inversion, so an unlisted article stays out of an
        // inverted search too.
        if (s.scope == SearchScope::ListedOnly && !listed[i]) continue;
        const QString& field = FieldText(list[i], s.field);
        bool hit;
        if (special) {
            const QChar c = field.isEmpty() ? QChar() : field.front();
            hit = !field.isEmpty() && !(c.unicode() < 128 && c.isLetterOrNumber());
        } else if (!split || andMode) {
            hit = std::all_of(words.begin(), words.end(), [&](const QString& w) { return one(field, w); });
        } else {
            hit = std::any_of(words.begin(), words.end(), [&](const QString& w) { return one(field, w); });
        }
        if (s.invert) hit = !hit;
        if (hit) hits.push_back(int(i));
    }
    return hits;
}

// Walks the list upwards, so the nodes come in the ascending order PlainSearch gives and the two
// vectors can be compared directly.
std::vector<int> SelectedNodes(PriceListSlot slot) {
    std::vector<int> nodes;
    const auto& list = std::as_const(ArticleList[slot]);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Selected) nodes.push_back(int(i));
    return nodes;
}

}  // namespace

class TestArticleListEquivalence : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Position i here must be node i of ArticleList[1]; the expected results are positions in this
    // vector and are compared with nodes.
    std::vector<Plain> scan_;  // the live records in file order

private slots:
    // A generated list: repeated codes, codes in lower case or with blanks around, dead
    // records, accented and lower-case index texts, units with characters past ASCII.
    void initTestCase() {
        ResetProgramState();
        ResetPriceListState();
        ResetPriceListParameters();
        QVERIFY(dir_.isValid());
        const QString base = dir_.filePath(QStringLiteral("Lista"));
        const QStringList words = {
            QStringLiteral("SCAVO"), QStringLiteral("di"),     QStringLiteral("MALTA"),   QStringLiteral("QUALITÀ"),
            QStringLiteral("più"),   QStringLiteral("PERCHÉ"), QStringLiteral("œuvre"),   QStringLiteral("ß"),
            QStringLiteral("CON"),   QStringLiteral("12"),     QStringLiteral("#posa"),   QStringLiteral("ÿ")};
        const QStringList units = {QStringLiteral("m³"), QStringLiteral("kg"), QStringLiteral("Mq"), QStringLiteral("€/h")};
        // The fixed seed gives the same list at each run, so a failure can be repeated.
        std::mt19937 random(45);
        // Starts with one zeroed record, so article i lies at i * 253 and the scan begins at
        // record 1.
        QByteArray index(RecordSize, '\0');
        for (int i = 1; i <= Articles; ++i) {
            QByteArray record(RecordSize, '\0');
            // Codes run from 0 to 14999 and every fiftieth is lowered by 5, so a few can be
            // negative. Repeats are wanted, to test which article is found first.
            const qint32 code = qint32(random() % 15000) + (i % 50 == 0 ? -5 : 0);
            qint32 articleNo = i;
            // Every 97th and every 101st record is dead, one by each of the two marks. Where both
            // apply, as at 9797, zero wins.
            if (i % 97 == 0) articleNo = 999999999;
            if (i % 101 == 0) articleNo = 0;
            QString alpha = QStringLiteral("%1.%2").arg(random() % 40).arg(random() % 300);
            // The order of these changes matters, as later ones act on the result of earlier ones:
            // 77 gets the "à" and then blanks around it, 143 loses its blanks to "a.143", and
            // every 500th ends up empty.
            if (i % 7 == 0) alpha = alpha.toLower() + QStringLiteral("à");
            if (i % 11 == 0) alpha = QLatin1Char(' ') + alpha + QLatin1Char(' ');
            if (i % 13 == 0) alpha = QStringLiteral("a.") + QString::number(i);
            if (i % 500 == 0) alpha.clear();
            // The length to reach is drawn again on each pass; a text that overshoots the field is
            // cut to 154 by PutText.
            QString text;
            while (text.size() < 20 + int(random() % 130)) text += words[random() % words.size()] + QLatin1Char(' ');
            PutInt32(record, 0, code);
            PutInt32(record, 4, articleNo);
            PutText(record, 8, 24, alpha);
            PutText(record, 36, 15, units[random() % units.size()]);
            PutText(record, 76, 154, text);
            index += record;
        }
        QFile f(base + QStringLiteral(".k7y"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(index);
        // Closed before the reload, so that the buffered bytes are in the file when the list is
        // read.
        f.close();
        PriceListFile[1] = base;
        ReloadPriceList(1);

        // The scan: every record read from the bytes, the dead ones left out.
        for (int r = 1; r * RecordSize < index.size(); ++r) {
            const QByteArray b = index.mid(r * RecordSize, RecordSize);
            Plain p;
            p.code = Int32At(b, 0);
            p.articleNo = Int32At(b, 4);
            p.alpha = StringAt(b, 8, 24);
            p.unit = StringAt(b, 36, 15);
            p.text = StringAt(b, 76, 154);
            p.upperAlpha = Upper(p.alpha);
            p.upperUnit = Upper(p.unit);
            p.upperText = Upper(p.text);
            p.codeText = QString::number(p.code);
            // Skipping dead records shifts the positions: with record 97 dead, record 98 is at
            // position 96.
            if (Live(p.articleNo)) scan_.push_back(p);
        }
        // Equal sizes are needed before positions and nodes can be compared at all.
        QCOMPARE(ArticleList[1].size(), scan_.size());
    }
    void cleanupTestCase() { ResetPriceListState(); }

    void lookups() {
        // The expected first matches, by a plain walk in list order.
        QHash<qint32, int> byCode;
        QHash<QString, int> byAlpha;
        QHash<QPair<qint32, QString>, int> byBoth;
        // Walks backwards so that the earliest article overwrites later ones with the same key: of
        // two at 3 and 9, 3 remains.
        for (int i = int(scan_.size()) - 1; i >= 0; --i) {
            const QString key = Upper(Trim(scan_[std::size_t(i)].alpha));
            byCode[scan_[std::size_t(i)].code] = i;
            byAlpha[key] = i;
            byBoth[{scan_[std::size_t(i)].code, key}] = i;
        }
        QStringList queries;
        std::vector<qint32> codes;
        for (const Plain& p : scan_) {
            // Three spellings for each article: as stored, in lower case and with blanks around.
            // All must lead to the same key.
            queries << p.alpha << p.alpha.toLower() << QLatin1Char(' ') + p.alpha + QStringLiteral("  ");
            codes.push_back(p.code);
        }
        // Codes not in the list; the last is 30 characters long, more than the 24 a record can
        // hold.
        queries << QStringLiteral("ZZ.9") << QStringLiteral("łódź") << QString(30, QLatin1Char('A'));
        codes.push_back(15001);
        codes.push_back(-1);
        int checked = 0;
        for (qsizetype q = 0; q < queries.size(); ++q) {
            const QString& alpha = queries[q];
            // Three queries share one code, so q / 3 leads back to the article the query came
            // from. The three extra queries get 15001, above the generated range.
            const qint32 code = codes[std::size_t(q / 3) % codes.size()];
            const QString key = Upper(Trim(alpha));
            // Such a code means "none given": the numeric look-up is skipped, and the look-up by
            // both codes is expected to go by the alphanumeric one alone. Negative codes count as
            // real.
            const bool noCode = code == 0 || code >= 999999999;
            if (!noCode) {
                const int want = byCode.value(code, NoArticle);
                // Cleared first, so a node left by the previous look-up cannot pass for the result
                // of this one.
                CurrentArticle[1] = NoArticle;
                QCOMPARE(FindArticle(QString(), code, LookupNumeric, 1) ? CurrentArticle[1] : NoArticle, want);
            }
            if (!key.isEmpty()) {
                const int wantAlpha = byAlpha.value(key, NoArticle);
                QCOMPARE(FindArticle(alpha, 0, LookupAlphanumeric, 1) ? CurrentArticle[1] : NoArticle, wantAlpha);
                const int wantBoth = noCode ? wantAlpha : byBoth.value({code, key}, NoArticle);
                QCOMPARE(FindArticle(alpha, code, LookupBoth, 1) ? CurrentArticle[1] : NoArticle, wantBoth);
                ++checked;
            }
        }
        // Guards against a loop that passes by comparing little. With 4000 articles, 80 dead and 8
        // without an alphanumeric code, 3912 * 3 + 3 = 11739 queries are checked.
        QVERIFY(checked > Articles);
    }

    void searches_data() {
        // The texts cover several words, outer and repeated blanks, blanks alone, the special
        // "#@#", digits, mixed case and words the list does not contain.
        QTest::addColumn<QString>("text");
        for (const char* t : {"malta qualità", "più", " perché  con ", "#@#", "a.1", "12", "m", "ß œUVRE", "łódź",
                              "  ", "Scavo di malta"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void searches() {
        QFETCH(QString, text);
        std::vector<bool> listed(scan_.size());
        // Leaves out positions 0, 3, 6 and so on, so the two scopes give different results.
        for (std::size_t i = 0; i < listed.size(); ++i) listed[i] = i % 3 != 0;
        for (const SearchField field :
             {SearchField::Description, SearchField::AlphaCode, SearchField::Unit, SearchField::NumericCode})
            for (const MatchMode match : {MatchMode::BeginsWith, MatchMode::Contains, MatchMode::Equals})
                for (const WordMode words : {WordMode::And, WordMode::Or, WordMode::Phrase})
                    for (const bool invert : {false, true})
                        for (const SearchScope scope : {SearchScope::WholeList, SearchScope::ListedOnly}) {
                            ArticleSearch s;
                            s.text = text;
                            s.field = field;
                            s.match = match;
                            s.words = words;
                            s.invert = invert;
                            s.scope = scope;
                            auto& list = ArticleList[1];
                            // Marked again before each search, so all 144 combinations of a row
                            // start from the same listed articles.
                            for (std::size_t i = 0; i < list.size(); ++i) list[i].Listed = listed[i];
                            const std::vector<int> want = PlainSearch(scan_, listed, s);
                            // The returned count and the selected nodes are checked separately. A
                            // selection left over from the preceding search would show up as an
                            // extra node.
                            QCOMPARE(SearchArticles(s, 1), int(want.size()));
                            if (SelectedNodes(1) != want)
                                QFAIL(qPrintable(QStringLiteral("field %1 match %2 words %3 invert %4 scope %5")
                                                     .arg(int(field)).arg(int(match)).arg(int(words))
                                                     .arg(invert).arg(int(scope))));
                        }
    }
};

QUIB_TEST_GUILESS_MAIN(TestArticleListEquivalence)
#include "tst_article_list_equivalence.moc"
