#include "pricelists/old_version_import.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/safe_save.h"
#include "core/text.h"
#include "pricelists/article.h"
#include "pricelists/record_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace quib {

namespace {

// Offsets of the 253-byte index record that the conversion fills.
constexpr int OutIdxCode = 0;
constexpr int OutIdxArticleNo = 4;
constexpr int OutIdxAlphaCode = 8;
constexpr int OutIdxWorkBody = 33;
constexpr int OutIdxCategory = 34;
constexpr int OutIdxSubCategory = 35;
constexpr int OutIdxUnit = 36;
constexpr int OutIdxPrices = 52;
constexpr int OutIdxIndexText = 76;
// The high bytes of the three category levels, as the lists the program writes keep them.
constexpr int OutIdxLevelHighBytes = 231;

// Offsets of the version-6 index record.
constexpr int V6Code = 0;
constexpr int V6ArticleNo = 4;
constexpr int V6AlphaCode = 8;
constexpr int V6Description = 33;
constexpr int V6WorkBody = 134;
constexpr int V6Category = 135;
constexpr int V6SubCategory = 136;
constexpr int V6DescriptionChars = 100;

bool GetShortString(const char* in, int capacity, QByteArray& out) {
    int size = static_cast<unsigned char>(in[0]);
    const bool sound = size <= capacity;
    size = std::min(size, capacity);
    out = QByteArray(in + 1, size);
    return sound;
}

void PutShortString(char* out, const QByteArray& bytes, int capacity) {
    const int size = std::min<int>(int(bytes.size()), capacity);
    out[0] = static_cast<char>(size);
    std::memcpy(out + 1, bytes.constData(), std::size_t(size));
}

// An article in a message: its alphanumeric code read from the code page, else its number.
QString OldArticleName(const QByteArray& alphaCode, std::int32_t code) {
    const QString alpha = TrimBlanks(codepage::decode(alphaCode));
    return alpha.isEmpty() ? QString::number(code) : alpha;
}

// A level of a category code as the index keeps it: the byte of the old index, with the high
// byte of the article record's level when its low byte is that one (a level above 255).
void PutOldLevel(char* out, int index, std::uint8_t indexByte, int recordLevel) {
    out[index] = static_cast<char>(indexByte);
    if (recordLevel > 0xFF && recordLevel <= 0xFFFF && (recordLevel & 0xFF) == indexByte)
        out[OutIdxLevelHighBytes + (index - OutIdxWorkBody)] = static_cast<char>(recordLevel >> 8);
}

// The file of folder named base with extension ext, the extension matched without regard to
// case; the lower-case spelling when there is none.
QString FindListFile(const QString& folder, const QString& base, const QString& ext) {
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QFileInfo info(name);
        if (info.completeBaseName() == base && info.suffix().compare(ext, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return dir.filePath(base + QLatin1Char('.') + ext);
}

// Files of folder with the extension, matched without regard to case, in name order.
QStringList FilesWithExt(const QString& folder, const QString& ext) {
    QStringList found;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        if (QFileInfo(name).suffix().compare(ext, Qt::CaseInsensitive) == 0) found.push_back(name);
    return found;
}

QString FindNamedFile(const QString& folder, const QString& wanted) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(name);
    return {};
}

// One file to write: from the source folder to the destination folder.
struct PlannedCopy {
    QString from;
    QString to;
    bool convert = false;   // a version-6 index converted to a new index
    QString articles;       // the version-6 article file of a conversion
};

const char* const ListExtsV7[] = {"k7y", "e7p", "d7s", "d7t", "cat", "tvw"};
const char* const ListExtsV6From[] = {"e6p", "d6s", "d6t", "cat"};
const char* const ListExtsV6To[] = {"e7p", "d7s", "d7t", "cat"};
const char* const OtherExts[] = {"TbC", "csc", "cdc", "cop", "CrP", "das", "dac", "mco", "cap", "mca", "all", "mal"};

std::vector<PlannedCopy> PlanList(const OldImportRequest& request, const OldPriceList& list) {
    std::vector<PlannedCopy> plan;
    const QDir to(request.destinationFolder);
    if (request.version == 6) {
        PlannedCopy index;
        index.from = FindListFile(request.sourceFolder, list.base, QStringLiteral("k6y"));
        index.to = to.filePath(list.shown + QStringLiteral(".k7y"));
        index.convert = true;
        index.articles = FindListFile(request.sourceFolder, list.base, QStringLiteral("e6p"));
        plan.push_back(index);
        for (std::size_t i = 0; i < std::size(ListExtsV6From); ++i) {
            const QString from = FindListFile(request.sourceFolder, list.base, QLatin1String(ListExtsV6From[i]));
            if (!QFileInfo::exists(from)) continue;
            plan.push_back({from, to.filePath(list.shown + QLatin1Char('.') + QLatin1String(ListExtsV6To[i])), false, {}});
        }
    } else {
        for (const char* ext : ListExtsV7) {
            const QString from = FindListFile(request.sourceFolder, list.base, QLatin1String(ext));
            if (!QFileInfo::exists(from)) continue;
            plan.push_back({from, to.filePath(list.shown + QLatin1Char('.') + QLatin1String(ext)), false, {}});
        }
    }
    return plan;
}

std::vector<PlannedCopy> PlanGroup(const OldImportRequest& request, const QStringList& exts,
                                   const QStringList& namedFiles = {}) {
    std::vector<PlannedCopy> plan;
    const QDir to(request.destinationFolder);
    for (const QString& named : namedFiles) {
        const QString from = FindNamedFile(request.sourceFolder, named);
        if (!from.isEmpty()) plan.push_back({from, to.filePath(named), false, {}});
    }
    for (const QString& ext : exts)
        for (const QString& name : FilesWithExt(request.sourceFolder, ext))
            plan.push_back({QDir(request.sourceFolder).filePath(name), to.filePath(name), false, {}});
    return plan;
}

QStringList BillExts() { return {QStringLiteral("c6d"), QStringLiteral("c6t")}; }
QStringList BookExts() { return {QStringLiteral("L6d"), QStringLiteral("L6t"), QStringLiteral("L6e")}; }
QStringList OtherExtList() {
    QStringList exts;
    for (const char* ext : OtherExts) exts.push_back(QLatin1String(ext));
    return exts;
}
QStringList OtherNamedFiles() { return {QStringLiteral("QUIBUMIS.DAT"), QStringLiteral("QUIBCODI.DAT")}; }

std::vector<PlannedCopy> PlanAll(const OldImportRequest& request) {
    std::vector<PlannedCopy> plan;
    for (const OldPriceList& list : request.lists) {
        auto part = PlanList(request, list);
        plan.insert(plan.end(), part.begin(), part.end());
    }
    const auto add = [&plan](std::vector<PlannedCopy> part) { plan.insert(plan.end(), part.begin(), part.end()); };
    if (request.bills) add(PlanGroup(request, BillExts()));
    if (request.books) add(PlanGroup(request, BookExts()));
    if (request.others) add(PlanGroup(request, OtherExtList(), OtherNamedFiles()));
    return plan;
}

// Whether the two names are one file, as the file system tells, the target taken as the
// program finds a file: a list imported into its own folder is that list whatever the case
// of its file names ("listino.k7y" is the target "Listino.k7y"), while "…/vecchi" and
// "…/Vecchi" are two folders where case is told apart, and a target that does not exist yet
// is another file.
bool SameOldFile(const QString& from, const QString& to) {
    return SameFileOnDisk(from, ResolveExistingPath(to));
}

// Copies the planned files of a group, logging each copy; failures are noted by name. A file
// imported into its own folder is already in place.
int CopyPlanned(const std::vector<PlannedCopy>& plan, const ImportLog& log, OldImportReport& report) {
    int n = 0;
    for (const PlannedCopy& copy : plan) {
        if (SameOldFile(copy.from, copy.to)) continue;
        if (CopyFileBlocks(copy.from, copy.to)) {
            ++n;
            ++report.filesCopied;
            if (log) log(QString::number(n) + QStringLiteral(" - ") + QFileInfo(copy.to).fileName());
        } else {
            report.failed.push_back(QFileInfo(copy.from).fileName());
            if (log) log(QStringLiteral("Non copiato: ") + QFileInfo(copy.from).fileName());
        }
    }
    return n;
}

}  // namespace

bool DecodeArticleIndexRecordV6(const char* in, ArticleIndexRecordV6& record) {
    record.Code = qFromLittleEndian<qint32>(in + V6Code);
    record.ArticleNo = qFromLittleEndian<qint32>(in + V6ArticleNo);
    bool sound = GetShortString(in + V6AlphaCode, AlphaCodeChars, record.AlphaCode);
    sound &= GetShortString(in + V6Description, V6DescriptionChars, record.Description);
    record.WorkBody = static_cast<std::uint8_t>(in[V6WorkBody]);
    record.Category = static_cast<std::uint8_t>(in[V6Category]);
    record.SubCategory = static_cast<std::uint8_t>(in[V6SubCategory]);
    return sound;
}

std::vector<OldPriceList> ListOldPriceLists(const QString& folder, int version) {
    std::vector<OldPriceList> lists;
    const QString ext = version == 6 ? QStringLiteral("k6y") : QStringLiteral("k7y");
    for (const QString& name : FilesWithExt(folder, ext)) {
        const QString base = QFileInfo(name).completeBaseName();
        lists.push_back({CapitalizeKeepRoman(base), base});
    }
    return lists;
}

bool ConvertOldArticleIndex(const QString& oldIndex, const QString& newIndex, const QString& oldArticles,
                            QStringList* unreadable, QStringList* damaged) {
    if (oldIndex.compare(newIndex, Qt::CaseInsensitive) == 0 || !QFileInfo(oldIndex).isFile()) return false;
    QFile index(oldIndex);
    if (!index.open(QIODevice::ReadOnly)) {
        ErrorBox(QStringLiteral("Nell'apertura del file: ") + oldIndex);
        return false;
    }
    // Written beside the target and put in place at commit (staged with the list's other
    // files when an import replaces them together).
    PendingFile output(newIndex);
    if (QFileInfo(newIndex).isDir() || !output.open()) {
        ErrorBox(QStringLiteral("Nell'apertura del file: ") + newIndex);
        return false;
    }
    QFile articles(oldArticles);
    if (!articles.open(QIODevice::ReadOnly)) {
        ErrorBox(QStringLiteral("Nell'apertura del file: ") + oldArticles);
        return false;
    }
    const qint64 articleCount = articles.size() / ArticleRecordSize;
    // Files that end inside a record were cut short: said, and their last record left out.
    if (damaged && articles.size() % ArticleRecordSize != 0)
        *damaged << QStringLiteral("file [") + QFileInfo(oldArticles).fileName() + QStringLiteral("] troncato");
    QByteArray in(ArticleIndexRecordV6Size, '\0');
    QByteArray article(ArticleRecordSize, '\0');
    QByteArray out(IndexRecordSize, '\0');
    for (qint64 n = 0;; ++n) {
        const qint64 got = index.read(in.data(), ArticleIndexRecordV6Size);
        if (got <= 0) break;
        if (got < ArticleIndexRecordV6Size) {
            // A last record cut short names no whole article: it is left out, and named.
            if (damaged)
                *damaged << QStringLiteral("record %1 di [%2] troncato").arg(n).arg(QFileInfo(oldIndex).fileName());
            break;
        }
        ArticleIndexRecordV6 old;
        const bool soundEntry = DecodeArticleIndexRecordV6(in.constData(), old);
        ArticleRecord record;
        // Record 0 is the header and a deleted entry names no article: both written as they are.
        if (n > 0 && IsLiveArticleNo(old.ArticleNo)) {
            const bool read = soundEntry && old.ArticleNo < articleCount &&
                              articles.seek(qint64(old.ArticleNo) * ArticleRecordSize) &&
                              articles.read(article.data(), ArticleRecordSize) == ArticleRecordSize &&
                              DecodeArticleRecord(article.constData(), record);
            if (!read) {
                // An article whose record cannot be read would come in at price 0: left out.
                if (unreadable) *unreadable << OldArticleName(old.AlphaCode, old.Code);
                continue;
            }
        }
        out.fill('\0');
        qToLittleEndian<qint32>(old.Code, out.data() + OutIdxCode);
        qToLittleEndian<qint32>(old.ArticleNo, out.data() + OutIdxArticleNo);
        PutShortString(out.data() + OutIdxAlphaCode, old.AlphaCode, AlphaCodeChars);
        // The old index keeps the low byte of each level; the record has the whole code.
        PutOldLevel(out.data(), OutIdxWorkBody, old.WorkBody, CatLevel1(record.CategoryCode));
        PutOldLevel(out.data(), OutIdxCategory, old.Category, CatLevel2(record.CategoryCode));
        PutOldLevel(out.data(), OutIdxSubCategory, old.SubCategory, CatLevel3(record.CategoryCode));
        const int unitSize = EncodeCodePageText(record.Unit, out.data() + OutIdxUnit + 1, UnitChars);
        out[OutIdxUnit] = static_cast<char>(unitSize);
        for (int i = 0; i < 3; ++i) qToLittleEndian<double>(record.Prices[std::size_t(i)], out.data() + OutIdxPrices + 8 * i);
        PutShortString(out.data() + OutIdxIndexText, old.Description, IndexTextChars);
        if (!output.write(out)) break;
    }
    if (!output.commit()) {
        ErrorBox(QStringLiteral("Errore nella scrittura del file: ") + newIndex);
        return false;
    }
    return true;
}

namespace {

// The damage a version-7 list brings: files cut inside a record, index entries naming an
// article record that cannot be read.
void CheckVersion7List(const QString& index, const QString& articles, const QString& descriptions,
                       QStringList& damagedArticles, QStringList& damaged) {
    const auto cutShort = [&damaged](const QString& path, int recordSize) {
        const QFileInfo info(path);
        if (info.exists() && info.size() % recordSize != 0)
            damaged << QStringLiteral("file [") + info.fileName() + QStringLiteral("] troncato");
    };
    cutShort(index, IndexRecordSize);
    cutShort(articles, ArticleRecordSize);
    cutShort(descriptions, DescriptionRecordSize);
    QFile indexFile(index);
    if (!indexFile.open(QIODevice::ReadOnly)) return;
    QFile articleFile(articles);
    const bool haveArticles = articleFile.open(QIODevice::ReadOnly);
    const qint64 articleCount = haveArticles ? articleFile.size() / ArticleRecordSize : 0;
    QByteArray entry(IndexRecordSize, '\0');
    QByteArray record(ArticleRecordSize, '\0');
    for (qint64 n = 0; indexFile.read(entry.data(), IndexRecordSize) == IndexRecordSize; ++n) {
        if (n == 0) continue;
        ArticleSummary summary;
        const bool soundEntry = DecodeIndexRecord(entry.constData(), summary);
        if (!IsLiveArticleNo(summary.ArticleNo)) continue;
        ArticleRecord article;
        const bool read = soundEntry && summary.ArticleNo < articleCount &&
                          articleFile.seek(qint64(summary.ArticleNo) * ArticleRecordSize) &&
                          articleFile.read(record.data(), ArticleRecordSize) == ArticleRecordSize &&
                          DecodeArticleRecord(record.constData(), article);
        if (!read) damagedArticles << OldArticleName(QByteArray(summary.AlphaCode.data(), summary.AlphaCode.size()), summary.Code);
    }
}

// Writes one list's files. They are written beside their targets and put in place together
// once all are complete: a list is replaced whole or not at all, and a new index never stands
// beside the old articles. True when the list's files are in place.
bool ImportOldList(const OldImportRequest& request, const OldPriceList& list, const ImportLog& log,
                   OldImportReport& report) {
    const std::vector<PlannedCopy> plan = PlanList(request, list);
    FileSetReplacement files(QDir(request.destinationFolder).filePath(list.shown));
    QStringList unreadable;
    QStringList damaged;
    int copied = 0;
    for (const PlannedCopy& copy : plan) {
        if (copy.convert) {
            if (!ConvertOldArticleIndex(copy.from, copy.to, copy.articles, &unreadable, &damaged)) {
                report.failed.push_back(QFileInfo(copy.from).fileName());
                return false;
            }
            continue;
        }
        // A list imported into its own folder: the file is already there.
        if (SameOldFile(copy.from, copy.to)) continue;
        if (!CopyFileBlocks(copy.from, copy.to)) {
            // The files written so far are dropped with the set.
            report.failed.push_back(QFileInfo(copy.from).fileName());
            if (log) log(QStringLiteral("Non copiato: ") + QFileInfo(copy.from).fileName());
            return false;
        }
        ++copied;
    }
    QString failed;
    if (!files.commit(nullptr, &failed)) {
        report.failed.push_back(QFileInfo(failed).fileName());
        if (log) log(QStringLiteral("Non copiato: ") + QFileInfo(failed).fileName());
        return false;
    }
    report.filesCopied += copied;
    report.unreadable += unreadable;
    report.damaged += damaged;
    if (request.version == 7) {
        // Copied as they are, but checked as a conversion reads them: the damage is named now,
        // not when the list is first opened.
        const auto from = [&](const char* ext) { return FindListFile(request.sourceFolder, list.base, QLatin1String(ext)); };
        CheckVersion7List(from("k7y"), from("e7p"), from("d7s"), report.damagedArticles, report.damaged);
    }
    return true;
}

}  // namespace

int CountFilesToReplace(const OldImportRequest& request) {
    int count = 0;
    for (const PlannedCopy& copy : PlanAll(request))
        if (QFileInfo::exists(copy.to) && !SameOldFile(copy.from, copy.to)) ++count;
    return count;
}

OldImportReport RunOldVersionImport(const OldImportRequest& request, const ImportLog& log,
                                    const ImportProgress& progress) {
    OldImportReport report;
    if (PlanAll(request).empty()) {
        // An empty folder, or one of another version: nothing would be imported.
        InfoBox(QStringLiteral("Nessun file da importare nella cartella [") + request.sourceFolder + QLatin1Char(']'));
        return report;
    }
    const int replaced = CountFilesToReplace(request);
    if (replaced > 0 &&
        !AskYesNo(QString::number(replaced) +
                  QStringLiteral(" file sono già presenti nella cartella di destinazione e saranno sostituiti. "
                                 "Continuare?"))) {
        report.cancelled = true;
        return report;
    }
    const int groups = int(request.bills) + int(request.books) + int(request.others);
    const int lists = int(request.lists.size());
    const int steps = lists + groups;
    int done = 0;
    if (progress) progress(0, steps);
    if (log) log(QStringLiteral(" > > > > > > Inizio Importazione"));
    // The lists, not the steps: the document groups are no price lists.
    if (lists > 0 && log) log(QStringLiteral("- Importazione di ") + QString::number(lists) + QStringLiteral(" E. P."));

    for (const OldPriceList& list : request.lists) {
        if (ImportOldList(request, list, log, report)) {
            ++report.listsImported;
            if (log) log(QString::number(report.listsImported) + QStringLiteral(" - ") + list.shown);
        } else {
            report.listsNotImported.push_back(list.shown);
            if (log) log(QStringLiteral("Non importato: ") + list.shown);
        }
        ++done;
        if (progress) progress(done, steps);
    }
    if (report.listsImported > 0 && log)
        log(QStringLiteral("Importati ") + QString::number(report.listsImported) + QStringLiteral(" E. P."));

    if (request.bills) {
        if (log) log(QStringLiteral("- Computi metrici"));
        CopyPlanned(PlanGroup(request, BillExts()), log, report);
        if (progress) progress(++done, steps);
    }
    if (request.books) {
        if (log) log(QStringLiteral("- Libretti delle misure"));
        CopyPlanned(PlanGroup(request, BookExts()), log, report);
        if (progress) progress(++done, steps);
    }
    if (request.others) {
        if (log) log(QStringLiteral("- Altri dati"));
        CopyPlanned(PlanGroup(request, OtherExtList(), OtherNamedFiles()), log, report);
        if (progress) progress(++done, steps);
    }
    if (log) log(QStringLiteral(" > > > > > >   F i n e   < < < < < <"));
    if (progress) progress(steps, steps);
    QString message = QStringLiteral("Importazione terminata.");
    const auto named = [](const QStringList& names) {
        constexpr int Shown = 20;
        QString text = names.mid(0, Shown).join(QStringLiteral(", "));
        if (names.size() > Shown) text += QStringLiteral(" … e altri %1").arg(names.size() - Shown);
        return text;
    };
    if (!report.failed.isEmpty())
        message += QStringLiteral("\nFile non copiati: ") + QString::number(report.failed.size());
    // A list a file of which could not be written keeps the files it had.
    if (!report.listsNotImported.isEmpty())
        message += QStringLiteral("\nE. P. non importati: ") + named(report.listsNotImported);
    if (!report.damaged.isEmpty()) message += QStringLiteral("\nFile danneggiati: ") + named(report.damaged);
    if (!report.unreadable.isEmpty())
        message += QStringLiteral("\n%1 articoli non leggibili, non importati: ").arg(report.unreadable.size()) +
                   named(report.unreadable);
    if (!report.damagedArticles.isEmpty())
        message += QStringLiteral("\n%1 articoli danneggiati, importati come sono: ").arg(report.damagedArticles.size()) +
                   named(report.damagedArticles);
    if (report.failed.isEmpty() && report.damaged.isEmpty() && report.unreadable.isEmpty() &&
        report.damagedArticles.isEmpty())
        InfoBox(message);
    else
        WarningBox(message);
    return report;
}

}  // namespace quib
