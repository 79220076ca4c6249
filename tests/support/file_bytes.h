#pragma once
// A file's exact bytes, for the tests that compare or prepare data files byte for byte.
#include <QByteArray>
#include <QString>

namespace quib::test {

// The whole file; empty when it cannot be read.
QByteArray ReadFileBytes(const QString& path);
// Replaces the file (creating its folder when missing) with exactly bytes; false when it
// could not be written whole.
bool WriteFileBytes(const QString& path, const QByteArray& bytes);

}  // namespace quib::test
