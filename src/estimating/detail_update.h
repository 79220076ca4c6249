#pragma once
// The detail update of a bill of quantities or of a measurement book: chosen fields of every
// row rewritten from a price-list slot (prices, codes, category levels, shares), and the
// document's own price list refreshed from the reference list. Works on the stored files,
// never on an open editor.
#include "pricelists/article.h"  // PriceListSlot

#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

enum DetailDocumentKind { DetailBook = 0, DetailBill = 1 };
// Which code box is ticked (at most one).
enum DetailCodeBox { CodeBoxNone = 0, CodeBoxNumeric = 1, CodeBoxAlpha = 2 };

struct DetailUpdateChoice {
    int Kind = DetailBill;
    PriceListSlot Slot = 1;  // the list the rows are updated from
    QString Document;        // path without extension
    bool Detail = true;      // "Il dettaglio"
    bool LocalList = false;  // "L'elenco "
    int PriceBox = -1;       // "Prezzo 1" to "Prezzo 3" as 0 to 2; -1 none
    int CodeBox = CodeBoxNone;
    bool WorkBody = false;     // "Corpo d'opera"
    bool Category = false;     // "Categoria"
    bool SubCategory = false;  // "Sub-Categoria"
    bool Labour = false;       // "% Manodopera"
    bool Safety = false;       // "% Sicurezza"
};

// The window's texts for a document kind and path.
struct DetailUpdateTexts {
    QString Caption;        // "Aggiorna dati Computo Metrico" / "... Libretto delle Misure"
    QString DocumentFrame;  // " Computo Metrico " / " Libretto delle Misure "
    QString DetailBoxText;  // "del dettaglio del Computo Metrico (N)"
    QString ListBoxText;    // "dell'elenco prezzi (N) locale al Computo Metrico"
    QString HelpFile;       // "AggDati_cmet.rtf" / "AggDati_lmis.rtf"
};
DetailUpdateTexts DetailUpdateTextsFor(int kind, const QString& document);

// The choice the window opens on: the current bill (or book), "Il dettaglio" ticked.
DetailUpdateChoice BeginDetailUpdate(int kind, PriceListSlot slot);
// "L'elenco " is offered only when the document's own list is not the slot's list.
bool LocalListOffered(const DetailUpdateChoice& choice);
// "Sfoglia": the open dialog of the kind (no save question); the chosen document becomes
// current. False when cancelled. "L'elenco " is unticked when it is no longer offered.
bool BrowseDetailDocument(DetailUpdateChoice& choice);
// "Aggi&orna" may run: at least one of "Il dettaglio" and an offered "L'elenco " ticked.
bool DetailUpdateRunnable(const DetailUpdateChoice& choice);
// The look-up mode of the code boxes: "Codice Numerico" finds by the alphanumeric code (to
// take the numeric one), "Codice Alfanumerico" by the numeric code, neither by both.
int DetailLookupMode(const DetailUpdateChoice& choice);

// Called with the share of the rows processed (0 to 100) whenever it grew by more than 3
// points since the last call, and with 100 at the end.
using DetailProgressFn = std::function<void(int percent)>;

// The update. The document's rows are read fresh (a missing or unreadable row file is
// reported by name and nothing is done). "Il dettaglio": every row whose article the slot
// holds takes the ticked fields (with data wanted, an article file that cannot be opened is
// reported and the rows stay as they are); a ticked price makes the document use that
// price column when every row updated took its price (the document keeps its column
// otherwise); the rows are written when an article was found, and a bill's summary file
// follows them (RefreshBillSummaryFile). "L'elenco ": each article of
// the rows (once per pair of codes) is copied from the reference list over the document's
// own list. "Aggiornamento terminato" is shown when every step succeeded; a file that could
// not be written is named. True in that case.
bool RunDetailUpdate(const DetailUpdateChoice& choice, const DetailProgressFn& progress = {});
// The closing message: with a price column chosen, how many rows took its price and how many
// kept their own (its price 0 or empty in the list), naming the column when none had one, and
// the column rows added later will take (newRowsColumn, 0 to 2); then how many rows were left
// as they were because their article is damaged, naming the articles (damaged: the article of
// each such row).
QString DetailUpdateClosingText(const DetailUpdateChoice& choice, long long updated, long long kept,
                                int newRowsColumn, const QStringList& damaged = {});

// The window (installed by it): shows it modally. Without a window nothing happens.
void ShowDetailUpdate(int kind, PriceListSlot slot);
void SetDetailUpdateWindow(std::function<void(int kind, PriceListSlot slot)> window);

}  // namespace quib
