/*
 * Turns texts into cleaned, re-cased, aligned, split or spelled-out copies, keeping nothing
 * between calls. Of the public functions only TakeLine, SplitField and SplitPipeField change the
 * caller's text: they cut a piece off its front, so a loop calls them until the text is empty.
 * Trimming and blank tests share one threshold, characters below 33, and whole-text case changes
 * and the sort order go through the code page rather than the locale. Amounts in words start from
 * the text FormatNumber gives, which AmountInWords takes apart and NumberInWords spells group by
 * group.
 */
#include "core/text.h"

#include "core/codepage.h"
#include "core/paths.h"
#include "core/rounding.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace quib {

namespace {

// These three tests are limited to ASCII on purpose of their callers' rules: QChar's own isDigit
// and isLower also accept characters of other scripts and accented letters.
bool IsAsciiLower(QChar ch) { return ch.unicode() >= 'a' && ch.unicode() <= 'z'; }
bool IsAsciiUpper(QChar ch) { return ch.unicode() >= 'A' && ch.unicode() <= 'Z'; }
bool IsDigit(QChar ch) { return ch.unicode() >= '0' && ch.unicode() <= '9'; }

// Zero or a negative count gives an empty text, so callers can pass a width minus a length without
// checking it.
QString Blanks(qsizetype n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }

}  // namespace

// --- Blanks, trimming and cleaning -----------------------------------------------------------

QString TrimBlanks(const QString& text) {
    // QString::trimmed would differ at both ends: it removes a no-break space, which stays here,
    // and keeps control characters such as code 1, which go. In an all-blank text begin meets end
    // and the result is empty.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() < 33) ++begin;
    while (end > begin && text.at(end - 1).unicode() < 33) --end;
    return text.mid(begin, end - begin);
}

bool NotBlank(const QString& text) {
    for (QChar ch : text)
        if (ch.unicode() > 32) return true;
    return false;
}

bool IsBlank(const QString& text) { return !NotBlank(text); }

QString TrimUpper(const QString& text) { return UpperText(TrimBlanks(text)); }

bool SameTrimmed(const QString& a, const QString& b) { return TrimBlanks(a) == TrimBlanks(b); }

// Inner line breaks and tabs vanish without leaving a blank, so "A", a line break and "B" become
// "AB". Where the words must stay apart, ControlsToBlanks has to run first.
QString CleanText(const QString& text) { return DropControlChars(TrimBlanks(text)); }

QString DropControlChars(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar ch : text)
        if (ch.unicode() >= 32) out += ch;
    return out;
}

QString ControlsToBlanks(const QString& text) {
    QString out = text;
    for (QChar& ch : out)
        if (ch.unicode() < 32) ch = QLatin1Char(' ');
    return out;
}

// The test looks at what has been written, so the first blank of a run stays, at the ends of the
// text too. Tabs and other controls are copied and break a run.
QString CollapseBlanks(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar ch : text)
        if (!(ch == QLatin1Char(' ') && out.endsWith(QLatin1Char(' ')))) out += ch;
    return out;
}

QString RemoveBlanks(const QString& text) { return DeleteBlanks(TrimBlanks(text)); }

