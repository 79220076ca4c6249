/*
 * Unpacks a ZIP of price-list files into a folder so that the folder ends up with all the files
 * or, on a failure, is put back as it was as far as the undo steps succeed. Every entry is first
 * checked from its directory record, then inflated into a temporary folder inside the target, and
 * only then moved into place by renaming, with replaced files kept as backups until the last move.
 * Loaded lists whose files are replaced are closed before the moves and read again after them. The
 * import command at the end picks the file and runs this for a ZIP, while another kind of file is
 * handed to the shell.
 */
#include "pricelists/zip_unpack.h"

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/documents.h"
#include "core/shell_open.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quib {

namespace {

// The cast comes before the shift because 2 << 30 is 2^31, one more than a 32-bit int can hold.
constexpr std::uint64_t MaxTotalSize = std::uint64_t(2) << 30;  // 2 GiB
// Sizes up to and including this one skip the ratio test, since tiny or very regular files can
// pack extremely well without being a danger.
constexpr std::uint64_t RatioCheckedFrom = 1 << 20;              // 1 MB
constexpr std::uint64_t MaxRatio = 200;

// What the checks learned about one archive entry and the extraction relies on. The name is
// already normalised, and size stays 0 for a folder or when the directory gives no size.
struct Entry {
    zip_uint64_t index = 0;
    QString name;  // relative, with "/"
    bool folder = false;
    std::uint64_t size = 0;
};

// Shows one message for a refused archive. An empty entry leaves out the "voce" line, for reasons
// that concern the archive as a whole.
void Refuse(const QString& archive, const QString& entry, const QString& reason) {
    QString message = QStringLiteral("Archivio non importato [") + archive + QStringLiteral("]");
    if (!entry.isEmpty()) message += QStringLiteral("\nvoce [") + entry + QStringLiteral("]");
    ErrorBox(message + QStringLiteral(":\n") + reason);
}

// The entry's name as a path under the target, or empty when it points elsewhere.
QString SafeEntryName(const QString& raw) {
    // Backslashes become slashes first, so that the tests below see one separator only: "a\.\b/"
    // ends as "a/b", while "/a", "C:\a" and "a/../b" give an empty result.
    QString name = raw;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/'))) return {};
    if (name.size() >= 2 && name[1] == QLatin1Char(':')) return {};
    // Skipping empty parts drops a trailing slash and doubled ones, so "a//b/" and "a/b" become
    // the same name and the duplicate check can compare them.
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return {};
    for (const QString& part : parts)
        if (part == QLatin1String("..") || part.contains(QLatin1Char(':'))) return {};
    // Parts that are just "." are dropped rather than refused. A name made of nothing else has no
    // path left and comes back empty.
    QStringList kept;
    for (const QString& part : parts)
        if (part != QLatin1String(".")) kept.push_back(part);
    if (kept.isEmpty()) return {};
    return kept.join(QLatin1Char('/'));
}

// Unix archivers store the file mode in the upper 16 bits of the external attributes. For
// 0xA1FF0000 the shift gives 0xA1FF, and its type bits 0xA000 are S_IFLNK.
bool IsSymbolicLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return false;
    if (opsys != ZIP_OPSYS_UNIX) return false;
    return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Owns the open archive, so that every early return closes it. It discards rather than closes, as
// nothing is ever written back, and a null from a failed open is accepted. Copying is off because
// two owners would release the same archive twice.
class ArchiveHandle {
public:
    explicit ArchiveHandle(zip_t* archive) : archive_(archive) {}
    ~ArchiveHandle() {
        if (archive_) zip_discard(archive_);
    }
    ArchiveHandle(const ArchiveHandle&) = delete;
    ArchiveHandle& operator=(const ArchiveHandle&) = delete;
    zip_t* get() const { return archive_; }

private:
    zip_t* archive_;
};

// Checks every entry from its directory record; false (reported) on the first refusal.
bool ListEntries(zip_t* archive, const QString& file, const QString& folder, std::vector<Entry>& entries) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    QSet<QString> names;
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // Clears the valid mask. Below, a field of st counts only when its bit is set there.
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            // There may be no name to show here, so the message gives the entry's position counted
            // from 1.
            Refuse(file, QString::number(i + 1), QStringLiteral("Archivio non valido"));
            return false;
        }
        const QString raw = QString::fromUtf8(st.name);
        Entry entry;
        entry.index = zip_uint64_t(i);
        // Taken from the raw name, because normalising removes the trailing separator that marks a
        // folder.
        entry.folder = raw.endsWith(QLatin1Char('/')) || raw.endsWith(QLatin1Char('\\'));
        entry.name = SafeEntryName(raw);
        if (entry.name.isEmpty()) {
            Refuse(file, raw, QStringLiteral("Il nome porta fuori dalla cartella di destinazione"));
            return false;
        }
        if (IsSymbolicLink(archive, entry.index)) {
            Refuse(file, raw, QStringLiteral("Collegamento simbolico"));
            return false;
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            Refuse(file, raw, QStringLiteral("Voce cifrata"));
            return false;
        }
        // The 0 asks whether the method can be decompressed, not compressed.
        if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0)) {
            Refuse(file, raw, QStringLiteral("Metodo di compressione non supportato"));
            return false;
        }
        // Compares normalised names, so "a/b" and "a\b" collide, and so do a file "a" and a folder
        // "a/". Two entries with one name would be staged at the same path.
        if (names.contains(entry.name)) {
            Refuse(file, raw, QStringLiteral("Voce ripetuta"));
            return false;
        }
        names.insert(entry.name);
        if (!entry.folder) {
            // A missing size counts as 0, and extraction then refuses the entry as soon as it
            // yields a byte.
            entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
            const std::uint64_t packed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
            // Dividing the size avoids the overflow that multiplying packed could cause. An entry
            // of 2,000,000 bytes gives 10,000, so it is refused when packed to 9,999 bytes and
            // accepted at 10,000.
            if (entry.size > RatioCheckedFrom && entry.size / MaxRatio > packed) {
                Refuse(file, raw, QStringLiteral("Rapporto di compressione eccessivo"));
                return false;
            }
            total += entry.size;
            if (total > MaxTotalSize) {
                Refuse(file, raw, QStringLiteral("Contenuto oltre 2 GB"));
                return false;
            }
        }
        entries.push_back(entry);
    }
    // Many small entries packed tight are as much a bomb as one large one: the whole archive
    // is held to the same ratio.
    const qint64 archiveSize = QFileInfo(file).size();
    // For example, 300 entries of 1,000,000 bytes each pass the test above unchecked, but together
    // give 1,500,000 here, so an archive of 1,000,000 bytes is refused.
    if (total > RatioCheckedFrom && archiveSize >= 0 && total / MaxRatio > std::uint64_t(archiveSize)) {
        Refuse(file, QString(), QStringLiteral("Rapporto di compressione eccessivo"));
        return false;
    }
    // The whole total must be free even when files are replaced: the new ones are staged in this
    // folder while the old ones are still there. When the volume can't be queried, the check is
    // skipped.
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() >= 0 && total > std::uint64_t(storage.bytesAvailable())) {
        Refuse(file, QString(), QStringLiteral("Spazio su disco insufficiente"));
        return false;
    }
    return true;
}

