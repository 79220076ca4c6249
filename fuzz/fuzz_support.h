#pragma once
// What every fuzz target shares: a data folder of its own for the process, the program's
// start-of-run state before each input, a dialog handler that answers without a screen, and
// the seed corpus the target writes through the program's own writers.
//
// Each target defines FuzzOneInput (one input through the real readers) and WriteSeeds (its
// seed corpus, one file per seed). Run with --write-seeds=DIR it writes the seeds into DIR
// (emptied first) and exits; otherwise libFuzzer drives it.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace quib::fuzz {

// Defined by each target.
void FuzzOneInput(const QByteArray& input);
// Each entry becomes one seed file.
QList<QByteArray> WriteSeeds();
// Optional: called once before the first input (after the data folder is set).
void PrepareTarget();

// The process's data folder (ProgramFolder), with a trailing "/".
QString DataFolder();
// DataFolder() + name.
QString DataPath(const QString& name);
// Writes the bytes to the file, replacing it; aborts when it can't (the target is broken then).
void WriteBytes(const QString& path, const QByteArray& bytes);
// The bytes of a file; empty when it can't be read.
QByteArray ReadBytes(const QString& path);
// Deletes every file of the data folder, so no input sees what the last one left.
void ClearDataFolder();

// Every program-wide value back to its start-of-run default (as the tests do).
void ResetState();
// The answer the installed dialog handler gives to questions: yes when set, else no.
void SetDialogAnswerYes(bool yes);

// Splits an input into a selector (its first byte) and the rest.
struct Selected {
    std::uint8_t selector = 0;
    QByteArray rest;
};
Selected Select(const QByteArray& input);
// A seed for a selector: the byte, then the rest.
QByteArray WithSelector(std::uint8_t selector, const QByteArray& rest);

}  // namespace quib::fuzz
