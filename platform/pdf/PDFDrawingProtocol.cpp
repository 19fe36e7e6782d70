/*
 * Writes and parses the text lines that pass between the app and a drawing helper: an open request
 * carrying a password, page drawing requests, and the helper's answers. Each encoder and its
 * decoder use the same space-separated fields. The decoders return nothing for any line whose
 * keyword or field count does not match, or whose numbers fall out of range.
 */
#include "platform/pdf/PDFDrawingProtocol.h"

#include <QList>

namespace {
// Values at or above these bounds are refused for a request's kind and box.
constexpr int kKinds = 3;
constexpr int kBoxes = 5;
}  // namespace

namespace PDFDrawingProtocol {

QByteArray encodeOpen(const std::optional<QByteArray>& password) {
    // The password's bytes follow the line feed, e.g. "abc" gives "open 3\nabc"; with no password
    // the length is -1 and nothing follows.
    return "open " + QByteArray::number(password ? password->size() : -1) + '\n' + password.value_or(QByteArray());
}

std::optional<qint64> decodeOpen(const QByteArray& line) {
    const QList<QByteArray> fields = line.split(' ');
    bool read = false;
    const qint64 length = fields.size() == 2 && fields[0] == "open" ? fields[1].toLongLong(&read) : 0;
    // -1 is kept to mean no password, and any smaller value is refused.
    if (!read || length < -1) return std::nullopt;
    return length;
}

QByteArray encodeDraw(const PDFPageDrawingRequest& request) {
    return "draw " + QByteArray::number(request.pageIndex) + ' ' + QByteArray::number(request.pixelSize.width()) + ' ' +
           QByteArray::number(request.pixelSize.height()) + ' ' + QByteArray::number(int(request.box)) + ' ' +
           QByteArray::number(int(request.kind)) + '\n';
}

std::optional<PDFPageDrawingRequest> decodeDraw(const QByteArray& line) {
    const QList<QByteArray> fields = line.split(' ');
    // The keyword and five numbers: page, width, height, box and kind.
    if (fields.size() != 6 || fields[0] != "draw") return std::nullopt;
    int numbers[5] = {};
    for (int i = 0; i < 5; ++i) {
        bool read = false;
        numbers[i] = fields[i + 1].toInt(&read);
        // Negatives are refused here, so the bounds check after the loop only needs upper limits.
        if (!read || numbers[i] < 0) return std::nullopt;
    }
    // E.g. box 5 or kind 3 is refused before it is cast to an enum.
    if (numbers[3] >= kBoxes || numbers[4] >= kKinds) return std::nullopt;
    PDFPageDrawingRequest request;
    request.pageIndex = numbers[0];
    request.pixelSize = QSize(numbers[1], numbers[2]);
    request.box = PDFDisplayBox(numbers[3]);
    request.kind = PDFPageDrawingRequest::Kind(numbers[4]);
    return request;
}

QByteArray encodeDrawn(const QSize& size, qint64 bytesPerLine) {
    return "drawn " + QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height()) + ' ' +
           QByteArray::number(bytesPerLine) + '\n';
}

QByteArray encodeUndrawable() {
    return "undrawable 0\n";
}

std::optional<Answer> decodeAnswer(const QByteArray& line) {
    const QList<QByteArray> fields = line.split(' ');
    Answer answer;
    // These answers carry one field that is not read, as in "undrawable 0".
    if (fields.size() == 2 && (fields[0] == "undrawable" || fields[0] == "overBudget")) {
        answer.kind = fields[0] == "undrawable" ? Answer::Kind::undrawable : Answer::Kind::overBudget;
        return answer;
    }
    if (fields.size() != 4 || fields[0] != "drawn") return std::nullopt;
    bool read[3] = {};
    answer.kind = Answer::Kind::drawn;
    answer.size = QSize(fields[1].toInt(&read[0]), fields[2].toInt(&read[1]));
    answer.bytesPerLine = fields[3].toLongLong(&read[2]);
    // Rows hold 4 bytes per pixel, so width 100 needs at least 400 bytes per line; an empty size
    // is refused.
    if (!read[0] || !read[1] || !read[2] || answer.size.isEmpty() || answer.bytesPerLine < 4 * answer.size.width())
        return std::nullopt;
    return answer;
}

}  // namespace PDFDrawingProtocol
