/*
 * Holds the fixed table of the contract-data fields and the single store of their captions and
 * values. A field number is turned into a table position, and that position indexes the table, the
 * captions and the values alike. The accessors go through this search, while loops over all fields
 * use the position directly. Default captions come from one of two sets, chosen by a setting at
 * the moment they are asked for, so clearing the page first empties the store and then fills the
 * captions in.
 */
#include "accounting/works_data.h"

#include "core/settings.h"

namespace quib {

// Row order is part of the file layout: the works data file writes and reads each page's fields in
// this order without their numbers. Moving a row within its page, or changing its page or kind,
// makes existing files read into the wrong fields. A Text field takes a caption line and a value
// line, a Memo runs to a marker, a Global has its caption only.
const std::array<WorksFieldDef, WorksFieldCount> WorksFields = {{
    {"01", 1, WorksFieldKind::Memo, "Intestazione dei documenti (nome Ente)",
     "Intestazione dei documenti (nome Ente)"},
    {"02", 1, WorksFieldKind::Text, "Comunicazione di aggiudicazione n.", "Operatore"},
    {"03", 1, WorksFieldKind::Text, "del", "data"},
    {"04", 1, WorksFieldKind::Text, "Dirigente del settore 19", "Parte d'opera"},
    {"05", 1, WorksFieldKind::Text, "Ric. sede zonale in data", "[...]"},
    {"06", 1, WorksFieldKind::Text, "Gara n.", "Gara n."},
    {"07", 1, WorksFieldKind::Text, "Data gara", "Data gara"},
    {"08", 1, WorksFieldKind::Text, "Delibera G.R. n.", "Delibera n."},
    {"09", 1, WorksFieldKind::Text, "Data Del.", "Data Del."},
    {"09b", 1, WorksFieldKind::Text, "Committente", "Committente"},
    {"10", 1, WorksFieldKind::Text, "Zona di gestione", "[...]"},
    {"11", 1, WorksFieldKind::Text, "Ragione Sociale Impresa", "Ragione Sociale Impresa"},
    {"12", 1, WorksFieldKind::Text, "P.IVA Impresa", "P.IVA Impresa"},
    {"13", 1, WorksFieldKind::Text, "Amministratore: Nome", "Amministratore: Nome"},
    {"14", 1, WorksFieldKind::Text, "nato a ...  il", "nato a ...  il"},
    {"15", 1, WorksFieldKind::Text, "residente in", "residente in"},
    {"16", 1, WorksFieldKind::Text, "Indirizzo Impresa", "Indirizzo Impresa"},
    {"17", 1, WorksFieldKind::Text, "Città Impresa", "Città Impresa"},
    {"18", 1, WorksFieldKind::Memo, "Lavori di", "Lavori di"},
    {"31", 2, WorksFieldKind::Global, "N. repertorio", "N. repertorio"},
    {"32", 2, WorksFieldKind::Global, "Data contratto", "Data contratto"},
    {"33", 2, WorksFieldKind::Global, "Importo contratto", "Importo contratto"},
    {"34", 2, WorksFieldKind::Global, "Luogo Reg", "Luogo Reg"},
    {"35", 2, WorksFieldKind::Global, "Data Reg", "Data Reg"},
    {"36", 2, WorksFieldKind::Global, "Numero Reg", "Numero Reg"},
    {"37", 2, WorksFieldKind::Global, "Serie Reg", "Serie Reg"},
    {"38", 2, WorksFieldKind::Global, "Variazione d'Asta %", "Variazione d'Asta %"},
    {"39", 2, WorksFieldKind::Global, "I.V.A.", "I.V.A."},
    {"40", 2, WorksFieldKind::Text, "Imp. Progetto", "Imp. Progetto"},
    {"41", 2, WorksFieldKind::Text, "Imp. Sicurezza", "Imp. Sicurezza"},
    {"42", 2, WorksFieldKind::Text, "Somma autorizzata", "Somme a disposizione"},
    {"42b", 2, WorksFieldKind::Global, "Imp. Anticipazione", "Imp. Anticipazione"},
    {"43", 2, WorksFieldKind::Text, "Soggetto a ribasso", "Lavori base app."},
    {"43b", 2, WorksFieldKind::Text, "Imp. Ribasso", "Imp. Ribasso"},
    {"44", 2, WorksFieldKind::Text, "al netto del ribasso", "al netto del ribasso"},
    {"45", 2, WorksFieldKind::Text, "cui si agg.(atti di s.)", "Tot. Atti di sott."},
    {"46", 2, WorksFieldKind::Text, "Importo netto", "Penale giornaliera"},
    {"61", 3, WorksFieldKind::Text, "Offerta", "Offerta"},
    {"62", 3, WorksFieldKind::Text, "Inizio lavori", "Inizio lavori"},
    {"63", 3, WorksFieldKind::Text, "Consegna lavori", "Consegna lavori"},
    {"64", 3, WorksFieldKind::Text, "Ultimazione lavori", "Ultimazione lavori"},
    {"65", 3, WorksFieldKind::Text, "Scadenza tempo utile", "Scadenza tempo utile"},
    {"66", 3, WorksFieldKind::Text, "Giorni di proroga", "Giorni di proroga"},
    {"67", 3, WorksFieldKind::Text, "Giorni di sospensione", "Giorni di sospensione"},
    {"68", 3, WorksFieldKind::Text, "Nuova data di ultimazione", "Nuova data di ultimazione"},
    {"80", 4, WorksFieldKind::Text, "Lavori eseguiti su", "Comune Committente"},
    {"81", 4, WorksFieldKind::Text, "Provincia di", "Provincia di"},
    {"82", 4, WorksFieldKind::Text, "Data verbale ultim.", "Città, li ..."},
    {"83", 4, WorksFieldKind::Text, "Fattura N./del", "[...]"},
    {"84", 4, WorksFieldKind::Text, "Anno di gest.", "[...]"},
    {"85", 4, WorksFieldKind::Text, "Direttore dei Lavori", "Direttore dei Lavori"},
    {"86", 4, WorksFieldKind::Text, "Responsabile del procedimento", "Responsabile del procedimento"},
    {"87", 4, WorksFieldKind::Text, "Addetto alla contabilià", "Ingegnere Capo"},
    {"88", 4, WorksFieldKind::Text, "Collaudatore", "Collaudatore"},
    {"89", 4, WorksFieldKind::Global, "Numero Pol.", "Numero Pol."},
    {"90", 4, WorksFieldKind::Global, "Data Pol.", "Data Pol."},
    {"91", 4, WorksFieldKind::Global, "Decorrenza Pol.", "Decorrenza Pol."},
    {"92", 4, WorksFieldKind::Global, "Luogo Pol.", "Luogo Pol."},
    {"93", 4, WorksFieldKind::Text, "Scadenza Pol.", "[...]"},
    {"94", 4, WorksFieldKind::Global, "CERTIFICA che  ...", "CERTIFICA che  ..."},
    {"95", 4, WorksFieldKind::Text, "Posizione INPS n.", "[...]"},
}};

// Captions stay empty until SetDefaultFieldNames, ClearWorksPage or a load of the works data fills
// them.
WorksPageValues WorksPage;

// The result is a position, not the number itself: "09b" gives 9 and "31" gives 19, because of the
// lettered rows and the gaps in the numbering.
int WorksFieldIndex(QStringView number) {
    // Only one leading "d" is dropped, so "d02" is searched as "02" and gives 1.
    if (number.startsWith(u'd')) number = number.mid(1);
    // The whole text must match, case included: "2" or "09B" finds nothing.
    for (int i = 0; i < WorksFieldCount; ++i)
        if (number == QLatin1String(WorksFields[std::size_t(i)].Number)) return i;
    return -1;
}

namespace {

// An unknown field number is a programming error; it gets a scratch text rather than a crash.
QString& Scratch() {
    // One text shared by all unknown numbers: it is emptied at each call, so whatever was written
    // to it is lost at the next unknown look-up.
    static QString scratch;
    scratch.clear();
    return scratch;
}

}  // namespace

QString& WorksPageValues::caption(QStringView number) {
    const int i = WorksFieldIndex(number);
    return i < 0 ? Scratch() : Captions[std::size_t(i)];
}

// For a Global field such as "31" this is the unused entry of the array: text put there reaches
// neither the job's global nor the file.
QString& WorksPageValues::value(QStringView number) {
    const int i = WorksFieldIndex(number);
    return i < 0 ? Scratch() : Values[std::size_t(i)];
}

// Both branches are existing strings, so the reference returned never points to a temporary.
const QString& WorksPageValues::caption(QStringView number) const {
    const int i = WorksFieldIndex(number);
    return i < 0 ? Scratch() : Captions[std::size_t(i)];
}

const QString& WorksPageValues::value(QStringView number) const {
    const int i = WorksFieldIndex(number);
    return i < 0 ? Scratch() : Values[std::size_t(i)];
}

// Field "83" gives "Fattura N./del" with the setting on and "[...]" with it off, so the choice of
// set also decides which fields start hidden.
QString DefaultFieldCaption(int i) {
    if (i < 0 || i >= WorksFieldCount) return QString();
    const WorksFieldDef& field = WorksFields[std::size_t(i)];
    // The captions hold accented letters ("Città Impresa"), hence the UTF-8 decoding.
    return QString::fromUtf8(Settings.InitAccountingForPublicBodies ? field.CaptionA : field.CaptionB);
}

// Overwrites renamed captions too, but leaves the values alone. A later change of the setting
// shows only after another call.
void SetDefaultFieldNames() {
    for (int i = 0; i < WorksFieldCount; ++i) WorksPage.Captions[std::size_t(i)] = DefaultFieldCaption(i);
}

void ClearWorksPage() {
    // Assigned in place, so references handed out by the accessors stay valid; it blanks the
    // captions as well, which is why the defaults must follow.
    WorksPage = WorksPageValues();
    SetDefaultFieldNames();
}

// An exact comparison: an empty caption does not count as hidden here. The file reader trims
// captions and turns blank ones into the mark beforehand.
bool IsHiddenCaption(const QString& caption) { return caption == QLatin1String(HiddenFieldCaption); }

}  // namespace quib
