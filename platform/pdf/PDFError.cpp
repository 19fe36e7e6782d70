/*
 * Builds errors whose sentence is a caught exception's message.
 */
#include "platform/pdf/PDFError.h"

PDFError PDFError::from(Code code, const std::exception& caught) {
    return {code, QString::fromLocal8Bit(caught.what())};
}
