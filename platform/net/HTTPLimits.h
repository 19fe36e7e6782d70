#pragma once

#include <QtGlobal>

// What one transfer of the HTTP client may take, read from the info values at the moment a
// request starts (so TAVRICK_INFO_<key> and Bundle::setInfoValue change it):
//   "HTTPReplyByteLimit"       bytes of a reply body kept in memory (default 1 MB)
//   "HTTPDownloadByteLimit"    bytes of a download written to its file (default 512 MB)
//   "HTTPTransferDeadline"     seconds a transfer may take in all (default 600)
// A missing or non-positive value gives the default. Any thread.
struct HTTPLimits {
    qint64 replyBytes;
    qint64 downloadBytes;
    double deadlineSeconds;

    static HTTPLimits fromInfo();
};
