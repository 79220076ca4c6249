// The files of a price list: the index ".k7y", the articles ".e7p", the description lines
// ".d7s", the parameters ".d7t" and the category names ".cat". One of them comes from the
// input, the others are those of a small sound list written by the program itself, so each
// file is read in the company it always has.
//
// Input: a selector byte (low bits: which file; bit 4: an article is then saved into the
// list and the list read again; top bit: the answer to questions), then the file's bytes.
#include "fuzz_support.h"

#include "core/documents.h"
#include "pricelists/article_lookup.h"
#include "pricelists/categories.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_params.h"
#include "pricelists/record_files.h"

#include <QMap>

#include <algorithm>
#include <utility>
#include <vector>

namespace quib::fuzz {

namespace {

const QStringList Extensions = {QStringLiteral("k7y"), QStringLiteral("e7p"), QStringLiteral("d7s"),
                                QStringLiteral("d7t"), QStringLiteral("cat")};
constexpr PriceListSlot Slot = 1;
// At most this many articles are opened per input, so a long index stays quick.
constexpr std::size_t ArticlesRead = 24;

QString ListBase() { return DataPath(QStringLiteral("Prezzario")); }
QString ListFile(const QString& extension) { return ListBase() + QLatin1Char('.') + extension; }

void MakeArticle(std::int32_t code, const QString& alpha, const QString& shortText, const QString& fullText,
                 double price) {
    ResetArticleData(false);
    ArticleData.Code = code;
    ArticleData.AlphaCode = alpha;
    ArticleData.Unit = QStringLiteral("m³");
    ArticleData.Prices = {price, price * 1.1, 0};
    ArticleData.CategoryCode = 1001002;
    ArticleData.LabourPercent = 25.5f;
    if (!shortText.isEmpty()) AppendDescriptionText(ArticleData.ShortText, shortText);
    if (!fullText.isEmpty()) AppendDescriptionText(ArticleData.FullText, fullText);
}

bool SaveNewArticle() {
    int node = -1;
    if (!OpenPriceListFiles(Slot)) return false;
    const bool saved = SaveArticle(node, Slot);
    ClosePriceListFiles();
    return saved;
}

// A list of three articles, its parameters and its category names, through the writers.
QMap<QString, QByteArray> WriteSoundList() {
    ClearDataFolder();
    ResetState();
    PriceListFile[Slot] = ListBase();
    MakeArticle(1, QStringLiteral("A.01.001"), QStringLiteral("Scavo a sezione obbligata"),
                QStringLiteral("Scavo a sezione obbligata, eseguito con mezzi meccanici, compreso il carico "
                               "e il trasporto del materiale di risulta a discarica autorizzata."),
                12.34);
    SaveNewArticle();
    MakeArticle(2, QStringLiteral("A.01.002"), QString(), QStringLiteral("Calcestruzzo C25/30"), 98.5);
    SaveNewArticle();
    MakeArticle(17, QString(), QStringLiteral("Ferro tondo"), QString(), 1.2);
    SaveNewArticle();
    WritePriceListParameters(Slot, {QStringLiteral("Prezzario regionale"), QStringLiteral("edizione 2024")});
    CategoryNames[0][1] = QStringLiteral("OPERE EDILI");
    CategoryNames[1][1] = QStringLiteral("SCAVI");
    CategoryNames[2][2] = QStringLiteral("A MANO");
    SaveCategoryNames(true, Slot);
    QMap<QString, QByteArray> files;
    for (const QString& extension : Extensions) files[extension] = ReadBytes(ListFile(extension));
    return files;
}

QMap<QString, QByteArray>& SoundList() {
    static QMap<QString, QByteArray> files;
    return files;
}

void ReadList() {
    LoadPriceList(ListBase(), Slot);
    QStringList notes;
    (void)ReadPriceListParameters(Slot, &notes);
    LoadPriceListCategories(Slot);
    (void)GetCategoryName(1, 1);
    const auto& list = std::as_const(ArticleList[Slot]);
    const std::vector<ArticleNode> nodes(list.begin(), list.end());
    for (std::size_t i = 0; i < std::min(nodes.size(), ArticlesRead); ++i) {
        const ArticleNode& node = nodes[i];
        (void)FindArticle(node.AlphaCode, node.Code, LookupBoth, Slot);
        if (!LoadArticleByNumber(node.ArticleNo, Slot)) continue;
        (void)JoinDescriptionLines(ArticleData.FullText);
        (void)BuildSummaryDescription(ArticleData.ShortText);
        BuildShortDescription();
    }
    // Article records the index does not name.
    for (std::int32_t n = 1; n <= 4; ++n) (void)LoadArticleByNumber(n, Slot);
}

}  // namespace

void PrepareTarget() { SoundList() = WriteSoundList(); }

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    const QString extension = Extensions.at((in.selector & 7) % Extensions.size());
    SetDialogAnswerYes((in.selector & 128) != 0);
    ResetDamagedFileReports();
    ClearDataFolder();
    for (auto it = SoundList().cbegin(); it != SoundList().cend(); ++it)
        WriteBytes(ListFile(it.key()), it.key() == extension ? in.rest : it.value());

    ReadList();
    if (in.selector & 16) {
        MakeArticle(NextArticleCode(Slot), QStringLiteral("N.99"), QStringLiteral("Nuovo"),
                    QStringLiteral("Articolo aggiunto a una lista letta"), 5);
        if (SaveNewArticle()) ReadList();
    }
}

QList<QByteArray> WriteSeeds() {
    const QMap<QString, QByteArray> files = WriteSoundList();
    QList<QByteArray> seeds;
    for (qsizetype i = 0; i < Extensions.size(); ++i) {
        seeds << WithSelector(std::uint8_t(i), files.value(Extensions.at(i)));
        seeds << WithSelector(std::uint8_t(i | 16), files.value(Extensions.at(i)));
    }
    return seeds;
}

}  // namespace quib::fuzz
