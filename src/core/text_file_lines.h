#pragma once
// The text file that the text-file window shows and may rewrite (the access log): its lines
// in, the edited lines back out.
#include <QString>
#include <QStringList>

namespace quib {

// The file's lines into lines; none when there is no file yet (no log written). False when
// the file is there but could not be read whole: it must not be rewritten from what is shown.
bool TextFileWindowLines(const QString& path, QStringList& lines);
// Rewrites the file with the lines, each one's runs of blanks collapsed, in the code page with
// CR LF, through a temporary file and a rename. A failure is reported by file name (false).
bool SaveTextFileWindowLines(const QString& path, const QStringList& lines);

}  // namespace quib
