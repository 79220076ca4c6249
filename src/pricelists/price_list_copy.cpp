#include "pricelists/price_list_copy.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/system_error.h"
#include "core/text.h"
#include "pricelists/article.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_choice.h"
#include "pricelists/record_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cmath>
#include <memory>
#include <vector>

namespace quib {

namespace {

QString WithReasonText(const QString& text, const QString& reason) {
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

// One record file of the destination, opened through its own handle (the program-wide
// handles hold the source meanwhile).
class DestinationFile {
public:
    DestinationFile(const QString& path, int recordSize) : file_(path), recordSize_(recordSize) {}

    // Opens the file; a missing one is created with its zero header. created tells whether
    // this call made it, so a failed copy can take it away again.
    bool open(bool& created) {
        created = false;
        const QFileInfo info(file_.fileName());
        if (info.exists() && !info.isFile()) return false;
        if (!info.exists()) {
            if (!file_.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered)) return false;
            created = true;
            const QByteArray header(recordSize_, '\0');
            if (file_.write(header) != header.size()) return false;
            return file_.flush();
        }
        // Unbuffered: a write that fails has failed on the disk, where it can be cut back,
        // and nothing of it waits in memory to be written later.
        return file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }
    // The number the next appended record gets (a partial last record is passed over).
    std::int32_t nextRecord() const {
        const qint64 size = file_.size();
        return std::int32_t((size + recordSize_ - 1) / recordSize_);
    }
    bool write(std::int32_t recordNo, const QByteArray& bytes) {
        errno = 0;
        if (file_.seek(qint64(recordNo) * recordSize_) &&
            WriteRecordBytes(file_, bytes.constData(), bytes.size()) == bytes.size() && file_.flush())
            return true;
        error_ = LastSystemErrorText();
        return false;
    }
    qint64 size() const { return file_.size(); }
    // Cuts what was added after size away (the copy of an article that failed, whole or in
    // part).
    bool cutBack(qint64 size) {
        if (file_.size() <= size) return true;
        const bool cut = file_.resize(size);
        file_.seek(0);
        return cut;
    }
    // The reason the last write failed.
    const QString& error() const { return error_; }
    QString name() const { return file_.fileName(); }
    void close() { file_.close(); }

private:
    QFile file_;
    int recordSize_;
    QString error_;
};

// Appends a description chain as consecutive records, each linked to the next; first := the
// first record (NoRecord for an empty chain).
bool AppendChain(DestinationFile& file, const DescriptionChain& chain, std::uint8_t kind, std::int32_t& first) {
    first = NoRecord;
    if (chain.empty()) return true;
    const std::int32_t start = file.nextRecord();
    QByteArray bytes(qsizetype(chain.size()) * DescriptionRecordSize, '\0');
    for (std::size_t i = 0; i < chain.size(); ++i) {
        DescriptionLineRecord record;
        record.Kind = kind;
        record.ParagraphEnd = chain[i].ParagraphEnd;
        record.Text = chain[i].Text;
        record.NextLine = i + 1 < chain.size() ? start + std::int32_t(i) + 1 : NoRecord;
        EncodeDescriptionRecord(record, bytes.data() + qsizetype(i) * DescriptionRecordSize);
    }
    if (!file.write(start, bytes)) return false;
    first = start;
    return true;
}

// The article's name in a message: its alphanumeric code, its numeric one when it has none.
QString CopiedArticleName() {
    const QString alpha = TrimBlanks(ArticleData.AlphaCode);
    return alpha.isEmpty() ? CodeToText(ArticleData.Code) : alpha;
}

// A copy that stopped at an article: how far it got, and why.
QString CopyStoppedText(int copied, std::size_t total, const QString& article, const QString& why) {
    return QStringLiteral("Copiati %1 articoli di %2; l'articolo %3 e i seguenti non sono stati copiati")
               .arg(IntToTextSep(copied), IntToTextSep(int(total)), article) +
           (why.isEmpty() ? QString() : QLatin1Char('\n') + why);
}

// Changes the working article as the options say, with code as its next code.
void ApplyCopyOptions(const CopyArticleOptions& options, int code) {
    if (options.numericCode) ArticleData.Code = code;
    if (options.alphaCode) ArticleData.AlphaCode = CodeToText(code).left(AlphaCodeChars);
    if (options.shortDescription) BuildShortDescription();
}

std::vector<int> SelectedNodes() {
    std::vector<int> nodes;
    const ArticleSlotList& list = ArticleList[1];
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Selected) nodes.push_back(int(i));
    return nodes;
}

class ProgressSteps {
public:
    ProgressSteps(const CopyProgress& progress, std::size_t total) : progress_(progress), total_(total) {
        if (progress_) progress_(0);
    }
    void done(std::size_t n) {
        if (!progress_ || total_ == 0) return;
        const int percent = int(std::lround(double(n) * 100.0 / double(total_)));
        if (percent > shown_ + 3 || n == total_) {
            shown_ = percent;
            progress_(percent);
        }
    }

private:
    const CopyProgress& progress_;
    std::size_t total_;
    int shown_ = 0;
};

// The selected articles left out because the source list does not hold them whole: a blank
// copy would give them price 0.
void SayDamagedNotCopied(const QStringList& damaged) {
    if (damaged.isEmpty()) return;
    ErrorBox(QStringLiteral("Articoli danneggiati, non copiati: %1. Non potranno essere usati finché non saranno "
                            "reinseriti.")
                 .arg(damaged.join(QStringLiteral(", "))));
}

// The working article := the source article of node (slot 1), whole; a damaged one is noted
// in damaged, to be named at the end, and not copied.
ArticleRead ReadSourceArticle(int node, QStringList& damaged) {
    const std::int32_t articleNo = ArticleList[1][std::size_t(node)].ArticleNo;
    const ArticleRead read = ReadWholeArticle(articleNo, 1, false);
    if (read == ArticleRead::Damaged) damaged.push_back(DamagedArticleName(articleNo, 1));
    return read;
}

int CopyWithinList(const QString& source, int nextCode, const CopyArticleOptions& options,
                   const CopyProgress& progress) {
    PriceListFile[1] = source;
    const std::vector<int> nodes = SelectedNodes();
    if (!OpenPriceListFiles(1)) return -1;
    ProgressSteps steps(progress, nodes.size());
    int copied = 0;
    QString name;
    QStringList damaged;
    for (const int node : nodes) {
        const ArticleRead read = ReadSourceArticle(node, damaged);
        if (read == ArticleRead::Failed) break;
        if (read == ArticleRead::Damaged) continue;
        // Named as the source list has it.
        name = CopiedArticleName();
        ApplyCopyOptions(options, nextCode);
        ++nextCode;
        ArticleData.ShortTextFirst = NoRecord;
        ArticleData.FullTextFirst = NoRecord;
        int copy = NoArticle;
        bool saved = false;
        QStringList why;
        {
            // The save puts the files back before its error is said, here with how far the copy got.
            const HeldRecordFileErrors held;
            saved = SaveArticle(copy, 1);
            if (!saved) why = HeldRecordFileErrors::take();
        }
        if (!saved) {
            if (!ArticleSaveNotPutBack.isEmpty())
                why.push_back(ArticleFilesPutBackText(name, ArticleSaveNotPutBack));
            ErrorBox(CopyStoppedText(copied, nodes.size(), name, why.join(QLatin1Char('\n'))));
            break;
        }
        ArticleList[1][std::size_t(copy)].Selected = 0;
        ++copied;
        steps.done(std::size_t(copied));
    }
    ClosePriceListFiles();
    SayDamagedNotCopied(damaged);
    return copied;
}

int CopyToOtherList(const QString& source, const QString& destination, int nextCode,
                    const CopyArticleOptions& options, const CopyProgress& progress) {
    PriceListFile[1] = source;
    const std::vector<int> nodes = SelectedNodes();
    // A destination that lost records is asked about and mended first: an article appended
    // would otherwise take a lost record's number, and a damaged article would read as the copy.
    if (!MendListBeforeAppending(destination)) return -1;
    // The source is only read: it is opened so, and never mended or written.
    if (!OpenArticleAndDescriptionFiles(1)) return -1;

    DestinationFile descriptions(destination + ".d7s", DescriptionRecordSize);
    DestinationFile articles(destination + ".e7p", ArticleRecordSize);
    DestinationFile index(destination + ".k7y", IndexRecordSize);
    std::array<DestinationFile*, 3> files{&descriptions, &articles, &index};
    std::array<bool, 3> created{};
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i]->open(created[i])) continue;
        const QString failed = files[i]->name();
        // Nothing of the destination is left behind: the files this copy made go again.
        for (std::size_t j = 0; j <= i; ++j) {
            files[j]->close();
            if (created[j]) QFile::remove(files[j]->name());
        }
        ClosePriceListFiles();
        ErrorBox(QStringLiteral("File articoli non trovato [") + failed + QStringLiteral("]"));
        return -1;
    }

    ProgressSteps steps(progress, nodes.size());
    int copied = 0;
    DestinationFile* failedFile = nullptr;
    std::array<qint64, 3> sizes{};
    QString name;
    QStringList damaged;
    for (const int node : nodes) {
        const ArticleRead read = ReadSourceArticle(node, damaged);
        if (read == ArticleRead::Failed) break;
        if (read == ArticleRead::Damaged) continue;
        // Named as the source list has it.
        name = CopiedArticleName();
        ApplyCopyOptions(options, nextCode);
        ++nextCode;
        // Where each file ends before the article: a write that fails is cut back to it.
        for (std::size_t i = 0; i < files.size(); ++i) sizes[i] = files[i]->size();
        if (!AppendChain(descriptions, ArticleData.ShortText, 1, ArticleData.ShortTextFirst) ||
            !AppendChain(descriptions, ArticleData.FullText, 0, ArticleData.FullTextFirst)) {
            failedFile = &descriptions;
            break;
        }
        ArticleSummary summary;
        BuildArticleSummary(summary, ArticleData);
        summary.ArticleNo = articles.nextRecord();
        QByteArray record(ArticleRecordSize, '\0');
        EncodeArticleRecord(ArticleData, record.data());
        if (!articles.write(summary.ArticleNo, record)) {
            failedFile = &articles;
            break;
        }
        // The index entry last: an entry on the disk always names a whole article.
        QByteArray entry(IndexRecordSize, '\0');
        EncodeIndexRecord(summary, entry.data());
        if (!index.write(index.nextRecord(), entry)) {
            failedFile = &index;
            break;
        }
        PriceListChanged = true;
        ++copied;
        steps.done(std::size_t(copied));
    }
    QString why;
    if (failedFile) {
        // The destination is left as it was before the article that failed: no part of it stays.
        QStringList notCut;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (!files[i]->cutBack(sizes[i])) notCut.push_back(files[i]->name());
        why = QStringLiteral("Errore nella scrittura del file [") + failedFile->name() + QLatin1Char(']') +
              (failedFile->error().isEmpty() ? QString() : QLatin1Char('\n') + failedFile->error());
        if (!notCut.isEmpty()) why += QLatin1Char('\n') + ArticleFilesPutBackText(name, notCut);
    }
    for (DestinationFile* file : files) file->close();
    ClosePriceListFiles();
    if (failedFile) ErrorBox(CopyStoppedText(copied, nodes.size(), name, why));
    SayDamagedNotCopied(damaged);

    // The categories go with the articles into a list that has none; a copy that failed is
    // said, or the articles would show category numbers without names.
    const QString cat = destination + QStringLiteral(".cat");
    const QString sourceCat = ResolveExistingPath(source + QStringLiteral(".cat"));
    if (!QFileInfo::exists(ResolveExistingPath(cat)) && QFileInfo(sourceCat).isFile()) {
        QStringList lines;
        QString error;
        if (!ReadLineFile(sourceCat, lines, &error))
            ErrorBox(WithReasonText(QStringLiteral("Categorie non copiate: errore di lettura nel file [") + sourceCat +
                                        QLatin1Char(']'),
                                    error));
        else if (!WriteLineFile(cat, lines, &error))
            ErrorBox(WithReasonText(QStringLiteral("Categorie non copiate: errore nella scrittura del file [") + cat +
                                        QLatin1Char(']'),
                                    error));
    }
    return copied;
}

}  // namespace

