#pragma once

#include <QString>
#include <functional>

#include "conversions/ImagePagesPDFWriter.h"
#include "documents/LocalFileManager.h"

// Fills an ImagePagesPDFWriter and writes it on the global queue, so the window stays live
// while many or large pictures become pages, then hands the outcome (and a write failure's
// reason) to done on the main queue.
void writeImagePagesInBackground(const LocalFileManager& store, std::function<void(ImagePagesPDFWriter& writer)> fill,
                                 std::function<void(ImagePagesPDFWriter::Outcome outcome, const QString& error)> done);

// What the user is told when no document came out.
QString imagePagesFailureText(ImagePagesPDFWriter::Outcome outcome);