QString DeleteBlanks(const QString& text) {
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

int CountBlanks(const QString& text) { return int(text.count(QLatin1Char(' '))); }

// The accented list holds small letters only, so case matters before the call: "città" is kept
// whole, "CITTÀ" gives "CITT".
QString KeepKeyChars(const QString& text) {
    static const QString accented = QStringLiteral("àèéìòù");
    QString out;
    for (QChar ch : text)
        if (ch == QLatin1Char(' ') || IsDigit(ch) || IsAsciiLower(ch) || IsAsciiUpper(ch) ||
            accented.contains(ch))
            out += ch;
    // Trimmed last because dropping a sign can bare a blank at an end: "- abc" becomes " abc",
    // then "abc".
    return TrimBlanks(out);
}

// Makes spellings that differ in points, blanks or case compare equal: "Kg." and "KG" both give
// "KG".
QString SearchKey(const QString& text) {
    QString out = text;
    out.remove(QLatin1Char('.'));
    out.remove(QLatin1Char(' '));
    return UpperText(out);
}

bool AllDigits(const QString& text) {
    for (QChar ch : text)
        if (!IsDigit(ch)) return false;
    return true;
}

// --- Case ------------------------------------------------------------------------------------

QString UpperText(const QString& text) { return codepage::upper(text); }
QString LowerText(const QString& text) { return codepage::lower(text); }

QString SentenceCase(const QString& text) {
    QString out = LowerText(text);
    if (!out.isEmpty() && IsAsciiLower(out.front())) out[0] = out.front().toUpper();
    return out;
}

QString CapitalizeWords(const QString& text, bool lowerArticles) {
    QString out = LowerText(TrimBlanks(text));
    if (out.isEmpty()) return out;
    bool wordStart = true;
    const QLatin1Char blank(' ');
    // Stops one short of the end because the body reads the character at i + 1; this is also why a
    // single letter at the end stays lower case.
    for (qsizetype i = 0; i + 1 < out.size(); ++i) {
        const QChar ch = out.at(i);
        if (wordStart && IsAsciiLower(ch)) {
            // A separator other than a blank opens a word but gives no capital, since the
            // character before the letter must be a blank: "via s.rocco" becomes "Via S.rocco".
            // The very first letter is raised even when it stands alone: "a casa" becomes "A
            // casa".
            if (i == 0 || (out.at(i - 1) == blank && out.at(i + 1) != blank)) out[i] = ch.toUpper();
            wordStart = false;
        } else if (ch == blank || ch == QLatin1Char(',') || ch == QLatin1Char('-') ||
                   ch == QLatin1Char('.') || ch == QLatin1Char('_')) {
            wordStart = true;
        }
    }
    return lowerArticles ? LowerArticles(out) : out;
}

QString LowerArticles(const QString& text) {
    static const char* const kWords[] = {"Il", "Lo",  "La", "I",   "Gli", "Le",  "Di",  "A",     "Da",
                                         "In", "Con", "Su", "Per", "Tra", "Fra", "Un",  "Una",   "Uno",
                                         "In", "E",   "O",  "U",   "Dal", "Dai", "Del", "Dagli", "Degli"};
    QString out = text;
    for (const char* word : kWords) {
        // The blanks on both sides are part of the match, so the first and last words of the text
        // keep their capital: "Il Conte Di Mola" becomes "Il Conte di Mola".
        const QString from = QLatin1Char(' ') + QLatin1String(word) + QLatin1Char(' ');
        const QString to = from.toLower();
        // Again until none is left: " E E " holds two, sharing a blank.
        while (out.contains(from)) out.replace(from, to);
    }
    return out;
}

namespace {

// A letter of a word: A-Z, and the other letters of the code page (accented capitals), so
// that "CITTÀ" becomes "Città" rather than "CittÀ".
bool IsWordLetter(QChar ch) {
    if (IsAsciiUpper(ch) || IsAsciiLower(ch)) return true;
    // The bound 0xC0 keeps out the ordinal signs ª and º, which Unicode counts as letters;
    // isLetter in turn drops the × and ÷ signs that lie above it.
    return ch.unicode() >= 0xC0 && ch.isLetter() && codepage::canEncode(ch);
}

QString TitleCase(const QString& text, bool keepRoman) {
    // With everything in capitals first, the loop only has to lower the letters after the first of
    // each word. An apostrophe ends a word: "DELL'ARTE" becomes "Dell'Arte".
    QString out = UpperText(text);
    qsizetype i = 0;
    const qsizetype n = out.size();
    while (i < n) {
        if (!IsWordLetter(out.at(i)) && out.at(i) != QLatin1Char('.')) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && (IsWordLetter(out.at(end)) || out.at(end) == QLatin1Char('.'))) ++end;
        if (end - i > 1 && !(keepRoman && IsRomanNumeral(out.mid(i, end - i)))) {
            for (qsizetype k = i + 1; k < end; ++k) out[k] = codepage::toLower(out.at(k));
        }
        // The character at i passed the same test, so end is at least i + 1 and the loop always
        // advances.
        i = end;
    }
    return out;
}

}  // namespace

QString TitleCaseWords(const QString& text) { return TitleCase(text, false); }

// The order of the letters is not checked, and L, C, D and M do not count: CapitalizeKeepRoman
// leaves "XIV" alone but turns "XL" into "Xl".
bool IsRomanNumeral(const QString& word) {
    if (word.isEmpty()) return false;
    for (QChar ch : word)
        if (ch != QLatin1Char('I') && ch != QLatin1Char('V') && ch != QLatin1Char('X')) return false;
    return true;
}

QString CapitalizeKeepRoman(const QString& text) { return TitleCase(text, true); }

QString FileTitle(const QString& path) {
    if (IsBlank(path)) return QString();
    return TitleCaseWords(BareFileName(path));
}

