#pragma once

#include <QByteArray>
#include <optional>

#include "platform/pdf/PDFFileProbe.h"

// The words that name a PDFFileSummary's status, first page and reading in the helper's answers
// and in the notes on disk ("readable", "late", ...). Internal to the PDF layer.
namespace PDFSummaryNames {

const char* nameOf(PDFFileSummary::Status status);
const char* nameOf(PDFFileSummary::FirstPage firstPage);
std::optional<PDFFileSummary::Status> statusNamed(const QByteArray& name);
std::optional<PDFFileSummary::FirstPage> firstPageNamed(const QByteArray& name);
const char* nameOf(PDFFileSummary::Reading reading);
std::optional<PDFFileSummary::Reading> readingNamed(const QByteArray& name);

}  // namespace PDFSummaryNames
