#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>

#include "platform/pdf/PDFError.h"

class PDFFileSource;

// Whether a PDF the layer just wrote opens and shows pageCount pages: parsed by qpdf in this
// process, structure only (no stream is decoded), since the output was made here from a checked
// document. An encrypted output is opened with password (as the file takes it); a protected
// write also asks that the output is encrypted. Returns no failure when it does, otherwise why
// not (writeFailed). Internal to the PDF layer; any thread.
enum class WrittenProtection { asItComes, encrypted };
PDFError checkWrittenPDF(const std::shared_ptr<const PDFFileSource>& written, int pageCount,
                         const std::string& password = {}, WrittenProtection protection = WrittenProtection::asItComes);
PDFError checkWrittenPDF(const QByteArray& bytes, int pageCount, const std::string& password = {});
