#pragma once

#include <QString>
#include <functional>

#include "conversions/ImagePagesPDFWriter.h"
#include "documents/LocalFileManager.h"

class UIViewController;

// What came of a background write: the outcome and, for a failed write, the sentence that
// names the file and the system's reason.
struct ImagePagesWriteResult {
    ImagePagesPDFWriter::Outcome outcome = ImagePagesPDFWriter::Outcome::noImages;
    QString errorDescription;
};

// Fills an ImagePagesPDFWriter and writes it on the global queue behind the progress overlay over
// screen, so the window stays live while many or large pictures become pages; back on the main
// queue the overlay goes and done gets the screen and the result. When the screen is gone by
// then, done is not called.
void writeImagePagesInBackground(
    UIViewController* screen, const LocalFileManager& store, std::function<void(ImagePagesPDFWriter& writer)> fill,
    std::function<void(UIViewController* screen, const ImagePagesWriteResult& result)> done);

// What the user is told when no document came out: a failed write adds the sentence with the
// system's reason on a line of its own.
QString imagePagesFailureText(const ImagePagesWriteResult& result);
