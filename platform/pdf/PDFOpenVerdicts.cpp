#include "platform/pdf/PDFOpenVerdicts.h"

#include <QHash>
#include <QRandomGenerator>
#include <mutex>

namespace {

// Verdicts kept at most; past that the table starts afresh (a verdict is only a saved check).
constexpr qsizetype maximumVerdicts = 20000;

std::mutex verdictsMutex;
QHash<QByteArray, PDFFileSummary>& verdicts() {
    static QHash<QByteArray, PDFFileSummary> table;
    return table;
}

// A seed no file can know, so no crafted bytes can take the verdict of other bytes.
size_t dataHashSeed() {
    static const size_t seed = size_t(QRandomGenerator::system()->generate64());
    return seed;
}

}  // namespace

namespace PDFOpenVerdicts {

QByteArray keyOfData(const QByteArray& bytes) {
    return "data:" + QByteArray::number(bytes.size()) + ':' +
           QByteArray::number(qulonglong(qHashBits(bytes.constData(), size_t(bytes.size()), dataHashSeed())));
}

QByteArray keyOfUnlock(const QByteArray& bytes, const QString& password) {
    const QByteArray typed = password.toUtf8();
    return keyOfData(bytes) + ":unlock:" +
           QByteArray::number(qulonglong(qHashBits(typed.constData(), size_t(typed.size()), dataHashSeed())));
}

std::optional<PDFFileSummary> find(const QByteArray& key) {
    std::lock_guard lock(verdictsMutex);
    const auto found = verdicts().constFind(key);
    if (found == verdicts().cend()) return std::nullopt;
    return *found;
}

void remember(const QByteArray& key, const PDFFileSummary& summary) {
    PDFFileSummary kept = summary;
    kept.thumbnail = QImage();
    std::lock_guard lock(verdictsMutex);
    if (verdicts().size() >= maximumVerdicts) verdicts().clear();
    verdicts().insert(key, kept);
}

void forgetAll() {
    std::lock_guard lock(verdictsMutex);
    verdicts().clear();
}

}  // namespace PDFOpenVerdicts
