#pragma once
// What the print system itself says of its queues and of the job last handed to it. Qt's
// printer prints through the print system's library (CUPS) but tells neither: its state stays
// idle for a queue that refuses jobs, and a job held in a paused queue looks printed.
#include <QString>

namespace quib {

struct PrintQueueState {
    bool answered = false;   // the print system knows the queue
    bool accepting = false;  // it takes new jobs
    bool paused = false;     // stopped: its jobs wait until it is enabled again
    // Why it takes no jobs, or why it could not be asked, in the print system's words.
    QString reason;
};

// Asks the print system about a queue ("PDF", or "PDF/instance" for an instance of it).
PrintQueueState QueryPrintQueue(const QString& queue);

// The print system's answer to the last request this thread made of it: empty when it was
// granted, else its reason. Read right after a job is handed over, it is the job's answer.
QString LastPrintSystemRefusal();

}  // namespace quib
