/*
 * Runs an ImagePagesPDFWriter's filling and writing on the global queue behind a progress overlay,
 * then turns a result that produced no document into text for the user. imagePagesFailureText
 * reads the result that writeImagePagesInBackground hands to done.
 */
#include "conversions/ImagePagesPDFJob.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/BehindProgressOverlay.h"
#include "platform/ui/UIViewController.h"

void writeImagePagesInBackground(
    UIViewController* screen, const LocalFileManager& store, std::function<void(ImagePagesPDFWriter& writer)> fill,
    std::function<void(UIViewController* screen, const ImagePagesWriteResult& result)> done) {
    runBehindProgressOverlay(
        screen,
        [store, fill = std::move(fill)] {
            ImagePagesPDFWriter writer;
            fill(writer);
            ImagePagesWriteResult result;
            result.outcome = writer.write(store);
            // Read whatever the outcome; it is empty unless write() caught a FileError.
            result.errorDescription = writer.errorDescription();
            return result;
        },
        std::move(done));
}

QString imagePagesFailureText(const ImagePagesWriteResult& result) {
    // Every outcome other than writeFailed gets the unreadable-pictures text.
    if (result.outcome != ImagePagesPDFWriter::Outcome::writeFailed)
        return NSLocalizedString(QStringLiteral("The pictures could not be read."));
    const QString text = NSLocalizedString(QStringLiteral("The PDF could not be saved."));
    return result.errorDescription.isEmpty() ? text : text + QLatin1Char('\n') + result.errorDescription;
}