// A libzip error in the user's words.
QString ZipErrorText(int code) {
    switch (code) {
    case ZIP_ER_CRC: return QStringLiteral("Errore di CRC");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return QStringLiteral("Dati compressi danneggiati");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK: return QStringLiteral("Errore nella lettura dell'archivio (codice %1)").arg(code);
    case ZIP_ER_MEMORY: return QStringLiteral("Memoria insufficiente (codice %1)").arg(code);
    case ZIP_ER_INCONS:
    case ZIP_ER_NOZIP: return QStringLiteral("Archivio non valido (codice %1)").arg(code);
    default: return QStringLiteral("Errore dell'archivio (codice %1)").arg(code);
    }
}

// Inflates one entry to target, counting the bytes against the declared size.
bool ExtractEntry(zip_t* archive, const Entry& entry, const QString& file, const QString& target) {
    zip_file_t* in = zip_fopen_index(archive, entry.index, 0);
    if (!in) {
        // A failed open leaves its error on the archive; a failed read, further down, leaves it on
        // the entry's own handle.
        Refuse(file, entry.name, ZipErrorText(zip_error_code_zip(zip_get_error(archive))));
        return false;
    }
    QFile out(target);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !out.open(QIODevice::WriteOnly)) {
        zip_fclose(in);
        Refuse(file, entry.name, QStringLiteral("Impossibile scrivere [") + target + QStringLiteral("]"));
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    std::uint64_t written = 0;
    QString failure;
    for (;;) {
        const zip_int64_t n = zip_fread(in, buffer.data(), buffer.size());
        if (n < 0) {
            failure = ZipErrorText(zip_error_code_zip(zip_file_get_error(in)));
            break;
        }
        if (n == 0) break;
        written += std::uint64_t(n);
        // Tested before writing, so the disk never receives more than the declared size, on which
        // the total and free-space checks were based.
        if (written > entry.size) {
            failure = QStringLiteral("La voce supera la dimensione dichiarata");
            break;
        }
        if (out.write(buffer.data(), n) != n) {
            failure = QStringLiteral("Impossibile scrivere [") + target + QStringLiteral("]");
            break;
        }
    }
    // The opposite case: the data ended cleanly but before the declared size.
    if (failure.isEmpty() && written != entry.size) failure = QStringLiteral("Voce incompleta");
    // Closed on every path to free the handle, but its result matters only when nothing failed
    // earlier, so that the first reason is the one shown.
    const int closed = zip_fclose(in);
    if (failure.isEmpty() && closed != 0) failure = QStringLiteral("Errore di CRC");
    out.close();
    if (!failure.isEmpty()) {
        // The partial file stays where it is; it lies in the temporary folder, which the caller's
        // return removes.
        Refuse(file, entry.name, failure);
        return false;
    }
    return true;
}

