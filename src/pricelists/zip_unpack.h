#pragma once
// Taking in price lists downloaded as zip archives.
#include <QString>

namespace quib {

// Unpacks every entry of the zip archive into folder (sub-folders kept). The archive is
// checked whole before anything is written: an entry named outside the folder (absolute,
// drive letter, ".." part, "\" read as "/"), a symbolic link, an encrypted entry, a method
// that cannot be inflated, two entries of one name, more than 2 GiB in all or more than the
// free space, an entry over 1 MB packed more than 200:1, an entry longer than it declares, a
// CRC error, or a file that is not a zip archive is refused with a message naming archive and
// entry. The entries go to a temporary folder in the target first and are moved into place at
// the end; files that would be replaced are asked about once ("No" writes nothing) and put
// back when a move fails. True when every entry is in place.
bool UnpackZipArchive(const QString& file, const QString& folder);

// The download dialog: a ".zip" is unpacked into DefaultDocFolder ("Importato: " + name on
// success, true); any other file is handed to the desktop and the result is false.
bool ImportDownloadedPriceList();

}  // namespace quib
