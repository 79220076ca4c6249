/*
 * Turns errno codes into short Italian phrases, giving related codes one phrase, such as EACCES
 * and EPERM; a code not in the list keeps its number in the text.
 */
#include "core/system_error.h"

#include <cerrno>

namespace quib {

QString SystemErrorText(int code) {
    switch (code) {
    case EACCES:
    case EPERM: return QStringLiteral("accesso negato");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("spazio su disco esaurito");
    case EROFS: return QStringLiteral("disco protetto da scrittura");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("file o cartella inesistente");
    case ENAMETOOLONG: return QStringLiteral("nome troppo lungo");
    case EMFILE:
    case ENFILE: return QStringLiteral("troppi file aperti");
    case EIO: return QStringLiteral("errore di lettura o scrittura del disco");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("file in uso");
    case EISDIR: return QStringLiteral("il nome è quello di una cartella");
    case EFBIG: return QStringLiteral("file troppo grande");
    default: return QStringLiteral("errore di sistema %1").arg(code);
    }
}

// Call it straight after the failure, since later library calls may change errno. An errno of 0
// gives the EIO text.
QString LastSystemErrorText() { return SystemErrorText(errno != 0 ? errno : EIO); }

}  // namespace quib
