/*
 * Builds a small but complete job on disk, using the application's own save functions, and copies
 * the shipped one. WriteExampleJob goes through the price list, the bill, the measurement book
 * with its works data and the schedule, then trims the folder to the expected files. The rows of
 * the bill and the book take their codes, prices and shares from the same article table that fills
 * the price list, so the files agree with one another. Much of the work passes through the
 * application's global state (current article, file names, settings, SAL table, schedule), so the
 * order of assignments and calls matters.
 */
#include "support/example_job.h"

#include "accounting/accounting_state.h"
#include "accounting/works_data.h"
#include "accounting/works_data_file.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "estimating/bill_totals.h"
#include "estimating/row_file.h"
#include "estimating/row_model.h"
#include "estimating/schedule.h"
#include "estimating/schedule_file.h"
#include "estimating/schedule_phases.h"
#include "pricelists/categories.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace quib::test {

namespace {

// Work bodies.
constexpr int Building = 1;
// These numbers are one above the index in WorkBodies, because WritePriceList stores entry i under
// i + 1; both lists have to change together.
constexpr int Outside = 2;

// One entry of the fixed article table. The text and unit are UTF-8, the labour share is a
// percentage, and category counts from 1 in ExampleCategories. The position in the table matters
// too, since the article's code is derived from it.
struct ExampleArticle {
    const char* alpha;
    const char* text;
    const char* unit;
    double price;
    float labour;
    int workBody;
    int category;
    bool lumpSum;
};

// Generic texts of the usual works of a small residential building; prices of an ordinary
// regional list. Category numbers are those of ExampleCategories.
const ExampleArticle Articles[] = {
    {"SC.01", "Scavo di sbancamento eseguito con mezzi meccanici in terreno di qualsiasi natura, compreso il carico sugli automezzi", "m³", 8.40, 25, Building, 1, false},
    {"SC.02", "Scavo a sezione obbligata per fondazioni, eseguito con mezzi meccanici fino alla profondità di 2 m", "m³", 14.80, 30, Building, 1, false},
    {"SC.03", "Scavo eseguito a mano in presenza di sottoservizi, compresa la segnalazione delle reti esistenti", "m³", 72.00, 85, Building, 1, false},
    {"SC.04", "Rinterro con materiale proveniente dagli scavi, compattato a strati non superiori a 30 cm", "m³", 6.90, 35, Building, 1, false},
    {"SC.05", "Trasporto a discarica autorizzata del materiale di risulta, compresi gli oneri di conferimento", "m³", 18.50, 15, Building, 1, false},
    {"SC.06", "Fornitura e stesa di misto granulare stabilizzato per sottofondi, rullato", "m³", 32.00, 20, Outside, 1, false},
    {"SC.07", "Demolizione di pavimentazione esistente in conglomerato bituminoso, compreso il taglio dei bordi", "m²", 5.20, 40, Building, 1, false},
    {"SC.08", "Tubo drenante in PVC corrugato fessurato diametro 160 mm, posato su letto di ghiaia", "m", 21.50, 35, Outside, 1, false},
    {"CA.01", "Calcestruzzo magro per sottofondazioni, classe di resistenza C12/15", "m³", 98.00, 20, Building, 2, false},
    {"CA.02", "Calcestruzzo per strutture di fondazione, classe di resistenza C25/30, esposizione XC2", "m³", 135.00, 22, Building, 2, false},
    {"CA.03", "Calcestruzzo per strutture in elevazione, classe di resistenza C28/35, compreso il getto con pompa", "m³", 148.00, 25, Building, 2, false},
    {"CA.04", "Acciaio in barre ad aderenza migliorata B450C per cemento armato, tagliato, piegato e posto in opera", "kg", 1.45, 40, Building, 2, false},
    {"CA.05", "Rete elettrosaldata B450C per solette e massetti, compresi sormonti e legature", "kg", 1.60, 35, Building, 2, false},
    {"CA.06", "Casseforme in legno per strutture di fondazione, compresi disarmo e pulizia", "m²", 24.00, 70, Building, 2, false},
    {"CA.07", "Casseforme per pilastri e travi in elevazione, compresi puntelli e disarmo", "m²", 32.50, 72, Building, 2, false},
    {"CA.08", "Solaio in latero-cemento di altezza 20+4 cm con travetti prefabbricati, compreso il getto di completamento", "m²", 58.00, 45, Building, 2, false},
    {"CA.09", "Vespaio aerato con casseri a perdere in polipropilene di altezza 40 cm, compresa la soletta", "m²", 36.00, 30, Building, 2, false},
    {"MU.01", "Muratura portante in blocchi di laterizio semipieno dello spessore di 30 cm, con malta cementizia", "m²", 68.00, 50, Building, 3, false},
    {"MU.02", "Muratura di tamponamento in blocchi termici di laterizio dello spessore di 38 cm", "m²", 74.00, 48, Building, 3, false},
    {"MU.03", "Tramezzi in laterizio forato dello spessore di 8 cm, con malta bastarda", "m²", 29.00, 55, Building, 3, false},
    {"MU.04", "Tramezzi in laterizio forato dello spessore di 12 cm, con malta bastarda", "m²", 34.00, 55, Building, 3, false},
    {"MU.05", "Parete in lastre di cartongesso su orditura metallica, spessore finito 10 cm, con isolante interno", "m²", 42.00, 45, Building, 3, false},
    {"MU.06", "Architrave prefabbricato in laterizio armato, posto in opera con malta", "m", 28.00, 40, Building, 3, false},
    {"MU.07", "Muratura in pietrame a faccia vista per muri di recinzione, con malta di calce", "m³", 260.00, 65, Outside, 3, false},
    {"MU.08", "Muratura di mattoni pieni a una testa per chiusure di vani e tamponamenti", "m²", 62.00, 60, Building, 3, false},
    {"IN.01", "Rinzaffo e intonaco grezzo con malta cementizia su pareti interne", "m²", 16.50, 65, Building, 4, false},
    {"IN.02", "Intonaco civile a tre strati su pareti e soffitti interni, tirato a fratazzo fino", "m²", 21.00, 68, Building, 4, false},
    {"IN.03", "Intonaco premiscelato per esterni a base di calce e cemento, tirato in piano", "m²", 23.50, 62, Building, 4, false},
    {"IN.04", "Rasatura con stucco in pasta su lastre di cartongesso, compresa la carteggiatura", "m²", 7.80, 75, Building, 4, false},
    {"IN.05", "Paraspigoli in lamiera zincata posti in opera con malta", "m", 3.90, 60, Building, 4, false},
    {"IN.06", "Isolamento a cappotto con pannelli in polistirene espanso dello spessore di 12 cm, compresa la rasatura armata", "m²", 72.00, 45, Building, 4, false},
    {"IN.07", "Ponteggio metallico di facciata: montaggio, nolo per il primo mese e smontaggio", "m²", 12.00, 55, Building, 4, false},
    {"PA.01", "Massetto in sabbia e cemento dello spessore di 5 cm per sottofondo di pavimenti", "m²", 17.00, 50, Building, 5, false},
    {"PA.02", "Pavimento in piastrelle di gres porcellanato 30x60 cm posate a colla, compresa la stuccatura", "m²", 46.00, 42, Building, 5, false},
    {"PA.03", "Rivestimento di pareti in piastrelle di ceramica 20x20 cm posate a colla", "m²", 41.00, 45, Building, 5, false},
    {"PA.04", "Battiscopa in gres porcellanato di altezza 8 cm", "m", 9.50, 50, Building, 5, false},
    {"PA.05", "Soglie e davanzali in pietra naturale dello spessore di 3 cm, con gocciolatoio", "m", 58.00, 35, Building, 5, false},
    {"PA.06", "Pavimento in listoni di legno prefinito posato flottante su materassino", "m²", 78.00, 30, Building, 5, false},
    {"PA.07", "Pavimentazione esterna in masselli autobloccanti di calcestruzzo su letto di sabbia", "m²", 38.00, 40, Outside, 5, false},
    {"PA.08", "Cordolo prefabbricato in calcestruzzo per aiuole e marciapiedi, posto su fondazione", "m", 24.00, 45, Outside, 5, false},
    {"IM.01", "Impianto elettrico di un alloggio, completo di quadro, linee, punti luce e prese", "a corpo", 6800.00, 40, Building, 6, true},
    {"IM.02", "Impianto idrico-sanitario di un bagno, completo di apparecchi e rubinetterie", "a corpo", 4200.00, 40, Building, 6, true},
    {"IM.03", "Punto luce interrotto, compresi scatola, frutto e placca", "cad", 58.00, 55, Building, 6, false},
    {"IM.04", "Punto presa 10/16 A, compresi scatola, frutto e placca", "cad", 52.00, 55, Building, 6, false},
    {"IM.05", "Radiatore in alluminio a piastre, compresi valvola termostatica e detentore", "cad", 185.00, 25, Building, 6, false},
    {"IM.06", "Caldaia murale a condensazione da 24 kW, compresi gli allacci e la prima accensione", "cad", 2650.00, 20, Building, 6, false},
    {"IM.07", "Tubazione in multistrato diametro 20 mm per impianti idrici e termici, coibentata", "m", 14.50, 45, Building, 6, false},
    {"IM.08", "Pozzetto in calcestruzzo 50x50 cm con chiusino in ghisa", "cad", 165.00, 40, Outside, 6, false},
    {"IM.09", "Impianto di messa a terra con dispersori in acciaio e corda di rame", "a corpo", 1450.00, 50, Building, 6, true},
    {"FI.01", "Tinteggiatura con idropittura traspirante su pareti e soffitti interni, a due mani", "m²", 6.20, 70, Building, 7, false},
    {"FI.02", "Pittura ai silicati per esterni a due mani su fondo preparato", "m²", 11.80, 65, Building, 7, false},
    {"FI.03", "Serramento in PVC con vetrocamera basso emissivo, fornito e posato con controtelaio", "m²", 420.00, 15, Building, 7, false},
    {"FI.04", "Porta interna in legno tamburato con telaio e coprifili, completa di ferramenta", "cad", 380.00, 20, Building, 7, false},
    {"FI.05", "Portoncino d'ingresso blindato di classe 3, completo di serratura di sicurezza", "cad", 1250.00, 15, Building, 7, false},
    {"FI.06", "Impermeabilizzazione con doppia membrana bituminosa armata, posata a fiamma", "m²", 24.00, 40, Building, 7, false},
    {"FI.07", "Lattoneria in lamiera preverniciata: canali di gronda e pluviali", "m", 32.00, 45, Building, 7, false},
    {"FI.08", "Ringhiera in ferro verniciato per balconi e scale, a disegno semplice", "kg", 6.80, 45, Building, 7, false},
    {"FI.09", "Manto di copertura in tegole di laterizio, compresa la listellatura in legno", "m²", 44.00, 50, Building, 7, false},
    {"FI.10", "Pulizia finale del cantiere e allontanamento dei materiali di risulta", "a corpo", 850.00, 80, Building, 7, true},
    {"SI.01", "Apprestamenti del cantiere: recinzione, baraccamenti, servizi igienici e segnaletica", "a corpo", 3200.00, 30, Building, 8, true},
};

const char* const WorkBodies[] = {"Edificio residenziale", "Sistemazioni esterne"};
// The order is part of the data: an article with category 3 belongs to the third name, "Murature".
// Moving a name without renumbering the articles would put them under the wrong heading.
const char* const ExampleCategories[] = {
    "Scavi e movimenti di terra", "Calcestruzzi e acciaio",   "Murature",          "Intonaci",
    "Pavimenti e rivestimenti",   "Impianti",                 "Opere di finitura", "Oneri della sicurezza",
};

// One share for all the articles, written both to the price list and to the rows, so the two
// cannot differ.
constexpr float SafetyPercent = 2.5f;

// Returns a reference into Articles and not a copy, which CodeOf relies on. The search is linear
// and compares the whole code with case.
const ExampleArticle& FindArticle(const char* alpha) {
    for (const ExampleArticle& a : Articles)
        if (qstrcmp(a.alpha, alpha) == 0) return a;
    // An unknown code is a mistake in the tables of this file, so the program ends with the code
    // in the message; qFatal does not return, hence no value after it.
    qFatal("articolo %s", alpha);
}

// The code is the position in Articles plus one, so no article gets 0: SC.01 is 1, and CA.01,
// after the eight SC entries, is 9. The argument must be an element of Articles itself, as a copy
// would make the pointer difference meaningless. Inserting an article in the middle renumbers
// those after it.
std::int32_t CodeOf(const ExampleArticle& a) { return std::int32_t(&a - Articles) + 1; }

// Packs the work body into the millions and the category into the thousands, leaving the last
// three digits at zero. SC.01 (body 1, category 1) gives 1001000 and PA.07 (body 2, category 5)
// gives 2005000.
std::int32_t CategoryCodeOf(const ExampleArticle& a) { return a.workBody * 1000000 + a.category * 1000; }

// Saves the articles one at a time into list 0, then the names of the work bodies and categories.
// It gives up with false at the first article that cannot be saved, in which case the names are
// not written.
bool WritePriceList(const QString& path) {
    LoadPriceList(path, 0);
    for (const ExampleArticle& a : Articles) {
        // The texts below are appended and not assigned, so the shared record has to be reset for
        // each article or it would carry over what the one before left.
        ResetArticleData(false);
        ArticleData.Code = CodeOf(a);
        ArticleData.AlphaCode = QString::fromLatin1(a.alpha);
        // Units such as m³ hold characters outside ASCII and need the UTF-8 conversion; the alpha
        // codes are plain ASCII, for which Latin-1 gives the same result.
        ArticleData.Unit = QString::fromUtf8(a.unit);
        // The price goes in the first of three columns, the one Header selects with PriceColumn 0.
        ArticleData.Prices = {a.price, 0, 0};
        ArticleData.CategoryCode = CategoryCodeOf(a);
        ArticleData.LabourPercent = a.labour;
        ArticleData.SafetyPercent = SafetyPercent;
        ArticleData.LumpSum = a.lumpSum ? 1 : 0;
        const QString text = QString::fromUtf8(a.text);
        // The short text is the part before the first comma: CA.01 becomes "Calcestruzzo magro per
        // sottofondazioni". A text without a comma, such as PA.04, gives -1 here and is used
        // whole.
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        AppendDescriptionText(ArticleData.ShortText, comma > 0 ? text.left(comma) : text);
        AppendDescriptionText(ArticleData.FullText, text + QStringLiteral(". Compreso ogni onere e magistero "
                                                                          "per dare il lavoro finito a regola d'arte."));
        // Declared inside the loop so that each article starts from NoArticle, whatever the save
        // before did with the variable.
        int node = NoArticle;
        if (!OpenPriceListFiles(0)) return false;
        // The result is kept and tested after the close, so the files opened for this article are
        // closed on failure as well.
        const bool saved = SaveArticle(node, 0);
        ClosePriceListFiles();
        if (!saved) return false;
    }
    ReloadPriceList(0);
    ClearCategoryNames();
    for (int i = 0; i < int(std::size(WorkBodies)); ++i)
        CategoryNames[WorkBodyLevel][std::size_t(i + 1)] = QString::fromUtf8(WorkBodies[i]);
    // Entry i goes under i + 1 to match the numbers used in Articles: "Scavi e movimenti di terra"
    // is stored under 1, the category of the SC articles. Index 0 is not assigned here.
    for (int i = 0; i < int(std::size(ExampleCategories)); ++i)
        CategoryNames[CategoryNameLevel][std::size_t(i + 1)] = QString::fromUtf8(ExampleCategories[i]);
    return SaveCategoryNames(true, 0);
}

// A row of an article: its price, category and shares as the editor gives them.
RowNode Row(const char* alpha, const QStringList& factors, const QString& comment = QString()) {
    // The values come from the table and not from the saved list, so a row can be built without
    // the price list being loaded. What is set below has to stay in step with what WritePriceList
    // stores for the same article.
    const ExampleArticle& a = FindArticle(alpha);
    RowNode row;
    row.Code = CodeOf(a);
    row.AlphaCode = QString::fromLatin1(a.alpha);
    SetRowComment(row, comment);
    // The place in the list decides which factor is set. A shorter list leaves the remaining
    // factors at their defaults, and entries past RowFactorCount are ignored.
    for (int i = 0; i < factors.size() && i < RowFactorCount; ++i) {
        // An empty string skips its place without shifting the others: {"", "", "", "2350"} sets
        // just the fourth factor, and the first three keep both their default text and value.
        if (factors[i].isEmpty()) continue;
        // The factor is kept twice, as the text typed and as the number worked out from it. Adding
        // i to RowNumberPart relies on the text parts of the factors being consecutive.
        SetRowText(row, RowTextPart(RowNumberPart + i), factors[i]);
        bool error = false;
        bool formula = false;
        // Factors are written with a decimal comma and may be expressions: "(18,40+12,20)*2"
        // stands for 61,20. The two flags are declared inside the loop so that a formula in one
        // factor does not mark the next.
        row.Factors[std::size_t(i)] = ParseNumberOrFormula(factors[i], 10, error, formula);
        row.FactorIsFormula[std::size_t(i)] = formula ? 1 : 0;
    }
    row.Price = a.price;
    row.CategoryCode = CategoryCodeOf(a);
    row.LabourPercent = a.labour;
    row.SafetyPercent = SafetyPercent;
    row.LumpSum = a.lumpSum ? 1 : 0;
    return row;
}

// A heading is a row with a comment and nothing else; code, price and factors keep the RowNode
// defaults.
RowNode Heading(const QString& text) {
    RowNode row;
    SetRowComment(row, text);
    return row;
}

// The bill: the works of one building, group by group; measured rows with a deduction and
// formula factors, and the lump-sum works.
RowList BillRows() {
    RowList rows;
    auto add = [&rows](RowNode row) { rows.push_back(std::move(row)); };
    add(Heading(QStringLiteral("SCAVI E FONDAZIONI")));
    add(Row("SC.07", {"1", "12,50", "8,00"}, QStringLiteral("Piazzale esistente")));
    add(Row("SC.01", {"1", "18,40", "12,20", "0,60"}, QStringLiteral("Area di sedime del fabbricato")));
    // This row and the next come to 29,44 and 19,52 m³, 48,96 together. The SC.05 row below
    // reaches the same 48,96 m³ from the full perimeter, so a change to the trench sizes has to be
    // made in all three.
    add(Row("SC.02", {"2", "18,40", "0,80", "1,00"}, QStringLiteral("Travi di fondazione longitudinali")));
    add(Row("SC.02", {"2", "12,20", "0,80", "1,00"}, QStringLiteral("Travi di fondazione trasversali")));
    add(Row("SC.05", {"1", "(18,40+12,20)*2", "0,80", "1,00"}, QStringLiteral("Materiale eccedente")));
    // 61,20 is the perimeter of the building, twice 18,40 plus 12,20. It is typed out in many
    // rows, so a change to either side has to be carried through to them.
    add(Row("CA.01", {"1", "61,20", "0,80", "0,10"}));
    add(Row("CA.02", {"1", "61,20", "0,60", "0,80"}));
    // The empty third factor keeps the height in fourth place, as in the rows with a width. The 2
    // counts both sides of the beams: 2 x 61,20 x 0,80 is 97,92 m².
    add(Row("CA.06", {"2", "61,20", "", "0,80"}));
    add(Row("CA.04", {"", "", "", "2350"}, QStringLiteral("Armature di fondazione")));
    add(Heading(QStringLiteral("STRUTTURE IN ELEVAZIONE")));
    add(Row("CA.03", {"12", "0,30", "0,30", "3,00"}, QStringLiteral("Pilastri")));
    add(Row("CA.03", {"1", "61,20", "0,30", "0,50"}, QStringLiteral("Travi del primo solaio")));
    // 1,20 is the outline of a pillar, four sides of 0,30 as in the CA.03 row, which gives 43,20
    // m² of formwork for the twelve.
    add(Row("CA.07", {"12", "1,20", "", "3,00"}, QStringLiteral("Pilastri")));
    add(Row("CA.08", {"1", "18,40", "12,20"}, QStringLiteral("Primo solaio")));
    // A deduction is a row of the same article with a negative first factor. Here -1 x 4,50 x 2,40
    // takes 10,80 m² off the 224,48 m² of the row above and leaves 213,68.
    add(Row("CA.08", {"-1", "4,50", "2,40"}, QStringLiteral("A dedurre il vano scala")));
    add(Row("CA.04", {"", "", "", "3100"}, QStringLiteral("Armature in elevazione")));
    add(Heading(QStringLiteral("MURATURE")));
    add(Row("MU.02", {"1", "61,20", "", "3,00"}, QStringLiteral("Perimetro esterno")));
    // The openings repeat the sizes of the windows and the front door: 183,60 m² of wall less
    // 14,40 and 2,88 leaves 166,32. The window count and size return in the FI.03 row.
    add(Row("MU.02", {"-8", "1,20", "", "1,50"}, QStringLiteral("A dedurre le finestre")));
    add(Row("MU.02", {"-1", "1,20", "", "2,40"}, QStringLiteral("A dedurre il portoncino")));
    add(Row("MU.03", {"1", "42,50", "", "2,80"}, QStringLiteral("Divisori interni")));
    add(Row("MU.06", {"9", "1,60"}));
    add(Heading(QStringLiteral("INTONACI E TINTEGGIATURE")));
    add(Row("IN.02", {"2", "42,50", "", "2,80"}, QStringLiteral("Divisori, due facce")));
    add(Row("IN.02", {"1", "61,20", "", "2,80"}, QStringLiteral("Faccia interna del perimetro")));
    add(Row("IN.02", {"1", "18,40", "12,20"}, QStringLiteral("Soffitti")));
    add(Row("IN.03", {"1", "61,20", "", "3,20"}, QStringLiteral("Facciate")));
    // One formula covers what the three IN.02 rows measure separately: 238,00 + 171,36 + 224,48 =
    // 633,84 m². It also exercises a long expression with products and sums, and must follow those
    // rows when they change.
    add(Row("FI.01", {"1", "2*42,50*2,80+61,20*2,80+18,40*12,20"}, QStringLiteral("Pareti e soffitti")));
    add(Heading(QStringLiteral("PAVIMENTI E RIVESTIMENTI")));
    add(Row("PA.01", {"1", "18,40", "12,20"}));
    add(Row("PA.02", {"1", "18,40", "12,20"}, QStringLiteral("Tutti i vani")));
    add(Row("PA.02", {"-1", "4,50", "2,40"}, QStringLiteral("A dedurre il vano scala")));
    add(Row("PA.03", {"2", "(2,40+1,80)*2", "", "2,20"}, QStringLiteral("Bagni")));
    // The skirting runs along the perimeter once and along both faces of the 42,50 m of
    // partitions, 146,20 m in all.
    add(Row("PA.04", {"1", "61,20+2*42,50"}));
    add(Heading(QStringLiteral("SERRAMENTI")));
    add(Row("FI.03", {"8", "1,20", "", "1,50"}, QStringLiteral("Finestre")));
    add(Row("FI.04", {"6"}));
    add(Row("FI.05", {"1"}));
    add(Heading(QStringLiteral("IMPIANTI")));
    add(Row("IM.05", {"10"}));
    add(Row("IM.06", {"1"}));
    add(Row("IM.01", {"1"}, QStringLiteral("Alloggio")));
    add(Row("IM.02", {"2"}, QStringLiteral("Bagni")));
    add(Row("IM.09", {"1"}));
    add(Heading(QStringLiteral("ONERI DELLA SICUREZZA E FINITURA DEL CANTIERE")));
    add(Row("SI.01", {"1"}));
    add(Row("FI.10", {"1"}));
    // Until here the rows hold factors but no computed quantities, so this comes after the last
    // add. The bill passes true where the book passes false.
    ComputeRowQuantities(rows, true);
    return rows;
}

// Gives the header of the bill, which WriteExampleJob also takes as the starting point for the
// book. The rounding codes are read from Settings at the time of the call, so the files follow the
// settings then in force.
RowFileHeader Header() {
    RowFileHeader header;
    header.PriceColumn = 0;
    header.PriceCode = Settings.RoundBillPrices;
    header.AmountCode = Settings.RoundBillAmounts;
    header.QuantityCode = Settings.RoundBillQuantities;
    // Bare name: the list beside the document, wherever the working folder is.
    header.PriceListPath = QString::fromLatin1(ExampleJobName);
    // These two flags do more than go into the file: FillWorksData copies them from the book's
    // header into Settings before it works out the net amounts.
    header.NoDiscountOnSafety = true;
    header.NoDiscountOnLabour = false;
    return header;
}

// Narrows the three numbers to the 16-bit fields of RowDate, in the order day, month, year.
// Nothing checks that they form a real date.
RowDate Date(int day, int month, int year) {
    return RowDate{std::uint16_t(day), std::uint16_t(month), std::uint16_t(year)};
}

// The book: the first four groups of the bill measured on site over four months; those up to
// the end of June are in the two SALs, the plaster measured in July in none yet.
RowList BookRows() {
    RowList rows;
    int page = 1;
    int onPage = 0;
    // Stamps a row with its measuring date and its place in the book. A registerPage of 0 means
    // the row is not yet in the register, so its register date and page keep their defaults.
    auto add = [&](RowNode row, RowDate measured, int registerPage) {
        row.MeasureDate = measured;
        if (registerPage > 0) {
            row.RegisterDate = measured;
            row.RegisterPage = registerPage;
        }
        row.BookNumber = 1;
        row.BookPage = page;
        // Six rows fill a page, and the count moves on after the row has been stamped: the sixth
        // row is still on page 1 and the seventh opens page 2. The 21 rows below end on page 4
        // with three rows.
        if (++onPage == 6) {
            ++page;
            onPage = 0;
        }
        rows.push_back(std::move(row));
    };
    add(Row("SC.07", {"1", "12,50", "8,00"}, QStringLiteral("Piazzale esistente")), Date(10, 3, 2025), 1);
    // Some measures differ on purpose of the data from the bill: the depth here is 0,65 against
    // 0,60, so the book has 145,912 m³ where the bill has 134,688.
    add(Row("SC.01", {"1", "18,40", "12,20", "0,65"}, QStringLiteral("Area di sedime del fabbricato")),
        Date(12, 3, 2025), 1);
    add(Row("SC.02", {"2", "18,40", "0,80", "1,05"}, QStringLiteral("Travi longitudinali")), Date(18, 3, 2025), 1);
    add(Row("SC.02", {"2", "12,20", "0,80", "1,05"}, QStringLiteral("Travi trasversali")), Date(18, 3, 2025), 1);
    add(Row("SC.05", {"1", "(18,40+12,20)*2", "0,80", "1,05"}, QStringLiteral("Materiale eccedente")),
        Date(20, 3, 2025), 1);
    add(Row("CA.01", {"1", "61,20", "0,80", "0,10"}), Date(25, 3, 2025), 1);
    add(Row("CA.02", {"1", "61,20", "0,60", "0,80"}), Date(8, 4, 2025), 1);
    add(Row("CA.06", {"2", "61,20", "", "0,80"}), Date(8, 4, 2025), 1);
    // The rows follow the order of the bill and not that of the dates: this one, of 4 April, comes
    // after two of 8 April. Code that reads the book has to go by MeasureDate and not by position.
    add(Row("CA.04", {"", "", "", "2418"}, QStringLiteral("Armature di fondazione, da distinta")),
        Date(4, 4, 2025), 1);
    add(Row("CA.03", {"12", "0,30", "0,30", "3,00"}, QStringLiteral("Pilastri")), Date(12, 5, 2025), 2);
    add(Row("CA.03", {"1", "61,20", "0,30", "0,50"}, QStringLiteral("Travi del primo solaio")),
        Date(26, 5, 2025), 2);
    add(Row("CA.07", {"12", "1,20", "", "3,00"}, QStringLiteral("Pilastri")), Date(12, 5, 2025), 2);
    add(Row("CA.08", {"1", "18,40", "12,20"}, QStringLiteral("Primo solaio")), Date(30, 5, 2025), 2);
    add(Row("CA.08", {"-1", "4,50", "2,40"}, QStringLiteral("A dedurre il vano scala")), Date(30, 5, 2025), 2);
    add(Row("CA.04", {"", "", "", "3045"}, QStringLiteral("Armature in elevazione, da distinta")),
        Date(26, 5, 2025), 2);
    add(Row("MU.02", {"1", "61,20", "", "3,00"}, QStringLiteral("Perimetro esterno")), Date(16, 6, 2025), 2);
    add(Row("MU.02", {"-8", "1,20", "", "1,50"}, QStringLiteral("A dedurre le finestre")), Date(16, 6, 2025), 2);
    add(Row("MU.02", {"-1", "1,20", "", "2,40"}, QStringLiteral("A dedurre il portoncino")), Date(16, 6, 2025), 2);
    add(Row("MU.03", {"1", "42,50", "", "2,80"}, QStringLiteral("Divisori interni")), Date(24, 6, 2025), 2);
    // Measured after the second SAL of 30 June, this row and the next get register page 0 and stay
    // out of both amounts to date.
    add(Row("IN.02", {"1", "61,20", "", "2,80"}, QStringLiteral("Faccia interna del perimetro")),
        Date(15, 7, 2025), 0);
    add(Row("IN.02", {"1", "18,40", "12,20"}, QStringLiteral("Soffitti")), Date(17, 7, 2025), 0);
    ComputeRowQuantities(rows, false);
    return rows;
}

// Rounds to the cent with halves going away from zero: 0.125 becomes 0.13 and -0.125 becomes
// -0.13.
double Round2(double v) { return std::round(v * 100.0) / 100.0; }

// The works data of the book: the contract, the job's people and two SALs with their
// amounts to date, as the SAL page computes them from the rows of each period, their nets by
// the book's own no-discount flags, the 0,5% retention to date and the certificates as the
// composer gives them (to the cent: no rounding step).
void FillWorksData(const RowList& bookRows, const RowFileHeader& bookHeader) {
    // The two flags in Settings are replaced for the length of this function and put back at its
    // end. A return added in between would leave the book's values in force for the caller.
    const bool keptSafety = Settings.BookNoDiscountOnSafety;
    const bool keptLabour = Settings.BookNoDiscountOnLabour;
    Settings.BookNoDiscountOnSafety = bookHeader.NoDiscountOnSafety;
    Settings.BookNoDiscountOnLabour = bookHeader.NoDiscountOnLabour;
    ResetWorksData();
    WorksPage.value(u"01") = QStringLiteral("COMUNE DI VALVERDE\nUfficio Tecnico - Settore Lavori Pubblici");
    WorksPage.value(u"09b") = QStringLiteral("Comune di Valverde");
    WorksPage.value(u"11") = QStringLiteral("Edilizia Esempio S.r.l.");
    WorksPage.value(u"12") = QStringLiteral("01234567890");
    WorksPage.value(u"16") = QStringLiteral("Via dei Cantieri, 12");
    WorksPage.value(u"17") = QStringLiteral("Valverde");
    WorksPage.value(u"18") = QStringLiteral("Costruzione di un edificio residenziale di due alloggi\nin via del Borgo");
    WorksPage.value(u"62") = QStringLiteral("03/03/2025");
    WorksPage.value(u"63") = QStringLiteral("03/03/2025");
    WorksPage.value(u"65") = QStringLiteral("30/11/2025");
    WorksPage.value(u"80") = QStringLiteral("Valverde");
    WorksPage.value(u"85") = QStringLiteral("Ing. Mario Esempio");
    WorksPage.value(u"86") = QStringLiteral("Arch. Laura Campione");
    MainContract.NumRep = QStringLiteral("145");
    MainContract.Data = QStringLiteral("14/02/2025");
    MainContract.RegNum = QStringLiteral("532");
    MainContract.RegData = QStringLiteral("20/02/2025");
    MainContract.RegLuogo = QStringLiteral("Valverde");
    MainContract.Serie = QStringLiteral("1T");
    MainContract.Importo = 158000;
    TenderVariationPercent = -12.5;
    CertificateVatPercent = 10;
    CertificateRoundingStep = 0;

    // These arrays count from 0 while SalTable is used from 1, hence the n - 1 below.
    const RowDate salDates[] = {Date(30, 4, 2025), Date(30, 6, 2025)};
    const RowDate certificateDates[] = {Date(8, 5, 2025), Date(7, 7, 2025)};
    double certifiedBefore = 0;
    for (int n = 1; n <= 2; ++n) {
        TRecSAL& sal = SalTable[n];
        const RowDate& d = salDates[n - 1];
        // The date is stored before the rows are chosen, because IsRowInSalPeriod is given only
        // the row and the number of the period.
        sal.SGG = d.Day;
        sal.SMM = d.Month;
        sal.SAA = d.Year;
        sal.EGG = certificateDates[n - 1].Day;
        sal.EMM = certificateDates[n - 1].Month;
        sal.EAA = certificateDates[n - 1].Year;
        // The amounts to date: every row measured up to the SAL's date.
        RowList toDate;
        for (const RowNode& row : bookRows)
            if (row.MeasureDate.isSet() && IsRowInSalPeriod(row, 1)) toDate.push_back(row);
        // The second SAL adds the rows of its own period to those of the first, since its amounts
        // run from the start of the works. With these dates the first takes nine rows and the
        // second nineteen. A third SAL would need a further pass of its own.
        if (n == 2)
            for (const RowNode& row : bookRows)
                if (IsRowInSalPeriod(row, 2)) toDate.push_back(row);
        double safety = 0;
        double labour = 0;
        // Besides the total it returns, the call fills safety and labour; both start from zero for
        // each SAL, so nothing is carried over from the one before.
        sal.TotSAL2 = SumRowAmounts(toDate, Settings.RoundBookQuantities, Settings.RoundBookPrices,
                                    Settings.RoundBookAmounts, safety, labour);
        sal.TotSicr = Round2(safety);
        sal.TotMand = Round2(labour);
        // The share is worked out from the unrounded labour amount, and a total of zero or less
        // gives 0 instead of a division by zero: 4000 of 10000 gives 40.
        sal.PercMan = sal.TotSAL2 > 0 ? Round2(labour / sal.TotSAL2 * 100.0) : 0;
        // GetSalNetAmount receives just the number of the SAL, so the totals above must already be
        // in the table when it is called.
        const double net = Round2(GetSalNetAmount(n));
        // "Ritenuta per infortuni 0.5%", a retention of every SAL's works to date.
        double& retention = sal.SommeRit[5];
        // Writes through the reference into the SAL's own table of retentions: a net of 100000
        // gives 500.
        retention = Round2(net * 0.005);
        // The net and the retention are amounts to date, so what was certified before is taken
        // off. With nets of 50000 and 120000 the certificates are 49750 and then 120000 - 600 -
        // 49750 = 69650, which together make 119400, the second net less its retention.
        sal.TOTCPG = Round2(net - retention - certifiedBefore);
        certifiedBefore += sal.TOTCPG;
    }
    Settings.BookNoDiscountOnSafety = keptSafety;
    Settings.BookNoDiscountOnLabour = keptLabour;
}

// The schedule: one phase for each group of the bill, each starting where the one before
// ends.
void FillSchedule() {
    struct Phase {
        const char* text;
        const char* amount;
        int labour;
        int workers;
        const char* start;
    };
    // Every phase is given the same first day, a Monday as the text says; the sequence comes from
    // the linking and recalculation at the end and not from these dates.
    const Phase phases[] = {
        {"Scavi e fondazioni", "21500", 30, 4, "Lun 03/03/2025"},
        {"Strutture in elevazione", "24800", 40, 5, "Lun 03/03/2025"},
        {"Murature", "18300", 50, 4, "Lun 03/03/2025"},
        {"Intonaci e tinteggiature", "17600", 65, 4, "Lun 03/03/2025"},
        {"Pavimenti e rivestimenti", "11200", 45, 3, "Lun 03/03/2025"},
        {"Serramenti", "9500", 15, 2, "Lun 03/03/2025"},
        {"Impianti", "22400", 40, 3, "Lun 03/03/2025"},
    };
    ResetSchedule();
    for (int i = 0; i < int(std::size(phases)); ++i) {
        const int row = FirstPhaseRow + i;
        TextGrid& g = Schedule.Phases;
        // The number is padded to two digits, "01" to "07".
        g.setCell(row, PhaseNumberColumn, QString::number(i + 1).rightJustified(2, QLatin1Char('0')));
        g.setCell(row, PhaseDescriptionColumn, QString::fromUtf8(phases[i].text));
        g.setCell(row, PhaseAmountColumn, QString::fromLatin1(phases[i].amount));
        g.setCell(row, PhaseStartColumn, QString::fromLatin1(phases[i].start));
        // The end starts out equal to the start, so that the cell holds a date before the
        // recalculation.
        g.setCell(row, PhaseEndColumn, QString::fromLatin1(phases[i].start));
        g.setCell(row, PhaseLabourShareColumn, QString::number(phases[i].labour));
        g.setCell(row, PhaseHourlyCostColumn, QStringLiteral("32,5"));
        g.setCell(row, PhaseWorkersColumn, QString::number(phases[i].workers));
        g.setCell(row, PhaseHoursPerDayColumn, QStringLiteral("8"));
    }
    NumberPhaseRows();
    // Twelve values, January first, written to column 1 of the matching row; column 0 is left
    // alone.
    const int badWeather[12] = {4, 4, 3, 3, 2, 1, 1, 1, 2, 3, 4, 4};
    for (int m = 0; m < 12; ++m) Schedule.BadWeather.setCell(m, 1, QString::number(badWeather[m]));
    // Linking comes after the phase rows are filled and numbered, as it works on the whole grid.
    LinkAllPhases();
    Schedule.Notes = {QStringLiteral("Cronoprogramma dei lavori di esempio"),
                      QStringLiteral("Le fasi si susseguono senza sovrapposizioni.")};
    // Last, because it needs the phases, their links and the days of bad weather in place.
    RecalculatePhases(true, 0, 0, false, true, false);
}

}  // namespace