// "N file già presenti nella cartella [folder] saranno sostituiti: a, b, … e altri N. Continuare?"
QString ReplacedFilesQuestion(const QString& folder, const QStringList& names) {
    constexpr int Shown = 10;
    // The count is filled in before the folder and the names are appended, so a "%1" inside a file
    // name is left alone. With 12 names the text lists ten and adds " e altri 2".
    QString text = QStringLiteral("%1 file già presenti nella cartella [").arg(names.size()) +
                   QDir::toNativeSeparators(folder) + QStringLiteral("] saranno sostituiti: ") +
                   names.mid(0, Shown).join(QStringLiteral(", "));
    if (names.size() > Shown) text += QStringLiteral(" e altri %1").arg(names.size() - Shown);
    return text + QStringLiteral(". Continuare?");
}

// One staged file on its way into place. An empty backup means there was nothing to replace, so
// undoing the move only removes the new file.
struct Move {
    QString from;    // in the temporary folder
    QString to;      // its place
    QString backup;  // the replaced file, kept until every move succeeded
    QString name;    // the entry's name
};

// The slots whose loaded list has one of its files among those the moves write (one it has
// now, or one it lacks and is given).
std::vector<PriceListSlot> ListsAmong(const std::vector<Move>& moves) {
    std::vector<PriceListSlot> found;
    for (PriceListSlot slot = 0; slot < PriceListSlotCount; ++slot) {
        if (PriceListFile[slot].trimmed().isEmpty()) continue;
        const bool hit = std::any_of(moves.cbegin(), moves.cend(), [slot](const Move& move) {
            const QString to = QDir::cleanPath(QFileInfo(move.to).absoluteFilePath());
            for (const char* ext : {"k7y", "e7p", "d7s", "d7t", "cat"}) {
                const QString file = PriceListFileName(QLatin1String(ext), slot);
                // The comparison of cleaned absolute paths needs no file on disk, so it also
                // matches a list file that the archive is about to add.
                if (SameFileOnDisk(move.to, file) || to == QDir::cleanPath(QFileInfo(file).absoluteFilePath()))
                    return true;
            }
            return false;
        });
        if (hit) found.push_back(slot);
    }
    return found;
}

}  // namespace

