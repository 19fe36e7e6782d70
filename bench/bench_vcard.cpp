// Reading a contact card with a 4 MB photo: the 2.1 form (base64 continuation lines without a
// leading blank) and the folded 3.0 form of the same data, side by side, with the raw base64
// decoding of the photo as the floor. Prints each form's time over the floor's and the
// process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QMap>
#include <QRandomGenerator>
#include <cstdio>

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

void parse(benchmark::State& state, const QByteArray& card) {
    for (auto _ : state) {
        const QList<CNContact> contacts = parseVCards(card);
        if (contacts.size() != 1 || contacts.first().thumbnailImageData.size() != kPhotoBytes)
            state.SkipWithError("the photo was not read whole");
        benchmark::DoNotOptimize(contacts);
    }
    state.counters["card_bytes"] = double(card.size());
}

void BM_VCard21Photo(benchmark::State& state) {
    parse(state, card21());
}
BENCHMARK(BM_VCard21Photo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VCardFoldedPhoto(benchmark::State& state) {
    parse(state, cardFolded());
}
BENCHMARK(BM_VCardFoldedPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Base64DecodeOnly(benchmark::State& state) {
    const QByteArray text = photoBase64();
    for (auto _ : state) benchmark::DoNotOptimize(QByteArray::fromBase64(text));
}
BENCHMARK(BM_Base64DecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console report, then each card form's time as a multiple of the bare decoding.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) seconds_[QString::fromStdString(run.benchmark_name())] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double floor = seconds_.value(QStringLiteral("BM_Base64DecodeOnly/real_time"));
        for (const char* name : {"BM_VCard21Photo/real_time", "BM_VCardFoldedPhoto/real_time"}) {
            const double time = seconds_.value(QString::fromLatin1(name));
            if (floor > 0 && time > 0)
                std::printf("%s: %.1f ms, %.1fx the bare base64 decoding\n", name, time, time / floor);
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("peak memory of the process: %.0f MB\n", usage.ru_maxrss / 1024.0);
    }

private:
    QMap<QString, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