// The list has two uses in WriteExampleJob: files outside it are deleted, and a file in it that is
// missing makes the call fail. A new kind of file must therefore be added here. The case of the
// extensions counts, as in "L6d" and "CrP".
QStringList ExampleJobFileNames() {
    const QString name = QString::fromLatin1(ExampleJobName);
    QStringList names;
    for (const char* ext : {"d7s", "e7p", "k7y", "cat", "c6d", "c6t", "L6d", "L6t", "CrP"})
        names << name + QLatin1Char('.') + QLatin1String(ext);
    return names;
}

// Stops with false at the first step that fails and leaves what was already written. The date of
// today and the names and data of the open bill, book and schedule remain as set here after the
// call.
bool WriteExampleJob(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    // A fixed day, so the schedule's calendar does not move with the day it is written.
    TodayDay = 1;
    TodayMonth = 2;
    TodayYear = 2025;
    const QString base = QDir(folder).filePath(QString::fromLatin1(ExampleJobName));
    if (!WritePriceList(base)) return false;

    // Set before the bill is loaded and its summary saved, since neither LoadBill nor
    // SaveBillSummary is given a path. The name has no extension, unlike that of the schedule
    // further down.
    BillFile = base;
    if (!SaveRowFile(base + QStringLiteral(".c6d"), BillRows(), Header())) return false;
    // The rows are read back from the file just saved, so the summary is computed on the
    // application's own bill state and not on the list built here.
    LoadBill(true);
    // An entry uses either its second value, a percentage such as the 10 of the I.V.A., or its
    // third, a fixed sum such as 2500, and leaves the other at 0.
    BillSums[0] = {QStringLiteral("Imprevisti"), 5, 0};
    BillSums[1] = {QStringLiteral("Allacciamenti ai pubblici servizi"), 0, 2500};
    BillSums[2] = {QStringLiteral("I.V.A. sui lavori"), 10, 0};
    BillFees[0] = {QStringLiteral("Spese tecniche di progettazione e direzione lavori"), 8, 0};
    BillVariationPercent = 0;
    BillAutoRecalc = true;
    ComputeBillSummary();
    if (!SaveBillSummary()) return false;

    BookFile = base;
    const RowList book = BookRows();
    // The book shares the price list, price column and no-discount flags of the bill; only the
    // three rounding codes are replaced by those of the book.
    RowFileHeader bookHeader = Header();
    bookHeader.PriceCode = Settings.RoundBookPrices;
    bookHeader.AmountCode = Settings.RoundBookAmounts;
    bookHeader.QuantityCode = Settings.RoundBookQuantities;
    if (!SaveRowFile(base + QStringLiteral(".L6d"), book, bookHeader)) return false;
    // Works on the same rows and header that were just saved, so the SAL amounts match the book on
    // disk.
    FillWorksData(book, bookHeader);
    if (!SaveWorksDataFile(base)) return false;

    ScheduleFile = base + QStringLiteral(".CrP");
    FillSchedule();
    if (!SaveScheduleFile()) return false;

    // Only the job's own files ship: no backups, nothing else.
    const QStringList keep = ExampleJobFileNames();
    const QDir dir(folder);
    // Deletes each file of the folder that is not in the list, whoever put it there, so the caller
    // must pass a folder kept for this job. Subfolders are not touched.
    for (const QString& entry : dir.entryList(QDir::Files))
        if (!keep.contains(entry)) QFile::remove(dir.filePath(entry));
    // A save that reported success may still have left out one of its companion files; this
    // catches it.
    for (const QString& name : keep)
        if (!QFileInfo::exists(dir.filePath(name))) return false;
    return true;
}

// QFile::copy does not overwrite, so the call fails if the folder already holds a file of the same
// name; files copied before that point stay.
bool CopyShippedExampleJob(const QString& folder) {
    // QUIB_SHIPPED_DATA has to be defined as a string literal, since it is joined to "/Esempio" at
    // compile time.
    const QDir shipped(QStringLiteral(QUIB_SHIPPED_DATA "/Esempio"));
    if (!QDir().mkpath(folder)) return false;
    for (const QString& name : shipped.entryList(QDir::Files))
        if (!QFile::copy(shipped.filePath(name), QDir(folder).filePath(name))) return false;
    // With a missing or empty source folder the loop has nothing to copy and would pass unnoticed,
    // so that case returns false here.
    return !shipped.isEmpty(QDir::Files);
}

}  // namespace quib::test