// Returns true only once all files are in place. A path that isn't a file gives false without a
// message, and so does a "No" to the replacement question; the other failures are reported.
bool UnpackZipArchive(const QString& file, const QString& folder) {
    if (!QFileInfo(file).isFile()) return false;
    int errorCode = 0;
    // ZIP_CHECKCONS makes libzip run stricter consistency checks on the archive and fail the open
    // when they don't hold.
    ArchiveHandle archive(zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &errorCode));
    if (!archive.get()) {
        Refuse(file, QString(), QStringLiteral("Archivio non valido"));
        return false;
    }
    std::vector<Entry> entries;
    if (!ListEntries(archive.get(), file, folder, entries)) return false;
    if (std::none_of(entries.cbegin(), entries.cend(), [](const Entry& e) { return !e.folder; })) {
        ErrorBox(QStringLiteral("Nessun file nell'archivio [") + file + QStringLiteral("]"));
        return false;
    }

    // Created inside the target folder so that moving a file into place is normally a plain rename
    // on one volume. It is deleted with its contents when the function returns, which clears
    // staged files and leftover backups alike.
    QTemporaryDir work(QDir(folder).filePath(QStringLiteral(".unzip-XXXXXX")));
    if (!work.isValid()) {
        Refuse(file, QString(), QStringLiteral("Impossibile creare una cartella temporanea in [") + folder +
                                    QStringLiteral("]"));
        return false;
    }
    std::vector<Move> moves;
    QStringList folders;
    for (const Entry& entry : entries) {
        if (entry.folder) {
            folders.push_back(entry.name);
            continue;
        }
        const QString staged = work.filePath(QStringLiteral("new/") + entry.name);
        if (!ExtractEntry(archive.get(), entry, file, staged)) return false;
        moves.push_back({staged, QDir(folder).filePath(entry.name), {}, entry.name});
    }

    // All targets are examined before any is touched, so a folder in the way or a "No" leaves the
    // target's files as they were.
    QStringList replaced;
    for (const Move& move : moves) {
        const QFileInfo info(move.to);
        if (info.isDir()) {
            Refuse(file, move.to, QStringLiteral("Al suo posto c'è una cartella"));
            return false;
        }
        if (info.exists()) replaced << move.name;
    }
    // "No" is the default: "Sì" replaces the user's files.
    if (!replaced.isEmpty() && !AskYesNoDefaultNo(ReplacedFilesQuestion(folder, replaced))) return false;
    // A list in use whose files are replaced is read again once they are in place, so that
    // what is shown and picked is what is on disk; its files are closed before they move.
    const std::vector<PriceListSlot> listsReplaced = ListsAmong(moves);
    // Done after the question, so a refusal leaves the lists open.
    if (!listsReplaced.empty()) ClosePriceListFiles();

    // Into place; on a failure everything moved goes back.
    bool ok = true;
    QString failed;
    // Declared outside the loop because the undo needs it: it counts the completed moves, and
    // after a break it is the index of the one that failed.
    std::size_t done = 0;
    QStringList madeFolders;
    for (; done < moves.size(); ++done) {
        Move& move = moves[done];
        const QString parent = QFileInfo(move.to).absolutePath();
        if (!QFileInfo::exists(parent)) {
            if (!QDir().mkpath(parent)) {
                ok = false;
                failed = parent;
                break;
            }
            madeFolders.push_back(parent);
        }
        if (QFileInfo::exists(move.to)) {
            // Backups are named by index, so "a/x.cat" and "b/x.cat" don't clash and no subfolders
            // are needed.
            move.backup = work.filePath(QStringLiteral("old/") + QString::number(done));
            QDir().mkpath(work.filePath(QStringLiteral("old")));
            // The old file has to leave first, as QFile::rename doesn't overwrite an existing
            // file.
            if (!QFile::rename(move.to, move.backup)) {
                move.backup.clear();
                ok = false;
                failed = move.to;
                break;
            }
        }
        if (!QFile::rename(move.from, move.to)) {
            // The undo below covers only the moves before this one, so this file's backup goes
            // back here.
            if (!move.backup.isEmpty()) QFile::rename(move.backup, move.to);
            move.backup.clear();
            ok = false;
            failed = move.to;
            break;
        }
    }
    if (!ok) {
        // Runs from done - 1 down to 0; testing before decrementing keeps the unsigned index from
        // wrapping. If move 3 failed, moves 2, 1 and 0 are undone.
        for (std::size_t i = done; i-- > 0;) {
            // The new file is removed first, or the backup could not be renamed back to its name.
            QFile::remove(moves[i].to);
            if (!moves[i].backup.isEmpty()) QFile::rename(moves[i].backup, moves[i].to);
        }
        // A folder made later may lie inside an earlier one, so the last goes first. rmdir removes
        // only empty folders, so one that holds anything else stays.
        for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it) QDir().rmdir(*it);
        Refuse(file, failed, QStringLiteral("Impossibile scrivere il file"));
        return false;
    }
    // Parents of files exist by now, so this matters for folders the archive lists without files
    // in them.
    for (const QString& name : folders) QDir(folder).mkpath(name);
    if (!listsReplaced.empty()) {
        for (PriceListSlot slot : listsReplaced) ReloadPriceList(slot);
        // The working article may be one of the old list's.
        ResetArticleData(false);
    }
    return true;
}

// True only when a ZIP was unpacked. A cancelled dialog gives false, and so does a file passed to
// the shell, since nothing has been imported here at that point.
bool ImportDownloadedPriceList() {
    FileDialogRequest request;
    request.title = QStringLiteral("Elenco prezzi da scompattare e importare");
    request.filter = QStringLiteral("Elenco prezzi|*.zip;*.exe");
    const QString file = ChooseOpenFile(request);
    if (file.isEmpty()) return false;
    if (ExtOf(file).trimmed().toUpper() == QLatin1String("ZIP")) {
        // The archive goes into the default document folder; the user isn't asked for a target, so
        // the closing message names it.
        const QString folder = DefaultDocFolder();
        if (!UnpackZipArchive(file, folder)) return false;
        InfoBox(QStringLiteral("Importato: ") + file + QStringLiteral("\nnella cartella [") +
                QDir::toNativeSeparators(folder) + QStringLiteral("]"));
        return true;
    }
    OpenWithShell(file);
    return false;
}

}  // namespace quib
