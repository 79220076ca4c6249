// Downloaded archives: the input's bytes are the archive, unpacked into an empty folder.
// Whatever the bytes, nothing may be written outside that folder.
//
// Input: a selector byte (top bit: the answer to the replace question), then the archive.
#include "fuzz_support.h"

#include "pricelists/zip_unpack.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <cstdint>

namespace quib::fuzz {

namespace {

// Computes the CRC-32 that ZIP headers carry, bit by bit with the reflected polynomial and no
// lookup table. Empty data gives 0, since the start value is just inverted at the end.
std::uint32_t Crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // Without the cast a byte from 0x80 up could be sign-extended and disturb the upper 24
        // bits.
        crc ^= static_cast<std::uint8_t>(c);
        // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied only then.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Low byte first, as ZIP stores numbers; bits above the 16th are dropped.
void Put16(QByteArray& out, std::uint32_t v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
// The low half goes first: 0x04034b50 comes out as the bytes 50 4B 03 04.
void Put32(QByteArray& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A stored (uncompressed) archive of the named files.
QByteArray StoredZip(const QList<QPair<QByteArray, QByteArray>>& files) {
    // Local headers and data go straight to out, while the directory records gather in central,
    // because the directory has to follow the last file.
    QByteArray out;
    QByteArray central;
    for (const auto& [name, data] : files) {
        // Taken before the local header is appended, as the directory record must point at that
        // header. With "a.txt" holding "uno" first, the second file starts at 30 + 5 + 3 = 38.
        const std::uint32_t offset = std::uint32_t(out.size());
        const std::uint32_t crc = Crc32(data);
        Put32(out, 0x04034b50);
        Put16(out, 20);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, 0);
        Put32(out, crc);
        // Compressed and uncompressed size, equal because the data is stored as it is.
        Put32(out, std::uint32_t(data.size()));
        Put32(out, std::uint32_t(data.size()));
        Put16(out, std::uint32_t(name.size()));
        Put16(out, 0);
        out += name;
        out += data;
        Put32(central, 0x02014b50);
        Put16(central, 20);
        Put16(central, 20);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, crc);
        Put32(central, std::uint32_t(data.size()));
        Put32(central, std::uint32_t(data.size()));
        Put16(central, std::uint32_t(name.size()));
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, 0);
        Put32(central, offset);
        central += name;
    }
    // Read before central is appended: the end record needs the position where the directory
    // starts.
    const std::uint32_t centralOffset = std::uint32_t(out.size());
    out += central;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, std::uint32_t(files.size()));
    Put16(out, std::uint32_t(files.size()));
    Put32(out, std::uint32_t(central.size()));
    Put32(out, centralOffset);
    Put16(out, 0);
    return out;
}

}  // namespace

void PrepareTarget() {}

void FuzzOneInput(const QByteArray& input) {
    ClearDataFolder();
    ResetState();
    const Selected in = Select(input);
    SetDialogAnswerYes(in.selector & 0x80);
    const QString archive = DataPath(QStringLiteral("scaricato.zip"));
    WriteBytes(archive, in.rest);
    const QString target = DataPath(QStringLiteral("dest"));
    QDir().mkpath(target);
    UnpackZipArchive(archive, target);
    // Nothing but the archive and the target folder beside it.
    const QStringList beside = QDir(DataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // An entry that climbs one level, such as "../fuori.txt", would land here beside dest; the
    // abort makes the fuzzer report that input.
    for (const QString& name : beside)
        if (name != QLatin1String("scaricato.zip") && name != QLatin1String("dest") && !name.endsWith(QLatin1String(".pos")))
            std::abort();
    QDir(target).removeRecursively();
}

// The seeds cover an entry in a subfolder, a path leading out of the target, and one name twice
// with different data.
QList<QByteArray> WriteSeeds() {
    return {
        WithSelector(0x80, StoredZip({{"Elenco.e7p", "elenco\r\n"}, {"sotto/Altro.cat", "categorie\r\n"}})),
        WithSelector(0x00, StoredZip({{"../fuori.txt", "x"}})),
        WithSelector(0x80, StoredZip({{"a.txt", "uno"}, {"a.txt", "due"}})),
    };
}

}  // namespace quib::fuzz