// --- Words, lines and alignment --------------------------------------------------------------

QString FirstWord(const QString& text) {
    const QString t = TrimBlanks(text);
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    return blank < 0 ? t : t.left(blank);
}

QString AfterFirstWord(const QString& text) {
    const QString t = TrimBlanks(text);
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    return blank < 0 ? t : TrimBlanks(t.mid(blank + 1));
}

QString TakeLine(QString& text, int width) {
    // Trimming on each call also drops a blank left at the front by the previous cut, so a wrapped
    // line never begins with one.
    text = TrimBlanks(text);
    // A width below 1 still takes a character, so that a wrapping loop always ends.
    const qsizetype n = std::max(width, 1);
    if (text.size() <= n) {
        const QString line = text;
        text.clear();
        return line;
    }
    // With "alpha beta gamma" and width 8 the first eight characters are "alpha be", the last
    // blank is at index 5 and cut is 6: the line is "alpha " with its blank, and text keeps "beta
    // gamma". With no blank, lastIndexOf gives -1 and cut 0, so the word is split at the width.
    qsizetype cut = text.left(n).lastIndexOf(QLatin1Char(' ')) + 1;  // after the blank
    if (cut <= 0) cut = n;
    const QString line = text.left(cut);
    text = text.mid(cut);
    return line;
}

QString Abbreviate(const QString& text, int width) {
    if (width < 1) return QString();
    const QString t = TrimBlanks(text);
    if (t.size() <= width) return t;
    // The dots come on top of width, so the result can be up to three characters longer. "muro di
    // mattoni" at width 10 finds its blank at position 8 and gives "muro di ...", eleven
    // characters; a caller with a fixed column must allow for them.
    qsizetype cut = width;
    // Positions counted from 1: a blank at position p lies at index p - 1.
    for (qsizetype p = width; p >= width / 2 && p >= 1; --p) {
        if (t.at(p - 1) == QLatin1Char(' ')) {
            cut = p;
            break;
        }
    }
    return t.left(cut) + QStringLiteral("...");
}

QString AlignRight(const QString& text, int width) {
    const QString t = TrimBlanks(text).left(std::max(width, 0));
    // At most 252 blanks are added, so a very large width gives a text shorter than width.
    return Blanks(std::min<qsizetype>(width - t.size(), 252)) + t;
}

QString AlignLeft(const QString& text, int width) {
    const QString t = TrimBlanks(text);
    // Pads by the whole width and then cuts, which spares counting the missing blanks; the padding
    // has the same limit of 252.
    return (t + Blanks(std::min(width, 252))).left(std::max(width, 0));
}

QString CenterText(const QString& text, int width) {
    // Unlike AlignRight and AlignLeft this does not trim, so blanks at the ends of the text count
    // towards its length.
    const QString t = text.left(std::max(width, 0));
    const qsizetype c = (width - t.size()) / 2;
    if (c <= 0) return t;
    // One blank more is put on the right and the cut removes it when it is not needed. "abc" at
    // width 8 lacks five: two go in front, three after. At width 7 it lacks four, and the cut
    // leaves two on each side.
    return (Blanks(std::min<qsizetype>(c, 234)) + t + Blanks(c + 1)).left(width);
}

QString ZeroPadCode(const QString& text) {
    // As texts "10" stands before "9"; with zeros in front to equal length "9" comes first.
    if (text.isEmpty() || !IsDigit(text.front())) return text;
    return ZeroPadLeft(text, 24);
}

QString SpaceOutText(const QString& text, const QString& separator) {
    QString out;
    out.reserve(text.size() * (1 + separator.size()));
    for (QChar ch : text) out += ch + separator;
    return out;
}

// --- Replacing and fields --------------------------------------------------------------------

QString ReplaceChar(const QString& text, QChar oldChar, QChar newChar) {
    QString out = text;
    out.replace(oldChar, newChar);
    return out;
}

QString ReplaceAll(const QString& text, const QString& oldText, const QString& newText) {
    QString out = text;
    if (oldText.isEmpty() || oldText == newText) return out;
    // Otherwise the loop below also catches matches that a replacement creates: two blanks
    // replaced by one turns a run of four into a single blank, where one pass would leave two.
    if (newText.contains(oldText)) return out.replace(oldText, newText);
    qsizetype pos;
    while ((pos = out.indexOf(oldText)) >= 0) out.replace(pos, oldText.size(), newText);
    return out;
}

