#include "conversions/ImagePagesPDFJob.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"

void writeImagePagesInBackground(const LocalFileManager& store, std::function<void(ImagePagesPDFWriter& writer)> fill,
                                 std::function<void(ImagePagesPDFWriter::Outcome outcome, const QString& error)> done) {
    DispatchQueue::global().async([store, fill = std::move(fill), done = std::move(done)] {
        ImagePagesPDFWriter writer;
        fill(writer);
        const ImagePagesPDFWriter::Outcome outcome = writer.write(store);
        const QString error = writer.errorDescription();
        DispatchQueue::main().async([done, outcome, error] { done(outcome, error); });
    });
}

QString imagePagesFailureText(ImagePagesPDFWriter::Outcome outcome) {
    return outcome == ImagePagesPDFWriter::Outcome::writeFailed
               ? NSLocalizedString(QStringLiteral("The PDF could not be saved."))
               : NSLocalizedString(QStringLiteral("The pictures could not be read."));
}
