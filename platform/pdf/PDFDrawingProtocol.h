#pragma once

#include <QByteArray>
#include <QSize>
#include <optional>

#include "platform/pdf/PDFPageDrawing.h"

// What passes between the app and a drawing helper: `tavrick-pdf-probe --draw --memory-bytes N`
// with the document (its file, or a memory file holding its bytes) on descriptor 3. The app first
// sends "open PASSWORDBYTES" and the password (-1: none); the helper answers the structure line of
// PDFProbeProtocol ("tavrick-pdf-probe readable 10 checked"). Then one request after another,
// "draw PAGE W H BOX KIND", each answered by "drawn W H BYTESPERLINE" with a memory file of the
// picture's pixels (RGB32, rows of BYTESPERLINE) passed along the line, "undrawable 0", or
// "overBudget 0" when the helper reached its memory limit (it then ends). Internal to the PDF
// layer.
namespace PDFDrawingProtocol {

QByteArray encodeOpen(const std::optional<QByteArray>& password);
// The password's length (-1: none); nothing for a line that is no open request.
std::optional<qint64> decodeOpen(const QByteArray& line);

QByteArray encodeDraw(const PDFPageDrawingRequest& request);
std::optional<PDFPageDrawingRequest> decodeDraw(const QByteArray& line);

struct Answer {
    enum class Kind { drawn, undrawable, overBudget };
    Kind kind = Kind::undrawable;
    QSize size;
    qint64 bytesPerLine = 0;
};
QByteArray encodeDrawn(const QSize& size, qint64 bytesPerLine);
QByteArray encodeUndrawable();
// The line the helper's memory watch writes for a drawing it cannot finish.
constexpr char overBudgetLine[] = "overBudget 0\n";
std::optional<Answer> decodeAnswer(const QByteArray& line);

}  // namespace PDFDrawingProtocol