QString ReplaceFirst(const QString& text, const QString& oldText, const QString& newText) {
    QString out = text;
    if (oldText.isEmpty()) return out;
    const qsizetype pos = out.indexOf(oldText);
    if (pos >= 0) out.replace(pos, oldText.size(), newText);
    return out;
}

QString PipeField(const QString& text) {
    // There is no escape for "|", so one inside the text has to go, or SplitPipeField would cut
    // there and shift the fields after it.
    return ReplaceChar(text, QLatin1Char('|'), QLatin1Char(' ')) + QLatin1Char('|');
}

QString SplitField(QString& text, QChar separator) {
    const qsizetype pos = text.indexOf(separator);
    // The last field needs no separator after it. Once text is empty each further call gives an
    // empty field, so a line with fewer fields than expected reads as blanks, and a missing field
    // looks the same as an empty one.
    if (pos < 0) {
        const QString field = text;
        text.clear();
        return field;
    }
    const QString field = text.left(pos);
    text = text.mid(pos + 1);
    return field;
}

QString SplitPipeField(QString& text) { return SplitField(text, QLatin1Char('|')); }

// --- Flags and defaults ----------------------------------------------------------------------

QString FlagToS(bool flag) { return flag ? QStringLiteral("S") : QStringLiteral(" "); }
QString FlagToSN(bool flag) { return flag ? QStringLiteral("S") : QStringLiteral("N"); }
QString BoolToShortStr(bool flag) { return flag ? QStringLiteral("1") : QStringLiteral("0"); }

bool TextIsYes(const QString& text) {
    return !text.isEmpty() && (text.front() == QLatin1Char('S') || text.front() == QLatin1Char('s'));
}

bool TextIsYesOrBlank(const QString& text) {
    return text.isEmpty() || text.front() == QLatin1Char(' ') || TextIsYes(text);
}

bool IsFlagSet(const QString& flags, int index) {
    // Comes before the range check because an empty string means all on, whatever the index.
    // Further down only a capital "S" counts, whereas TextIsYes takes "s" too.
    if (flags.isEmpty()) return true;
    if (index < 0 || index >= flags.size()) return false;
    return flags.at(index) == QLatin1Char('S');
}

QString SetFlagAt(const QString& flags, int index, bool on, int count) {
    // Switching off index 1 of an empty string with count 3 goes from "SSS" to "SNS". With count
    // left at 0 there is nothing to expand: switching on index 2 gives "NNS", and flags 0 and 1,
    // on until then, are off. Pass the real count wherever the string may be empty.
    QString out = flags.isEmpty() ? QString(std::max(count, 0), QLatin1Char('S')) : flags;
    if (index < 0) return out;
    while (out.size() <= index) out += QLatin1Char('N');
    out[index] = on ? QLatin1Char('S') : QLatin1Char('N');
    return out;
}

bool ByteIsTrue(int value) { return value != 0; }
bool IntIsTrue(int value) { return value > 0; }
bool NotFlag(bool flag) { return !flag; }

QString DefaultIfBlank(const QString& text, const QString& def) { return IsBlank(text) ? def : text; }

QString TextOrDots(const QString& text) { return DefaultIfBlank(text, QStringLiteral(" . . . . . . ")); }

QString AppendIfNotBlank(const QString& text, const QString& suffix) {
    return IsBlank(text) ? QString() : text + suffix;
}

QString PrependIfNotBlank(const QString& prefix, const QString& text) {
    return IsBlank(text) ? QString() : prefix + text;
}

QString PrependWordIfNotBlank(const QString& word, const QString& text) {
    return IsBlank(text) ? QString() : word + QLatin1Char(' ') + text;
}

QString ModifiedTag(bool modified) { return modified ? QStringLiteral(" [modificato]") : QString(); }

QString IntToTextOrBlank(qint64 value) { return value == 0 ? QString() : QString::number(value); }

// --- Numbers in words and ordinals -----------------------------------------------------------

