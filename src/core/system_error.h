#pragma once
// The reason of a failed file operation in the user's language: the C library's and Qt's own
// texts are in English on most machines.
#include <QString>

namespace quib {

// The text of a system error code (errno); "errore di sistema N" for the rare ones.
QString SystemErrorText(int code);
// The text of the error the last failed system call left in errno (a read or write error when
// it left none).
QString LastSystemErrorText();

}  // namespace quib
