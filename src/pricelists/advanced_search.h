#pragma once
// The advanced search of one price list: by exact or partial code, by the start of the
// description, by a range of numeric codes, by one or two phrases anywhere in the stored
// descriptions, or by the articles a bill or a book uses. Each search sets the Selected flags
// of the slot's nodes; the window "Ricerca Articoli" (ui/advanced_search_window.*) drives them.
#include "pricelists/article.h"

#include <QString>

#include <functional>

namespace quib {

// Numeric and alphanumeric code as typed: trimmed and cut to 24 characters.
QString CodeFieldText(const QString& text);

// "codice" without "anche parziale": the article with the given codes (a given code must
// match, an empty one is ignored) becomes the only selected one. A numeric text that is no
// number is reported ("Codice numerico errato") and counts as no code; no code at all selects
// every article; no article with the codes is reported ("Articolo non in elenco"). The number
// selected.
int SearchByExactCode(const QString& numericText, const QString& alphaText, PriceListSlot slot);
// The page "codice" as a whole: with partial, the alphanumeric codes that begin with the code.
int SearchCodePage(const QString& numericText, const QString& alphaText, bool partial, PriceListSlot slot);
// "descrizione": the descriptions that begin with the text; every article when it is blank.
int SearchDescriptionPage(const QString& text, PriceListSlot slot);
// "da .. a ..": the numeric codes from .. to (0 and 999999999 where a field is empty; every
// article when both are). A text that is no number counts as 0 and is reported
// ("Codici "da .. a" errati"); the selection is made all the same. The number selected.
int SearchCodeRange(const QString& fromText, const QString& toText, PriceListSlot slot);
// "utilizzati dal": the articles that the ticked documents use (the two add up).
int SearchUsedByDocuments(bool useBill, const QString& billPath, bool useBook, const QString& bookPath,
                          PriceListSlot slot);
// "non   (not)": Selected of every node inverted. The number selected.
int InvertSelection(PriceListSlot slot);
int CountSelected(PriceListSlot slot);

// --- The phrase scan --------------------------------------------------------------------------

// " su descrizione ... ": "Ridotta", "Intera", "Tutto".
enum class PhraseDescription { Short, Full, Both };

struct PhraseSearchRequest {
    QString first;
    QString second;
    bool ignoreCase = true;  // "controlla Maiuscolo/minuscolo" off
    PhraseDescription kind = PhraseDescription::Full;
};

struct PhraseScanCounters {
    int total = 0;     // "totali"
    int examined = 0;  // "analizzati"
    int found = 0;     // "trovati"
};

// Whether the request has anything to look for (a phrase not blank) on a list not empty.
bool PhraseSearchWanted(const PhraseSearchRequest& request, PriceListSlot slot);

// The phrases as they are looked for: runs of blanks collapsed in a phrase holding a blank,
// upper case when the case is ignored.
QString PreparedPhrase(const QString& phrase, bool ignoreCase);
// One paragraph of a description as the phrases are looked for in it.
QString PreparedParagraph(const QString& paragraph, bool collapse, bool ignoreCase);

// Clears every Selected flag, then reads the stored description of every article of the slot
// and selects those in which both phrases occur (an empty phrase is always found), each
// within one paragraph. With "Tutto" both must be in the short description, or else both in
// the full one. progress is called with the counters every hundredth of the list and whenever
// an article is found; cancelled is asked before every article and stops the scan. The
// slot's current article and the working article are the last one examined. The number
// selected; files that cannot be opened scan nothing.
int RunPhraseScan(const PhraseSearchRequest& request, PriceListSlot slot,
                  const std::function<void(const PhraseScanCounters&)>& progress = {},
                  const std::function<bool()>& cancelled = {});

}  // namespace quib
