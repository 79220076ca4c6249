#pragma once
// A folder the tests cannot write in, whoever runs them: the permission bits first, and when
// they do not stop this process (it runs as root) the immutable attribute, which stops root
// too.
#include <QString>

namespace quib::test {

// Makes folder and the files directly in it read-only; false when the system lets this
// process write there anyway (no immutable attribute on this file system or no right to set
// it): the caller then skips.
bool MakeFolderReadOnly(const QString& folder);
// Undoes MakeFolderReadOnly, so the folder can be removed.
void MakeFolderWritable(const QString& folder);

}  // namespace quib::test
