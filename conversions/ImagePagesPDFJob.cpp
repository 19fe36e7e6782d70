#include "conversions/ImagePagesPDFJob.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"

void writeImagePagesInBackground(const LocalFileManager& store, std::function<void(ImagePagesPDFWriter& writer)> fill,
                                 std::function<void(const ImagePagesWriteResult& result)> done) {
    DispatchQueue::global().async([store, fill = std::move(fill), done = std::move(done)] {
        ImagePagesPDFWriter writer;
        fill(writer);
        ImagePagesWriteResult result;
        result.outcome = writer.write(store);
        result.errorDescription = writer.errorDescription();
        DispatchQueue::main().async([done, result] { done(result); });
    });
}

QString imagePagesFailureText(const ImagePagesWriteResult& result) {
    if (result.outcome != ImagePagesPDFWriter::Outcome::writeFailed)
        return NSLocalizedString(QStringLiteral("The pictures could not be read."));
    const QString text = NSLocalizedString(QStringLiteral("The PDF could not be saved."));
    return result.errorDescription.isEmpty() ? text : text + QLatin1Char('\n') + result.errorDescription;
}
