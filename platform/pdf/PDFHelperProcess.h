#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QList>

// One helper process whose standard input and output are the same end of a socket pair, its
// standard error going to /dev/null. Internal to the PDF layer; used by one thread at a time.
struct PDFHelperProcess {
    pid_t pid = -1;
    int socket = -1;

    // Starts argv[0] with argv; `document`, when not -1, is the helper's descriptor 3.
    bool start(const QList<QByteArray>& argv, int document = -1);
    // Kills the helper (if running), waits for it and closes the socket.
    void stop();
    // After the helper closed its end: whether it was stopped from outside (nothing about what it
    // was given) rather than ending on its own or by a crash. Stops it.
    bool endedFromOutside();
};

// The bytes in a memory file that nobody can change any more (for handing to a helper, or back);
// -1 on failure.
int sealedMemoryCopyOf(const QByteArray& bytes);