namespace {

const std::array<const char*, 10> kHundreds = {
    "",         "cento",      "duecento",  "trecento", "quattrocento", "cinquecento",
    "seicento", "settecento", "ottocento", "novecento"};
const std::array<const char*, 10> kTeens = {"dieci",    "undici", "dodici",      "tredici",  "quattordici",
                                            "quindici", "sedici", "diciassette", "diciotto", "diciannove"};
// Indexed by the tens digit. The entry for 1 is empty because 10 to 19 are taken from kTeens.
const std::array<const char*, 10> kTens = {"",          "",         "venti",    "trenta",  "quaranta",
                                           "cinquanta", "sessanta", "settanta", "ottanta", "novanta"};
const std::array<const char*, 10> kUnits = {"",       "uno", "due",   "tre",  "quattro",
                                            "cinque", "sei", "sette", "otto", "nove"};

bool IsVowel(QChar ch) {
    const char16_t c = ch.unicode();
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// Appends a word with the elision of Italian number words: "venti" + "uno" -> "ventuno".
void AppendWord(QString& text, const char* word) {
    const QString w = QLatin1String(word);
    // A zero digit has an empty word; leaving here keeps the elision from reading its first letter
    // and from cutting the text for nothing.
    if (w.isEmpty()) return;
    if (!text.isEmpty() && IsVowel(text.back()) && IsVowel(w.front())) text.chop(1);
    text += w;
}

// The words of 1 to 999 (empty for 0).
QString WordsBelowThousand(int n) {
    // n must lie in 0 to 999, as it indexes the tables directly. For 181: "cento", then "ottanta"
    // elides to "centottanta", then "uno" to "centottantuno".
    QString text;
    AppendWord(text, kHundreds[n / 100]);
    const int rest = n % 100;
    if (rest >= 10 && rest <= 19) {
        AppendWord(text, kTeens[rest - 10]);
    } else {
        AppendWord(text, kTens[rest / 10]);
        AppendWord(text, kUnits[rest % 10]);
    }
    return text;
}

}  // namespace

QString NumberInWords(double x) {
    if (!std::isfinite(x)) return QString();
    const double whole = std::trunc(std::fabs(x));
    // The limit keeps the billions group below 1000, the range WordsBelowThousand needs, and the
    // conversion to qint64 exact.
    if (whole >= 1e12) return QString();
    // Returns before the sign is looked at, so -0.4 is "zero" and not "-zero".
    if (whole == 0) return QStringLiteral("zero");
    qint64 n = qint64(whole);
    QString text = x < 0 ? QStringLiteral("-") : QString();
    const int billions = int(n / 1000000000);
    n %= 1000000000;
    const int millions = int(n / 1000000);
    n %= 1000000;
    const int thousands = int(n / 1000);
    const int units = int(n % 1000);
    // The groups are joined plainly, without the elision of AppendWord, hence "milleuno". A group
    // of 1 has its own form, as "uno" cannot stand before the scale word. 1234567 becomes
    // "unmilione", "duecentotrentaquattromila" and "cinquecentosessantasette" in one word.
    if (billions == 1)
        text += QStringLiteral("unmiliardo");
    else if (billions > 0)
        text += WordsBelowThousand(billions) + QStringLiteral("miliardi");
    if (millions == 1)
        text += QStringLiteral("unmilione");
    else if (millions > 0)
        text += WordsBelowThousand(millions) + QStringLiteral("milioni");
    if (thousands == 1)
        text += QStringLiteral("mille");
    else if (thousands > 0)
        text += WordsBelowThousand(thousands) + QStringLiteral("mila");
    text += WordsBelowThousand(units);
    return TrimBlanks(text);
}

QString AmountInWords(int code, int style, double x) {
    if (!std::isfinite(x)) return QString();
    // The words say what the figures say: the integer part and the decimals of the amount's
    // own text, so a price written «907,07» reads "novecentosette/07", never with the zeros
    // the code would pad it to. Hours, written hh:mm, give their hundredths as code 10 does.
    const QString shown = FormatNumber(code == 20 ? 10 : code, false, x);
    if (shown == QLatin1String(NonFiniteMark)) return QString();
    const qsizetype comma = shown.indexOf(QLatin1Char(','));
    // The integer part is rebuilt from the shown digits and not truncated from x, so a rounding
    // that carries is followed: where 9.999 is shown as "10,00" the words are "dieci". Characters
    // that are not digits, such as the sign, are passed over.
    double whole = 0;
    for (qsizetype i = 0; i < (comma < 0 ? shown.size() : comma); ++i) {
        const QChar c = shown.at(i);
        if (c.isDigit()) whole = whole * 10 + c.digitValue();
    }
    QString decimals = comma < 0 ? QString() : shown.mid(comma + 1);
    // Counts the zeros that lead the decimals: 1 for "07", 0 for "50". It serves twice, to
    // recognise a fraction of zeros only and to spell the zeros at the end.
    const qsizetype zeros =
        std::find_if(decimals.cbegin(), decimals.cend(), [](QChar c) { return c != QLatin1Char('0'); }) -
        decimals.cbegin();
    if (zeros == decimals.size()) decimals.clear();  // «10,00» is "dieci"
    // A code that cuts trailing zeros writes «1,1» for 1,10, and the one-decimal codes write
    // «5,2» for 5,20: in words the cents keep their two digits, or "uno/1" would read as one
    // cent and "cinque/2" as two (a price in words prevails over its figures).
    const bool oneDigitShown = code == 11 || code == 14 || code == 17 || code == 26 || code == 21 || code == 22;
    if (oneDigitShown && decimals.size() == 1) decimals += QLatin1Char('0');

    QString text = NumberInWords(whole);
    if (text.isEmpty()) return text;  // no words for so large an amount
    // whole carries no sign, so it is added here, and only when something other than zero is left:
    // "-0,00" reads "zero", "-0,50" reads "-zero/50".
    if (shown.startsWith(QLatin1Char('-')) && (whole != 0 || !decimals.isEmpty()))
        text.prepend(QLatin1Char('-'));
    if (decimals.isEmpty()) return text;
    const bool words = style == 1 || style == 3;
    // For "907,07" style 1 gives "novecentosette,zerosette", style 2 "novecentosette,07", style 3
    // "novecentosette/zerosette" and any other "novecentosette/07".
    text += (style == 1 || style == 2) ? QLatin1Char(',') : QLatin1Char('/');
    if (!words) return text + decimals;
    // The conversion to a number drops leading zeros, so without these words "07" and "7" would
    // read alike.
    for (qsizetype i = 0; i < zeros; ++i) text += QStringLiteral("zero");
    return text + NumberInWords(decimals.mid(zeros).toDouble());
}

QString OrdinalFeminine(int n) {
    static const char* const kOrdinals[] = {"la Prima",           "la Seconda",         "la Terza",
                                            "la Quarta",          "la Quinta",          "la Sesta",
                                            "la Settima",         "l'Ottava",           "la Nona",
                                            "la Decima",          "l'Undicesima",       "la Dodicesima",
                                            "la Tredicesima",     "la Quattordicesima", "la Quindicesima",
                                            "la Sedicesima",      "la Diciassettesina", "la Diciottesima",
                                            "la Diciannovesima",  "la Ventesima",       "la Ventunesima",
                                            "la Ventiduesima",    "la Ventitreesima",   "la Ventiquattresima",
                                            "la Venticinquesima", "la Ventiseiesima",   "la Ventisettesima",
                                            "la Ventottesima",    "la Ventinovesima",   "la Trentesima"};
    if (n < 1 || n > 30) return QString();
    // The article is part of the text, elided in "l'Ottava" and "l'Undicesima", so callers must
    // not put one in front.
    return QLatin1String(kOrdinals[n - 1]);
}

// --- Sorting ---------------------------------------------------------------------------------

int CompareByCharValue(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::min(a.size(), b.size());
    // memcmp compares bytes as unsigned, so accented letters, above 127, follow the ASCII ones; a
    // signed char comparison would put them first. It decides on the common length only, and the
    // sizes settle the rest: "ab" stands before "abc".
    const int c = n > 0 ? std::memcmp(a.constData(), b.constData(), size_t(n)) : 0;
    if (c != 0) return c < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int CompareByCharValue(const QString& a, const QString& b) {
    return CompareByCharValue(codepage::encode(a), codepage::encode(b));
}

bool IsInOrder(bool numeric, bool ascending, const QString& a, const QString& b) {
    // Descending order swaps the operands instead of negating the result: equal values then give
    // false in both directions, the strict order a sort routine such as std::sort requires.
    const QString& first = ascending ? a : b;
    const QString& second = ascending ? b : a;
    if (numeric) {
        double x = 0;
        double y = 0;
        // As numbers 9 stands before 10, as texts "10" before "9". A pair with one side that is no
        // number falls through to the text comparison.
        if (TryTextToFloat(first, 17, x) && TryTextToFloat(second, 17, y)) return x < y;
    }
    return CompareByCharValue(UpperText(first), UpperText(second)) < 0;
}

QString SortCaption(const QString& text, int n) {
    QString t = text;
    // The point takes the place of the last allowed character, so the cut text is n long:
    // "Descrizione" with n 6 becomes "Descr.".
    if (t.size() > n) t = t.left(std::max(n - 1, 0)) + QLatin1Char('.');
    return QStringLiteral("Ordina x ") + t;
}

QString SortByColumnCaption(const QString& text) {
    return QStringLiteral("Ordina rispetto alla colonna \"%1\"").arg(text);
}

}  // namespace quib
