// Reading a contact card with a 4 MB photo: the 2.1 form (base64 continuation lines without a
// leading blank) and the folded 3.0 form of the same data, each against the raw base64 decoding
// of the photo as the floor (no reference tool reads cards), in process against in process; the
// peak memory of each side comes from a run of it alone in a process of its own.
#include <QCoreApplication>
#include <QMap>
#include <QRandomGenerator>
#include <cstdio>

#include "BenchSupport.h"

#include "platform/media/VCardParser.h"

namespace {

constexpr qsizetype kPhotoBytes = 4 * 1024 * 1024;

QByteArray photoBase64() {
    QByteArray photo(kPhotoBytes, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(photo.data()), photo.size() / sizeof(quint32));
    return photo.toBase64();
}

// The base64 text cut into lines of width, each after the first starting with prefix.
QByteArray wrapped(const QByteArray& text, qsizetype width, const QByteArray& prefix) {
    QByteArray out;
    for (qsizetype at = 0; at < text.size(); at += width) {
        if (at > 0) out += "\r\n" + prefix;
        out += text.mid(at, width);
    }
    return out;
}

const QByteArray& card21() {
    static const QByteArray card =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;Jane\r\nTEL;CELL:+1 555 0100\r\n"
        "PHOTO;ENCODING=BASE64;TYPE=JPEG:" +
        wrapped(photoBase64(), 76, "") + "\r\n\r\nEND:VCARD\r\n";
    return card;
}

const QByteArray& cardFolded() {
    static const QByteArray card =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jane\r\nTEL;TYPE=CELL:+1 555 0100\r\n"
        "PHOTO;ENCODING=b;TYPE=JPEG:" +
        wrapped(photoBase64(), 74, " ") + "\r\nEND:VCARD\r\n";
    return card;
}

bool parse(const QByteArray& card) {
    const QList<CNContact> contacts = parseVCards(card);
    return contacts.size() == 1 && contacts.first().thumbnailImageData.size() == kPhotoBytes;
}

bool decodeOnly() {
    static const QByteArray text = photoBase64();
    return QByteArray::fromBase64(text).size() == kPhotoBytes;
}

// Each side alone, once, in a process of its own, for its peak memory.
const QMap<QString, std::function<bool()>>& sides() {
    static const QMap<QString, std::function<bool()>> all{{"2.1", [] { return parse(card21()); }},
                                                          {"folded", [] { return parse(cardFolded()); }},
                                                          {"base64", decodeOnly}};
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--side") == 0) return sides().value(QString::fromLatin1(argv[2]))() ? 0 : 1;
    const auto inProcess = [](const QString& name) {
        return [name] { return BenchSupport::runInProcess(sides().value(name)); };
    };
    const auto peakOf = [](const QString& name) {
        return [name] { return BenchSupport::runSelf({"--side", name}).peakMB; };
    };
    QList<BenchSupport::Result> results;
    for (const QString& form : {QStringLiteral("2.1"), QStringLiteral("folded")}) {
        BenchSupport::Comparison comparison;
        comparison.title = QStringLiteral("vCard %1 with a 4 MB photo").arg(form);
        comparison.processModel = QStringLiteral("in process vs in process (the floor: Qt's base64 decoding)");
        comparison.durability = QStringLiteral("nothing is written");
        comparison.rounds = 15;
        comparison.ours = {QStringLiteral("ours"), {}, inProcess(form), peakOf(form)};
        comparison.reference = {QStringLiteral("base64"), {}, inProcess("base64"), peakOf("base64")};
        results << BenchSupport::compare(comparison);
    }
    BenchSupport::printSummary(results);
    return BenchSupport::exitStatus(results);
}
