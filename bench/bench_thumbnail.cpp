// The first-page thumbnail of a ten-page document, as the document store makes it: read the
// file, open it, draw page 1 into the thumbnail size, encode it as JPEG.
//
// The document is written to <temp>/tavrick-bench-ten-pages.pdf, so that other renderers can be
// timed on the same file, e.g.
//   pdftoppm -jpeg -singlefile -f 1 -l 1 -scale-to 240 <file> out

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include "platform/pdf/PDFDocument.h"

namespace {

QString tenPageDocument() {
    const QString path = QDir::temp().filePath("tavrick-bench-ten-pages.pdf");
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    const QString paragraph =
        "The quick brown fox jumps over the lazy dog while the document store lists every file "
        "with a thumbnail of its first page, a date label and a page count. ";
    for (int page = 0; page < 10; ++page) {
        if (page > 0) writer.newPage();
        painter.setFont(QFont("DejaVu Sans", 22, QFont::Bold));
        painter.drawText(QRectF(0, 0, 520, 40), QString("Chapter %1").arg(page + 1));
        painter.setFont(QFont("DejaVu Serif", 10));
        painter.drawText(QRectF(0, 50, 520, 500), Qt::TextWordWrap, paragraph.repeated(12));
        painter.setPen(QPen(Qt::darkBlue, 2));
        for (int i = 0; i < 20; ++i) painter.drawEllipse(QPointF(260, 650), 10 + i * 5, 6 + i * 3);
    }
    return path;
}

const QString& documentPath() {
    static const QString path = tenPageDocument();
    return path;
}

void thumbnailOfFirstPage(benchmark::State& state, QSizeF size) {
    const QString path = documentPath();
    for (auto _ : state) {
        auto document = PDFDocument::fromPath(path);
        const QImage thumbnail = document->pageAtIndex(0)->thumbnailOfSize(size, PDFDisplayBox::trimBox);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        thumbnail.save(&buffer, "JPG", 100);
        benchmark::DoNotOptimize(jpeg.data());
    }
}

// The store's size.
void BM_ThumbnailStoreSize(benchmark::State& state) {
    thumbnailOfFirstPage(state, {120, 240});
}
// What pdftoppm -scale-to 240 makes of an A4 page: 170 x 240.
void BM_ThumbnailScaledTo240(benchmark::State& state) {
    thumbnailOfFirstPage(state, {170, 240});
}

}  // namespace

BENCHMARK(BM_ThumbnailStoreSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailScaledTo240)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
