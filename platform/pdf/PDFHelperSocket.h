#pragma once

#include <QByteArray>
#include <QDeadlineTimer>

// Talking to a helper process over its socket, each step bounded by a deadline. Internal to the
// PDF layer.

enum class Wait { done, timedOut, closed };

// Sends bytes, the descriptor (when not -1) with the first of them.
Wait sendAll(int socket, const QByteArray& bytes, int descriptor, const QDeadlineTimer& deadline);
// Reads into buffer until it holds `wanted` bytes. A descriptor passed along with the bytes
// (SCM_RIGHTS) is put into *passed when given (one that was there is closed), else closed.
Wait receive(int socket, QByteArray& buffer, qsizetype wanted, const QDeadlineTimer& deadline, int* passed = nullptr);
// Reads one line (given without its line feed) from the front of buffer; a line longer than
// any answer counts as the helper gone.
Wait receiveLine(int socket, QByteArray& buffer, QByteArray& line, const QDeadlineTimer& deadline,
                 int* passed = nullptr);