int CopySelectedArticles(const QString& source, const QString& destination, int nextCode,
                         const CopyArticleOptions& options, const CopyProgress& progress) {
    if (SameFile(source, destination)) return CopyWithinList(source, nextCode, options, progress);
    return CopyToOtherList(source, destination, nextCode, options, progress);
}

bool CopyListTextFile(const QString& from, const QString& to) {
    if (!QFileInfo(from).isFile()) return false;
    return CopyTextFile(from, to);
}

QString SelectedCodesLabel(int& count) {
    count = 0;
    QString label;
    const ArticleSlotList& list = ArticleList[1];
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].Selected) continue;
        if (label.size() >= 50) {
            label += QStringLiteral(" ...");
            break;
        }
        if (!label.isEmpty()) label += QStringLiteral(" - ");
        label += CodeToText(list[i].Code);
        ++count;
    }
    return label;
}

bool DeletePriceListFiles(const QString& path) {
    bool ok = true;
    for (const char* ext : {"k7y", "e7p", "d7s", "d7t"}) {
        const QString file = path + QLatin1Char('.') + QLatin1String(ext);
        const QFileInfo info(file);
        if (!info.exists() && !info.isSymLink()) continue;
        if (!QFile::remove(file)) {
            ErrorBox(QStringLiteral("Impossibile cancellare il file [") + file + QStringLiteral("]"));
            ok = false;
        }
    }
    if (SameFile(PriceListFile[1], path)) ReloadPriceList(1);
    return ok;
}

bool DeletePriceList() {
    QString path;
    if (!ChoosePriceListFile(QStringLiteral("El. prezzi da *** CANCELLARE ***"), path)) return false;
    const QString question = QStringLiteral("La cancellazione dell'elenco prezzi \"") + path.left(50) +
                             QStringLiteral("\" comporta l'annullamento di tutti gli articoli degli "
                                            "elaborati ad esso associati. Confermi cancellazione?");
    if (!AskYesNo(question)) return false;
    return DeletePriceListFiles(path);
}

}  // namespace quib
