#pragma once

#include <QString>
#include <functional>

#include "conversions/ImagePagesPDFWriter.h"
#include "documents/LocalFileManager.h"

// What came of a background write: the outcome and, for a failed write, the sentence that
// names the file and the system's reason.
struct ImagePagesWriteResult {
    ImagePagesPDFWriter::Outcome outcome = ImagePagesPDFWriter::Outcome::noImages;
    QString errorDescription;
};

// Fills an ImagePagesPDFWriter and writes it on the global queue, so the window stays live
// while many or large pictures become pages, then hands the result to done on the main queue.
void writeImagePagesInBackground(const LocalFileManager& store, std::function<void(ImagePagesPDFWriter& writer)> fill,
                                 std::function<void(const ImagePagesWriteResult& result)> done);

// What the user is told when no document came out: a failed write adds the sentence with the
// system's reason on a line of its own.
QString imagePagesFailureText(const ImagePagesWriteResult& result);
